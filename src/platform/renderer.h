#pragma once

#include <string>
#include <string_view>

#include "console/screen.h"
#include "platform/terminal_capabilities.h"

namespace orbalix {

// Temporary stand-in until the real renderer lands: repaints everything on any change.
class Renderer {
public:
    // Uses the capabilities' colour mode.
    explicit Renderer(const TerminalCapabilities& caps);
    // The bytes that show screen; empty when nothing changed.
    void render(const Screen& screen, std::string& out);
    // The next render repaints all.
    void invalidate();
    // Bytes that start a session.
    [[nodiscard]] static std::string_view enter_sequence();
    // Bytes that end it.
    [[nodiscard]] static std::string_view leave_sequence();

private:
    Screen shown_{};
    bool valid_ = false;
};

}  // namespace orbalix

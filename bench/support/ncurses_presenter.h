#pragma once

#include <cstddef>
#include <cstdio>

#include "console/screen.h"

struct screen;  // the library's own terminal state

namespace orbalix::bench {

// The reference to measure our renderer against: the same screens drawn cell by cell through
// the ncursesw library, whose output goes to a scratch file so that its bytes can be counted.
// Colours are the same xterm-256 entries our renderer uses, glyphs the same Unicode
// characters, the cursor shown or hidden alike. Only one can be open at a time.
class NcursesPresenter {
public:
    // Starts the library on a scratch file as a terminal of type term (such as xterm-256color).
    explicit NcursesPresenter(const char* term);
    NcursesPresenter(const NcursesPresenter&) = delete;
    NcursesPresenter& operator=(const NcursesPresenter&) = delete;
    // Ends the library and drops the scratch file.
    ~NcursesPresenter();

    // Whether the library started; nothing else may be called when it did not.
    [[nodiscard]] bool ok() const;
    // Draws the screen and refreshes; returns the bytes that refresh wrote (the first refresh
    // also carries the library's own start-up bytes).
    [[nodiscard]] std::size_t present(const Screen& screen);

private:
    [[nodiscard]] std::size_t written() const;

    std::FILE* output_ = nullptr;
    std::FILE* input_ = nullptr;
    ::screen* library_ = nullptr;
    std::size_t counted_ = 0;
};

}  // namespace orbalix::bench

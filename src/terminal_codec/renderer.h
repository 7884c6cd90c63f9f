#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "terminal_codec/terminal_capabilities.h"
#include "terminal_codec/terminal_state.h"

namespace orbalix {

// The most bytes one render can append: every cell with a move, a full colour change, a
// character set switch and a three-byte glyph, plus the frame's start and end.
inline constexpr std::size_t MAX_FRAME_BYTES = SCREEN_COLUMNS * SCREEN_ROWS * 64 + 256;

// Turns presented screens into the bytes that bring a terminal from one frame to the next.
class Renderer {
public:
    explicit Renderer(const TerminalCapabilities& caps);

    // Appends to out (cleared first by the renderer) the bytes that turn the terminal from the
    // last rendered frame into this one: only changed cells, few cursor moves and SGR changes
    // (with REP, EL, BS and a scrolled band of rows where the terminal offers them and they
    // are shorter), then the cursor's position/visibility/shape; the whole wrapped in
    // CSI ?2026h ... CSI ?2026l unless it is short enough to reach the terminal in one piece
    // anyway. Empty out when nothing changed. The first call, or the first after
    // invalidate(), repaints all. Nothing is allocated once out has MAX_FRAME_BYTES of
    // capacity. Nothing outside the 80 x 25 screen is changed, in a window of any size.
    void render(const Screen& screen, std::string& out);

    // The next render repaints the whole screen (after a resize, or when the terminal was cleared).
    void invalidate();
    // From now on REP is not used, whatever the description said: the terminal was found to
    // repeat nothing. Call invalidate() too, since what was drawn with REP is not on view.
    void stop_repeating() { terminal_.stop_repeating(); }
    // Tells how many columns the terminal's window has (0, the start: not known); some
    // erases and scrolls reach the window's edge and are used only where it is at column 80.
    void set_window_columns(int columns);

    // Bytes that start a session: alternate screen (CSI ?1049h), autowrap off (CSI ?7l), SGR 0,
    // clear.
    [[nodiscard]] static std::string_view enter_sequence();

    // Bytes that end it: no scroll region, SGR 0, ASCII character set, a clear in the
    // terminal's own colours where there is no alternate screen to leave, cursor shape reset
    // (CSI 0 SP q), cursor shown (CSI ?25h), autowrap on, leave alternate screen.
    [[nodiscard]] std::string_view leave_sequence() const { return leave_; }

    // Whether a rendered frame opens a synchronized update (CSI ?2026h), which its last bytes
    // close again.
    [[nodiscard]] static bool opens_update(std::string_view frame);
    // The bytes that close a synchronized update (CSI ?2026l): sent on leaving only when a
    // frame that opened one did not get through whole, since some terminals warn of a close
    // without an open.
    [[nodiscard]] static std::string_view update_end_sequence();

private:
    using Cells = std::array<Cell, SCREEN_COLUMNS * SCREEN_ROWS>;
    // Rows top..bottom that scroll by one row, up or down.
    struct Band {
        int top;
        int bottom;
        bool up;
    };

    // Appends the changed cells and the cursor, from what shown_ and terminal_ hold.
    void paint(const Screen& screen, std::string& out);
    // Paints the frame both plainly and after scrolling the band, and keeps the shorter.
    void paint_shortest(const Screen& screen, Band band, std::string& out);
    // The band whose scroll would leave the most cells as the screen wants them, when it
    // saves enough of them to be worth a try.
    [[nodiscard]] std::optional<Band> scroll_band(const Screen& screen) const;
    // Scrolls the band on the terminal and in shown_.
    void scroll(std::string& out, Band band);
    // Writes the cell at the cursor, and repeats it over the following changed cells of the
    // same look where that is shorter; returns the column of the last cell written.
    int write_run(const Screen& screen, int column, int row, Cell target, std::string& out);
    // Brings the cursor to (column, row): by a move, or by writing again the unchanged cells
    // between when that is shorter.
    void approach(std::string& out, int column, int row);
    // The number of target cells from (column, row) on that are blanks of cell's background.
    [[nodiscard]] int blank_run(const Screen& screen, int column, int row, Cell blank) const;

    bool background_color_erase_;
    bool scroll_region_;
    std::string leave_;
    TerminalState terminal_;
    Cells shown_{};  // visible parts as last rendered
    bool shown_valid_ = false;
    std::string trial_;  // the other way of painting a frame, reserved once
};

}  // namespace orbalix

#include "support/ncurses_presenter.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdlib>

#include "console/cp437.h"
#include "terminal_codec/terminal_colors.h"

namespace orbalix::bench {
namespace {

// The xterm-256 entry our renderer picks for a PC colour, read from its own SGR text
// ("38;5;N"), so both sides always show the same colours.
short xterm_entry(int pc_colour) {
    const SgrColor sgr = sgr_color(ColorMode::XTERM_256, false, pc_colour);
    const char* text = sgr.text.data();
    return static_cast<short>(std::atoi(text + 5));
}

// One colour pair per attribute's colours: foreground in bits 0..3, background in bits 4..6.
short pair_of(std::uint8_t attribute) {
    return static_cast<short>((attribute & 0x7F) + 1);
}

}  // namespace

NcursesPresenter::NcursesPresenter(const char* term) {
    std::setlocale(LC_ALL, "C.UTF-8");
    output_ = std::tmpfile();
    input_ = std::fopen("/dev/null", "r");
    if (output_ == nullptr || input_ == nullptr) return;
    library_ = newterm(term, output_, input_);
    if (library_ == nullptr) return;
    set_term(library_);
    start_color();
    for (int attribute = 0; attribute < 0x80; ++attribute)
        init_pair(pair_of(static_cast<std::uint8_t>(attribute)), xterm_entry(attribute & 0x0F),
                  xterm_entry((attribute >> 4) & 0x07));
    noecho();
    raw();
}

NcursesPresenter::~NcursesPresenter() {
    if (library_ != nullptr) {
        endwin();
        delscreen(library_);
    }
    if (output_ != nullptr) std::fclose(output_);
    if (input_ != nullptr) std::fclose(input_);
}

bool NcursesPresenter::ok() const {
    return library_ != nullptr;
}

std::size_t NcursesPresenter::present(const Screen& screen) {
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            const Cell cell = screen.at(column, row);
            const wchar_t glyph[] = {static_cast<wchar_t>(cp437_to_unicode(cell.character)), 0};
            const attr_t blink = (cell.attribute & 0x80) != 0 ? A_BLINK : A_NORMAL;
            cchar_t drawn{};
            setcchar(&drawn, glyph, blink, pair_of(cell.attribute), nullptr);
            // The bottom right cell reports an error, since the cursor cannot go past it, but
            // is drawn all the same.
            (void)mvadd_wch(row - 1, column - 1, &drawn);
        }
    }
    if (cursor_hidden(screen.cursor_shape)) {
        curs_set(0);
    } else {
        curs_set(1);
        move(screen.cursor_row - 1, screen.cursor_column - 1);
    }
    refresh();
    std::fflush(output_);
    const std::size_t total = written();
    const std::size_t bytes = total - counted_;
    counted_ = total;
    return bytes;
}

std::size_t NcursesPresenter::written() const {
    struct stat status {};
    if (fstat(fileno(output_), &status) != 0) return 0;
    return static_cast<std::size_t>(status.st_size);
}

}  // namespace orbalix::bench

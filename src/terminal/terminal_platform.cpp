#include "terminal/terminal_platform.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "clock/monotonic_clock.h"
#include "terminal/terminal_description.h"
#include "terminal/terminal_output.h"

namespace orbalix {
namespace {

// The most one frame can take; the size notice is far smaller.
constexpr std::size_t FRAME_CAPACITY = MAX_FRAME_BYTES;
// How long one frame may wait for a terminal that takes nothing before it is dropped.
constexpr int FRAME_WRITE_TIMEOUT_MS = 1000;
// Clears the whole terminal in its default colours, so a terminal larger than the screen
// shows blanks around it.
constexpr std::string_view CLEAR_ALL = "\x1b[0m\x1b[2J";

std::string leave_bytes(const TerminalCapabilities& caps, const Renderer& renderer) {
    std::string bytes{KeyDecoder::kitty_disable_sequence()};
    bytes += caps.keypad_off.view();
    bytes += renderer.leave_sequence();
    return bytes;
}

// Where the description says the terminal repeats glyphs, it is asked whether it does: a box
// line (in UTF-8, as the renderer writes them; a blank in other locales) at the start of a row
// of the cleared screen, REP, a request for the cursor's position, and the row erased again.
// A terminal that repeats reports column 3; one that ignores REP (mosh, which says it is an
// xterm) or repeats no UTF-8 glyph (tmux 3.3 reached over ssh under an xterm's TERM) reports
// column 2.
std::string repeat_probe(bool utf8) {
    std::string bytes{"\x1b[5H"};
    bytes += utf8 ? "\xe2\x94\x80" : " ";
    bytes += "\x1b[b\x1b[6n\r\x1b[K";
    return bytes;
}
constexpr CursorReport REPEAT_IGNORED{5, 2};

// Keypad-transmit mode on, as the terminal's description asks of a full-screen program: the
// keys then send what the description says (st's Delete sends CSI 3 ~, not CSI P).
std::string enter_bytes(const TerminalCapabilities& caps) {
    std::string bytes{Renderer::enter_sequence()};
    if (caps.repeat) bytes += repeat_probe(caps.utf8);
    bytes += caps.keypad_on.view();
    bytes += KeyDecoder::kitty_enable_sequence();
    return bytes;
}

}  // namespace

std::unique_ptr<TerminalPlatform> TerminalPlatform::open(PrinterDevice& printer) {
    return open(STDIN_FILENO, STDOUT_FILENO, printer);
}

std::unique_ptr<TerminalPlatform> TerminalPlatform::open(int input_fd, int output_fd,
                                                         PrinterDevice& printer) {
    if (!isatty(input_fd) || !isatty(output_fd)) {
        std::fputs("orbalix: standard input and standard output must be a terminal\n", stderr);
        return nullptr;
    }
    // A terminal that cannot show the screen is refused before a byte is sent to it.
    const TerminalHints hints = read_terminal_hints();
    if (const std::string refusal = terminal_refusal(hints); !refusal.empty()) {
        std::fputs(refusal.c_str(), stderr);
        return nullptr;
    }
    std::unique_ptr<TerminalPlatform> platform{
        new TerminalPlatform(input_fd, output_fd, capabilities_from_hints(hints), printer)};
    if (!platform->start()) {
        std::fputs("orbalix: the terminal cannot be switched to raw mode\n", stderr);
        return nullptr;
    }
    return platform;
}

TerminalPlatform::TerminalPlatform(int input_fd, int output_fd, const TerminalCapabilities& caps,
                                   PrinterDevice& printer)
    : input_fd_{input_fd},
      output_fd_{open_terminal_output(output_fd)},
      owns_output_{output_fd_ != output_fd},
      caps_{caps},
      renderer_{caps},
      decoder_{caps.keys},
      tones_{output_fd_},
      printer_{printer} {
    frame_.reserve(FRAME_CAPACITY);
}

TerminalPlatform::~TerminalPlatform() {
    session_.end();
    if (owns_output_) ::close(output_fd_);
}

bool TerminalPlatform::start() {
    if (!session_.begin(input_fd_, output_fd_, enter_bytes(caps_), leave_bytes(caps_, renderer_),
                        Renderer::update_end_sequence()))
        return false;
    const TerminalSize size = read_terminal_size(output_fd_);
    renderer_.set_window_columns(size.columns);
    fits_ = screen_fits(size);
    if (!fits_) show_current_size();
    return true;
}

// Called after a window-size change: the notice while too small, else the whole screen anew.
void TerminalPlatform::show_current_size() {
    const TerminalSize size = read_terminal_size(output_fd_);
    fits_ = screen_fits(size);
    renderer_.invalidate();
    renderer_.set_window_columns(size.columns);
    if (!fits_) {
        compose_size_notice(size, frame_);
        (void)write_fully(output_fd_, frame_, FRAME_WRITE_TIMEOUT_MS);
        return;
    }
    // Keypad-transmit mode again too: this is also the way back after a stop, when the shell
    // may have switched it off.
    frame_.assign(CLEAR_ALL);
    frame_ += caps_.keypad_on.view();
    (void)write_fully(output_fd_, frame_, FRAME_WRITE_TIMEOUT_MS);
    write_frame();
}

void TerminalPlatform::write_frame() {
    renderer_.render(shown_, frame_);
    if (frame_.empty()) return;
    const bool bracketed = Renderer::opens_update(frame_);
    if (bracketed) session_.set_update_open(true);
    // A frame that did not get through in full leaves the terminal unknown: repaint all next.
    // Its update stays open until a whole bracketed frame closes it, or the session's end does.
    if (write_fully(output_fd_, frame_, FRAME_WRITE_TIMEOUT_MS) != WriteOutcome::WRITTEN) {
        renderer_.invalidate();
        return;
    }
    if (bracketed) session_.set_update_open(false);
}

void TerminalPlatform::present(const Screen& screen) {
    shown_ = screen;
    if (repaint_all_) {
        repaint_all_ = false;
        show_current_size();
    } else if (fits_) {
        write_frame();
    }
}

// Reads what the terminal has sent into the decoder; false when it has hung up. Keys that
// arrive while the terminal is too small are dropped at once: the user cannot see what they
// would do.
bool TerminalPlatform::fill_decoder() {
    std::uint8_t bytes[KeyDecoder::QUEUE_CAPACITY];
    const ssize_t n = read(input_fd_, bytes, sizeof bytes);
    if (n > 0) {
        decoder_.feed(bytes, static_cast<std::size_t>(n));
        take_repeat_probe();
        if (!fits_)
            while (decoder_.next(monotonic_ms())) {
            }
        return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return false;  // 0 bytes: the end of input; EIO: the terminal hung up
}

// The answer to the repeat probe of the enter bytes: where the terminal ignored REP, the
// renderer gives it up and the screen is drawn again without it.
void TerminalPlatform::take_repeat_probe() {
    const std::optional<CursorReport> report = decoder_.take_cursor_report();
    if (!report || !caps_.repeat || report->row != REPEAT_IGNORED.row ||
        report->column != REPEAT_IGNORED.column)
        return;
    caps_.repeat = false;
    renderer_.stop_repeating();
    renderer_.invalidate();
    if (fits_) write_frame();
}

KeyStroke TerminalPlatform::wait_key() {
    for (;;) {
        if (session_.take_resize()) show_current_size();
        if (const std::optional<KeyStroke> key = decoder_.next(monotonic_ms())) {
            if (fits_) return *key;
            continue;  // a lone Esc that resolved while the notice shows: dropped too
        }
        // The decoder's wait for a lone Esc is the only time-out; without one, poll sleeps
        // until a byte or a resize arrives.
        const int wait = decoder_.wait_ms(monotonic_ms());
        pollfd watched[2] = {{input_fd_, POLLIN, 0}, {session_.resize_fd(), POLLIN, 0}};
        const int ready = poll(watched, 2, wait == 0 ? 1 : wait);
        if (ready < 0) {
            if (errno == EINTR) continue;
            throw InputClosed{"the terminal cannot be waited on"};
        }
        if (watched[0].revents & POLLNVAL) throw InputClosed{"the terminal is closed"};
        // A hang-up shows as POLLHUP or POLLERR; the read then answers 0 or EIO.
        if ((watched[0].revents & (POLLIN | POLLHUP | POLLERR)) && !fill_decoder())
            throw InputClosed{"the terminal hung up"};
    }
}

bool TerminalPlatform::keys_waiting() {
    if (decoder_.has_key()) return true;
    pollfd watched{input_fd_, POLLIN, 0};
    return poll(&watched, 1, 0) > 0 && watched.revents != 0;
}

void TerminalPlatform::tone(int frequency_hz, int duration_ms) {
    tones_.start(frequency_hz, duration_ms);
    sleep_ms(duration_ms);
}

void TerminalPlatform::start_tone(int frequency_hz, int duration_ms) {
    tones_.start(frequency_hz, duration_ms);
}

bool TerminalPlatform::printer_open() {
    return printer_.open();
}

std::uint8_t TerminalPlatform::printer_put(std::uint8_t byte) {
    return printer_.put(byte);
}

std::uint8_t TerminalPlatform::printer_finish() {
    return printer_.finish();
}

void TerminalPlatform::printer_close() {
    printer_.close();
    repaint_all_ = true;
}

PrintEncoding TerminalPlatform::printer_encoding() const {
    return printer_.encoding();
}

void TerminalPlatform::bell() {
    tones_.bell();
}

}  // namespace orbalix

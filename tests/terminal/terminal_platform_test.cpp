/*
 * Runs TerminalPlatform on the follower end of a pseudo-terminal while the test plays the user at
 * the other end, typing bytes, resizing or hanging up, and reading back what was written. Many
 * tests open the platform, check that it is not null, act, and search the output for escape
 * sequences. Taking output also removes it, so a take before the step under test keeps the entry
 * sequences out of the comparison. The leave sequences are written when the platform is destroyed,
 * which is why some tests hold it in an inner block.
 */
#include "terminal/terminal_platform.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "printer/printer_port.h"
#include "support/bounded_wait.h"
#include "support/pty_pair.h"
#include "support/terminal_environment.h"

namespace orbalix {
namespace {

// A printer these tests never open.
PrinterDevice& no_printer() {
    // Static, so the reference handed out stays valid after the return and every test shares one
    // object.
    static PrinterPort unused{"/dev/null"};
    return unused;
}

using namespace std::chrono_literals;

// Counts the processor time of the calling thread only: time spent blocked, or used by a helper
// thread, adds nothing. For example 0 s and 50,000,000 ns give 50.0.
double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Waits until the program has read everything typed so far.
void wait_until_read(const PtyPair& pty) {
    // A failed ASSERT returns from this helper alone; the caller carries on with its next step.
    ASSERT_TRUE(wait_until([&] { return pty.unread_input() == 0; })) << "the input is never read";
}

// Puts the text in row 1 from column 1, since at() counts from 1: text[0] goes to column 1. The
// text must fit in one row.
Screen screen_with(std::string_view text) {
    Screen screen{};
    for (std::size_t i = 0; i < text.size(); ++i)
        screen.at(static_cast<int>(i) + 1, 1).character = static_cast<std::uint8_t>(text[i]);
    return screen;
}

TEST(TerminalPlatform, RefusesWhenInputOrOutputIsNotATerminal) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    PtyPair pty;
    // One good end and one bad end each time, so neither check can stand in for the other: first a
    // pipe as input, then a pipe as output.
    for (const auto& [in, out] :
         {std::pair{pipe_fds[0], pty.follower()}, std::pair{pty.follower(), pipe_fds[1]}}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(TerminalPlatform::open(in, out, no_printer()), nullptr);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;  // exactly one line
    }
    EXPECT_EQ(pty.take_output(), "");  // the terminal was not touched
    close(pipe_fds[0]);
    close(pipe_fds[1]);
}

TEST(TerminalPlatform, RefusesATerminalThatCannotShowTheScreenWithoutTouchingIt) {
    // Copied into a string because the setenv calls below may overwrite or invalidate what getenv
    // returned.
    const std::string term = std::getenv("TERM") != nullptr ? std::getenv("TERM") : "";
    PtyPair pty;
    const termios before = [&pty] {
        termios t{};
        tcgetattr(pty.follower(), &t);
        return t;
    }();
    for (const char* refused : {"dumb", ""}) {
        setenv("TERM", refused, 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(TerminalPlatform::open(pty.follower(), pty.follower(), no_printer()), nullptr) << refused;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    }
    setenv("TERM", term.c_str(), 1);
    EXPECT_EQ(pty.take_output(), "");
    termios after{};
    tcgetattr(pty.follower(), &after);
    // The local flags hold ICANON and ECHO, which raw mode clears, so a change here would show
    // that the refused open had left its mark.
    EXPECT_EQ(after.c_lflag, before.c_lflag);
}

TEST(TerminalPlatform, LeavesWithoutClosingAnUpdateWhenEveryFrameGotThrough) {
    PtyPair pty;
    {
        const auto platform = TerminalPlatform::open(pty.follower(), pty.follower(), no_printer());
        ASSERT_NE(platform, nullptr);
        // Two rows of cells each in other colours than the one before: a frame too large to go
        // unbracketed, and small enough for the pty to take whole.
        Screen busy = screen_with("a whole frame, synchronized");
        for (std::size_t i = 0; i < 2 * SCREEN_COLUMNS; ++i)
            busy.cells[i] = {'x', static_cast<std::uint8_t>(i % 2 == 0 ? 0x1F : 0x4E)};
        platform->present(busy);
        // Taking the frame now keeps its own closing sequence out of the leave output checked
        // below.
        const std::string frame = pty.take_output();
        // Shows that the frame was bracketed and its end arrived. Without this, finding no closing
        // sequence on leaving would prove nothing.
        ASSERT_NE(frame.find("\x1b[?2026l"), std::string::npos);
    }
    const std::string leave = pty.take_output();
    EXPECT_NE(leave.find("\x1b[?1049l"), std::string::npos) << leave;
    EXPECT_EQ(leave.find("\x1b[?2026l"), std::string::npos) << leave;
}

TEST(TerminalPlatform, KeypadTransmitModeIsOnWhileItRunsAsTheDescriptionSays) {
    // The tests run with TERM=xterm-256color: smkx is CSI ?1h ESC =, rmkx CSI ?1l ESC >.
    PtyPair pty;
    {
        const auto platform = TerminalPlatform::open(pty.follower(), pty.follower(), no_printer());
        ASSERT_NE(platform, nullptr);
        const std::string enter = pty.take_output();
        EXPECT_NE(enter.find("\x1b[?1049h"), std::string::npos) << enter;
        EXPECT_NE(enter.find("\x1b[?1h\x1b="), std::string::npos) << enter;
    }
    const std::string leave = pty.take_output();
    const std::size_t off = leave.find("\x1b[?1l\x1b>");
    ASSERT_NE(off, std::string::npos) << leave;
    // Keypad mode has to be switched off before the alternate screen is left.
    EXPECT_LT(off, leave.find("\x1b[?1049l")) << leave;
}

TEST(TerminalPlatform, GivesUpRepWhereTheTerminalRepeatsNothing) {
    // Where the description offers REP, the terminal is asked whether it repeats: a box line,
    // REP and a request for the cursor's position, which is then in column 3, or in column 2
    // where REP was ignored.
    const TerminalEnvironment env{nullptr, "xterm-256color", "C.UTF-8"};
    const auto line_of = [](std::uint8_t glyph) {
        Screen screen{};
        for (int column = 1; column <= 60; ++column) screen.at(column, 2) = {glyph, 0x1F};
        return screen;
    };
    // REP repeats the character before it, so a run of 60 equal cells is one printed glyph and 59
    // repeats.
    constexpr std::string_view REP_59 = "\x1b[59b";
    for (const bool repeats : {true, false}) {
        PtyPair pty;
        const auto platform = TerminalPlatform::open(pty.follower(), pty.follower(), no_printer());
        ASSERT_NE(platform, nullptr);
        const std::string enter = pty.take_output();
        EXPECT_NE(enter.find("\x1b[5H\xe2\x94\x80\x1b[b\x1b[6n"), std::string::npos) << enter;
        // Drawn before any answer has been typed, so this frame still uses REP in both cases.
        platform->present(line_of(0xCD));
        EXPECT_NE(pty.take_output().find(REP_59), std::string::npos);
        // The report and the key are typed together. Returning the 'a' means the report before it
        // has been dealt with, so any repaint it causes is already in the output.
        pty.type(repeats ? "\x1b[5;3Ra" : "\x1b[5;2Ra");
        EXPECT_EQ(platform->wait_key().character, 'a');  // the report is no key
        // Given up, REP is gone from a repaint at once and from every frame after it.
        const std::string repaint = pty.take_output();
        EXPECT_EQ(repaint.empty(), repeats) << repaint;
        EXPECT_EQ(repaint.find(REP_59), std::string::npos) << repaint;
        // Another glyph than in the first frame, so that all 60 cells differ from what is shown
        // and have to be sent again.
        platform->present(line_of(0xC4));
        EXPECT_EQ(pty.take_output().find(REP_59) != std::string::npos, repeats) << repeats;
    }
}

TEST(TerminalPlatform, HandsOverTypedKeysAndEndsWhenTheTerminalHangsUp) {
    PtyPair pty;
    const auto platform = TerminalPlatform::open(pty.follower(), pty.follower(), no_printer());
    ASSERT_NE(platform, nullptr);
    pty.type("a\x1b[21~\x03\x1a\x13");  // Ctrl-C, Ctrl-Z and Ctrl-S are keys like any other
    EXPECT_EQ(platform->wait_key().character, 'a');
    EXPECT_EQ(platform->wait_key(), (KeyStroke{0, 0x44}));  // F10
    for (const int control : {0x03, 0x1A, 0x13}) EXPECT_EQ(platform->wait_key().character, control);

    // The delay gives the main thread time to block in wait_key, so that the hang-up normally
    // arrives during the wait and not before it.
    std::thread terminal_goes_away{[&pty] {
        std::this_thread::sleep_for(200ms);
        pty.hang_up();
    }};
    // Only the main thread is measured. A wait that polled in a busy loop would use about 200 ms
    // of processor time, well over the limit of 50.
    const double cpu_before = thread_cpu_ms();
    EXPECT_THROW((void)platform->wait_key(), InputClosed);
    terminal_goes_away.join();
    EXPECT_LT(thread_cpu_ms() - cpu_before, 50.0) << "the wait used the processor";
    platform->present(screen_with("after the hang-up"));  // returns: nothing to write to
    // The hang-up is lasting: a later wait throws again instead of blocking.
    EXPECT_THROW((void)platform->wait_key(), InputClosed);
}

TEST(TerminalPlatform, LoneEscapeArrivesAfterItsWait) {
    PtyPair pty;
    const auto platform = TerminalPlatform::open(pty.follower(), pty.follower(), no_printer());
    ASSERT_NE(platform, nullptr);
    pty.type("\x1b");
    // No byte follows the ESC, so wait_key can return only by giving up on the rest of a sequence.
    EXPECT_EQ(platform->wait_key().character, 27);
}

TEST(TerminalPlatform, SmallTerminalShowsTheNoticeDropsKeysAndRepaintsWhenLargeEnough) {
    PtyPair pty;
    // Set before the open, so the platform starts out too small.
    pty.set_size(60, 20);
    const auto platform = TerminalPlatform::open(pty.follower(), pty.follower(), no_printer());
    ASSERT_NE(platform, nullptr);
    platform->present(screen_with("HELLO"));
    const std::string notice = pty.take_output();
    EXPECT_NE(notice.find("ORBALIX needs a terminal of at least 80 x 25; this one is"),
              std::string::npos)
        << notice;
    // Searched for separately because the text up to "this one is" takes 57 columns; with the size
    // it would need 66, so the size goes to the next row.
    EXPECT_NE(notice.find("60 x 20."), std::string::npos) << notice;  // wrapped to 60 columns
    EXPECT_EQ(notice.find("HELLO"), std::string::npos) << "drawn while too small";

    std::string repaint;
    std::thread user{[&] {
        pty.type("x");
        // The x must be read while the terminal is still small. Left unread until after the
        // resize, it could count as an ordinary key and be returned first.
        wait_until_read(pty);
        pty.set_size(100, 30);
        // raise signals the calling thread, which is this helper, while the main thread sits in
        // wait_key. The wait therefore cannot rely on its own system call being interrupted.
        std::raise(SIGWINCH);
        const auto give_up = std::chrono::steady_clock::now() + 5s;
        // The repaint happens inside wait_key, so the y that ends that call is held back until
        // HELLO is seen. Output is gathered over several takes, as it may arrive in pieces. After
        // 5 s the y is typed anyway, so the main thread is not left blocked.
        while (repaint.find("HELLO") == std::string::npos &&
               std::chrono::steady_clock::now() < give_up) {
            repaint += pty.take_output();
            std::this_thread::sleep_for(1ms);
        }
        pty.type("y");
    }};
    const KeyStroke first = platform->wait_key();
    // The helper writes to repaint, so it may be read here only after the join.
    user.join();
    EXPECT_EQ(first.character, 'y');  // the x typed over the notice is gone
    EXPECT_NE(repaint.find("HELLO"), std::string::npos) << "no repaint when large enough";
    EXPECT_NE(repaint.find("\x1b[2J"), std::string::npos) << "the larger terminal is not cleared";
}

TEST(TerminalPlatform, ToneIsOneBellAndTakesItsWholeDuration) {
    PtyPair pty;
    const auto platform = TerminalPlatform::open(pty.follower(), pty.follower(), no_printer());
    ASSERT_NE(platform, nullptr);
    (void)pty.take_output();
    const auto start = std::chrono::steady_clock::now();
    platform->tone(500, 120);
    // The call itself has to last the 120 ms; the pitch leaves no trace in the output, which is
    // the same single BEL that bell() sends.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 120ms);
    EXPECT_EQ(pty.take_output(), "\a");
    platform->bell();
    EXPECT_EQ(pty.take_output(), "\a");
}

TEST(TerminalPlatform, KeysDecodedOrUnreadAreWaitingAndAStartedToneDoesNotWait) {
    PtyPair pty;
    const auto platform = TerminalPlatform::open(pty.follower(), pty.follower(), no_printer());
    ASSERT_NE(platform, nullptr);
    (void)pty.take_output();
    EXPECT_FALSE(platform->keys_waiting());
    pty.type("xy");  // bytes not yet read from the terminal are waiting keys
    // Typed bytes may reach the follower a moment later. Seeing both unread ensures that
    // keys_waiting is tested on input the platform has not yet read.
    ASSERT_TRUE(wait_until([&] { return pty.unread_input() == 2; }));
    EXPECT_TRUE(platform->keys_waiting());
    EXPECT_EQ(platform->wait_key().character, 'x');
    EXPECT_TRUE(platform->keys_waiting()) << "the y is decoded and not yet taken";
    EXPECT_EQ(platform->wait_key().character, 'y');
    EXPECT_FALSE(platform->keys_waiting());

    const auto start = std::chrono::steady_clock::now();
    platform->start_tone(250, 500);
    // Half of the tone's 500 ms: a call that waited for the tone to end would fail, while a slow
    // machine still has room.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 250ms);
    EXPECT_EQ(pty.take_output(), "\a");
}

}  // namespace
}  // namespace orbalix

#include "terminal/terminal_session.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <string>

#include "terminal/terminal_output.h"
#include "support/pty_pair.h"

namespace orbalix {
namespace {

termios settings_of(int fd) {
    termios t{};
    EXPECT_EQ(tcgetattr(fd, &t), 0);
    return t;
}

testing::AssertionResult same_settings(const termios& a, const termios& b) {
    if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_cflag != b.c_cflag ||
        a.c_lflag != b.c_lflag || !std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc))
        return testing::AssertionFailure() << "terminal settings differ";
    return testing::AssertionSuccess();
}

TEST(TerminalSession, RawWhileRunningAndExactlyAsBeforeAfterwards) {
    PtyPair pty;
    const termios before = settings_of(pty.follower());
    {
        TerminalSession session;
        ASSERT_TRUE(session.begin(pty.follower(), pty.follower(), "<enter>", "<leave>"));
        EXPECT_EQ(pty.take_output(), "<enter>");
        const termios raw = settings_of(pty.follower());
        // Ctrl-C, Ctrl-Z, Ctrl-\ are keys, Ctrl-S/Ctrl-Q too; nothing echoes or is translated.
        EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        EXPECT_EQ(raw.c_iflag & (IXON | ICRNL | INLCR | ISTRIP), 0u);
        EXPECT_EQ(raw.c_oflag & OPOST, 0u);
        EXPECT_EQ(raw.c_cc[VMIN], 1);
        EXPECT_EQ(raw.c_cc[VTIME], 0);
    }  // the destructor ends the session
    EXPECT_EQ(pty.take_output(), "<leave>");
    EXPECT_TRUE(same_settings(settings_of(pty.follower()), before));
}

TEST(TerminalSession, ClosesAnUpdateOnLeavingOnlyWhenOneIsOpen) {
    PtyPair pty;
    for (const bool open : {false, true}) {
        TerminalSession session;
        ASSERT_TRUE(session.begin(pty.follower(), pty.follower(), "", "<leave>", "<close>"));
        session.set_update_open(true);  // a frame starts, and gets through or not
        session.set_update_open(open);
        session.end();
        EXPECT_EQ(pty.take_output(), open ? "<close><leave>" : "<leave>");
    }
}

TEST(TerminalSession, RefusesWhatIsNotATerminalAndASecondSession) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    TerminalSession on_pipe;
    EXPECT_FALSE(on_pipe.begin(pipe_fds[0], pipe_fds[1], "", ""));
    close(pipe_fds[0]);
    close(pipe_fds[1]);

    PtyPair pty;
    TerminalSession first;
    ASSERT_TRUE(first.begin(pty.follower(), pty.follower(), "", ""));
    TerminalSession second;
    EXPECT_FALSE(second.begin(pty.follower(), pty.follower(), "", ""));
    first.end();
    EXPECT_TRUE(second.begin(pty.follower(), pty.follower(), "", ""));
}

// Every signal whose default action ends a program, the real-time ones included.
TEST(TerminalSession, EndingSignalsPutTheTerminalBackThenEndTheProgram) {
    for (const int signal_number :
         {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP,
          SIGSYS, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO, SIGPWR,
          SIGSTKFLT, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX}) {
        PtyPair pty;
        const termios before = settings_of(pty.follower());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            TerminalSession session;
            if (!session.begin(pty.follower(), pty.follower(), "", "<leave>")) _exit(99);
            std::raise(signal_number);
            _exit(98);  // not reached: the signal ends the program
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal_number << ", status " << status;
        EXPECT_EQ(WTERMSIG(status), signal_number);
        EXPECT_EQ(pty.take_output(), "<leave>") << "signal " << signal_number;
        EXPECT_TRUE(same_settings(settings_of(pty.follower()), before))
            << "signal " << signal_number;
    }
}

// A broken pipe and a file over its size limit are failed writes while the session runs;
// both come back as they were after it.
TEST(TerminalSession, BrokenPipeAndFileSizeAreIgnoredOnlyWhileItRuns) {
    PtyPair pty;
    struct sigaction by_default {};
    by_default.sa_handler = SIG_DFL;
    for (const int signal_number : {SIGPIPE, SIGXFSZ}) {
        struct sigaction before {};
        ASSERT_EQ(sigaction(signal_number, &by_default, &before), 0);
        struct sigaction during {};
        {
            TerminalSession session;
            ASSERT_TRUE(session.begin(pty.follower(), pty.follower(), "", ""));
            sigaction(signal_number, nullptr, &during);
        }
        struct sigaction after {};
        sigaction(signal_number, &before, &after);
        EXPECT_EQ(during.sa_handler, SIG_IGN) << signal_number;
        EXPECT_EQ(after.sa_handler, SIG_DFL) << signal_number;
    }
}

TEST(TerminalSession, StopGivesTheTerminalBackAndContinueTakesItAgain) {
    PtyPair pty;
    const termios before = settings_of(pty.follower());
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setpgid(0, 0);  // a group with a parent outside it: the stop is not discarded
        TerminalSession session;
        if (!session.begin(pty.follower(), pty.follower(), "<enter>", "<leave>")) _exit(99);
        std::raise(SIGTSTP);
        // Continued: raw again, and a repaint asked for.
        const termios now = settings_of(pty.follower());
        const char answer = (now.c_lflag & ICANON) == 0 && session.take_resize() ? 'y' : 'n';
        (void)!write(report[1], &answer, 1);
        _exit(0);
    }
    close(report[1]);  // a child that ends without answering makes the read return 0
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
    EXPECT_EQ(pty.take_output(), "<enter><leave>");
    EXPECT_TRUE(same_settings(settings_of(pty.follower()), before));
    kill(child, SIGCONT);
    char answer = 0;
    ASSERT_EQ(read(report[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(pty.take_output(), "<enter>");
    close(report[0]);
}

// A child whose terminal has stopped taking bytes gets SIGTERM; the reader starts again after
// stall_ms (never, when negative). Returns what the reader took after the stall, or nothing
// when the child did not end by the signal within 10 s.
std::optional<std::string> end_while_backed_up(PtyPair& pty, int stall_ms) {
    int report[2];
    if (pipe(report) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        const int output = open_terminal_output(pty.follower());  // non-blocking, as the program's
        TerminalSession session;
        if (output == pty.follower() ||
            !session.begin(pty.follower(), output, "", "<leave>", "<close>"))
            _exit(99);
        session.set_update_open(true);
        // Filled down to the last byte, again after a pause until the pause frees no room:
        // a pty moves bytes on to its reader's side a moment after they are written.
        const std::string junk(4096, 'x');
        for (bool took = true; took;) {
            took = false;
            for (std::size_t size = junk.size(); size > 0; size /= 2)
                while (write(output, junk.data(), size) > 0) took = true;
            if (took) usleep(20000);
        }
        (void)!write(report[1], "f", 1);  // full: the next write answers EAGAIN
        std::raise(SIGTERM);
        _exit(98);
    }
    close(report[1]);  // a child that ends without filling the terminal makes the read return 0
    char full = 0;
    const bool filled = read(report[0], &full, 1) == 1;
    close(report[0]);
    if (stall_ms >= 0) usleep(static_cast<useconds_t>(stall_ms) * 1000);
    std::string taken;
    int status = 0;
    for (int waited_ms = 0; waited_ms < 10000; waited_ms += 10) {
        if (stall_ms >= 0) taken += pty.take_output();
        if (waitpid(child, &status, WNOHANG) == child) {
            taken += pty.take_output();
            if (filled && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) return taken;
            return std::nullopt;
        }
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return std::nullopt;
}

TEST(TerminalSession, ABackedUpTerminalStillGetsTheLeaveSequence) {
    PtyPair pty;
    const termios before = settings_of(pty.follower());
    const std::optional<std::string> taken = end_while_backed_up(pty, 300);
    ASSERT_TRUE(taken.has_value());
    EXPECT_TRUE(taken->ends_with("x<close><leave>")) << taken->substr(taken->size() - 20);
    EXPECT_TRUE(same_settings(settings_of(pty.follower()), before));

    // A reader that never comes back: the way out gives up on the bytes and still ends.
    PtyPair stalled;
    const termios stalled_before = settings_of(stalled.follower());
    ASSERT_TRUE(end_while_backed_up(stalled, -1).has_value());
    EXPECT_TRUE(same_settings(settings_of(stalled.follower()), stalled_before));
}

TEST(TerminalSession, IgnoredHangUpStaysIgnored) {
    struct sigaction ignore {
    }, previous{}, during{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &previous), 0);
    PtyPair pty;
    {
        TerminalSession session;
        ASSERT_TRUE(session.begin(pty.follower(), pty.follower(), "", ""));
        sigaction(SIGHUP, nullptr, &during);
        EXPECT_EQ(during.sa_handler, SIG_IGN);
    }
    sigaction(SIGHUP, &previous, nullptr);
}

TEST(TerminalSession, WindowChangeWakesThePollOnce) {
    PtyPair pty;
    TerminalSession session;
    ASSERT_TRUE(session.begin(pty.follower(), pty.follower(), "", ""));
    EXPECT_FALSE(session.take_resize());
    std::raise(SIGWINCH);
    std::raise(SIGWINCH);
    pollfd wake{session.resize_fd(), POLLIN, 0};
    ASSERT_EQ(poll(&wake, 1, 5000), 1);
    EXPECT_TRUE(session.take_resize());
    EXPECT_FALSE(session.take_resize());  // two changes, one repaint
}

}  // namespace
}  // namespace orbalix

#include "printer/print_command.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "clock/monotonic_clock.h"
#include "printer/process_group.h"

extern char** environ;

namespace orbalix {
namespace {

constexpr int STEP_MS = 10;
constexpr int EXIT_NOT_EXECUTABLE = 126;
constexpr int EXIT_NOT_FOUND = 127;
constexpr int DEFAULT_GRACE_MS = 1000;

// In the child between fork and exec: only async-signal-safe calls. If /bin/sh cannot run,
// errno goes to the parent through exec_failure_out.
[[noreturn]] void run_command(int report_in, int exec_failure_out, char* const argv[]) {
    setpgid(0, 0);
    dup2(report_in, STDIN_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    if (nowhere >= 0) {
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
    }
    // What this program ignores (SIGPIPE, SIGXFSZ) would stay ignored across exec, and a
    // command must meet a closed pipe or a full file as any command does; the job-control
    // and ending signals act on it as on any command.
    struct sigaction by_default {};
    by_default.sa_handler = SIG_DFL;
    for (const int sig :
         {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU})
        sigaction(sig, &by_default, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve("/bin/sh", argv, environ);
    const int error = errno;
    static_cast<void>(write(exec_failure_out, &error, sizeof error));
    _exit(EXIT_NOT_FOUND);
}

bool peek_end(pid_t pid, siginfo_t& info) {
    info = {};
    // WNOWAIT: the process stays to be reaped by stop().
    return pid > 0 &&
           waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid != 0;
}

}  // namespace

PrintCommand::~PrintCommand() {
    stop(DEFAULT_GRACE_MS);
}

int PrintCommand::start(const char* command) {
    stop(DEFAULT_GRACE_MS);
    int report[2];
    int exec_failure[2];
    if (pipe2(report, O_CLOEXEC) != 0) return -1;
    if (pipe2(exec_failure, O_CLOEXEC) != 0) {
        ::close(report[0]);
        ::close(report[1]);
        return -1;
    }
    char sh[] = "sh";
    char dash_c[] = "-c";
    char* const argv[] = {sh, dash_c, const_cast<char*>(command), nullptr};
    const pid_t pid = fork();
    if (pid == 0) run_command(report[0], exec_failure[1], argv);
    ::close(report[0]);
    ::close(exec_failure[1]);
    if (pid < 0) {
        ::close(report[1]);
        ::close(exec_failure[0]);
        return -1;
    }
    setpgid(pid, pid);  // also done by the child: whichever runs first

    // The failure pipe closes on a successful exec and carries errno otherwise.
    int exec_error = 0;
    ssize_t got = 0;
    do got = read(exec_failure[0], &exec_error, sizeof exec_error);
    while (got < 0 && errno == EINTR);
    ::close(exec_failure[0]);
    if (got == static_cast<ssize_t>(sizeof exec_error)) {
        ::close(report[1]);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return -1;
    }
    fcntl(report[1], F_SETFL, fcntl(report[1], F_GETFL) | O_NONBLOCK);
    pid_ = pid;
    end_group_on_fatal_signal(pid);
    return report[1];
}

bool PrintCommand::ended() const {
    siginfo_t info;
    return peek_end(pid_, info);
}

bool PrintCommand::ends_within(int timeout_ms) const {
    if (!started()) return true;
    const std::int64_t deadline = monotonic_ms() + timeout_ms;
    for (;;) {
        if (ended()) return true;
        if (monotonic_ms() >= deadline) return false;
        sleep_ms(STEP_MS);
    }
}

bool PrintCommand::could_not_start() const {
    siginfo_t info;
    return peek_end(pid_, info) && info.si_code == CLD_EXITED &&
           (info.si_status == EXIT_NOT_EXECUTABLE || info.si_status == EXIT_NOT_FOUND);
}

std::string PrintCommand::failure() const {
    siginfo_t info;
    if (!peek_end(pid_, info)) return {};
    if (info.si_code == CLD_EXITED)
        return info.si_status == 0
                   ? std::string{}
                   : "the command ended with status " + std::to_string(info.si_status);
    return "the command was ended by signal " + std::to_string(info.si_status) + " (" +
           strsignal(info.si_status) + ")";
}

void PrintCommand::stop(int grace_ms) {
    if (pid_ <= 0) return;
    end_process_group(pid_, grace_ms);
    end_group_on_fatal_signal(0);
    pid_ = -1;
}

}  // namespace orbalix

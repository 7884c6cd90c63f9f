#include "ending_signals.h"

#include <csignal>

#include "file_storage/durable_file.h"

namespace orbalix {
namespace {

// The signals whose default action ends the program, SIGXFSZ apart; the real-time signals
// are added at run time.
constexpr int ENDING_SIGNALS[] = {
    SIGHUP,  SIGINT,    SIGQUIT, SIGILL, SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,
    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM,  SIGTERM, SIGSTKFLT, SIGXCPU,
    SIGVTALRM, SIGPROF, SIGIO,   SIGPWR, SIGSYS,
};

extern "C" void end_on_signal(int signal) {
    remove_unfinished_durable_file();
    // The action is back to the default (SA_RESETHAND): the signal, raised again, ends the
    // program as it would have without this handler once the handler returns.
    std::raise(signal);
}

void catch_ending(int signal) {
    struct sigaction before {};
    // Only a default action is taken over: an ignored signal stays ignored, and a handler
    // that is already there (a sanitizer's crash report) is kept.
    if (sigaction(signal, nullptr, &before) != 0 || (before.sa_flags & SA_SIGINFO) != 0 ||
        before.sa_handler != SIG_DFL)
        return;
    struct sigaction action {};
    action.sa_handler = end_on_signal;
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigfillset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

}  // namespace

void clean_up_on_ending_signals() {
    for (const int signal : ENDING_SIGNALS) catch_ending(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) catch_ending(signal);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace orbalix

/*
 * Holds SIGPIPE and SIGXFSZ blocked in the calling thread around one write, so that a signal
 * raised by its failure stays pending until it is consumed, before the old mask returns.
 */
#include "file_storage/quiet_write.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace orbalix {
namespace {

// Takes away the signal the failed write raised, unless one was waiting before it.
void discard_raised(int signal_number, const sigset_t& waiting_before) {
    // Standard signals do not queue: one already pending absorbs the new one, and consuming it
    // here would lose the earlier signal.
    if (sigismember(&waiting_before, signal_number)) return;
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    const timespec now{};
    while (sigtimedwait(&only, nullptr, &now) < 0 && errno == EINTR) {
    }
}

}  // namespace

ssize_t write_without_signals(int fd, const void* bytes, std::size_t count) {
    sigset_t quiet;
    sigemptyset(&quiet);
    sigaddset(&quiet, SIGPIPE);
    sigaddset(&quiet, SIGXFSZ);
    sigset_t mask_before;
    pthread_sigmask(SIG_BLOCK, &quiet, &mask_before);
    sigset_t waiting_before;
    sigpending(&waiting_before);

    const ssize_t written = write(fd, bytes, count);
    // Saved at once, since the signal calls below may change errno.
    const int error = errno;
    if (written < 0 && error == EPIPE) discard_raised(SIGPIPE, waiting_before);
    if (written < 0 && error == EFBIG) discard_raised(SIGXFSZ, waiting_before);

    pthread_sigmask(SIG_SETMASK, &mask_before, nullptr);
    errno = error;
    return written;
}

}  // namespace orbalix

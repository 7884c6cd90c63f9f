#include "terminal/tone_player.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

#include "terminal/terminal_output.h"

namespace orbalix {
namespace {

// The PC timer's input clock, which the console's tone divisor counts.
constexpr long TIMER_HZ = 1193180;
constexpr int BELL_WRITE_TIMEOUT_MS = 100;

}  // namespace

// A tone of length 0 stops the speaker, so it is a harmless question: a virtual console
// that is the program's controlling terminal (or a root process) answers it, anything else
// refuses it.
TonePlayer::TonePlayer(int fd) : fd_{fd}, console_tones_{ioctl(fd, KDMKTONE, 0L) == 0} {}

void TonePlayer::start(int frequency_hz, int duration_ms) {
    if (console_tones_ && frequency_hz > 0 && duration_ms > 0) {
        const long divisor = TIMER_HZ / frequency_hz;
        const long length = duration_ms > 0xFFFF ? 0xFFFF : duration_ms;
        // The console starts the tone and returns at once; it stops the tone by itself.
        (void)ioctl(fd_, KDMKTONE, (length << 16) | (divisor & 0xFFFF));
    } else {
        bell();
    }
}

void TonePlayer::bell() {
    (void)write_fully(fd_, "\a", BELL_WRITE_TIMEOUT_MS);
}

}  // namespace orbalix

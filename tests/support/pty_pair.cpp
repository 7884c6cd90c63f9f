/*
 * Opens a pseudo-terminal pair and drives its leader end: typed bytes go in there, output is
 * drained there, and the window size is set there. The follower stays open until the destructor,
 * even after hang_up has closed the leader.
 */
#include "support/pty_pair.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace orbalix {

PtyPair::PtyPair() {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    if (openpty(&leader_, &follower_, nullptr, nullptr, &size) != 0)
        throw std::runtime_error("openpty failed");
    // Without O_NONBLOCK the read loop in take_output would wait for more output instead of ending
    // once there is none.
    fcntl(leader_, F_SETFL, fcntl(leader_, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() {
    // hang_up sets leader_ to -1, so a test that has already hung up does not cause a second
    // close.
    hang_up();
    close(follower_);
}

void PtyPair::type(std::string_view bytes) const {
    // A partial write counts as failure too, so a test never goes on with half its keys.
    if (write(leader_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("typing into the pty failed");
}

std::string PtyPair::take_output() const {
    std::string out;
    char chunk[4096];
    for (ssize_t n; (n = read(leader_, chunk, sizeof chunk)) > 0;)
        out.append(chunk, static_cast<std::size_t>(n));
    return out;
}

void PtyPair::set_size(int columns, int rows) const {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(leader_, TIOCSWINSZ, &size);
}

void PtyPair::hang_up() {
    if (leader_ >= 0) close(leader_);
    leader_ = -1;
}

int PtyPair::unread_input() const {
    int count = 0;
    ioctl(follower_, FIONREAD, &count);
    return count;
}

}  // namespace orbalix

#pragma once

#include <string>
#include <string_view>

namespace orbalix {

// A pseudo-terminal for tests: the program's side (follower) is a real terminal device, and
// the test plays the terminal emulator on the other side (leader).
class PtyPair {
public:
    // Opens the pair at 80 x 25.
    PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;
    ~PtyPair();

    // The program's side.
    [[nodiscard]] int follower() const { return follower_; }
    // Sends bytes as typed keys.
    void type(std::string_view bytes) const;
    // Everything the program has written so far and not yet taken.
    [[nodiscard]] std::string take_output() const;
    // Changes the window size as the emulator would.
    void set_size(int columns, int rows) const;
    // Closes the emulator's side: the terminal hangs up.
    void hang_up();
    // Bytes typed but not yet read by the program.
    [[nodiscard]] int unread_input() const;

private:
    int leader_ = -1;
    int follower_ = -1;
};

}  // namespace orbalix

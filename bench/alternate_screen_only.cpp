// The least a full-screen program does: enter the alternate screen, then leave it and exit.
// Start-up times are compared with this program's.
#include <unistd.h>

int main() {
    constexpr char ENTER[] = "\x1b[?1049h";
    constexpr char LEAVE[] = "\x1b[?1049l";
    (void)!write(STDOUT_FILENO, ENTER, sizeof ENTER - 1);
    (void)!write(STDOUT_FILENO, LEAVE, sizeof LEAVE - 1);
    return 0;
}

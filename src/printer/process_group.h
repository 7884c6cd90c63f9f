#pragma once

#include <sys/types.h>

namespace orbalix {

// Ends every process of the group that leader leads: SIGTERM first, then SIGKILL for any
// still there after grace_ms; the leader, a child of this process not yet reaped, is reaped.
// The leader is kept unreaped until the group has had its signal, so the group's number
// cannot have been given to another. Only async-signal-safe calls: a signal handler may use it.
void end_process_group(pid_t leader, int grace_ms);

// The group that a signal ending the program must end first (a print command's); 0 for none.
void end_group_on_fatal_signal(pid_t leader);

// Ends the group recorded by end_group_on_fatal_signal, if any; for the program's signal
// handlers, which end the program right after.
void end_recorded_group_from_signal_handler();

}  // namespace orbalix

#pragma once

#include "session/session.h"

namespace orbalix {

// Prints the analysis of the whole meal, three entries to a page, then the totals page, in
// the encoding the printer reads, and then waits for the print's own outcome (a print
// command's status); prints nothing for an empty meal list and ends at once when the user
// aborts at a fault.
void print_report(Session& session);

}  // namespace orbalix

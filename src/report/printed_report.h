#pragma once

#include "session/session.h"

namespace orbalix {

// Prints the analysis of the whole meal, three entries to a page, then the totals page;
// prints nothing for an empty meal list and ends at once when the user aborts at a fault.
void print_report(Session& session);

}  // namespace orbalix

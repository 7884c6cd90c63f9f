#include "report/printed_report.h"

namespace orbalix {

// Placeholder until the printed report exists.
void print_report(Session&) {}

}  // namespace orbalix

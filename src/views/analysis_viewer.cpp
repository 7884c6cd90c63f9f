#include "views/analysis_viewer.h"

namespace orbalix {

// Placeholder until the analysis pages exist.
void show_analysis(Session&) {}

}  // namespace orbalix

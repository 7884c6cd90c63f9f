#include "platform/terminal_capabilities.h"

namespace orbalix {

TerminalCapabilities detect_terminal_capabilities() { return {}; }

}  // namespace orbalix

/*
 * Has no device behind it: open fails and put sends nothing.
 */
#include "platform/printer_port.h"

namespace orbalix {

PrinterPort::PrinterPort(const char*) {}
bool PrinterPort::open() { return false; }
std::uint8_t PrinterPort::put(std::uint8_t) { return 0x08; }
void PrinterPort::close() {}

}  // namespace orbalix

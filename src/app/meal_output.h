#pragma once

#include <string>
#include <string_view>

#include "app/command_line.h"
#include "console/printer_device.h"

namespace orbalix {

// `orbalix --report` and `orbalix --csv`, which need no terminal: reads the meal file at
// meal_path and the food table at table_path, and writes on standard output the meal's
// printed report in the given encoding (the bytes F5 sends to a new file; nothing for an
// empty meal) or its CSV. A meal file or table that cannot be used is said on standard error,
// as a start on it would say it, and nothing is written. Returns the exit status: 0, or 1.
[[nodiscard]] int write_meal_output(ProgramOutput output, std::string_view meal_path,
                                    const std::string& table_path, PrintEncoding encoding);

}  // namespace orbalix

#pragma once

#include <string>

#include "console/printer_device.h"
#include "data/food_record.h"
#include "data/meal_list.h"

namespace orbalix {

// The encoding ORBALIX_PRINT names: "utf8" (or "utf-8", any case) for UTF-8; unset or
// anything else, code page 437.
[[nodiscard]] PrintEncoding print_encoding_from(const char* setting);

// The printed report of the meal as the bytes a printer of this encoding is sent: every
// entry (three to a page, each page after a form feed and its heading), then the totals
// page; an empty string for an empty meal. Lines end in a bare line feed.
//
// In code page 437 the bytes are the PC's own, µ as 0xE6. In UTF-8 each byte is the
// character a PC screen shows for it, the report's line feeds and form feeds kept. A food's
// name is text, never a command: a control byte in it (0x01-0x1F, 0x7F) becomes its screen
// glyph in UTF-8, and "?" in code page 437, so that no name can move the paper or reprogram
// a printer. A name without control bytes prints byte for byte as stored.
//
// The report begins with a form feed. A UTF-8 destination that holds nothing yet leaves it
// out (the printer port does so for a new or empty file): it would only make an empty page.
[[nodiscard]] std::string report_bytes(const Meal& meal, const FoodTable& foods,
                                       PrintEncoding encoding);

}  // namespace orbalix

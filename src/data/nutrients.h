#pragma once

#include <array>
#include <string_view>

#include "data/food_record.h"

namespace orbalix {

// One of the thirteen nutrients: its labels and the unit texts of each place it is shown.
// Texts are code page 437 bytes; "\xE6" is µ.
struct Nutrient {
    std::string_view screen_label;   // the analysis pages, written at column 7 in its own width
    std::string_view printed_label;  // the printed report, always 30 characters
    std::string_view entry_base, entry_large;    // the per-entry page
    std::string_view totals_base, totals_large;  // the totals page
    std::string_view printer_base, printer_large;
    bool switched_on_screen;  // nutrients 1..4 are always shown in grams on screen
};

// The nutrients in record order: NUTRIENTS[k - 1] is nutrient k.
extern const std::array<Nutrient, NUTRIENT_COUNT> NUTRIENTS;

// Nutrient k, 1..13.
[[nodiscard]] inline const Nutrient& nutrient(int k) {
    return NUTRIENTS[static_cast<std::size_t>(k - 1)];
}

}  // namespace orbalix

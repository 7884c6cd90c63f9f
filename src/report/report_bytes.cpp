/*
 * Composes a meal's printout as one string. report_bytes walks the entries in order and adds each
 * to the running totals as it prints it, so the totals page can only come after the loop.
 * Everything goes through one ReportWriter, which encodes the report's own text and the food names
 * by different rules.
 */
#include "report/report_bytes.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "console/cp437.h"
#include "console/cp437_text.h"
#include "console/frame_screens.h"
#include "data/amounts.h"
#include "data/nutrients.h"
#include "report/printer_amount.h"

namespace orbalix {
namespace {

constexpr int ENTRIES_PER_PAGE = 3;
constexpr std::string_view HEADING = "\f\n            NUTRITION   ANALYSIS  -  ";
constexpr std::string_view FOOD_LINE = "\n\n Food _______ ";
constexpr std::string_view WEIGHT_LINE = " Weight _____________________       ";
constexpr std::string_view TOTALS_LINE = "\n\n T O T A L\n\n";

bool is_control(std::uint8_t b) {
    return (b >= 0x01 && b <= 0x1F) || b == 0x7F;
}

// The four-iterator std::equal also compares lengths, so "utf" does not match "utf8"; only ASCII
// letters are folded.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The report as it is composed: its own text, and the names of foods, which are only text.
class ReportWriter {
public:
    explicit ReportWriter(PrintEncoding encoding) : encoding_(encoding) {}

    void text(std::string_view cp437) {
        if (encoding_ == PrintEncoding::CP437) {
            out_ += cp437;
            return;
        }
        for (const char c : cp437) out_ += cp437_text_byte_to_utf8(static_cast<std::uint8_t>(c));
    }

    // For food names only: a 0x0C in a name prints as "?" in code page 437, while the one in
    // HEADING goes through text() and still starts a page.
    void name(std::string_view cp437) {
        for (const char c : cp437) {
            const auto b = static_cast<std::uint8_t>(c);
            if (encoding_ == PrintEncoding::UTF8)
                out_ += cp437_to_utf8(b);
            else
                out_ += is_control(b) ? '?' : c;
        }
    }

    // Moves the text out, so it must be the last call on the writer.
    [[nodiscard]] std::string take() { return std::move(out_); }

private:
    PrintEncoding encoding_;
    std::string out_;
};

void page_header(ReportWriter& report) {
    report.text(HEADING);
    report.text(MAKER_NOTICE);
}

// k runs from 1 to NUTRIENT_COUNT; the amount's text brings the line feed that ends the line.
void nutrient_line(ReportWriter& report, int k, float amount) {
    const Nutrient& nutrient_k = nutrient(k);
    report.text(nutrient_k.printed_label);
    report.text(printer_amount_text(amount, nutrient_k.printer_base, nutrient_k.printer_large));
}

// The entry number, two blanks and the food's name in full, then two line feeds, the weight
// line and the thirteen amounts.
void entry(ReportWriter& report, int n, const MealEntry& meal_entry, const FoodRecord& food) {
    char text[80];
    report.text(FOOD_LINE);
    std::snprintf(text, sizeof text, "%d  ", n);
    report.text(text);
    report.name(food.name());
    report.text("\n\n");
    report.text(WEIGHT_LINE);
    std::snprintf(text, sizeof text, " %d g\n", meal_entry.grams);
    report.text(text);
    const float scale = scale_factor(meal_entry.grams);
    for (int k = 1; k <= NUTRIENT_COUNT; ++k)
        nutrient_line(report, k, single_amount(scale, food, k));
}

}  // namespace

PrintEncoding print_encoding_from(const char* setting) {
    // A string_view must not be built from null, so this test comes first.
    if (setting == nullptr) return PrintEncoding::CP437;
    const std::string_view name{setting};
    return equals_ignoring_case(name, "utf8") || equals_ignoring_case(name, "utf-8")
               ? PrintEncoding::UTF8
               : PrintEncoding::CP437;
}

std::string report_bytes(const Meal& meal, const FoodTable& foods, PrintEncoding encoding) {
    const int count = entry_count(meal.slots);
    if (count == 0) return {};
    NutrientTotals totals;
    ReportWriter report{encoding};
    // Starts as if a page were full: the first entry raises 3 to 4, which writes a header and
    // resets the position to 1. Entries 4 and 7 do the same.
    int page_position = ENTRIES_PER_PAGE;
    for (int n = 1; n <= count; ++n) {
        if (++page_position > ENTRIES_PER_PAGE) {
            page_position = 1;
            page_header(report);
        }
        const MealEntry& meal_entry = meal.slots[static_cast<std::size_t>(n)];
        // The entry's food is an index into foods, so the meal must come with the table it was
        // built on.
        const FoodRecord& food = foods[static_cast<std::size_t>(meal_entry.food)];
        totals.add(meal_entry.grams, food);
        entry(report, n, meal_entry, food);
    }
    // The totals get a page of their own even when the last one has room: 4 entries make three
    // pages.
    page_header(report);
    report.text(TOTALS_LINE);
    for (int k = 1; k <= NUTRIENT_COUNT; ++k) nutrient_line(report, k, totals.total(k));
    return report.take();
}

}  // namespace orbalix

#include "report/printed_report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "console/attributes.h"
#include "console/frame_screens.h"
#include "data/amounts.h"
#include "data/nutrients.h"
#include "report/printer_amount.h"
#include "report/printer_channel.h"

namespace orbalix {
namespace {

constexpr int ENTRIES_PER_PAGE = 3;
constexpr std::string_view HEADING = "\f\n            NUTRITION   ANALYSIS  -  ";
constexpr std::string_view FOOD_LINE = "\n\n Food _______ ";
constexpr std::string_view WEIGHT_LINE = " Weight _____________________       ";
constexpr std::string_view TOTALS_LINE = "\n\n T O T A L\n\n";

constexpr int MESSAGE_COLUMN = 23;
constexpr int MESSAGE_ROW = 22;
constexpr int MESSAGE_WIDTH = 35;
// The message keeps its historic spelling.
constexpr std::string_view OPEN_FAILED = " Cann't Open LPT1  - Press Any Key ";
constexpr std::string_view OPEN_FAILED_BLANKS = "                                  ";

// Holds the printer from a successful open until the report leaves, by whatever way.
class OpenPrinter {
public:
    explicit OpenPrinter(Platform& platform) : platform_(platform) {}
    ~OpenPrinter() { platform_.printer_close(); }
    OpenPrinter(const OpenPrinter&) = delete;
    OpenPrinter& operator=(const OpenPrinter&) = delete;

private:
    Platform& platform_;
};

void report_open_failure(Console& con) {
    beep(con, ERROR_CUE);
    set_attribute(con, WHITE_ON_RED);
    print_field(con, MESSAGE_COLUMN, MESSAGE_ROW, MESSAGE_WIDTH, OPEN_FAILED);
    static_cast<void>(read_char(con));  // any key will do
    set_attribute(con, WHITE_ON_GREY_BLINK);
    print_field(con, MESSAGE_COLUMN, MESSAGE_ROW, MESSAGE_WIDTH, OPEN_FAILED_BLANKS);
}

bool send_page_header(Console& con) {
    return printer_puts(con, HEADING) != 0 && printer_puts(con, MAKER_NOTICE) != 0;
}

// The entry number, two blanks and the food's name in full, then two line feeds. The name
// field may hold 50 bytes without a zero, so it is copied into a terminated buffer first.
bool send_food_name(Console& con, int n, const FoodRecord& food) {
    char name[FOOD_NAME_SIZE + 1] = {};
    const std::string_view shown = food.name();
    std::memcpy(name, shown.data(), std::min(shown.size(), sizeof name - 1));
    char text[80];  // at most 56 bytes: "50  ", 50 name bytes, two line feeds
    std::snprintf(text, sizeof text, "%d  %s\n\n", n, name);
    return printer_puts(con, text) != 0;
}

bool send_weight(Console& con, std::int16_t grams) {
    char text[80];
    std::snprintf(text, sizeof text, " %d g\n", grams);
    return printer_puts(con, WEIGHT_LINE) != 0 && printer_puts(con, text) != 0;
}

bool send_nutrient(Console& con, int k, float amount) {
    const Nutrient& nutrient_k = nutrient(k);
    return printer_puts(con, nutrient_k.printed_label) != 0 &&
           printer_amount(con, amount, nutrient_k.printer_base, nutrient_k.printer_large) != 0;
}

bool send_entry(Console& con, int n, const MealEntry& entry, const FoodRecord& food) {
    if (printer_puts(con, FOOD_LINE) == 0 || !send_food_name(con, n, food) ||
        !send_weight(con, entry.grams))
        return false;
    const float scale = scale_factor(entry.grams);
    for (int k = 1; k <= NUTRIENT_COUNT; ++k)
        if (!send_nutrient(con, k, single_amount(scale, food, k))) return false;
    return true;
}

// Every page of the report in order; false as soon as the user aborts.
bool send_report(Session& session, int count, const NutrientTotals& totals) {
    Console& con = session.console;
    int page_position = ENTRIES_PER_PAGE;
    for (int n = 1; n <= count; ++n) {
        if (++page_position > ENTRIES_PER_PAGE) {
            page_position = 1;
            if (!send_page_header(con)) return false;
        }
        const MealEntry& entry = session.meal.slots[static_cast<std::size_t>(n)];
        if (!send_entry(con, n, entry, session.foods[static_cast<std::size_t>(entry.food)]))
            return false;
    }
    if (!send_page_header(con) || printer_puts(con, TOTALS_LINE) == 0) return false;
    for (int k = 1; k <= NUTRIENT_COUNT; ++k)
        if (!send_nutrient(con, k, totals.total(k))) return false;
    return true;
}

}  // namespace

void print_report(Session& session) {
    const int count = entry_count(session.meal.slots);
    if (count == 0) return;
    Console& con = session.console;
    set_cursor_shape(con, HIDDEN_CURSOR_SHAPE);

    // The totals are complete before the first byte is printed.
    NutrientTotals totals;
    for (int n = 1; n <= count; ++n) {
        const MealEntry& entry = session.meal.slots[static_cast<std::size_t>(n)];
        totals.add(entry.grams, session.foods[static_cast<std::size_t>(entry.food)]);
    }

    set_attribute(con, WHITE_ON_RED);
    if (!con.platform.printer_open()) {
        report_open_failure(con);
        return;
    }
    const OpenPrinter printer(con.platform);
    static_cast<void>(send_report(session, count, totals));  // an abort simply ends the report
}

}  // namespace orbalix

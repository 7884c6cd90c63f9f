/*
 * Turns the last presented screen into lines of text by matching what is drawn at fixed rows and
 * columns. presented() stores a copy, view_of() decides which kind of screen it is and builds its
 * facts, and take_words() returns those that differ from the facts told before. The refusal
 * methods read the same copy, so a screen must be presented before its cue is reported. A change
 * to a page's layout or labels has to be followed here.
 */
#include "web_platform/screen_narrator.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "console/cp437_text.h"
#include "console/popups.h"

namespace orbalix {
namespace {

// Where the program draws what is read out.
constexpr int FOOD_ROW = 8;
constexpr int WEIGHT_ROW = 9;
constexpr int FOOD_FIELD_COLUMN = 18;
constexpr int FOOD_FIELD_WIDTH = 47;
constexpr int WEIGHT_FIELD_COLUMN = 20;
constexpr int WEIGHT_FIELD_WIDTH = 5;
constexpr int HIGHLIGHT_ROW = 11;  // the list always puts the current food on its first row
constexpr int PAGE_FOOD_ROW = 7;
constexpr int PAGE_WEIGHT_ROW = 8;
constexpr int FIRST_NUTRIENT_ROW = 9;
constexpr int LAST_NUTRIENT_ROW = 21;
constexpr int KEY_BAR_ROW = 24;
constexpr int PROMPT_ROW = FAULT_PROMPT_ROW;
constexpr std::uint8_t PROMPT_ATTRIBUTE = 0x4F;  // white on red: a fault's prompt

// In code page 437 this range holds the shades, line-drawing characters and solid blocks.
bool is_box_byte(unsigned char b) { return b >= 0xB0 && b <= 0xDF; }

// The row's words: box-drawing bytes dropped, runs of blanks made one, ends trimmed, UTF-8.
std::string words_of(std::string_view cp437) {
    // Filters single CP437 bytes and converts last, because bytes of a UTF-8 sequence could fall
    // into the box range. For example, 0xB3, a blank, "Esc", two blanks and "To" give "Esc To".
    std::string plain;
    for (const char c : cp437) {
        const auto b = static_cast<unsigned char>(c);
        const char kept = is_box_byte(b) || b < 0x20 ? ' ' : c;
        if (kept == ' ' && (plain.empty() || plain.back() == ' ')) continue;
        plain += kept;
    }
    while (!plain.empty() && plain.back() == ' ') plain.pop_back();
    return cp437_text_to_utf8(plain);
}

std::string row_of(const Screen& screen, int row) { return screen.bytes_at(1, row, SCREEN_COLUMNS); }

bool row_holds(const Screen& screen, int row, std::string_view text) {
    return row_of(screen, row).find(text) != std::string::npos;
}

// A row's text split at its blanks and underscore leaders.
std::vector<std::string> tokens_of(std::string_view row) {
    std::vector<std::string> tokens;
    std::string token;
    for (const char c : row) {
        if (c == ' ' || c == '_' || is_box_byte(static_cast<unsigned char>(c))) {
            if (!token.empty()) tokens.push_back(std::move(token));
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) tokens.push_back(std::move(token));
    return tokens;
}

// A nutrient row of an analysis page: its label (up to the leader), amount and unit.
std::string nutrient_cells(std::string_view row) {
    const std::size_t start = row.find_first_not_of(' ');
    // Two tabs keep the table's three columns even for a blank row.
    if (start == std::string_view::npos) return "\t\t";
    // The label ends at the leader or at the first double blank, whichever comes first;
    // cholesterol has no leader and needs the latter. A failed find gives npos, the largest value,
    // so min ignores it. In "  Iron ____  12.500 mg", leader is 6 and gap 11: the label is "Iron",
    // and the last two tokens are amount and unit.
    const std::size_t leader = row.find(" _", start);
    const std::size_t gap = row.find("  ", start);
    const std::size_t label_end = std::min({leader, gap, row.size()});
    const std::string label = words_of(row.substr(start, label_end - start));
    const std::vector<std::string> rest = tokens_of(row.substr(label_end));
    const std::string amount = rest.size() >= 2 ? rest[rest.size() - 2] : "";
    const std::string unit = rest.empty() ? "" : rest.back();
    return label + '\t' + words_of(amount) + '\t' + words_of(unit);
}

std::string nutrient_table(const Screen& screen) {
    std::string table = "Nutrient\tAmount\tUnit";
    for (int row = FIRST_NUTRIENT_ROW; row <= LAST_NUTRIENT_ROW; ++row)
        table += '\n' + nutrient_cells(row_of(screen, row));
    return table;
}

// An analysis page's caption: its entry number, food and weight.
std::string entry_caption(const Screen& screen) {
    const std::string food_row = row_of(screen, PAGE_FOOD_ROW);
    // A view into food_row, cut down from the left. After the label it holds, say, "  3 _______
    // Apple": the number is taken first, then blanks and underscores are skipped to reach the
    // name. An empty name leaves an empty view.
    std::string_view rest = food_row;
    rest.remove_prefix(std::min(rest.size(), rest.find("Food") + 4));
    const std::size_t number_start = std::min(rest.size(), rest.find_first_not_of(' '));
    const std::size_t number_end = std::min(rest.size(), rest.find(' ', number_start));
    const std::string number(rest.substr(number_start, number_end - number_start));
    rest.remove_prefix(number_end);
    rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(" _")));
    const std::vector<std::string> weight = tokens_of(row_of(screen, PAGE_WEIGHT_ROW));
    const std::string grams = weight.size() >= 2 ? weight[weight.size() - 2] + " " + weight.back() : "";
    return "Analysis, entry " + words_of(number) + ": " + words_of(rest) + ", weight " + words_of(grams);
}

std::string field_words(const Screen& screen, int column, int row, int width) {
    return words_of(screen.bytes_at(column, row, width));
}

struct View {
    std::string name;
    std::vector<ScreenFact> facts;
};

View main_view(const Screen& screen) {
    View view{"food", {}};
    const std::string food = field_words(screen, FOOD_FIELD_COLUMN, FOOD_ROW, FOOD_FIELD_WIDTH);
    // The cursor's row tells which field is being typed in, since both labels are on the screen
    // either way.
    if (screen.cursor_row == WEIGHT_ROW) {
        view.name = "weight";
        const std::string weight = field_words(screen, WEIGHT_FIELD_COLUMN, WEIGHT_ROW, WEIGHT_FIELD_WIDTH);
        view.facts.push_back({"chosen", "Chosen food: " + food + ". Type its weight in grams."});
        const char* const unit = weight == "1" ? " gram." : " grams.";
        view.facts.push_back({"weight", weight.empty() ? "Weight: none typed." : "Weight: " + weight + unit});
        return view;
    }
    view.facts.push_back({"food", food.empty() ? "Food: none typed." : "Food: " + food + "."});
    const std::string highlighted = field_words(screen, FOOD_FIELD_COLUMN, HIGHLIGHT_ROW, FOOD_FIELD_WIDTH);
    view.facts.push_back({"highlighted", "Highlighted food: " + highlighted + "."});
    return view;
}

// The help window's lines, its arrow and Enter glyphs said as key names.
View help_view(const Screen& screen) {
    std::string lines = "Help.";
    for (int row = 9; row <= 15; ++row) {
        std::string text = row_of(screen, row);
        for (const auto& [glyphs, name] : {std::pair<std::string_view, std::string_view>{"\x18\x19", "Up, Down"},
                                           {"\x11\xC4\xD9", "Enter"}}) {
            // Replaced before words_of runs, which would turn these control and line-drawing bytes
            // into blanks and lose the keys.
            const std::size_t at = text.find(glyphs);
            if (at != std::string::npos) text.replace(at, glyphs.size(), name);
        }
        const std::string words = words_of(text);
        if (!words.empty()) lines += '\n' + words;
    }
    return {"help", {{"help", lines + "\nEsc To Exit."}}};
}

// The question inside its box, without what the box covers only in part.
View question_view(const Screen& screen, int row) {
    const std::string text = row_of(screen, row);
    const std::size_t at = text.find("Sure (Y/N) ?");
    // The side bars nearest the found text bound the question. Without a left bar it starts at
    // column 1; without a right one, right is npos and substr stops at the row's end.
    const std::size_t left = text.rfind('\xB3', at);
    const std::size_t right = text.find('\xB3', at);
    const std::size_t start = left == std::string::npos ? 0 : left + 1;
    std::string question = words_of(std::string_view(text).substr(start, right - start));
    const std::size_t colon = question.find(" :");
    if (colon != std::string::npos) question.erase(colon, 1);
    return {"question", {{"question", question}}};
}

// A fault's prompt on row 22 (a printer error, a meal not saved), over whatever screen.
bool shows_prompt(const Screen& screen) {
    // The prompt is known by its colour, not its wording, so one cell with that attribute is
    // enough.
    for (int column = 1; column <= SCREEN_COLUMNS; ++column)
        if (screen.at(column, PROMPT_ROW).attribute == PROMPT_ATTRIBUTE) return true;
    return false;
}

View view_of(const Screen& screen) {
    // The order matters: a question or prompt lies over another screen whose text can still show
    // around it. Tested later, a delete question on an analysis page would be read as the page.
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        if (row_holds(screen, row, "Sure (Y/N) ?")) return question_view(screen, row);
    if (shows_prompt(screen)) return {"message", {{"message", words_of(row_of(screen, PROMPT_ROW))}}};
    if (row_holds(screen, 7, "H E L P") && row_holds(screen, 17, "Esc To Exit")) return help_view(screen);
    if (row_holds(screen, KEY_BAR_ROW, "NUTR.DAT")) return {"failure", {{"failure", words_of(row_of(screen, KEY_BAR_ROW)) + "."}}};
    if (row_holds(screen, 3, "ANALYSIS")) {
        // Both pages share the heading; the totals page is told apart by the title that
        // show_totals writes over the food row.
        if (row_holds(screen, PAGE_FOOD_ROW, "T O T A L"))
            return {"totals", {{"page", "Totals of the meal\n" + nutrient_table(screen) + "\nPress any key to continue."}}};
        return {"page", {{"page", entry_caption(screen) + "\n" + nutrient_table(screen) +
                                      "\nPgUp, PgDn: other entries. Esc: the totals. Del: delete this entry."}}};
    }
    if (row_holds(screen, FOOD_ROW, "Food:") && row_holds(screen, WEIGHT_ROW, "Weight:")) return main_view(screen);
    return {"other", {}};
}

}  // namespace

void ScreenNarrator::presented(const Screen& screen) {
    // Nothing is worded yet, so of several screens presented between two calls of take_words only
    // the last is told.
    screen_ = screen;
}

void ScreenNarrator::key_refused() {
    // A later cue replaces words not yet taken; away from the main screen they stay as they were.
    const View view = view_of(screen_);
    if (view.name == "weight") {
        refused_ = "Refused: a weight is digits only, up to 32767 grams.";
    } else if (view.name == "food") {
        refused_ = "No food begins with " + field_words(screen_, FOOD_FIELD_COLUMN, FOOD_ROW, FOOD_FIELD_WIDTH) + ".";
    }
}

void ScreenNarrator::error_sounded() {
    if (view_of(screen_).name == "food") refused_ = "Refused: the meal is full.";
}

std::string ScreenNarrator::take_words() {
    View view = view_of(screen_);
    // A prompt says why itself.
    std::string words = view.name == "message" ? std::string{} : std::move(refused_);
    // A moved-from string has an unspecified value, and on a message screen the waiting words are
    // dropped, not said later.
    refused_.clear();
    const auto say = [&words](std::string_view line) {
        if (!words.empty()) words += '\n';
        words += line;
    };
    const bool same_view = view.name == view_;
    // Back on the main screen from a pop-up or the analysis: that is said first.
    if (!same_view && view.name == "food" && view_ != "weight" && !view_.empty()) say("Main screen.");
    // A new kind of screen has its facts told in full; the same kind, only those whose name or
    // words changed. Going from 15 to 150 in the weight field leaves "chosen" equal, so only
    // "Weight: 150 grams." is said. An analysis page is one fact, so another entry is read out
    // whole.
    for (const ScreenFact& fact : view.facts)
        if (!same_view || std::find(told_.begin(), told_.end(), fact) == told_.end()) say(fact.words);
    // The basis of the next comparison: a second call with no new screen or cue returns an empty
    // string.
    view_ = std::move(view.name);
    told_ = std::move(view.facts);
    return words;
}

}  // namespace orbalix

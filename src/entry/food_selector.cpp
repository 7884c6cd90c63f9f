/*
 * Lets the user pick a food by typing the start of its name or by stepping through the table. The
 * loop in run reads a key, and the handlers for typing, Backspace and the arrows keep the typed
 * bytes, their count and the current food in step, then redraw the list around that food. The loop
 * ends with a food number, or with a negative command that the caller carries out.
 */
#include "entry/food_selector.h"

#include <array>
#include <span>
#include <string_view>

#include "console/popups.h"
#include "entry/food_list.h"
#include "entry/food_search.h"

namespace orbalix {
namespace {

constexpr int FOOD_FIELD_COLUMN = 18;
constexpr int FOOD_ROW = 8;
constexpr int FOOD_FIELD_WIDTH = 47;
constexpr std::string_view NO_TEXT{};

// One run of the dialogue: what has been typed and which food is on the highlight bar.
// typed_text always equals the first typed_length bytes of the current food's name field.
class FoodSelector {
public:
    explicit FoodSelector(Session& session) : session_(session), con_(session.console) {}

    std::int16_t run() {
        start();
        for (;;) {
            // Drawing the list hides the cursor, so its shape and place are set again before each
            // key.
            set_attribute(con_, WHITE_ON_BLUE);
            set_cursor_shape(con_, con_.saved_cursor_shape);
            move_cursor(con_, FOOD_FIELD_COLUMN + typed_length_, FOOD_ROW);
            const KeyCode key = read_key(con_);
            switch (key) {
                case KEY_ENTER:
                    // Until now the field may show only the typed beginning; this fills in the
                    // whole name.
                    print_field(con_, FOOD_FIELD_COLUMN, FOOD_ROW, FOOD_FIELD_WIDTH,
                                name_of(current_food_));
                    return static_cast<std::int16_t>(current_food_);
                case KEY_ESC:
                    // Esc does not leave the dialogue; it drops the search and goes back to food
                    // 1.
                    typed_length_ = 0;
                    current_food_ = 1;
                    print_field(con_, FOOD_FIELD_COLUMN, FOOD_ROW, FOOD_FIELD_WIDTH, NO_TEXT);
                    draw_food_list(session_, 1);
                    break;
                case KEY_BACKSPACE:
                    shorten_search();
                    break;
                case KEY_UP:
                    if (current_food_ > 1) step_to(current_food_ - 1);
                    break;
                case KEY_DOWN:
                    if (current_food_ < FOOD_COUNT) step_to(current_food_ + 1);
                    break;
                case KEY_F1:
                    show_help(con_);
                    break;
                case KEY_F3:
                    return CMD_ANALYSIS;
                case KEY_F5:
                    // When the user declines, the loop goes on with the search as it was.
                    if (confirm_action(con_, "PRINT ")) return CMD_PRINT;
                    break;
                case KEY_F8:
                    if (confirm_action(con_, "CLEAR ")) return CMD_CLEAR;
                    break;
                case KEY_F10:
                    if (confirm_action(con_, "EXIT  ")) return CMD_EXIT;
                    break;
                default:
                    // Keys above KEY_LAST_TYPED that have no case of their own are ignored.
                    if (key <= KEY_LAST_TYPED) extend_search(upper_key(key));
            }
        }
    }

private:
    void start() {
        typed_length_ = 0;
        current_food_ = 1;
        set_attribute(con_, WHITE_ON_BLUE);
        // The width of 53 reaches column 64, the end of the food field, so a name left from an
        // earlier run is blanked too.
        print_field(con_, 12, FOOD_ROW, 53, "Food:");
        print_field(con_, 12, 9, 21, "Weight:       grams");
        draw_food_list(session_, 1);
    }

    std::string_view name_of(int food) const {
        return session_.foods[static_cast<std::size_t>(food)].name();
    }

    // Writes one byte at (column, FOOD_ROW) as a typed key is written: control bytes act as
    // write_text makes them act, and a zero byte writes no cell.
    void echo(int column, std::uint8_t byte) {
        move_cursor(con_, column, FOOD_ROW);
        const char text[1] = {static_cast<char>(byte)};
        write_text(con_, std::string_view(text, 1));
    }

    // The length is a parameter because extend_search must look up one byte more than has been
    // accepted.
    std::span<const std::uint8_t> typed(int length) const {
        return std::span<const std::uint8_t>(typed_text_.data(), static_cast<std::size_t>(length));
    }

    void extend_search(std::uint8_t c) {
        if (typed_length_ == FOOD_NAME_SIZE) {
            // A whole name field has been matched: there is nothing left to compare with.
            beep_refusal(con_, REJECTED_KEY_CUE);
            return;
        }
        const int column = FOOD_FIELD_COLUMN + typed_length_;
        echo(column, c);
        // Stored beyond the accepted length, so a refused key needs no undoing here: the next key
        // overwrites the byte.
        typed_text_[static_cast<std::size_t>(typed_length_)] = c;
        // Once something is typed, the search goes on from the current food and never jumps back
        // up the list. The first character searches from food 1, even after the arrow keys have
        // moved the bar.
        const int start_food = typed_length_ > 0 ? current_food_ : 1;
        const int match = find_food(session_.foods, start_food, typed(typed_length_ + 1));
        if (match == 0) {
            beep_refusal(con_, REJECTED_KEY_CUE);
            echo(column, ' ');
            return;
        }
        current_food_ = match;
        draw_food_list(session_, match);
        ++typed_length_;
    }

    // Searches again from food 1, so the bar may move up: the shorter text can fit an earlier
    // food.
    void shorten_search() {
        if (typed_length_ == 0) {
            current_food_ = 1;
            draw_food_list(session_, 1);
            return;
        }
        --typed_length_;
        // The length is already lowered, so this is the last character's column: with three typed,
        // column 20 is blanked.
        echo(FOOD_FIELD_COLUMN + typed_length_, ' ');
        // The food that was current begins with the shortened text, so a match always exists.
        current_food_ = find_food(session_.foods, 1, typed(typed_length_));
        draw_food_list(session_, current_food_);
    }

    // Keeps the typed length but takes the bytes from the new food. With "BR" typed, stepping to a
    // name that begins "BU" makes the text "BU", and the next key extends that.
    void step_to(int food) {
        current_food_ = food;
        draw_food_list(session_, food);
        const auto field = session_.foods[static_cast<std::size_t>(food)].name_field();
        for (int i = 0; i < typed_length_; ++i) {
            const std::uint8_t byte = field[static_cast<std::size_t>(i)];
            typed_text_[static_cast<std::size_t>(i)] = byte;
            echo(FOOD_FIELD_COLUMN + i, byte);
        }
    }

    Session& session_;
    Console& con_;
    std::array<std::uint8_t, FOOD_NAME_SIZE> typed_text_{};
    int typed_length_ = 0;
    int current_food_ = 1;
};

}  // namespace

// Each call makes a new selector, so no search carries over from the last one.
std::int16_t select_food(Session& session) {
    return FoodSelector(session).run();
}

}  // namespace orbalix

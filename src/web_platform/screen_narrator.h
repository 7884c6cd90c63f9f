#pragma once

#include <string>
#include <vector>

#include "console/screen.h"

namespace orbalix {

// One thing a screen tells at a glance, in words: its name says which (the food field, the
// highlighted food, a question...), so that only what changed is said again.
struct ScreenFact {
    std::string name;
    std::string words;
    friend bool operator==(const ScreenFact&, const ScreenFact&) = default;
};

// Puts into words what the program shows, for a screen reader: the page reads the screen's
// cells for sighted users, this reads the same screens by what the program draws where (the
// food field, the highlight bar, a pop-up's question, an analysis page's rows). Words are
// UTF-8 lines; a table is lines of tab-separated cells, its first line the column names, and
// the line before it its caption. No box-drawing character is ever part of them.
class ScreenNarrator {
public:
    // Notes the screen the program has presented.
    void presented(const Screen& screen);
    // The rejected-key cue sounded on the screen presented last.
    void key_refused();
    // The error cue sounded on the screen presented last: on the main screen's food field, a
    // food refused by a full meal (a fault prompt that follows it says its own words).
    void error_sounded();
    // The words for what changed since they were last taken; empty when nothing did.
    [[nodiscard]] std::string take_words();
    // The kind of screen last put into words: "food" or "weight" (the main screen, in which
    // field), "question", "message" (a prompt on row 22), "help", "page", "totals",
    // "failure", or "other".
    [[nodiscard]] const std::string& view() const { return view_; }

private:
    Screen screen_{};
    std::string view_;                  // the kind of screen last put into words
    std::vector<ScreenFact> told_;      // the facts of the screen last put into words
    std::string refused_;               // a refused key's words, waiting to be said
};

}  // namespace orbalix

#include "data/nutrients.h"

namespace orbalix {
namespace {

// The unit texts keep their trailing blanks: "g " and the per-entry page's "mg " fill the
// columns a longer unit would take. The printed label of Riboflavin and Ascorbic Acid carry
// a letter that their screen labels do not; both are deliberate.
constexpr Nutrient grams(std::string_view screen, std::string_view printed) {
    return {screen, printed, "g", "g", "g", "g", "g ", "kg", false};
}
constexpr Nutrient milligrams(std::string_view screen, std::string_view printed) {
    return {screen, printed, "mg", "g ", "mg", "g ", "mg", "g ", true};
}

}  // namespace

const std::array<Nutrient, NUTRIENT_COUNT> NUTRIENTS = {{
    grams(" Protein ", " Protein ____________________ "),
    grams(" Fat ", " Fat ________________________ "),
    grams(" Carbohydrates (Available) ", " Carbohydrates (Available)___ "),
    grams(" Water ", " Water ______________________ "),
    milligrams(" Calcium ", " Calcium ____________________ "),
    milligrams(" Iron ", " Iron _______________________ "),
    milligrams(" Sodium ", " Sodium _____________________ "),
    {" Retinol/Carotene Equiv A ", " Retinol/Carotene Equiv A ___ ", "\xE6g", "mg ", "\xE6g", "mg",
     "\xE6g", "mg", true},
    milligrams(" Thiamin B ", " Thiamin B __________________ "),
    milligrams(" Riboflavin ", " Riboflavin B _______________ "),
    milligrams(" Nicotinic Acid B ", " Nicotinic Acid B ___________ "),
    milligrams(" Ascorbic Acid ", " Ascorbic Acid C ____________ "),
    milligrams(" Cholesterol ", " Cholesterol ________________ "),
}};

}  // namespace orbalix

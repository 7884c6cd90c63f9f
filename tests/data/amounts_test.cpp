/*
 * Checks the arithmetic that turns a food's values per 100 g into the amounts of a weighed
 * portion, and the choice of unit to show them in. The weight first becomes a single-precision
 * scale, and the scale times a nutrient's value gives the amount, exact in double or rounded to
 * single. Totals add such products over several foods. Expected values are compared bit for bit
 * nearly throughout, so a change in where a result is rounded fails here even if the printed
 * figures look the same.
 */
#include "data/amounts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orbalix {
namespace {

constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE = std::numeric_limits<float>::infinity();

FoodRecord food_with(int k, float value) {
    FoodRecord food;
    food.set_value(k, value);
    return food;
}

// The loop over the weights counts in int because a std::int16_t can never exceed 32767, so with
// one the condition would stay true.
TEST(ScaleFactor, IsTheCorrectlyRoundedSingleOfWeightOverOneHundred) {
    struct Row {
        std::int16_t grams;
        float scale;
    };
    static constexpr Row ROWS[] = {
        {0, 0.0f},
        {100, 1.0f},
        {150, 1.5f},
        {7, 0x1.1eb852p-4f},
        {32767, 0x1.47ab86p+8f},  // 327.670013427734375
        {-32768, -327.68f},
    };
    for (const Row& r : ROWS) EXPECT_EQ(scale_factor(r.grams), r.scale) << r.grams;

    // A single-precision division of two exact singles is correctly rounded.
    for (int grams = -32768; grams <= 32767; ++grams)
        ASSERT_EQ(scale_factor(static_cast<std::int16_t>(grams)),
                  static_cast<float>(grams) / 100.0f)
            << grams;
}

TEST(PickUnit, SwitchesAtExactlyOneThousand) {
    struct Row {
        float amount;
        double shown;
        std::string_view unit;
    };
    static constexpr Row ROWS[] = {
        {1000.0f, 1.0, "g "},
        {999.999f, 999.9990234375, "mg"},
        {0x1.f3fffep+9f, 999.99993896484375,
         "mg"},  // the largest single below 1000: no rounding first
        {0x1.f40002p+9f, 1.0000000610351562, "g "},  // the smallest single above 1000
        {2500.0f, 2.5, "g "},
        {0.0f, 0.0, "mg"},
        {-5000.0f, -5000.0, "mg"},  // negatives never switch
        {-INFINITE, -static_cast<double>(INFINITE), "mg"},
        {INFINITE, static_cast<double>(INFINITE), "g "},
    };
    for (const Row& r : ROWS) {
        const ShownAmount s = pick_unit(r.amount, "mg", "g ");
        EXPECT_EQ(s.unit, r.unit) << r.amount;
        EXPECT_DOUBLE_EQ(s.value, r.shown) << r.amount;
    }
    // NaN equals nothing, itself included, so the row loop's comparison could not check it. It
    // must keep the base unit, as an amount below 1000 does.
    const ShownAmount nan = pick_unit(NOT_A_NUMBER, "\xE6g", "mg ");
    EXPECT_EQ(nan.unit, "\xE6g");
    EXPECT_TRUE(std::isnan(nan.value));
}

TEST(Amounts, DoubleProductIsExactSingleIsRounded) {
    struct Row {
        std::int16_t grams;
        int k;
        float value;
        double exact;
        float single;
    };
    // The product of two singles needs at most 48 significant bits and a double holds 53, so the
    // double column is exact. For 32767 g of 1000 the single column loses the fraction, because
    // singles near 327670 lie 0.03125 apart.
    static constexpr Row ROWS[] = {
        {150, 1, 2.5f, 3.75, 3.75f},
        {150, 3, 0.1f, 0.1500000022351741790771484375, 0x1.333334p-3f},
        {100, 13, 0.1f, 0x1.99999ap-4, 0.1f},  // 100 g gives the file's value
        {0, 5, 1234.5f, 0.0, 0.0f},
        {32767, 8, 1000.0f, 327670.013427734375, 327670.0f},
        {-200, 2, 3.0f, -6.0, -6.0f},
    };
    for (const Row& r : ROWS) {
        const FoodRecord food = food_with(r.k, r.value);
        const float scale = scale_factor(r.grams);
        EXPECT_EQ(exact_amount(scale, food, r.k), r.exact) << r.grams << " g of " << r.value;
        EXPECT_EQ(single_amount(scale, food, r.k), r.single) << r.grams << " g of " << r.value;
    }
    EXPECT_TRUE(std::isnan(single_amount(1.5f, food_with(11, NOT_A_NUMBER), 11)));
}

TEST(NutrientTotals, AddsInDoubleAndStoresInSingle) {
    NutrientTotals totals;
    for (int k = 1; k <= NUTRIENT_COUNT; ++k) EXPECT_EQ(totals.total(k), 0.0f) << k;

    FoodRecord first;
    first.set_value(5, 0x1.000002p+0f);  // 1 + 2^-23: its last bit is odd
    first.set_value(1, 2.5f);
    FoodRecord second;
    second.set_value(5, 0x1.c92492p-21f);
    second.set_value(1, 1.0f);
    totals.add(100, first);
    totals.add(7, second);
    // 7 g of the second adds a product just below 2^-24. Rounded to single first it would be
    // 2^-24 exactly, a tie that rounds the sum up to 1 + 2^-22; added exactly, the sum stays.
    EXPECT_EQ(totals.total(5), 0x1.000002p+0f);
    // 100 g of the first food gives 2.5 and 7 g of the second gives the single nearest 0.07; their
    // double sum is rounded once, on storing.
    EXPECT_EQ(totals.total(1), static_cast<float>(2.5 + 0x1.1eb852p-4));
    EXPECT_EQ(totals.total(13), 0.0f);
}

}  // namespace
}  // namespace orbalix

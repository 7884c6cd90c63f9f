#include "report/meal_csv.h"

#include <gtest/gtest.h>

#include <string>

#include "support/food_fixtures.h"

namespace orbalix {
namespace {

constexpr std::string_view HEADER =
    "\xEF\xBB\xBF"
    "Entry,Food,Weight (g),Protein (g),Fat (g),Carbohydrates (Available) (g),Water (g),"
    "Calcium (mg),Iron (mg),Sodium (mg),Retinol/Carotene Equiv A (µg),Thiamin B (mg),"
    "Riboflavin B (mg),Nicotinic Acid B (mg),Ascorbic Acid C (mg),Cholesterol (mg)\r\n";

TEST(MealCsv, EmptyMealIsTheHeaderAndATotalOfZeros) {
    const FoodTable foods = make_food_table({});
    EXPECT_EQ(meal_csv(Meal{}, foods),
              std::string(HEADER) + "Total,,0"
                  ",0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000,0.000"
                  "\r\n");
}

TEST(MealCsv, EntriesInTheTablesUnitsThenTheirTotals) {
    // A name with a comma and quotes, and one with a code page 437 letter and a control byte.
    FoodTable foods = make_food_table({"PEAR, \"WILLIAMS\"", "CAF\x82 \x01"});
    const float values[NUTRIENT_COUNT] = {1000.0f, 2.5f, 0.1f, 66.6f, 1500.0f, 2.5f, 666.666f,
                                          1000.0f, 0.0f, -4000.0f, 0.3333f, 12.0f, 10.0f};
    for (int k = 1; k <= NUTRIENT_COUNT; ++k) foods[1].set_value(k, values[k - 1]);
    Meal meal;
    EXPECT_TRUE(append_meal_entry(meal, 1, 150));
    EXPECT_TRUE(append_meal_entry(meal, 2, 200));
    EXPECT_TRUE(append_meal_entry(meal, 1, 0));

    EXPECT_EQ(meal_csv(meal, foods),
              std::string(HEADER) +
                  // 150 g: amounts rounded to single precision, never switched to a larger unit.
                  "1,\"PEAR, \"\"WILLIAMS\"\"\",150,1500.000,3.750,0.150,99.900,2250.000,3.750,"
                  "999.999,1500.000,0.000,-6000.000,0.500,18.000,15.000\r\n"
                  // Food 2's value k is 2 + k / 100.
                  "2,CAFé ☺,200,4.020,4.040,4.060,4.080,4.100,4.120,4.140,4.160,4.180,4.200,"
                  "4.220,4.240,4.260\r\n"
                  // 0 g: -0.000 where the value is negative, as the report prints it.
                  "3,\"PEAR, \"\"WILLIAMS\"\"\",0,0.000,0.000,0.000,0.000,0.000,0.000,0.000,"
                  "0.000,0.000,-0.000,0.000,0.000,0.000\r\n"
                  "Total,,350,1504.020,7.790,4.210,103.980,2254.100,7.870,1004.139,1504.160,"
                  "4.180,-5995.800,4.720,22.240,19.260\r\n");
}

}  // namespace
}  // namespace orbalix

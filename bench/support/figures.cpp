/*
 * Turns raw samples into table rows: one function picks a value from the samples, one words it,
 * and one writes the row and flushes it.
 */
#include "support/figures.h"

#include <algorithm>
#include <cstdio>

namespace orbalix::bench {

void print_figure(std::string_view what, std::string_view figure, std::string_view goal,
                  std::optional<bool> met) {
    const char* verdict = !met ? "-" : *met ? "met" : "MISSED";
    std::printf("FIGURE\t%.*s\t%.*s\t%.*s\t%s\n", static_cast<int>(what.size()), what.data(),
                static_cast<int>(figure.size()), figure.data(), static_cast<int>(goal.size()),
                goal.data(), verdict);
    std::fflush(stdout);
}

std::string format_figure(const char* format, double value) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, format, value);
    return std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0);
}

double percentile(std::vector<double> values, double p) {
    // With no values, size() - 1 below would wrap round to a huge number.
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Rounds to the nearest rank without interpolating: 20 values at p = 0.5 give 0.5 * 19 + 0.5 =
    // 10, the eleventh smallest.
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

}  // namespace orbalix::bench

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbalix::bench {

// Prints one row of the benchmark table on standard output, tab-separated after the marker
// "FIGURE": what was measured, its figure, the goal (empty when there is none) and whether
// the goal is met ("met", "MISSED", or "-" without a goal). bench/run_all.sh collects them.
void print_figure(std::string_view what, std::string_view figure, std::string_view goal = {},
                  std::optional<bool> met = std::nullopt);

// The figure as text, through a printf format with one double.
[[nodiscard]] std::string format_figure(const char* format, double value);

// The value below which the fraction p (0..1) of the values lie: 0.5 is the median.
[[nodiscard]] double percentile(std::vector<double> values, double p);

}  // namespace orbalix::bench

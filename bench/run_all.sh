#!/usr/bin/env bash
# Builds the benchmarks (in build-bench, or BENCH_BUILD_DIR) and runs them all, then prints
# one table: each figure with its goal and whether it is met. The packages come from
# scripts/packages/test.txt; run scripts/setup.sh once first on a fresh machine.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${BENCH_BUILD_DIR:-build-bench}

missing=()
for pkg in cmake ninja-build libbenchmark-dev libncurses-dev valgrind; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if ((${#missing[@]} > 0)); then
    echo "Missing packages: ${missing[*]} (scripts/setup.sh installs them)" >&2
    exit 1
fi

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBALIX_BENCH=ON -DORBALIX_TESTS=OFF >/dev/null
cmake --build "$dir" >/dev/null
bin=$dir/bench
rows=$(mktemp)
scratch=$(mktemp -d)
trap 'rm -rf "$rows" "$scratch"' EXIT

echo "Running the benchmarks (about two minutes)..." >&2
for program in terminal_bytes key_latency start_up idle_cost memory_use type_ahead meal_keep; do
    "$bin/$program" | grep '^FIGURE' >>"$rows"
done

# The web page in headless Chromium, when it has been built (scripts/setup.sh web).
if [[ -f build-web/site/index.html && -d node_modules/puppeteer-core ]] && command -v chromium >/dev/null; then
    node bench/web_page.mjs build-web/site | grep '^FIGURE' >>"$rows"
else
    echo "Web figures left out: no built page in build-web/site (scripts/setup.sh web builds it)" >&2
fi

# Instructions for a thousand-key session: callgrind counts every instruction the program runs.
valgrind --tool=callgrind --callgrind-out-file="$scratch/callgrind.out" "$bin/session_instructions" \
    >/dev/null 2>"$scratch/callgrind.log"
instructions=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$scratch/callgrind.log")
printf 'FIGURE\tinstructions, 1,000-key scripted session (callgrind)\t%s\t\t-\n' "$instructions" >>"$rows"

# Times of the code itself, from the Google Benchmark programs.
for program in "$bin"/*_bench; do
    "$program" --benchmark_format=csv 2>/dev/null | awk -F, -v name="$(basename "$program")" '
        NR > 1 && $1 != "" {
            gsub(/"/, "", $1)
            printf "FIGURE\ttime, %s %s\t%.0f ns\t\t-\n", name, $1, $3
        }' >>"$rows"
done

awk -F'\t' '
    { what[NR] = $2; figure[NR] = $3; goal[NR] = $4; verdict[NR] = $5
      if (length($2) > w1) w1 = length($2); if (length($3) > w2) w2 = length($3)
      if (length($4) > w3) w3 = length($4) }
    END {
      if (w3 < 4) w3 = 4
      fmt = "| %-" w1 "s | %-" w2 "s | %-" w3 "s | %-6s |\n"
      printf fmt, "What", "Figure", "Goal", "Met"
      printf "|%s|%s|%s|%s|\n", dashes(w1 + 2), dashes(w2 + 2), dashes(w3 + 2), dashes(8)
      for (i = 1; i <= NR; ++i) printf fmt, what[i], figure[i], goal[i], verdict[i]
    }
    function dashes(n,   s) { s = ""; while (n-- > 0) s = s "-"; return s }' "$rows"

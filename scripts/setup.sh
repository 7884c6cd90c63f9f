#!/usr/bin/env bash
# Sets up ORBALIX on a Debian machine: installs the packages that are missing, builds, and
# then does what the mode says:
#   run   starts the program on the bundled food table;
#   test  runs every test (unit and scenario tests, the sanitizer build, fuzzing for a
#         bounded time, the end-to-end tests in real terminals and the package checks).
# Each mode installs scripts/packages/run.txt and its own scripts/packages/MODE.txt; a new
# mode is a list file there and a mode_NAME function here.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-run}

# Prints the packages of the list files given that are not installed yet.
missing_packages() {
    local list pkg
    for list in "$@"; do
        while read -r pkg; do
            [[ -z "$pkg" || "$pkg" == \#* ]] && continue
            dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
                echo "$pkg"
        done <"$list"
    done
}

install_lists() {  # install_lists LIST...
    local missing
    mapfile -t missing < <(missing_packages "$@")
    ((${#missing[@]} == 0)) && return 0
    local sudo=()
    ((EUID == 0)) || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
}

build() {  # build DIR [cmake options...]
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir"
}

mode_run() {
    build build -DORBALIX_TESTS=OFF
    cd data
    exec ../build/orbalix
}

mode_test() {
    local jobs started=$SECONDS
    jobs=$(nproc)
    # --no-tests=error: a build that left the tests out must not pass as tested.
    build build -DORBALIX_TESTS=ON
    ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"
    build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DORBALIX_SANITIZE=ON
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j "$jobs" -LE 'e2e|package'
    build build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DORBALIX_FUZZ=ON -DORBALIX_TESTS=ON
    ctest --test-dir build-fuzz --output-on-failure --no-tests=error -j "$jobs" -L fuzz
    echo "All tests passed in $((SECONDS - started)) s."
}

if [[ ! -f "scripts/packages/$mode.txt" ]] || ! declare -F "mode_$mode" >/dev/null; then
    modes=$(cd scripts/packages && ls -- *.txt | sed 's/\.txt$//' | paste -sd '|')
    echo "usage: scripts/setup.sh $modes" >&2
    exit 2
fi
lists=(scripts/packages/run.txt)
[[ "$mode" == run ]] || lists+=("scripts/packages/$mode.txt")
install_lists "${lists[@]}"
"mode_$mode"

#!/usr/bin/env bash
# Sets up ORBALIX on a Debian machine: installs the packages that are missing, builds, and
# then does what the mode says:
#   run   starts the program on the bundled food table;
#   test  runs every test (unit and scenario tests, the sanitizer build, fuzzing for a
#         bounded time, the end-to-end tests in real terminals and in a browser, and the
#         package checks);
#   web   builds the web page into build-web/site and serves it at http://127.0.0.1:8080/
#         (another port with ORBALIX_WEB_PORT).
# Each mode installs scripts/packages/run.txt and its own scripts/packages/MODE.txt (the
# test mode the web list too, for the browser tests); a new mode is a list file there and a
# mode_NAME function here. Installing needs root or sudo; without either (no sudo, or one that
# refuses this user), the script prints the command to run as root and exits with status 3.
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
    install_packages "${missing[@]}"
}

# Exit status when packages are missing and this user cannot install them.
NEEDS_ROOT=3

install_packages() {  # install_packages PACKAGE...
    local sudo=()
    if ((EUID != 0)); then
        # sudo -v asks for the user's password where sudo wants one, and fails for a user
        # that sudo does not let in.
        if ! command -v sudo >/dev/null || ! sudo -v; then
            echo "Installing packages needs root or sudo. Run this as root, then this script again:" >&2
            echo "  apt-get update && apt-get install -y --no-install-recommends $*" >&2
            exit "$NEEDS_ROOT"
        fi
        sudo=(sudo)
    fi
    echo "Installing: $*"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "$@"
}

build() {  # build DIR [cmake options...]
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir"
}

# The web page: the node packages of package-lock.json (xterm.js, and puppeteer-core for the
# tests), then the emscripten build with these cmake options.
build_web() {  # build_web [cmake options...]
    if ! command -v npm >/dev/null; then
        # npm comes with a node from outside Debian's archive; Debian's own is installed only
        # when there is none, since it conflicts with such a node.
        install_packages npm
    fi
    if [[ ! -f node_modules/.package-lock.json || package-lock.json -nt node_modules/.package-lock.json ]]; then
        npm ci --no-audit --no-fund
    fi
    emcmake cmake -S . -B build-web -G Ninja "$@" >/dev/null
    cmake --build build-web
}

# Warnings are errors only in the test mode's builds: a user's newer compiler may warn more.
mode_web() {
    build_web -DORBALIX_WERROR=OFF
    exec node scripts/web_server.mjs build-web/site "${ORBALIX_WEB_PORT:-8080}"
}

mode_run() {
    build build -DORBALIX_TESTS=OFF -DORBALIX_WERROR=OFF
    cd data
    exec ../build/orbalix
}

mode_test() {
    local jobs started=$SECONDS
    jobs=$(nproc)
    build_web -DORBALIX_WERROR=ON
    # Every test group is required, so that a missing tool stops the configure step naming
    # it; --no-tests=error: a build that left the tests out must not pass as tested.
    build build -DORBALIX_TESTS=ON -DORBALIX_WERROR=ON -DORBALIX_REQUIRE_ALL_TESTS=ON \
        -DORBALIX_WEB_SITE="$PWD/build-web/site"
    ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"
    build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DORBALIX_SANITIZE=ON -DORBALIX_WERROR=ON
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j "$jobs" -LE 'e2e|package'
    build build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DORBALIX_FUZZ=ON -DORBALIX_TESTS=ON -DORBALIX_WERROR=ON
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
if [[ "$mode" == test ]]; then lists+=(scripts/packages/web.txt); fi
install_lists "${lists[@]}"
"mode_$mode"

#!/usr/bin/env bash
# Sets up ORBALIX on a Debian machine: installs the packages that are missing, builds, and
# then either starts the program on the bundled food table ("run") or runs every test
# ("test": unit and scenario tests, the sanitizer build, fuzzing for a bounded time and the
# end-to-end tests in tmux).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-run}

install_missing() {
    local missing=()
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done < scripts/packages.txt
    ((${#missing[@]} == 0)) && return 0
    local sudo=()
    ((EUID == 0)) || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {  # build DIR [cmake options...]
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir"
}

install_missing
case "$mode" in
    run)
        build build -DORBALIX_TESTS=OFF
        cd data
        exec ../build/orbalix
        ;;
    test)
        jobs=$(nproc)
        build build -DORBALIX_TESTS=ON
        ctest --test-dir build --output-on-failure -j "$jobs"
        build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DORBALIX_SANITIZE=ON
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
            ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE e2e
        build build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DORBALIX_FUZZ=ON -DORBALIX_TESTS=ON
        ctest --test-dir build-fuzz --output-on-failure -j "$jobs" -L fuzz
        echo "All tests passed."
        ;;
    *)
        echo "usage: scripts/setup.sh run|test" >&2
        exit 2
        ;;
esac

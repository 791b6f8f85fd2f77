#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# BUILD_DIR, CMAKE_ARGS and CC/CXX choose another build (the sanitizer build).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
jobs=$(nproc)

bash "$root/scripts/setup.sh"
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -G Ninja -DLATTISPHERE_WERROR=ON ${CMAKE_ARGS:-}
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600

#!/usr/bin/env bash
# Regenerates the golden screenshots of the UI tests
# (tests/fixtures/ui/golden/*.png): builds the UI test binary and runs the
# tests that compare screens with LS_UPDATE_GOLDEN set, so that they write
# what they see instead. Look at every picture before committing it.
# BUILD_DIR chooses the build folder (default build-goldens).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-goldens}

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLATTISPHERE_BENCH=OFF
cmake --build "$build" --target ui_tests
(cd "$build/bin" && LS_UPDATE_GOLDEN=1 ./ui_tests --gtest_filter='Screens/Demo.*')
git -C "$root" status --short -- tests/fixtures/ui/golden

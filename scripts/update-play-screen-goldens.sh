#!/usr/bin/env bash
# Regenerates the golden screenshots of the play screen
# (tests/fixtures/game/golden/play-*.png: a board in edit mode, a game in play
# with pencil marks and a cell hint, its solution, at 240x320, 320x240,
# 240x240 and 480x640): builds the game's test binary and runs their tests
# with LS_UPDATE_GOLDEN set, so that they write what they see instead. Look
# at every picture before committing it. BUILD_DIR chooses the build folder
# (default build-goldens).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-goldens}

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLATTISPHERE_BENCH=OFF
cmake --build "$build" --target game_tests
mkdir -p "$root/tests/fixtures/game/golden"
(cd "$build/bin" && LS_UPDATE_GOLDEN=1 ./game_tests --gtest_filter='Screens/PlayScreenGoldens.*')
git -C "$root" status --short -- tests/fixtures/game/golden

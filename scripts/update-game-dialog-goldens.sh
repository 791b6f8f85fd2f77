#!/usr/bin/env bash
# Regenerates the golden screenshots of the options dialog, the hint viewer
# and the load and save dialog (tests/fixtures/game/golden/options-*,
# hint-viewer-*, load-* and save-*): builds the game's test binary and runs
# their tests with LS_UPDATE_GOLDEN set, so that they write what they see
# instead. Look at every picture before committing it. BUILD_DIR chooses the
# build folder (default build-goldens).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-goldens}

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLATTISPHERE_BENCH=OFF
cmake --build "$build" --target game_tests
mkdir -p "$root/tests/fixtures/game/golden"
(cd "$build/bin" &&
  LS_UPDATE_GOLDEN=1 ./game_tests \
    --gtest_filter='Screens/OptionsDialogTest.*:Screens/HintViewerTest.*:LoadSaveTest.*:Screens/LoadSaveScreens.*')
git -C "$root" status --short -- tests/fixtures/game/golden

#!/usr/bin/env bash
# Regenerates the golden screenshots the tests compare the screen with: the
# framework's (tests/fixtures/ui/golden/) and the game's
# (tests/fixtures/game/golden/: the play screen and every dialog). Builds the
# two test binaries and runs their golden tests with LS_UPDATE_GOLDEN set, so
# that they write what they see instead. Look at every picture before
# committing it. BUILD_DIR chooses the build folder (default build-goldens).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-goldens}

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLATTISPHERE_BENCH=OFF
cmake --build "$build" --target ui_tests game_tests
mkdir -p "$root/tests/fixtures/ui/golden" "$root/tests/fixtures/game/golden"
cd "$build/bin"
LS_UPDATE_GOLDEN=1 ./ui_tests --gtest_filter='Screens/Demo.*'
LS_UPDATE_GOLDEN=1 ./game_tests \
  --gtest_filter='Screens/PlayScreenGoldens.*:Screens/DialogGoldens.*:Screens/OptionsDialogTest.*:Screens/HintViewerTest.*:LoadSaveTest.*:Screens/LoadSaveScreens.*'
git -C "$root" status --short -- tests/fixtures/ui/golden tests/fixtures/game/golden

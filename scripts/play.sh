#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-release}

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLATTISPHERE_WERROR=OFF -DLATTISPHERE_BENCH=OFF
# The game and its resource packages; the tests are built by scripts/test.sh.
cmake --build "$build" -j "$(nproc)" --target lattisphere
if [ ! -x "$build/bin/lattisphere" ]; then
  echo "The build did not make the game ($build/bin/lattisphere); see the messages above." >&2
  exit 1
fi
exec "$build/bin/lattisphere"

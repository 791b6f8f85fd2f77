#!/usr/bin/env bash
# The exact counter against the ordered search in full: every board of every
# set (counts up to 2 and up to 1000, unique solutions), then random partial
# and Greater/Less boards made from each set's solutions.
#   tools/engine-probe/counter_check.sh PROBE [RANDOM_BOARDS_PER_SET]
# The sets come from LATTISPHERE_PUZZLE_DATA, else the repository's boards.
set -euo pipefail
probe=${1:?usage: counter_check.sh PROBE [RANDOM_BOARDS_PER_SET]}
random=${2:-20000}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
data=${LATTISPHERE_PUZZLE_DATA:-$root/tests/data}
status=0
for set in puzzles2_17_clue puzzles3_magictour_top1465 puzzles5_forum_hardest_1905_11+ \
           puzzles6_forum_hardest_1106 puzzles7_serg_benchmark tdoku_test_puzzles.txt; do
  echo "== $set"
  "$probe" counter-check --random "$random" --seed 1 < "$data/$set" | tail -n 20 || status=1
done
exit $status

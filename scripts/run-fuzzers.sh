#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time on a copy of
# its seed corpus, all at once. Usage: run-fuzzers.sh BUILD_DIR [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1
seconds=${2:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets built" >&2
  exit 1
fi

pids=()
names=()
for t in "${targets[@]}"; do
  name=${t##*/fuzz_}
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
  if [ -d "$root/tests/fuzz/corpus/$name" ]; then
    cp -r "$root/tests/fuzz/corpus/$name/." "$work/$name/corpus/"
  fi
  (cd "$work/$name" && LATTISPHERE_HOME="$work/$name/home" "$t" -max_total_time="$seconds" -rss_limit_mb=2048 \
     -artifact_prefix="$work/$name/artifacts/" -print_final_stats=0 "$work/$name/corpus" >"$work/$name/log" 2>&1) &
  pids+=($!)
  names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    runs=$(grep -Eo 'Done [0-9]+ runs' "$work/${names[$i]}/log" | tail -n 1 || true)
    echo "fuzz: ${names[$i]}: ok (${runs:-finished})"
  else
    echo "fuzz: ${names[$i]}: FAILED"
    tail -n 60 "$work/${names[$i]}/log"
    failed=1
  fi
done
exit $failed

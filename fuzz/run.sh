#!/usr/bin/env bash
# Builds every libFuzzer target with clang-14 (fuzzer + address + undefined) and runs each:
#   fuzz/run.sh SECONDS   fuzz each target for SECONDS, growing its corpus in build/fuzz/corpus
#   fuzz/run.sh 0         replay the committed seed corpus only (what the test command does)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
dir="$root/build/fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLONGARM_FUZZ=ON -DLONGARM_TESTS=OFF -DLONGARM_BENCH=OFF >/dev/null
if ! cmake --build "$dir" >"$dir/build.log" 2>&1; then
  grep -E 'error|FAILED' "$dir/build.log" | head -20
  echo "fuzz build failed (see $dir/build.log)"; exit 1
fi
status=0
for bin in "$dir"/fuzzers/*_fuzz; do
  [ -x "$bin" ] || continue
  name="$(basename "$bin")"
  seeds="$root/fuzz/corpus/$name"
  mkdir -p "$seeds"
  if [ "$seconds" = "0" ]; then
    if ! "$bin" -runs=0 "$seeds" >"$dir/$name.log" 2>&1; then
      echo "$name: corpus replay FAILED (see $dir/$name.log)"; status=1
    else
      echo "$name: $(ls "$seeds" | wc -l) seeds replayed, no crash"
    fi
  else
    work="$dir/corpus/$name"; mkdir -p "$work"
    if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$dir/$name-" "$work" "$seeds" >"$dir/$name.log" 2>&1; then
      echo "$name: CRASH (see $dir/$name.log)"; status=1
    fi
    execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/$name.log" | grep -o '[0-9]*$' || echo '?')"
    echo "$name: $execs executions in ${seconds}s, corpus $(ls "$work" | wc -l) files"
  fi
done
[ -n "$(ls "$dir"/fuzzers/*_fuzz 2>/dev/null)" ] || echo "no fuzz targets built"
exit "$status"

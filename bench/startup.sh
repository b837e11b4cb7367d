#!/usr/bin/env bash
# Start-up bench: runs `longarm --headless --frames 1` and the bare SDL2 program alternately, N times
# each (default 30), and prints both medians of wall time and of peak memory (max RSS) with their ratios.
# Usage: bench/startup.sh [N]
set -euo pipefail
. "$(dirname "$0")/startup_common.sh" startup.sh "$@"

# One run: appends "<wall ms> <max RSS KiB>" to the named list.
measure() {
    local list="$1"; shift
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000 )) $(tail -n 1 "$work/rss")" >>"$work/$list"
}

# One untimed run of each warms the page cache.
"$game" --headless --frames 1 --data-dir "$work/data" >/dev/null 2>&1
"$bare" --headless >/dev/null 2>&1
for _ in $(seq "$runs"); do
    measure game "$game" --headless --frames 1 --data-dir "$work/data"
    measure bare "$bare" --headless
done

gt=$(median game 1); bt=$(median bare 1); gm=$(median game 2); bm=$(median bare 2)
awk -v gt="$gt" -v bt="$bt" -v gm="$gm" -v bm="$bm" -v n="$runs" 'BEGIN {
    printf "start-up, %d runs each (medians)\n", n
    printf "  longarm --headless --frames 1: %7.1f ms  %7.0f KiB max RSS\n", gt / 1000, gm
    printf "  bare SDL2 program            : %7.1f ms  %7.0f KiB max RSS\n", bt / 1000, bm
    printf "  ratio (goal <= 1.5 time, <= 2 memory): time %.2f  memory %.2f\n", gt / bt, gm / bm
}'

#!/usr/bin/env bash
# Start-up bench: runs `longarm --headless --frames 1` and the bare SDL2 program alternately, N times
# each (default 30), and prints both medians of wall time and of peak memory (max RSS) with their ratios.
# Usage: bench/startup.sh [N]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-30}"
case "$runs" in ''|*[!0-9]*) echo "startup.sh: N must be a positive number" >&2; exit 2 ;; esac
[ "$runs" -ge 1 ] || { echo "startup.sh: N must be at least 1" >&2; exit 2; }
if [ ! -x /usr/bin/time ]; then bash "$root/scripts/install-deps.sh"; fi
bash "$root/scripts/build.sh" release longarm bare_sdl >/dev/null

game="$root/build/release/longarm"
bare="$root/build/release/bench/bare_sdl"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One run: appends "<wall ms> <max RSS KiB>" to the named list.
measure() {
    local list="$1"; shift
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000 )) $(tail -n 1 "$work/rss")" >>"$work/$list"
}

median() {  # column of the list -> median
    sort -n -k"$2","$2" "$work/$1" | awk -v c="$2" '{ v[NR] = $c } END {
        if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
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

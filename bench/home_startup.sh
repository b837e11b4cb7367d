#!/usr/bin/env bash
# Home start-up bench: cold start of `longarm --headless --skip-loading` up to and including the first frame
# in which the home screen takes input (the loading screen's 10-second wait skipped), side by side with the
# bare SDL2 program, N runs each alternately (default 30). Prints the medians of wall time and peak memory
# (max RSS), the time ratio (goal <= 1.5) and the memory goal: 2 x the bare program plus the sprite textures
# decoded for that frame.
# --cold gives every game run an empty raster cache (a first start: all art rasterised), and the bare program
# decodes one 512x512 PNG as well; --cores C pins both programs to the first C cores (taskset -c 0..C-1).
# Usage: bench/home_startup.sh [N] [--cold] [--cores C]
set -euo pipefail
cold=0 cores=0 count=()
while [ $# -gt 0 ]; do
    case "$1" in
        --cold) cold=1; shift ;;
        --cores) cores="${2:-}"; shift 2 ;;
        *) count+=("$1"); shift ;;
    esac
done
case "$cores" in ''|*[!0-9]*) echo "home_startup.sh: --cores needs a number" >&2; exit 2 ;; esac
. "$(dirname "$0")/startup_common.sh" home_startup.sh "${count[@]}"
pin=()
[ "$cores" -gt 0 ] && pin=(taskset -c "0-$((cores - 1))")
# The raster cache lives in the work folder, never in the user's own ~/.cache.
export XDG_CACHE_HOME="$work/cache"
bareargs=(--headless)
if [ "$cold" = 1 ]; then
    "$bare" --make-png "$work/art.png"
    bareargs+=(--png "$work/art.png")
fi

# The frame in which the loading screen closes over the home screen (a fresh data folder: first start).
"$game" --headless --skip-loading --frames 600 --data-dir "$work/probe" >"$work/probe.log" 2>&1 || true
frame=$(sed -n 's/.*loading screen closed in frame \([0-9][0-9]*\).*/\1/p' "$work/probe.log" | head -n 1)
if [ -z "$frame" ]; then
    echo "home_startup.sh: the game never closed its loading screen within 600 frames; its log:" >&2
    tail -n 20 "$work/probe.log" >&2
    exit 1
fi
"$game" --headless --skip-loading --frames "$frame" --data-dir "$work/probe2" >"$work/probe2.log" 2>&1
textures=$(sed -n 's/.*last frame: \([0-9][0-9]*\) bytes of sprite textures.*/\1/p' "$work/probe2.log" | tail -n 1)
textures="${textures:-0}"

# One run: appends "<wall us> <max RSS KiB> <CPU ms> <us to the last frame>" to the named list (CPU time,
# user + system, varies less than wall time on a busy machine). Each game run starts from a fresh data folder.
measure() {
    local list="$1"; shift
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f "%M %U %S" -o "$work/rss" "$@" >/dev/null 2>"$work/err"
    end=$(date +%s%N)
    # Both programs print the wall clock of their last frame: start to that frame, teardown apart.
    local shown
    shown=$(sed -n 's/.*frame [0-9]* presented at \([0-9]*\) ns.*/\1/p' "$work/err" | tail -n 1)
    [ -n "$shown" ] || shown=$end
    echo "$(( (end - start) / 1000 )) $(tail -n 1 "$work/rss" | awk '{ printf "%d %.0f", $1, ($2 + $3) * 1000 }') $(( (shown - start) / 1000 ))" \
        >>"$work/$list"
}

# One untimed run of each warms the page cache (and, warm, the raster cache).
"$game" --headless --skip-loading --frames "$frame" --data-dir "$work/warm" >/dev/null 2>&1
"$bare" "${bareargs[@]}" >/dev/null 2>&1
for i in $(seq "$runs"); do
    [ "$cold" = 1 ] && export XDG_CACHE_HOME="$work/cache$i"
    measure game "${pin[@]}" "$game" --headless --skip-loading --frames "$frame" --data-dir "$work/data$i"
    measure bare "${pin[@]}" "$bare" "${bareargs[@]}"
done

gt=$(median game 1); bt=$(median bare 1); gm=$(median game 2); bm=$(median bare 2)
gc=$(median game 3); bc=$(median bare 3); gf=$(median game 4); bf=$(median bare 4)
awk -v gt="$gt" -v bt="$bt" -v gm="$gm" -v bm="$bm" -v gc="$gc" -v bc="$bc" -v gf="$gf" -v bf="$bf" \
    -v n="$runs" -v f="$frame" -v tex="$textures" -v cold="$cold" -v cores="$cores" 'BEGIN {
    goal = 2 * bm + tex / 1024
    printf "home start-up (%s raster cache, %s), %d runs each (medians); the home screen takes input in frame %d\n",
           cold ? "empty" : "warm", cores ? cores " cores" : "all cores", n, f
    printf "  %-34s %14s %12s %14s %8s\n", "", "to that frame", "whole run", "max RSS", "CPU"
    printf "  %-34s %11.1f ms %9.1f ms %10.0f KiB %5.0f ms\n", "longarm --headless --skip-loading", gf / 1000, gt / 1000, gm, gc
    printf "  %-34s %11.1f ms %9.1f ms %10.0f KiB %5.0f ms\n", "bare SDL2 program (its one frame)", bf / 1000, bt / 1000, bm, bc
    printf "  sprite textures decoded for that frame: %.0f KiB\n", tex / 1024
    printf "  time ratio to the frame %.2f (goal <= 1.5: %s); whole runs, teardown included: %.2f\n",
           gf / bf, gf / bf <= 1.5 ? "met" : "not met", gt / bt
    printf "  memory %.0f KiB against 2 x bare + textures = %.0f KiB: %.2f of it (goal <= 1: %s)\n",
           gm, goal, gm / goal, gm <= goal ? "met" : "not met"
}'

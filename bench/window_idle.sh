#!/usr/bin/env bash
# Idle-in-a-window bench: the game's home screen at rest (--skip-loading) and level 1 at rest, in a window
# under Xvfb with the accelerated renderer (OpenGL on Mesa's software rasteriser), side by side with the bare
# SDL2 program drawing the same full-screen backdrop and as many sprite and text copies a frame (counted in
# the game by the preloaded bench/draw_count.so). CPU per frame is (CPU of a run of 60 + F frames - CPU of
# a run of 60 frames) / F, so start-up and teardown cancel out; N runs of each, alternately, medians.
# Goals: CPU per frame at most 1.2 x the bare program; peak memory at most 1.3 x the bare program plus the
# sprite textures the game holds.
# Usage: bench/window_idle.sh [N] [--frames F] [--cores C]   (defaults 5, 600, 2: taskset -c 0..C-1)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=5 frames=600 cores=2
while [ $# -gt 0 ]; do
    case "$1" in
        --frames) frames="$2"; shift 2 ;;
        --cores) cores="$2"; shift 2 ;;
        *[!0-9]*|'') echo "window_idle.sh: usage: window_idle.sh [N] [--frames F] [--cores C]" >&2; exit 2 ;;
        *) runs="$1"; shift ;;
    esac
done
command -v Xvfb >/dev/null && [ -x /usr/bin/time ] || bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" release longarm bare_sdl draw_count >/dev/null
game="$root/build/release/longarm"
bare="$root/build/release/bench/bare_sdl"
counter="$root/build/release/bench/draw_count.so"
work="$(mktemp -d)"
pin="taskset -c 0-$((cores - 1))"

# A display of our own for the whole bench.
display=""
for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
[ -n "$display" ] || { echo "window_idle.sh: no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY="$display" XDG_CACHE_HOME="$work/cache"
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
"$bare" --make-png "$work/art.png"

# CPU ms (user + system) and max RSS KiB of one run: "<cpu ms> <rss KiB>".
run() {
    /usr/bin/time -f "%U %S %M" -o "$work/time" $pin "$@" >/dev/null 2>"$work/err" || {
        echo "window_idle.sh: $* failed:" >&2; tail -n 5 "$work/err" >&2; exit 1; }
    awk '{ printf "%.1f %d\n", ($1 + $2) * 1000, $3 }' "$work/time"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for screen in home level; do
    case "$screen" in
        home) args=(--skip-loading) ;;
        level) args=(--level 1) ;;
    esac
    # Untimed: warms the raster cache, counts the game's draws and reads its texture bytes.
    "$game" "${args[@]}" --frames 60 --data-dir "$work/warm-$screen" >/dev/null 2>&1
    LD_PRELOAD="$counter" "$game" "${args[@]}" --frames $((60 + frames)) --data-dir "$work/count-$screen" \
        >/dev/null 2>"$work/count.log"
    draws=$(sed -n 's/.*draw_count: .* \([0-9.]*\) a frame.*/\1/p' "$work/count.log" | tail -n 1)
    textures=$(sed -n 's/.*last frame: \([0-9][0-9]*\) bytes of sprite textures.*/\1/p' "$work/count.log" | tail -n 1)
    sprites=$(awk -v d="${draws:-2}" 'BEGIN { n = int(d + 0.5) - 2; print n < 0 ? 0 : n }')
    bareargs=(--png "$work/art.png" --sprites "$sprites" --texts 1)
    : >"$work/g" && : >"$work/b" && : >"$work/gm" && : >"$work/bm"
    for i in $(seq "$runs"); do
        read -r g0 _ < <(run "$game" "${args[@]}" --frames 60 --data-dir "$work/d$i-$screen-a")
        read -r g1 gm < <(run "$game" "${args[@]}" --frames $((60 + frames)) --data-dir "$work/d$i-$screen-b")
        read -r b0 _ < <(run "$bare" "${bareargs[@]}" --frames 60)
        read -r b1 bm < <(run "$bare" "${bareargs[@]}" --frames $((60 + frames)))
        awk -v a="$g0" -v b="$g1" -v f="$frames" 'BEGIN { print (b - a) / f }' >>"$work/g"
        awk -v a="$b0" -v b="$b1" -v f="$frames" 'BEGIN { print (b - a) / f }' >>"$work/b"
        echo "$gm" >>"$work/gm"
        echo "$bm" >>"$work/bm"
    done
    g=$(median <"$work/g"); b=$(median <"$work/b"); gm=$(median <"$work/gm"); bm=$(median <"$work/bm")
    awk -v s="$screen" -v g="$g" -v b="$b" -v gm="$gm" -v bm="$bm" -v d="$draws" -v sp="$sprites" \
        -v tex="${textures:-0}" -v n="$runs" -v f="$frames" -v c="$cores" 'BEGIN {
        printf "%s at rest in a window, %d runs of %d frames each, %d cores (medians)\n", s, n, f, c
        printf "  longarm          %6.3f ms CPU a frame  %8d KiB max RSS  (%.1f draws a frame)\n", g, gm, d
        printf "  bare SDL2 (GL)   %6.3f ms CPU a frame  %8d KiB max RSS  (backdrop, %d sprites, 1 text)\n", b, bm, sp
        printf "  CPU ratio %.2f (goal <= 1.2: %s)\n", g / b, g / b <= 1.2 ? "met" : "not met"
        goal = 1.3 * bm + tex / 1024
        printf "  memory %d KiB against 1.3 x bare + %.0f KiB of textures = %.0f KiB (goal: %s)\n", gm, tex / 1024,
               goal, gm <= goal ? "met" : "not met"
    }'
done

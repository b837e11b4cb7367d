#!/usr/bin/env bash
# Lists the art a first start still rasterises (an empty raster cache, the build's rasters beside the game):
# the home screen's first two seconds, then each level's first frames, one "document:size" item a line as
# BAKED_RASTERS in CMakeLists.txt takes them, with how many of the runs asked for it.
# Usage: tools/bake_rasters/first_frames.sh [build folder] [level...]   (default: build/release, every level)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/release}"
shift || true
game="$build/longarm"
[ -x "$game" ] || { echo "first_frames.sh: no game program at $game" >&2; exit 2; }
levels=("$@")
if [ "${#levels[@]}" -eq 0 ]; then
    mapfile -t levels < <(ls "$root/assets/scenes" | sed -n 's/^SceneMap \([0-9][0-9]*\)\.json$/\1/p' | sort -n)
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One run: the items its debug log says were rasterised ("render: <doc> WxH asked at WxH, rasterised ...").
run() {
    local name="$1"; shift
    mkdir -p "$work/$name"
    if ! XDG_CACHE_HOME="$work/$name/cache" LONGARM_LOG=debug "$game" --headless --skip-loading "$@" \
        --data-dir "$work/$name/data" >"$work/$name/log" 2>&1 </dev/null; then
        echo "first_frames.sh: $name did not run: $(tail -n 1 "$work/$name/log")" >&2
    fi
    sed -n 's/.*render: \(.*\) [0-9]*x[0-9]* asked at \([0-9]*x[0-9]*\), rasterised.*/\1:\2/p' "$work/$name/log" |
        sort -u
}
{
    run home --frames 120
    for level in "${levels[@]}"; do
        case "$level" in ''|*[!0-9]*) echo "first_frames.sh: '$level' is not a level number" >&2; exit 2 ;; esac
        run "level$level" --level "$level" --frames 30
    done
} | sort | uniq -c | sort -rn

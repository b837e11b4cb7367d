#!/usr/bin/env bash
# Proposes the generated part of a level series from a plan (default: series.txt): one level per line,
#   map | seed | recipe settings (KEY=VALUE, space-separated) | name | what it teaches
# Each level is made by levelgen from its seed (the next seeds are tried when one gives no level), proved
# headless, kept unlike every level already in the output folder, and written there as "SceneMap <map>.json".
# Usage: tools/levelgen/make_series.sh [PLAN] [OUT_DIR] [FIRST_MAP LAST_MAP]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
plan="${1:-$root/tools/levelgen/series.txt}"
out="${2:-$root/assets/scenes}"
first="${3:-0}"
last="${4:-999999}"
gen="$root/build/release/levelgen"
[ -x "$gen" ] || { echo "make_series: build levelgen first (bash scripts/build.sh release levelgen)" >&2; exit 2; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
while IFS='|' read -r map seed settings name teaches; do
  map="$(echo "$map" | xargs)"
  [[ -z "$map" || "$map" == \#* ]] && continue
  (( map < first || map > last )) && continue
  args=()
  for kv in $settings; do args+=(--set "$kv"); done
  seed="$(echo "$seed" | xargs)"
  made=0
  for try in 0 1 2 3; do
    if "$gen" --assets "$root/assets" "${args[@]}" --seed "$((seed + try * 1000))" --count 1 --map "$map" \
        --unlike "$out" --out "$out" --quiet; then
      made=1
      break
    fi
  done
  (( made )) || echo "make_series: map $map ($name) gave no level from seeds $seed, +1000, +2000, +3000" >&2
done < "$plan"

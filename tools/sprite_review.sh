#!/usr/bin/env bash
# Art review: draws the contact sheets of assets/sprites with SDL_image's nanosvg (what the game uses)
# and compares every sprite with rsvg-convert, to catch SVG features that only nanosvg gets wrong.
# Output in build/release/sprite_review/: sheet_light.png, sheet_night.png, nanosvg/, rsvg/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sprites="$root/assets/sprites"
out="$root/build/release/sprite_review"

need=()
for p in librsvg2-bin imagemagick; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ "${#need[@]}" -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

bash "$root/scripts/build.sh" release sprite_sheet >/dev/null
sheet="$root/build/release/tools/sprite_sheet/sprite_sheet"
font="$root/assets/fonts/NotoSans-Game.ttf"
tiled="arm_inner,arm_outline,enemy_laser,enemy_spikes,wall_brick,wall_glass"
rm -rf "$out"
mkdir -p "$out/rsvg"
"$sheet" --font "$font" --tiled "$tiled" --dump "$out/nanosvg" --dump-size 256 "$sprites" "$out/sheet_light.png"
"$sheet" --font "$font" --tiled "$tiled" --background 3a3f78 "$sprites" "$out/sheet_night.png" >/dev/null

# Same pixel size from both rasterisers, then the RMSE difference (0 = identical, 1 = opposite).
while IFS= read -r f; do
  rel="${f#"$sprites"/}"
  name="${rel%.svg}"
  name="${name//\//_}"
  nano="$out/nanosvg/$name.png"
  size="$(identify -format '%w %h' "$nano")"
  rsvg-convert -w "${size% *}" -h "${size#* }" "$f" -o "$out/rsvg/$name.png"
  rmse="$(compare -metric RMSE "$nano" "$out/rsvg/$name.png" null: 2>&1 || true)"
  rmse="$(sed -E 's/.*\((.*)\).*/\1/' <<<"$rmse")"
  mark=""
  if awk -v r="$rmse" 'BEGIN { exit !(r > 0.05) }'; then mark="  <- look at both"; fi
  printf '%-40s %s%s\n' "$rel" "$rmse" "$mark"
done < <(find "$sprites" -name '*.svg' | sort) | sort -k2 -g -r
echo "sheets: $out/sheet_light.png $out/sheet_night.png"

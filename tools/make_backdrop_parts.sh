#!/usr/bin/env bash
# Cuts the level backdrop (assets/sprites/bg_room.svg, 729x1296) into the middle that a 9:16 screen shows
# and the four margins round it that only other screen shapes show: each part is the whole drawing with a
# view box of its own, so a 9:16 screen rasterises just the middle (a margin off screen is never drawn).
# Run it again after editing bg_room.svg. Usage: tools/make_backdrop_parts.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
python3 - "$root/assets/sprites" <<'PY'
import re, sys
folder = sys.argv[1]
master = open(f"{folder}/bg_room.svg").read()
head = re.match(r'<svg[^>]*>', master)
body = master[head.end():]
# name: x, y, width, height of the part in the 729x1296 drawing; whole pixels each, so the side parts reach
# half a pixel past the drawing's outer edges (off every screen)
parts = {
    "middle": (94.5, 168, 540, 960),
    "top": (0, 0, 729, 168),
    "bottom": (0, 1128, 729, 168),
    "left": (-0.5, 168, 95, 960),
    "right": (634.5, 168, 95, 960),
}
for name, (x, y, w, h) in parts.items():
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{h:g}" viewBox="{x:g} {y:g} {w:g} {h:g}">\n'
           f'  <!-- Made by tools/make_backdrop_parts.sh from bg_room.svg: its {name} part. Edit bg_room.svg. -->'
           + body)
    open(f"{folder}/bg_room_{name}.svg", "w").write(svg)
PY

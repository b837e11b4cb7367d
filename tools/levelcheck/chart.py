#!/usr/bin/env python3
"""Draws the difficulty curve of the normal series from levelcheck's figures.

    build/release/levelcheck --csv levels.csv
    python3 tools/levelcheck/chart.py levels.csv assets/scenes/difficulty.png [assets/scenes/MainScene.json]

With the main scene, the levels of its normal series (listMapId) are drawn in play order; without it, every
level of the table by map number.

Three panels over the level number: the arm's bends at the release (bars), the hint path's length and the
hint drag's seconds (lines). Draws an SVG and turns it into the PNG with rsvg-convert.
Only the standard library and rsvg-convert (librsvg2-bin) are needed.
"""
import csv
import json
import os
import subprocess
import sys
import tempfile

W, PANEL, LEFT, TOP, GAP = 1200, 170, 60, 40, 40
PANELS = [("bends", "arm bends at the release", "#e8a33d", True),
          ("path_length", "hint path length (world units)", "#4f8fd6", False),
          ("hint_seconds", "hint drag (s)", "#59b36b", False)]


def series(main_scene):
    """The normal series' map numbers (GameplayController.listMapId) of a main scene file."""
    with open(main_scene) as f:
        scene = json.load(f)
    stack = list(scene.get("objects", []))
    while stack:
        o = stack.pop()
        for c in o.get("components", []):
            if c.get("type") == "GameplayController":
                return c.get("fields", {}).get("listMapId", [])
        stack.extend(o.get("children", []))
    return []


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write("usage: chart.py LEVELS.csv OUT.png [MainScene.json]\n")
        return 2
    with open(argv[1], newline="") as f:
        rows = [r for r in csv.DictReader(f)]
    rows.sort(key=lambda r: int(r["map"]))
    if len(argv) == 4:
        order = series(argv[3])
        by_map = {int(r["map"]): r for r in rows}
        rows = [by_map[m] for m in order if m in by_map]
    if not rows:
        sys.stderr.write("chart.py: no levels in %s\n" % argv[1])
        return 1
    n = len(rows)
    height = TOP + len(PANELS) * (PANEL + GAP) + 20
    step = (W - LEFT - 70) / n
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" font-family="sans-serif">' % (W, height),
           '<rect width="100%" height="100%" fill="#1d2040"/>',
           '<text x="%d" y="24" fill="#ffffff" font-size="18">Normal series: %d levels in play order (level number, map)</text>' % (LEFT, n)]
    for p, (key, title, colour, bars) in enumerate(PANELS):
        y0 = TOP + p * (PANEL + GAP)
        values = [float(r[key]) for r in rows]
        top = max(values) or 1.0
        out.append('<text x="%d" y="%d" fill="#cfd3ff" font-size="13">%s (max %.1f)</text>' % (LEFT + 4, y0 - 6, title, top))
        for t in range(5):
            y = y0 + PANEL - PANEL * t / 4
            out.append('<line x1="%d" x2="%d" y1="%.1f" y2="%.1f" stroke="#3a3f70"/>' % (LEFT, W - 20, y, y))
            out.append('<text x="%d" y="%.1f" fill="#9aa0d8" font-size="11" text-anchor="end">%.1f</text>'
                       % (LEFT - 6, y + 4, top * t / 4))
        points = []
        for i, v in enumerate(values):
            x = LEFT + step * (i + 0.5)
            h = PANEL * v / top
            if bars:
                out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"/>'
                           % (x - step * 0.4, y0 + PANEL - h, step * 0.8, h, colour))
            points.append("%.1f,%.1f" % (x, y0 + PANEL - h))
        if not bars:
            out.append('<polyline fill="none" stroke="%s" stroke-width="2" points="%s"/>' % (colour, " ".join(points)))
        for i, r in enumerate(rows):
            if (i + 1) % 10 == 0 or i == 0:
                x = LEFT + step * (i + 0.5)
                out.append('<text x="%.1f" y="%d" fill="#9aa0d8" font-size="10" text-anchor="middle">%d (map %s)</text>'
                           % (x, y0 + PANEL + 14, i + 1, r["map"]))
    out.append("</svg>")
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write("\n".join(out))
    try:
        subprocess.run(["rsvg-convert", "-o", argv[2], f.name], check=True)
    finally:
        os.unlink(f.name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

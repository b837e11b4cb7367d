#!/usr/bin/env python3
"""Markdown tables of the levels for LEVELS.md: each planned level with what it teaches and its figures.

    build/release/levelcheck --csv levels.csv          (add --bends for the fewest-bends column)
    python3 tools/levelcheck/levels_table.py levels.csv tools/levelgen/series.txt [tools/levelgen/event.txt]

A plan file has one level a line, "map | seed | recipe | name | what it teaches" (see make_series.sh).
"""
import csv
import sys


def plan(path):
    rows = []
    with open(path) as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            parts = [p.strip() for p in line.split("|")]
            if len(parts) == 5 and parts[0].isdigit():
                rows.append((int(parts[0]), parts[3], parts[4]))
    return rows


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], newline="") as f:
        figures = {int(r["map"]): r for r in csv.DictReader(f)}
    for path in argv[2:]:
        print("| map | name | what it teaches | points | arm bends | path | hint drag | clearance | fewest bends |")
        print("|---|---|---|---|---|---|---|---|---|")
        for m, name, teaches in plan(path):
            r = figures.get(m)
            if not r:
                print("| %d | %s | %s | (missing) | | | | | |" % (m, name, teaches))
                continue
            print("| %d | %s | %s | %s | %s | %.1f | %.1f s | %.2f | %s |" % (
                m, name, teaches, r["points"], r["bends"], float(r["path_length"]), float(r["hint_seconds"]),
                float(r["clearance"]), r.get("fewest") or "-"))
        print()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env bash
# Renders the sister games' icons (our own art) to the PNG files the services server serves.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
for name in lantern pebble kite; do
  rsvg-convert -w 128 -h 128 "$here/$name.svg" -o "$here/../data/icons/$name.png"
done

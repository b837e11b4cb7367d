#!/usr/bin/env bash
# Re-copies the interface icons we use from npm's @tabler/icons (MIT) into assets/sprites/icons/.
# The package goes into a temporary folder (never into the repository). Every icon is drawn white
# (currentColor -> #ffffff) so the game can tint it with the sprite colour.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/sprites/icons"
version="3.57.0"

# Outline icons, copied under their own name.
outline=(
  player-play settings music music-off volume volume-off device-mobile-vibration world
  lock lock-open coin arrow-back-up arrow-left bulb player-skip-forward home layout-grid
  shopping-bag star x eye eye-off video clock hand-finger wifi-off device-gamepad-2 check
)
# Filled icons, copied as <name>-filled.svg.
filled=(player-play star lock coin bulb heart)

command -v npm >/dev/null || { echo "fetch_icons.sh: npm is needed (apt-get install npm)" >&2; exit 1; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && npm install --silent --no-save --no-audit --no-fund "@tabler/icons@$version" >/dev/null)
src="$tmp/node_modules/@tabler/icons"
[ -d "$src/icons/outline" ] || { echo "fetch_icons.sh: unexpected package layout" >&2; exit 1; }

mkdir -p "$out"
rm -f "$out"/*.svg
copy() {  # copy <source svg> <target name>
  [ -f "$1" ] || { echo "fetch_icons.sh: missing icon $1" >&2; exit 1; }
  sed -e 's/currentColor/#ffffff/g' -e '/^  class="/d' "$1" >"$out/$2"
}
for n in "${outline[@]}"; do copy "$src/icons/outline/$n.svg" "$n.svg"; done
for n in "${filled[@]}"; do copy "$src/icons/filled/$n.svg" "$n-filled.svg"; done
cp "$src/LICENSE" "$out/LICENSE"
echo "copied $(( ${#outline[@]} + ${#filled[@]} )) icons of @tabler/icons $version to $out"

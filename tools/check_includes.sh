#!/usr/bin/env bash
# Keeps the wall between engine and game: src/platform never includes a game header,
# and game code includes only platform/ facades, its own headers and the standard library.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
game_dirs="rope level progress skins ui audio localization services telemetry promo"
fail=0

# Third-party headers that only src/platform (and app/, tests, tools) may include.
third_party='SDL|box2d|sqlite3|curl/|nlohmann|pugixml|spdlog|fmt/|CLI/|unicode/|httplib|imgui|benchmark/|gtest|gmock'

for d in $game_dirs; do
  [ -d "src/$d" ] || continue
  while IFS= read -r line; do
    file="${line%%:*}"
    inc="$(sed -E 's/.*#include[[:space:]]*[<"]([^>"]+)[>"].*/\1/' <<<"$line")"
    if grep -Eq "^($third_party)" <<<"$inc"; then
      echo "game code includes a third-party header: $line"; fail=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' "src/$d" --include='*.h' --include='*.cpp' || true)
done

pattern="$(sed 's/ /|/g' <<<"$game_dirs")"
while IFS= read -r line; do
  echo "platform includes a game header: $line"; fail=1
done < <(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)/" src/platform --include='*.h' --include='*.cpp' || true)

# Public platform headers keep library types out: only .cpp files and backend/ folders see them.
while IFS= read -r line; do
  echo "platform facade header exposes a library header: $line"; fail=1
done < <(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($third_party)" src/platform --include='*.h' | grep -v '/backend/' || true)

if [ "$fail" -ne 0 ]; then exit 1; fi
echo "include wall: ok"

#!/usr/bin/env bash
# The dashboard in a real browser: the services server (SQLite) gets the records of a few played levels and
# rewarded videos, headless Chromium renders GET /dashboard to BUILD_DIR/dashboard.png, and the picture must
# be a full page with the charts' colours in it.
#   tests/server/dashboard_shot.sh BUILD_DIR      (exit 77: chromium is not installed)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:?build folder}"
browser="$(command -v chromium || command -v chromium-browser || true)"
[ -n "$browser" ] || { echo "no chromium"; exit 77; }
tmp="$(mktemp -d)"
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT
key="Dash0Board0Key0For0The0Test0Only"
sha="$(printf '%s' "$key" | sha256sum | cut -d' ' -f1)"
cat > "$tmp/server.json" <<JSON
{"dataDir": "$tmp/data", "configDir": "$root/services/data", "apiKeySha256": ["$sha"],
 "accessKeySha256": ["$sha"], "ratePerSecond": 100000, "rateBurst": 100000}
JSON
"$build/longarm-services" --settings "$tmp/server.json" --plain --port 0 --port-file "$tmp/port" 2>"$tmp/log" &
pid=$!
for _ in $(seq 1 100); do [ -s "$tmp/port" ] && break; sleep 0.05; done
port="$(cat "$tmp/port")"
base="http://127.0.0.1:$port"
cfg="$tmp/posts.cfg"; : > "$cfg"
post() { printf 'url = "%s"\nheader = "Content-Type: application/json"\nheader = "access-key: %s"\ndata = "%s"\noutput = "/dev/null"\nwrite-out = "%%{http_code}\\n"\nsilent\nnext\n' "$1" "$key" "$2" >> "$cfg"; }
# Levels 1 to 12: more losses and longer wins further in; hints and skips on the harder ones.
for level in $(seq 1 12); do
  for try in $(seq 1 $((level % 5 + 1))); do
    post "$base/?apikey=$key" "{\\\"clientTime\\\":1,\\\"level\\\":$level,\\\"difficulty\\\":\\\"normal\\\",\\\"duration\\\":$((try * 3)),\\\"status\\\":\\\"fail\\\",\\\"where\\\":\\\"storyMode\\\",\\\"country\\\":\\\"EN\\\",\\\"version\\\":\\\"1.0\\\",\\\"platform\\\":\\\"linux\\\"}"
  done
  for win in 1 2 3 4; do
    post "$base/?apikey=$key" "{\\\"clientTime\\\":1,\\\"level\\\":$level,\\\"difficulty\\\":\\\"normal\\\",\\\"duration\\\":$((level * 2 + win * 3)),\\\"status\\\":\\\"pass\\\",\\\"where\\\":\\\"storyMode\\\",\\\"country\\\":\\\"EN\\\",\\\"version\\\":\\\"1.0\\\",\\\"platform\\\":\\\"linux\\\"}"
  done
  where="Reward_PanelGameplay_Hint"; [ $((level % 3)) = 0 ] && where="Reward_PanelGameplay_Skip"
  post "$base/?apikey=$key" "{\\\"clientTime\\\":1,\\\"sessionId\\\":\\\"\\\",\\\"type\\\":\\\"RewardedVideo\\\",\\\"adId\\\":\\\"\\\",\\\"adSource\\\":\\\"\\\",\\\"adName\\\":\\\"\\\",\\\"adWhere\\\":\\\"$where\\\",\\\"level\\\":$level,\\\"country\\\":\\\"EN\\\",\\\"version\\\":\\\"1.0\\\",\\\"platform\\\":\\\"linux\\\"}"
  [ $((level % 4)) = 0 ] || post "$base/api/analytics" "{\\\"event\\\":\\\"ad_impression\\\",\\\"params\\\":{\\\"value\\\":0.01}}"
done
codes="$(curl --config "$cfg" 2>/dev/null || true)"  # the last "next" opens an empty block
[ -z "$(printf '%s\n' "$codes" | grep -v '^200$')" ] || { echo "FAIL: a post was refused: $(printf '%s\n' "$codes" | sort | uniq -c)"; exit 1; }
shot="$build/dashboard.png"
rm -f "$shot"
timeout 60 "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=1000,1700 \
  --user-data-dir="$tmp/browser" --screenshot="$shot" "$base/dashboard" >"$tmp/browser.log" 2>&1 || true
[ -s "$shot" ] || { echo "FAIL: no screenshot"; tail -5 "$tmp/browser.log"; exit 1; }
size="$(stat -c %s "$shot")"
[ "$size" -gt 30000 ] || { echo "FAIL: the screenshot is nearly empty ($size bytes)"; exit 1; }
page="$(curl -s "$base/dashboard")"
for part in "Wins and losses per level" "Median time of a win" "Hint, skip" "Rewarded-video outcomes" \
    "<b>95</b>records" "<b>8</b>hints" "<b>4</b>skips" "<title>12 wins: 4</title>"; do
  case "$page" in *"$part"*) ;; *) echo "FAIL: the page lacks '$part'"; exit 1 ;; esac
done
echo "dashboard: $shot ($size bytes)"

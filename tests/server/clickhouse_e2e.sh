#!/usr/bin/env bash
# End to end with a real ClickHouse on loopback: three levels won headless against the services server with
# the ClickHouse store, rows checked in ClickHouse; an analytics event and a user (sent twice) checked in
# their tables; then ClickHouse is killed, 300 more records are posted
# (acknowledged from the spool), ClickHouse restarted, and every acknowledged record must arrive exactly once.
#   tests/server/clickhouse_e2e.sh BUILD_DIR      (exit 77: clickhouse-server is not installed)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:?build folder}"
command -v clickhouse-server >/dev/null || [ -x /usr/sbin/clickhouse-server ] || { echo "no clickhouse-server"; exit 77; }
tmp="$(mktemp -d)"
chpid=""
cleanup() {
  [ -n "$chpid" ] && kill -9 "$chpid" 2>/dev/null || true
  bash "$root/scripts/services.sh" "$tmp/game" stop || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  grep -hE "Response-Send|apikey|warn" "$tmp"/p*/longarm.log 2>/dev/null | tail -5 || true
  tail -3 "$tmp/game/services/server.log" 2>/dev/null || true
  grep -v "^[0-9]*\. " "$tmp/ch/server.log" 2>/dev/null | tail -3 || true
  exit 1
}
# Three consecutive loopback ports nobody listens on, below the range of outgoing (ephemeral) ports.
in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
base=""
for b in $(shuf -i 20000-32000 -n 30); do
  in_use "$b" || in_use $((b + 1)) || in_use $((b + 2)) || { base="$b"; break; }
done
[ -n "$base" ] || { echo "no free loopback ports"; exit 1; }
http="$base"; tcp=$((base + 1)); svc=$((base + 2))
chq() { curl -s --max-time 5 "http://127.0.0.1:$http/?database=longarm" --data-binary "$1"; }

# The hint paths of three levels, as replays (before the services settings: the checker plays offline).
"$build/levelcheck" --replays "$tmp/replays" "$root/assets/scenes/SceneMap 1.json" \
  "$root/assets/scenes/SceneMap 2.json" "$root/assets/scenes/SceneMap 3.json" > "$tmp/levelcheck.txt" || fail "levelcheck: $(tail -3 "$tmp/levelcheck.txt")"
chpid="$(bash "$root/scripts/clickhouse.sh" "$tmp/ch" "$http" "$tcp")" || fail "clickhouse did not start"
# One address posts every record here: the per-address limit is raised for the test.
export LONGARM_SERVICES_PORT="$svc" LONGARM_SERVICES_STORE="clickhouse://127.0.0.1:$http/longarm" LONGARM_SERVICES_RATE=100000
mkdir -p "$tmp/game"
bash "$root/scripts/services.sh" "$tmp/game" > "$tmp/env.sh" || fail "services did not start"
. "$tmp/env.sh"

# Three levels won headless by their hint paths, each a fresh player talking to the services.
for n in 1 2 3; do
  mkdir -p "$tmp/p$n"
  out="$(timeout 60 "$build/longarm" --headless --data-dir "$tmp/p$n" --replay "$tmp/replays/SceneMap $n hint.replay" 2>/dev/null)"
  [ "$out" = win ] || fail "level $n was not won: $out"
done
rows=""
for _ in $(seq 1 300); do  # up to 30 s on a busy machine
  rows="$(chq "SELECT level, status, visitParamExtractString(body, 'difficulty') FROM records FINAL WHERE kind='cs_level_log' ORDER BY level FORMAT CSV" || true)"
  [ "$(printf '%s\n' "$rows" | grep -c pass)" = 3 ] && break
  sleep 0.1
done
expected=$'1,"pass","normal"\n2,"pass","normal"\n3,"pass","normal"'
[ "$rows" = "$expected" ] || fail "level rows in ClickHouse: got [$rows]"
body="$(chq "SELECT body FROM records FINAL WHERE kind='cs_level_log' AND level=2 FORMAT TSVRaw")"
case "$body" in '{"clientTime":'*'"level":2,"difficulty":"normal","duration":'*'"status":"pass","where":"storyMode"'*) ;;
  *) fail "record body: $body" ;; esac
echo "three levels: rows in ClickHouse: $(printf '%s' "$rows" | tr '\n' ' ')"

# Analytics events and users take the same spool to tables of their own; a user sent again replaces the
# earlier row.
. "$tmp/game/services/keys.env"
post() { # PATH BODY -> status
  curl -s -o /dev/null -w '%{http_code}' --cacert "$LONGARM_SETTING_SERVICESCAFILE" -H "access-key: $access" \
    -H 'Content-Type: application/json' --data-binary "$2" "https://127.0.0.1:$svc$1"
}
user() { printf '{"clientTime":1,"request_id":"r","player_id":"e2e-player","player_name":"%s","version":"1","platform":"linux","country":"EN","timezone":"UTC"}' "$1"; }
[ "$(post /api/analytics '{"event":"e2e_event","params":{"level":3,"where":"home"},"player":"e2e-player"}')" = 200 ] || fail "event refused"
[ "$(post /api/user.jsp "$(user first)")" = 200 ] || fail "user refused"
[ "$(post /api/user.jsp "$(user second)")" = 200 ] || fail "user update refused"
got=""
for _ in $(seq 1 100); do
  got="$(chq "SELECT (SELECT count() FROM events FINAL WHERE name='e2e_event' AND player='e2e-player' AND visitParamExtractRaw(params, 'level')='3'), (SELECT groupArray(visitParamExtractString(body, 'player_name')) FROM users FINAL WHERE player_id='e2e-player') FORMAT TSV" || true)"
  [ "$got" = "1	['second']" ] && break
  sleep 0.1
done
[ "$got" = "1	['second']" ] || fail "events and users in ClickHouse: got [$got]"
echo "events and users: in their ClickHouse tables, the user's later row kept"

# ClickHouse goes away; the services keep acknowledging from the spool.
before="$(chq "SELECT uniqExact(uid) FROM records")"
kill -9 "$chpid"; wait "$chpid" 2>/dev/null || true; chpid=""
cfg="$tmp/posts.cfg"; : > "$cfg"
# One curl, one connection: every block after "next" names its own options.
for i in $(seq 1 300); do
  printf 'url = "https://127.0.0.1:%s/?apikey=%s"\ncacert = "%s"\nheader = "Content-Type: application/json"\n' \
    "$svc" "$apikey" "$LONGARM_SETTING_SERVICESCAFILE" >> "$cfg"
  printf 'data = "{\\"clientTime\\":1,\\"sessionId\\":\\"s%s\\",\\"status\\":\\"outage\\"}"\n' "$i" >> "$cfg"
  printf 'output = "/dev/null"\nwrite-out = "%%{http_code}\\n"\nsilent\nnext\n' >> "$cfg"
done
acked="$(curl --config "$cfg" | grep -c '^200$' || true)"
[ "$acked" = 300 ] || fail "only $acked of 300 records acknowledged while ClickHouse was away"
chpid="$(bash "$root/scripts/clickhouse.sh" "$tmp/ch" "$http" "$tcp")" || fail "clickhouse did not restart"
total=""
for _ in $(seq 1 300); do
  total="$(chq "SELECT uniqExact(uid) FROM records" || true)"
  [ "$total" = "$((before + 300))" ] && break
  sleep 0.1
done
[ "$total" = "$((before + 300))" ] || fail "after the outage ClickHouse has $total records, expected $((before + 300))"
rowsAll="$(chq "SELECT count() FROM records FINAL")"
[ "$rowsAll" = "$total" ] || fail "duplicate rows: $rowsAll rows for $total records"
outage="$(chq "SELECT count() FROM records FINAL WHERE kind='cs_update_ad_log' AND status='outage'")"
[ "$outage" = 300 ] || fail "outage records: $outage"
echo "outage: 300 acknowledged while ClickHouse was down, all 300 in ClickHouse after its restart ($total records in all)"

#!/usr/bin/env bash
# Side by side, in one run: 200 clients on loopback post level records for SECONDS (default 60) to
#   1. a bare cpp-httplib server that answers 200 and keeps nothing,
#   2. longarm-services with its SQLite store,
#   3. longarm-services with the ClickHouse store (a real clickhouse-server on loopback), when installed,
# all over TLS with the same thread count, servers pinned to cores 0-3 and the clients to 4-7. Prints
# records per second, p50/p99 latency, and checks stored rows = acknowledged records exactly.
#   bench/services_load.sh [SECONDS] [CLIENTS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"; clients="${2:-200}"
build="$root/build/release"
bash "$root/scripts/build.sh" release longarm-services bare-httplib-server load-client >/dev/null
tmp="$(mktemp -d)"
pids=()
cleanup() { for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done; rm -rf "$tmp"; }
trap cleanup EXIT
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext subjectAltName=IP:127.0.0.1 \
  -keyout "$tmp/key.pem" -out "$tmp/cert.pem" >/dev/null 2>&1
key="Bench0Key0Of0The0Services0Load00"
sha="$(printf '%s' "$key" | sha256sum | cut -d' ' -f1)"
wait_port() { for _ in $(seq 1 100); do [ -s "$1" ] && { cat "$1"; return; }; sleep 0.05; done; echo 0; }
load() { taskset -c 4-7 "$build/load-client" 127.0.0.1 "$1" "$seconds" "$clients" "$key" "$tmp/cert.pem"; }
field() { printf '%s\n' "$1" | tr ' ' '\n' | grep -A1 -x "$2" | tail -1; }

taskset -c 0-3 "$build/bare-httplib-server" "$tmp/bare.port" "$tmp/cert.pem" "$tmp/key.pem" >/dev/null 2>&1 &
pids+=($!)
bare="$(load "$(wait_port "$tmp/bare.port")")"
kill -9 "${pids[-1]}"  # each server alone on its cores
echo "bare httplib:      $bare"

services() { # $1 name, $2 store
  mkdir -p "$tmp/$1"
  cat > "$tmp/$1/server.json" <<JSON
{"dataDir": "$tmp/$1", "configDir": "$root/services/data", "certFile": "$tmp/cert.pem", "keyFile": "$tmp/key.pem",
 "store": "$2", "apiKeySha256": ["$sha"], "ratePerSecond": 1e9, "rateBurst": 1e9, "threads": $((clients + 16))}
JSON
  taskset -c 0-3 "$build/longarm-services" --settings "$tmp/$1/server.json" --port 0 --port-file "$tmp/$1/port" \
    >/dev/null 2>"$tmp/$1/log" & pids+=($!)
}
services sqlite ""
sqlite="$(load "$(wait_port "$tmp/sqlite/port")")"
kill -9 "${pids[-1]}"
stored="$(sqlite3 "$tmp/sqlite/records.db" 'SELECT count(*) FROM records')"
[ "$stored" = "$(field "$sqlite" acked)" ] || echo "MISMATCH: SQLite holds $stored rows for $(field "$sqlite" acked) acknowledged"
echo "services (SQLite): $sqlite stored $stored"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
echo "SQLite / bare: $(ratio "$(field "$sqlite" per_second)" "$(field "$bare" per_second)")x (goal 0.5x)"

if command -v clickhouse-server >/dev/null || [ -x /usr/sbin/clickhouse-server ]; then
  chport=$((20000 + RANDOM % 10000))
  chpid="$(taskset -c 8-11 bash "$root/scripts/clickhouse.sh" "$tmp/ch" "$chport" $((chport + 1)))"
  pids+=("$chpid")
  services clickhouse "clickhouse://127.0.0.1:$chport/bench"
  ch="$(load "$(wait_port "$tmp/clickhouse/port")")"
  acked="$(field "$ch" acked)"
  rows=0
  for _ in $(seq 1 100); do
    rows="$(curl -s "http://127.0.0.1:$chport/?database=bench" --data-binary 'SELECT uniqExact(uid) FROM records' || echo 0)"
    [ "$rows" = "$acked" ] && break; sleep 0.2
  done
  echo "services (ClickHouse): $ch stored $rows"
  [ "$rows" = "$acked" ] || echo "MISMATCH: ClickHouse holds $rows rows for $acked acknowledged"
  echo "ClickHouse / bare: $(ratio "$(field "$ch" per_second)" "$(field "$bare" per_second)")x (goal 0.7x)"
fi

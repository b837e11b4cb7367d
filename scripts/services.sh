#!/usr/bin/env bash
# Makes sure the studio's services server runs on loopback for this player's data folder, then prints the
# game's settings for it as environment lines (export LONGARM_SETTING_...=...).
#   scripts/services.sh DATA_DIR        start it when it is not answering
#   scripts/services.sh DATA_DIR stop   stop the one this script started
# The keys are made once per data folder (random), kept there readable by this user only; the server keeps
# only their SHA-256 digests. The port is a setting: LONGARM_SERVICES_PORT (default 8443); the store
# LONGARM_SERVICES_STORE (default SQLite in the data folder); requests per second per client address
# LONGARM_SERVICES_RATE (default 50, bursts of 100).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
data="${1:?data folder}"
what="${2:-start}"
dir="$data/services"
port="${LONGARM_SERVICES_PORT:-8443}"
store="${LONGARM_SERVICES_STORE:-}"  # "" (SQLite) or clickhouse://HOST:PORT/DB
bin="$root/build/release/longarm-services"
mkdir -p "$dir" && chmod 700 "$dir"

if [ "$what" = "stop" ]; then
  [ -f "$dir/server.pid" ] && kill "$(cat "$dir/server.pid")" 2>/dev/null || true
  rm -f "$dir/server.pid"; exit 0
fi

umask 077
if [ ! -f "$dir/keys.env" ]; then
  apikey="$(head -c 64 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 32)"
  access="$(cat /proc/sys/kernel/random/uuid)"
  printf 'apikey=%s\naccess=%s\n' "$apikey" "$access" > "$dir/keys.env"
fi
# shellcheck disable=SC1091
. "$dir/keys.env"
if [ ! -f "$dir/tls/cert.pem" ]; then
  mkdir -p "$dir/tls"
  openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=localhost" \
    -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
    -keyout "$dir/tls/key.pem" -out "$dir/tls/cert.pem" >/dev/null 2>&1
fi
base="https://127.0.0.1:$port"
sha() { printf '%s' "$1" | sha256sum | cut -d' ' -f1; }
cat > "$dir/server.json" <<JSON
{"host": "127.0.0.1", "port": $port, "dataDir": "$dir/data", "configDir": "$root/services/data",
 "certFile": "$dir/tls/cert.pem", "keyFile": "$dir/tls/key.pem", "publicUrl": "$base",
 "store": "$store", "ratePerSecond": ${LONGARM_SERVICES_RATE:-50}, "rateBurst": ${LONGARM_SERVICES_RATE:-100},
 "apiKeySha256": ["$(sha "$apikey")"], "accessKeySha256": ["$(sha "$access")"]}
JSON

answering() { curl -s -o /dev/null --max-time 2 --cacert "$dir/tls/cert.pem" "$base/health"; }
if ! answering; then
  [ -x "$bin" ] || bash "$root/scripts/build.sh" release longarm-services >&2
  nohup "$bin" --settings "$dir/server.json" >>"$dir/server.log" 2>&1 &
  echo $! > "$dir/server.pid"
  for _ in $(seq 1 50); do answering && break; sleep 0.1; done
  answering || echo "longarm: the services server did not start (see $dir/server.log); playing offline" >&2
fi

app="$(sed -n 's/.*"applicationId": *"\([^"]*\)".*/\1/p' "$root/assets/settings.json")"
cat <<ENV
export LONGARM_SETTING_REMOTESERVICEURL='$base'
export LONGARM_SETTING_PROMOSERVICEURL='$base'
export LONGARM_SETTING_REMOTEVALUESURL='$base/api/remote_values?environment=RELEASED'
export LONGARM_SETTING_ANALYTICSURL='$base/api/analytics'
export LONGARM_SETTING_SERVICESCAFILE='$dir/tls/cert.pem'
export LONGARM_SETTING_LOGGINGADDRESSES='["$app=$base/?apikey=$apikey"]'
export LONGARM_SETTING_ACCESSKEYANDROID='$access'
ENV
# The offline check tests the services server, once it answers; a server that did not start leaves the check
# on its own (the game then plays offline, one warning line per failed request).
if answering; then
  printf "export LONGARM_SETTING_REACHABILITYURL='%s/health'\nexport LONGARM_SETTING_REACHABILITYCAFILE='%s'\n" \
    "$base" "$dir/tls/cert.pem"
fi

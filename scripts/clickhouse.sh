#!/usr/bin/env bash
# Starts a ClickHouse server on loopback with the configuration kept in services/clickhouse/:
#   scripts/clickhouse.sh DIR HTTP_PORT TCP_PORT    prints its pid once it answers (at most 20 s)
# Its data lives in DIR; the caller stops it by pid.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"; http="$2"; tcp="$3"
mkdir -p "$dir"/{data,tmp,user_files,format_schemas}
sed -e "s|@HTTP_PORT@|$http|" -e "s|@TCP_PORT@|$tcp|" -e "s|@DIR@|$dir|g" \
  "$root/services/clickhouse/config.xml" > "$dir/config.xml"
cp "$root/services/clickhouse/users.xml" "$dir/users.xml"
bin="$(command -v clickhouse-server || echo /usr/sbin/clickhouse-server)"
nohup "$bin" --config-file="$dir/config.xml" >>"$dir/server.log" 2>&1 &
pid=$!
for _ in $(seq 1 200); do
  if curl -s --max-time 1 "http://127.0.0.1:$http/ping" | grep -q Ok; then echo "$pid"; exit 0; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
echo "clickhouse did not start (see $dir/server.log)" >&2
kill "$pid" 2>/dev/null || true
exit 1

#!/usr/bin/env bash
# Installs what is missing, builds the game in Release and starts it: scripts/run.sh [game options]
# The studio's services server is started on loopback when it is not running, and the game talks to it
# (LONGARM_OFFLINE=1 skips it: the game then plays offline, one warning line per failed request).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" release longarm longarm-services
data="${XDG_DATA_HOME:-$HOME/.local/share}/longarm-studio/longarm"
prev=""
for a in "$@"; do
  case "$a" in --data-dir=*) data="${a#--data-dir=}" ;; esac
  [ "$prev" = "--data-dir" ] && data="$a"
  prev="$a"
done
if [ "${LONGARM_OFFLINE:-0}" != "1" ]; then
  if settings="$(bash "$root/scripts/services.sh" "$data")"; then eval "$settings"; fi
fi
exec "$root/build/release/longarm" "$@"

#!/usr/bin/env bash
# Installs what is missing, builds the game in Release and starts it: scripts/run.sh [game options]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" release longarm
exec "$root/build/release/longarm" "$@"

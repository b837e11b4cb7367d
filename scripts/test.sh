#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the Release build, the
# sanitizer build (address + undefined) and the fuzz-corpus replay.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
bash "$root/scripts/install-deps.sh"

echo "== release build and tests"
bash "$root/scripts/build.sh" release
(cd "$root/build/release" && ctest --output-on-failure --timeout 300 -j "$jobs")

echo "== sanitizer build and tests"
bash "$root/scripts/build.sh" sanitize
(cd "$root/build/sanitize" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure --timeout 300 -j "$jobs")

if [ -x "$root/fuzz/run.sh" ]; then
  echo "== fuzz corpus replay"
  bash "$root/fuzz/run.sh" 0
fi

#!/usr/bin/env bash
# Configures and builds one configuration: scripts/build.sh [release|sanitize|clang] [targets...]
# (clang: a release build with clang 14, to keep the tree warning-free under both compilers)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-release}"; shift || true
case "$kind" in
  release)  dir="$root/build/release";  flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  sanitize) dir="$root/build/sanitize"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLONGARM_SANITIZE=ON -DLONGARM_BENCH=OFF) ;;
  clang)    dir="$root/build/clang";    flags=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14) ;;
  *) echo "build.sh: unknown configuration '$kind' (release, sanitize or clang)" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
if [ "$#" -gt 0 ]; then
  cmake --build "$dir" --target "$@"
else
  cmake --build "$dir"
fi

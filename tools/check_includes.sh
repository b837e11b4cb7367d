#!/usr/bin/env bash
# Keeps the wall between engine and game, as an allow-list:
# - a game file (every folder of src/ but platform/) includes only the standard library, platform/ facade
#   headers (never a backend/ folder) and headers of the game folders;
# - a platform facade header (src/platform, outside backend/ folders) includes only the standard library and
#   other platform/ headers, never a library's;
# - src/platform never includes a game header.
# Usage: tools/check_includes.sh [ROOT]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
fail=0

# The C++ standard library (C++20), the C library under its C++ names included.
std_headers="algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp csignal
cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution expected
filesystem format forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream
iterator latch limits list locale map memory memory_resource mutex new numbers numeric optional ostream queue
random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
stdexcept stop_token streambuf string string_view syncstream system_error thread tuple type_traits typeindex
typeinfo unordered_map unordered_set utility valarray variant vector version"
is_std() { grep -qw -- "$1" <<<"$std_headers" && [[ "$1" != */* ]]; }

game_dirs=""
for d in src/*/; do
    d="${d#src/}"; d="${d%/}"
    [ "$d" = platform ] || game_dirs="$game_dirs $d"
done
is_game() { local top="${1%%/*}"; [[ "$1" == */* ]] && grep -qw -- "$top" <<<"$game_dirs"; }

# "file:line:#include <x>" lines of these files -> "file:line x"
includes() {
    grep -nHE '^[[:space:]]*#[[:space:]]*include' "$@" 2>/dev/null |
        sed -E 's/^([^:]*:[0-9]+):.*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"].*/\1 \2/' || true
}

for d in $game_dirs; do
    files=$(find "src/$d" -name '*.h' -o -name '*.cpp' 2>/dev/null)
    [ -n "$files" ] || continue
    while read -r where inc; do
        [ -n "$where" ] || continue
        if is_std "$inc" || is_game "$inc"; then continue; fi
        if [[ "$inc" == platform/* && "$inc" != */backend/* ]]; then continue; fi
        echo "game code may include only the standard library, platform/ facades and game headers: $where $inc"
        fail=1
    done < <(includes $files)
done

if [ -d src/platform ]; then
    while read -r where inc; do
        [ -n "$where" ] || continue
        if is_game "$inc"; then echo "platform includes a game header: $where $inc"; fail=1; fi
    done < <(includes $(find src/platform -name '*.h' -o -name '*.cpp'))
    while read -r where inc; do
        [ -n "$where" ] || continue
        if is_std "$inc" || [[ "$inc" == platform/* ]]; then continue; fi
        echo "platform facade header includes a library header: $where $inc"
        fail=1
    done < <(includes $(find src/platform -name '*.h' -not -path '*/backend/*'))
fi

if [ "$fail" -ne 0 ]; then exit 1; fi
echo "include wall: ok"

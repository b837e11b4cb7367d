# Shared by the start-up benches (sourced, not run): reads N from the first argument, installs /usr/bin/time
# when missing, builds the game and the bare SDL2 program, and makes a work folder removed at exit.
# Sets: root, runs, game, bare, work. Defines: median LIST COLUMN.
# Usage: . "$(dirname "$0")/startup_common.sh" NAME "$@"
bench_name="$1"; shift
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-30}"
case "$runs" in ''|*[!0-9]*) echo "$bench_name: N must be a positive number" >&2; exit 2 ;; esac
[ "$runs" -ge 1 ] || { echo "$bench_name: N must be at least 1" >&2; exit 2; }
if [ ! -x /usr/bin/time ]; then bash "$root/scripts/install-deps.sh"; fi
bash "$root/scripts/build.sh" release longarm bare_sdl >/dev/null

game="$root/build/release/longarm"
bare="$root/build/release/bench/bare_sdl"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

median() {  # column of the list -> median
    sort -n -k"$2","$2" "$work/$1" | awk -v c="$2" '{ v[NR] = $c } END {
        if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

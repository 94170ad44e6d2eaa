#!/usr/bin/env bash
# What the game costs a terminal, beside the least ncurses program that draws the same welcome page:
# bytes for the first page, for an echo, for the same page again and for the fresh status page,
# start-up time, idle CPU and wake-ups, and peak memory, each in an 80x25 pseudo-terminal: the medians
# of five runs (QUELLIX_TERMINAL_RUNS). Takes about two minutes.
#
# Usage: bench/terminal_cost.sh [BUILD_DIR]   (default build-bench; the game falls back to build/)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${1:-build-bench}
[[ $build = /* ]] || build=$root/$build

game=$build/quellix
[[ -x $game ]] || game=$root/build/quellix
minimal=$build/bench/minimal_ncurses
if [[ ! -x $minimal ]]; then
    cmake -S "$root" -B "$build" -DQUELLIX_BENCH=ON >/dev/null
    cmake --build "$build" --target minimal_ncurses >/dev/null
fi
for program in "$game" "$minimal"; do
    [[ -x $program ]] || { echo "terminal_cost: $program is not built" >&2; exit 1; }
done

echo "game:    $game"
echo "minimal: $minimal"
exec python3 "$here/terminal_cost.py" "$game" "$minimal"

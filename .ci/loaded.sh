#!/usr/bin/env bash
# Usage: .ci/loaded.sh COMMAND...
# Runs COMMAND with the machine made busy on purpose: twice as many busy-looping processes as
# cores (LOAD_PROCESSES to choose another number), started here and ended by their ids when
# COMMAND ends, pass or fail, or when this script is stopped. Exits with COMMAND's status.
set -euo pipefail
(($#)) || { echo "usage: $0 COMMAND..." >&2; exit 2; }

count=${LOAD_PROCESSES:-$(($(nproc) * 2))}
busy=()
trap '((${#busy[@]} == 0)) || kill "${busy[@]}" 2>/dev/null || true' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
for ((i = 0; i < count; i++)); do
    sh -c 'while :; do :; done' &
    busy+=($!)
done
echo "loaded.sh: $count busy processes on $(nproc) cores while: $*"
started=$(date +%s)
status=0
"$@" || status=$?
echo "loaded.sh: $(($(date +%s) - started)) s, status $status"
exit "$status"

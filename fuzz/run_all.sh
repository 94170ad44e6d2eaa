#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS seconds each, side by side, each on a scratch
# copy of its seed corpus under the build directory, and prints the executions of each. Fails when
# any target finds a crash, a broken property, a leak or a hang.
#
#   fuzz/run_all.sh BUILD_DIR SECONDS
set -uo pipefail

build=${1:?usage: run_all.sh BUILD_DIR SECONDS}
seconds=${2:?usage: run_all.sh BUILD_DIR SECONDS}
here=$(cd "$(dirname "$0")" && pwd)
work="$build/fuzz-run"

# The longest input each target is given: a typed line is at most 255 characters, a key script
# for a whole run may be long, and so may a replay (the recorded games of the seeds are up to 14 kB);
# the key decoder's codes and the terminal's input are a burst of key presses.
declare -A max_len=([number_input_fuzz]=300 [text_field_fuzz]=300 [line_editor_fuzz]=768 [whole_run_fuzz]=4096
                    [replay_reader_fuzz]=16384 [key_decoder_fuzz]=4096 [terminal_input_fuzz]=4096)

targets=()
for binary in "$build"/fuzz/*_fuzz; do
    [[ -x $binary ]] && targets+=("$(basename "$binary")")
done
if ((${#targets[@]} == 0)); then
    echo "run_all.sh: no fuzz targets in $build/fuzz" >&2
    exit 1
fi

rm -rf "$work"
declare -A pid
for target in "${targets[@]}"; do
    corpus="$work/corpus/$target"
    artifacts="$work/artifacts/$target"
    mkdir -p "$corpus" "$artifacts"
    [[ -d $here/corpus/$target ]] && cp "$here/corpus/$target"/* "$corpus"/
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
             -max_len="${max_len[$target]:-1024}" -artifact_prefix="$artifacts/")
    [[ -f $here/$target.dict ]] && options+=(-dict="$here/$target.dict")
    "$build/fuzz/$target" "${options[@]}" "$corpus" >"$work/$target.log" 2>&1 &
    pid[$target]=$!
done

failed=0
printf '%-20s %14s %10s %8s  %s\n' target executions "exec/s" corpus result
for target in "${targets[@]}"; do
    wait "${pid[$target]}"
    status=$?
    log="$work/$target.log"
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    corpus_size=$(find "$work/corpus/$target" -type f | wc -l)
    found=$(find "$work/artifacts/$target" -type f | wc -l)
    result=clean
    if ((status != 0 || found > 0)); then
        result="FAILED (status $status, $found artifact(s) in $work/artifacts/$target, log $log)"
        failed=1
    fi
    printf '%-20s %14s %10s %8s  %s\n' "$target" "${executions:-?}" "${rate:-?}" "$corpus_size" "$result"
done

if ((failed)); then
    for target in "${targets[@]}"; do
        log="$work/$target.log"
        if grep -qE 'ERROR: libFuzzer|ERROR: AddressSanitizer|runtime error|property broken|ERROR: LeakSanitizer' "$log"; then
            echo "---- $target"
            grep -m1 -A12 -E 'property broken|ERROR: |runtime error' "$log"
        fi
    done
fi
exit "$failed"

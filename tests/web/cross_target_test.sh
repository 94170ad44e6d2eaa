#!/usr/bin/env bash
# The cross-target test: the native build and the WebAssembly build (build-web, under node) play the
# same key scripts and print the same numbers, byte for byte.
#
#   cross_target_test.sh SOURCE_DIR NATIVE_TOOLS_DIR WASM_TOOLS_DIR SOAK FUZZ_INPUT_SCRIPT
#
# NATIVE_TOOLS_DIR and WASM_TOOLS_DIR (tests/web/tools in the build and in build-web) hold
# quellix_headless_runner and quellix_number_check (natively, and as .js/.wasm with run_in_node.js).
# The scripts: every input of the whole-run fuzz corpus, and the soak's monkey with fixed seeds
# (60,000 key events with a fixed clock, 60,000 with a moving one). The numbers: quellix_number_check
# over the number fuzz corpus. Every frame (the 25 rows and the cursor before each key) is compared
# by its digest, and the exit lines as they are; at the first difference the two full frames are
# shown. Equal is not enough: each build must have taken every key of each script (its last frame
# after the script's last key, then the end or exit line) and checked all the numbers, so that two
# runners that print nothing, or stop early alike, fail.
#
# Without em++ or node the test is skipped (status 77), except in CI (CI=true), where it fails.
set -u
source "$(dirname "$0")/../support/missing_tools.sh"
source_dir=$1 native_dir=$2 wasm_dir=$3 soak=$4 fuzz_input_script=$5

missing=()
command -v node >/dev/null || missing+=(node)
command -v em++ >/dev/null || missing+=(em++)
((${#missing[@]} == 0)) || without "${missing[*]}" "the cross-target test"
# The WebAssembly build is made by make web (make test does it): a plain cmake build never made it, so
# without it the test is skipped, but in CI.
for module in quellix_headless_runner quellix_number_check; do
    if [[ ! -f $wasm_dir/$module.js || ! -f $wasm_dir/$module.wasm ]]; then
        without "$wasm_dir/$module.js or .wasm (make web; make test does it)" "the cross-target test"
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

native_runner() { "$native_dir/quellix_headless_runner" "$@"; }
wasm_runner() { node "$wasm_dir/run_in_node.js" "$wasm_dir/quellix_headless_runner.js" "$@"; }

# Shows the first frame in which the two builds part, from their full output.
show_first_difference() {
    local script=$1 line
    line=$(cmp "$work/native" "$work/wasm" 2>/dev/null | sed -n 's/.* line \([0-9]*\)$/\1/p')
    echo "  first difference at line ${line:-?} of the digests: native / wasm:"
    sed -n "${line:-1}p" "$work/native" | sed 's/^/    native: /'
    sed -n "${line:-1}p" "$work/wasm" | sed 's/^/    wasm:   /'
    native_runner "$script" > "$work/native.full" 2>&1
    wasm_runner "$script" > "$work/wasm.full" 2>&1
    diff "$work/native.full" "$work/wasm.full" | head -40 | sed 's/^/    /'
}

# The number of keys in a key script (tests/support/key_script.hpp): one a line, or one for each
# byte after "type "; blank lines, comments, pause, clock and step lines are none.
script_keys() {
    LC_ALL=C awk '/^type / { keys += length($0) - 5; next }
        { sub(/\r$/, "") }
        /^$/ || /^#/ || /^(pause|clock|step)( |$)/ { next }
        { keys++ }
        END { print keys + 0 }' "$1"
}

# What a runner's output must hold for a script of KEYS keys: a frame before the first key and one
# after the last, the key count of the last frame being KEYS (every key taken, discarded ones
# included), and the line of how it ended. Prints what is missing, or nothing.
frames_missing() {
    local output=$1 keys=$2 frames last
    frames=$(grep -c '^key ' "$output")
    last=$(grep '^key ' "$output" | tail -n 1 | cut -d' ' -f2)
    if ((frames == 0)); then
        echo "no frames"
    elif ((frames < 2 || ${last:-0} != keys)); then
        echo "$frames frames, the last after key ${last:-?}, where the script has $keys keys"
    elif ! tail -n 1 "$output" | grep -q -e '^end of script$' -e '^exit [0-9]*$'; then
        echo "no end or exit line after the last frame"
    fi
}

# Plays one script on both builds and compares the digests of every frame and the exit lines.
# KEYS, when given, is the number of keys the script must have.
compare_script() {
    local name=$1 script=$2 want_keys=${3:-}
    native_runner --digest "$script" > "$work/native" 2>&1
    local native_status=$?
    wasm_runner --digest "$script" > "$work/wasm" 2>&1
    local wasm_status=$?
    local frames keys native_missing wasm_missing
    frames=$(grep -c '^key ' "$work/native")
    keys=$(script_keys "$script")
    native_missing=$(frames_missing "$work/native" "$keys")
    wasm_missing=$(frames_missing "$work/wasm" "$keys")
    if ((keys == 0)) || [[ -n $want_keys && $keys != "$want_keys" ]]; then
        echo "FAIL $name: the script has $keys keys${want_keys:+, not $want_keys}"
        failures=$((failures + 1))
    elif ((native_status != 0 || wasm_status != 0)); then
        echo "FAIL $name: the runners ended with $native_status (native) and $wasm_status (wasm)"
        tail -3 "$work/native" "$work/wasm"
        failures=$((failures + 1))
    elif [[ -n $native_missing || -n $wasm_missing ]]; then
        echo "FAIL $name: native: ${native_missing:-complete}; wasm: ${wasm_missing:-complete}"
        failures=$((failures + 1))
    elif ! cmp -s "$work/native" "$work/wasm"; then
        echo "FAIL $name: the builds differ"
        show_first_difference "$script"
        failures=$((failures + 1))
    else
        echo "same $name: $keys keys, $frames frames, $(grep -c '^exit ' "$work/native") program ends"
    fi
}

started=$SECONDS
for input in "$source_dir"/fuzz/corpus/whole_run_fuzz/*; do
    name=fuzz/$(basename "$input")
    if ! "$fuzz_input_script" "$input" > "$work/script"; then
        echo "FAIL $name: cannot make its script"
        failures=$((failures + 1))
        continue
    fi
    compare_script "$name" "$work/script"
done

for run in "60000 fixed 11" "60000 moving 12"; do
    read -r events clock seed <<< "$run"
    if ! "$soak" "$events" "$clock" "$seed" --script "$work/soak-script" > "$work/soak-out"; then
        echo "FAIL soak $clock: the soak itself failed"
        cat "$work/soak-out"
        failures=$((failures + 1))
        continue
    fi
    compare_script "soak, $events events, $clock clock, seed $seed" "$work/soak-script" "$events"
done

numbers=("$source_dir"/fuzz/corpus/number_input_fuzz/*)
"$native_dir/quellix_number_check" "${numbers[@]}" > "$work/native" 2>&1
node "$wasm_dir/run_in_node.js" "$wasm_dir/quellix_number_check.js" "${numbers[@]}" > "$work/wasm" 2>&1
# Each build must have checked a million singles and more, and read every corpus file besides the
# tables' lines.
numbers_missing() {
    local texts readings
    texts=$(sed -n 's/^texts \([0-9]*\) [0-9a-f]*$/\1/p' "$1")
    readings=$(sed -n 's/^readings \([0-9]*\) [0-9a-f]*$/\1/p' "$1")
    ((${texts:-0} >= 1000000)) || echo "${texts:-no} number texts, not a million"
    ((${readings:-0} > ${#numbers[@]})) || echo "${readings:-no} readings for ${#numbers[@]} files and the tables"
}
native_missing=$(numbers_missing "$work/native" | paste -sd, -)
wasm_missing=$(numbers_missing "$work/wasm" | paste -sd, -)
if [[ -n $native_missing || -n $wasm_missing ]]; then
    echo "FAIL numbers: native: ${native_missing:-complete}; wasm: ${wasm_missing:-complete}"
    failures=$((failures + 1))
elif cmp -s "$work/native" "$work/wasm"; then
    echo "same numbers: $(tr '\n' ' ' < "$work/native")"
else
    echo "FAIL numbers: native / wasm:"
    paste "$work/native" "$work/wasm" | sed 's/^/    /'
    "$native_dir/quellix_number_check" --lines "${numbers[@]}" > "$work/native.lines" 2>&1
    node "$wasm_dir/run_in_node.js" "$wasm_dir/quellix_number_check.js" --lines "${numbers[@]}" > "$work/wasm.lines" 2>&1
    diff "$work/native.lines" "$work/wasm.lines" | head -6 | sed 's/^/    first difference: /'
    failures=$((failures + 1))
fi

echo "$((SECONDS - started)) s"
((failures == 0)) || { echo "$failures comparison(s) failed"; exit 1; }

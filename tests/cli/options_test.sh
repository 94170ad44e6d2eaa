#!/usr/bin/env bash
# The game's command line from outside, without a terminal: each outcome once, its exit status, what
# it prints on standard output and on standard error, and that nothing else is written.
#
# Usage: options_test.sh GAME VERSION
set -euo pipefail

game=$1
version=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/quellix-options.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL ($1): $2"
    failures=$((failures + 1))
}

# Each row: label | arguments (split on blanks) | exit status | stdout pattern | exact stderr.
# A pattern of - means empty; otherwise stdout must match it as a shell glob.
rows=(
    "help|--help|0|Usage: quellix *Options:*--version*The status page:*13 quit*Editing an answer:*Esc*man 6 quellix|-"
    "version|--version|0|quellix $version|-"
    "unknown option|--colour|2|-|quellix: unknown option '--colour' (try 'quellix --help')"
    "stray argument|normal|2|-|quellix: unexpected argument 'normal' (try 'quellix --help')"
)
for row in "${rows[@]}"; do
    IFS='|' read -r label arguments expected_status expected_out expected_err <<<"$row"
    status=0
    # shellcheck disable=SC2086 # the arguments are split on purpose
    "$game" $arguments </dev/null >"$work/out" 2>"$work/err" || status=$?
    [[ $status == "$expected_status" ]] || fail "$label" "exit status $status, expected $expected_status"
    out=$(cat "$work/out")
    if [[ $expected_out == - ]]; then
        [[ ! -s $work/out ]] || fail "$label" "wrote on stdout: $out"
    else
        # shellcheck disable=SC2053 # a glob on purpose
        [[ $out == $expected_out ]] || fail "$label" "stdout does not match '$expected_out': $out"
        [[ $(tail -c 1 "$work/out" | od -An -c | tr -d ' ') == '\n' ]] || fail "$label" "stdout does not end with a line feed"
    fi
    if [[ $expected_err == - ]]; then
        [[ ! -s $work/err ]] || fail "$label" "wrote on stderr: $(cat "$work/err")"
    else
        [[ $(wc -l <"$work/err") == 1 && $(cat "$work/err") == "$expected_err" ]] ||
            fail "$label" "stderr is '$(cat "$work/err")', expected the one line '$expected_err'"
    fi
done

# A text that cannot be written is a failure, not a silent success.
status=0
"$game" --help </dev/null >/dev/full 2>/dev/null || status=$?
[[ $status == 1 ]] || fail "help on a full device" "exit status $status, expected 1"

((failures == 0)) || exit 1
echo "PASS: options"

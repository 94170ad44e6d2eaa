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

newline=$'\n'
# Each row: label | arguments (split on blanks) | exit status | stdout pattern | exact stderr.
# A pattern of - means empty; otherwise stdout must match it as a shell glob.
rows=(
    "help|--help|0|Usage: quellix *Options:*--version*The status page:*13 quit*Editing an answer:*Esc*man 6 quellix${newline}Report bugs to: <*@*>|-"
    "version|--version|0|quellix $version${newline}Copyright (C) 20* The Quellix authors${newline}License MIT: *|-"
    "misspelt option|--recrod|2|-|quellix: unknown option '--recrod' (did you mean '--record'?) (try 'quellix --help')"
    "unknown option|--colour|2|-|quellix: unknown option '--colour' (try 'quellix --help')"
    "stray argument|normal|2|-|quellix: unexpected argument 'normal' (try 'quellix --help')"
)
for row in "${rows[@]}"; do
    IFS='|' read -r -d '' label arguments expected_status expected_out expected_err <<<"$row" || true
    expected_err=${expected_err%$'\n'}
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

# A text that cannot be written is a failure, not a silent success: status 1 and one line on stderr
# that says why, for a full device and for a closed standard output alike.
for option in --help --version; do
    for target in full closed; do
        status=0
        if [[ $target == full ]]; then
            "$game" "$option" </dev/null >/dev/full 2>"$work/err" || status=$?
        else
            "$game" "$option" </dev/null >&- 2>"$work/err" || status=$?
        fi
        [[ $status == 1 ]] || fail "$option on a $target output" "exit status $status, expected 1"
        [[ $(wc -l <"$work/err") == 1 && $(cat "$work/err") == "quellix: write error: "* ]] ||
            fail "$option on a $target output" "stderr is '$(cat "$work/err")', expected one line 'quellix: write error: ...'"
    done
done

# What a replay is turned into is no success when it cannot be written in full: the agreement of
# --check on a full or closed standard output is status 1 and one line on stderr; an asciicast cut
# off by the file size limit is status 74, said once, and leaves no file behind.
victory=$(cd "$(dirname "$0")/../replay/games" && pwd)/victory.replay
for target in full closed; do
    status=0
    if [[ $target == full ]]; then
        "$game" --replay "$victory" --check </dev/null >/dev/full 2>"$work/err" || status=$?
    else
        "$game" --replay "$victory" --check </dev/null >&- 2>"$work/err" || status=$?
    fi
    [[ $status == 1 ]] || fail "--check on a $target output" "exit status $status, expected 1"
    [[ $(wc -l <"$work/err") == 1 && $(cat "$work/err") == "quellix: write error: "* ]] ||
        fail "--check on a $target output" "stderr is '$(cat "$work/err")', expected one line 'quellix: write error: ...'"
done
status=0
(trap '' XFSZ && ulimit -f 4 && exec "$game" --replay "$victory" --asciicast "$work/cut.cast") </dev/null >"$work/out" 2>"$work/err" ||
    status=$?
[[ $status == 74 ]] || fail "an asciicast cut off" "exit status $status, expected 74"
[[ $(cat "$work/err") == "quellix: cannot write '$work/cut.cast': File too large" ]] ||
    fail "an asciicast cut off" "stderr is '$(cat "$work/err")'"
[[ ! -e $work/cut.cast ]] || fail "an asciicast cut off" "its file of $(wc -c <"$work/cut.cast") bytes was left behind"

# File names in messages show their control bytes as \xNN, like the words of the command line: the
# message stays one line and sends the terminal nothing but text.
weird=$'no\e[2J\nsuch'
shown='no\x1b[2J\x0asuch'
cd "$work"
printf 'quellix-replay 1 game 1.1\nbogus line\n' >"$work/bad$weird"
# Each row: label | option | file (@ stands for the odd name) | the stderr line (% for it as shown).
file_rows=(
    "replay of a missing file|--replay|@|quellix: cannot open '%': No such file or directory"
    "check of a missing file|--replay|@ --check|quellix: cannot open '%': No such file or directory"
    "record into a missing folder|--record|@/game|quellix: cannot create '%/game': No such file or directory"
    "record over a file|--record|bad@|quellix: will not overwrite 'bad%': the file exists already"
    "check of a bad file|--replay|bad@ --check|quellix: bad%:2: *"
)
for row in "${file_rows[@]}"; do
    IFS='|' read -r label option file expected_err <<<"$row"
    file=${file//@/$weird}
    expected_err=${expected_err//%/$shown}
    extra=()
    [[ $file == *" --check" ]] && { file=${file% --check}; extra=(--check); }
    status=0
    "$game" "$option" "$file" "${extra[@]}" </dev/null >"$work/out" 2>"$work/err" || status=$?
    [[ $status == 2 ]] || fail "$label" "exit status $status, expected 2"
    # Literal but for a * at the end, which stands for the rest of the line.
    [[ $(wc -l <"$work/err") == 1 && $(cat "$work/err") == "${expected_err%\*}"* ]] &&
        { [[ $expected_err == *\* ]] || [[ $(cat "$work/err") == "$expected_err" ]]; } ||
        fail "$label" "stderr is '$(cat -v "$work/err")', expected the one line '$expected_err'"
    ! grep -q $'\e' "$work/err" || fail "$label" "an escape byte reached stderr"
done
cd - >/dev/null

((failures == 0)) || exit 1
echo "PASS: options"

#!/usr/bin/env bash
# Games cut off and continued: each game of a random key script is played with --continue in an 80x25
# tmux pane, cut off at a random key (SIGKILL, SIGHUP, or the pane closed under it, in turn), then
# continued with --continue and played to its end. It must end on the page, cursor and exit status
# the same key script gives played through uninterrupted (the headless runner, on the same fixed
# clock), with every key in the file once, one header, and a file that passes --check.
#
# Usage: continue_terminal_test.sh GAME RUNNER FIRST_SEED GAMES
#   RUNNER is quellix_headless_runner; the seeds FIRST_SEED on make the games (a seed whose script
#   does not end the game is passed over).
#
# The clock is held still (libfaketime, at 12:00:00.00 UTC) so that the game takes its course from
# its keys alone. Every wait is on an event: the pane showing a page, a file holding a key, a process
# gone. Exit status 77 means skipped (no tmux, or no libfaketime).
set -euo pipefail

game=$(realpath "$1")
runner=$(realpath "$2")
first_seed=$3
games=$4
case_name="continue from seed $first_seed"
# shellcheck source-path=SCRIPTDIR source=../support/tmux_rig.sh
source "$(dirname "$0")/../support/tmux_rig.sh"
# shellcheck source-path=SCRIPTDIR source=../support/faketime_leftovers.sh
source "$(dirname "$0")/../support/faketime_leftovers.sh"

faketime_library=$(compgen -G "/usr/lib/*/faketime/libfaketime.so.1" | head -n 1 || true)
[[ -n $faketime_library ]] || skip "libfaketime is not installed"
# (A sanitizer build wants its runtime first among the libraries; the preloaded one goes before it.)
still_clock=(env TZ=UTC LD_PRELOAD="$faketime_library" FAKETIME="2026-01-01 12:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1
             ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")

# script SEED: a game as the runner's key script (script_lines) and as tmux key names (tokens): the
# difficulty, a few visits to the shop (buying what needs no more answers), the mode and the map, then
# quit; every answer with some editing around it that leaves it as it is. Ends with quits to spare:
# the runner says at which key the game ends.
script() {
    RANDOM=$1
    script_lines=("clock 12:00:00.00") tokens=()
    key() { script_lines+=("$1"); tokens+=("$2"); }
    typed() {
        local word=$1 i
        case $((RANDOM % 4)) in
            1) key "type x" x; key 8 BSpace ;;
            2) key "type 9" 9; key Left Left; key Right Right; key 8 BSpace ;;
        esac
        for ((i = 0; i < ${#word}; i++)); do key "type ${word:i:1}" "${word:i:1}"; done
        case $((RANDOM % 4)) in
            1) key Home Home; key End End ;;
            2) key Left Left; key Right Right ;;
        esac
        key 13 Enter
    }
    typed normal
    local actions=$((1 + RANDOM % 4)) action buy buys=(2 3 4 5 6 8 9 10)
    for ((action = 0; action < actions; action++)); do
        case $((RANDOM % 3)) in
            0)
                typed 7
                for ((buy = 0; buy <= RANDOM % 3; buy++)); do typed "${buys[RANDOM % 8]}"; done
                typed 13
                ;;
            1) typed 12; typed $((1 + RANDOM % 3)) ;;
            2) typed 0; key 32 Space; key 32 Space ;;
        esac
    done
    typed 13; typed 13; typed 13; typed 13
}

# frame N: the runner's screen after key N as the pane shows it: trailing blanks cut, the backslash
# as itself and any other byte beyond ASCII as ?; then its cursor as tmux counts it.
frame() {
    awk -v want="key $1" '$0 == want { on = 1; next } on && /^cursor / { exit } on' "$work/reference" | sed 's/^|//; s/|$//; s/ *$//; s/\\x5c/\\/g; s/\\x[0-9a-f][0-9a-f]/?/g'
}
frame_cursor() {
    awk -v want="key $1" '$0 == want { on = 1; next }
        on && /^cursor / { column = $3 > 80 ? 80 : $3; print column - 1 "," $2 - 1; exit }' "$work/reference"
}
pane_plain() { pane | sed 's/ *$//' | LC_ALL=C.UTF-8 sed 's/[^ -~]/?/g'; }
shows_frame() { [[ $(pane_plain) == "$(frame "$1")" ]] && cursor_is "$(frame_cursor "$1")"; }

keys_in() { grep -c '^key ' "$1" || true; }
has_keys() { (($(keys_in "$1") >= $2)); }
gone_pid() { ! kill -0 "$1" 2>/dev/null; }

send_tokens() { (($# == 0)) || tmx send-keys -t test "$@"; }

played=0 seed=$first_seed ways=(KILL HUP pane)
while ((played < games)); do
    script "$seed"
    printf '%s\n' "${script_lines[@]}" >"$work/script"
    "$runner" "$work/script" >"$work/reference"
    last=$(awk '/^key / { k = $2 } /^exit / { print k; exit }' "$work/reference")
    status=$(awk '/^exit / { print $2; exit }' "$work/reference")
    if [[ -z $last ]]; then
        seed=$((seed + 1))
        continue
    fi
    cut=$((1 + RANDOM % (last - 1)))
    way=${ways[played % 3]}
    file="$work/cwd/game$seed.replay"
    case_name="seed $seed: $last keys, cut off by $way after key $cut"

    start hold "${still_clock[@]}" "$game" --continue "$file"
    wait_until "the welcome page" shows_frame 0
    send_tokens "${tokens[@]:0:cut}"
    # The key is in the file before the game waits for the next one, so the page it led to shows
    # with it written.
    wait_until "key $cut to be in the file" has_keys "$file" "$cut"
    wait_until "the page after key $cut" shows_frame "$cut"
    pid=$(program_pid)
    wrapper=$(cat "$work/wrapper")
    case $way in
        KILL) kill -KILL "$pid" && expect_status 137 ;;
        HUP) kill -HUP "$pid" && expect_status 129 ;;
        pane) tmx kill-server ;;
    esac
    # Gone, and its pane's shell too (with the pane, or once it has written the status), so that
    # nothing of this run is left to write into the next one's files.
    wait_until "the game to end ($way)" gone_pid "$pid"
    [[ $way != pane ]] || wait_until "the pane's shell to end" gone_pid "$wrapper"
    remove_faketime_leftovers
    (($(keys_in "$file") == cut)) || fail "$(keys_in "$file") keys in the file after the cut, not $cut"

    start hold "${still_clock[@]}" "$game" --continue "$file"
    wait_until "the continued game to show the page after key $cut" shows_frame "$cut"
    send_tokens "${tokens[@]:cut:last-cut}"
    expect_status "$status"
    wait_until "the last page" shows_frame "$last"
    (($(keys_in "$file") == last)) || fail "$(keys_in "$file") keys in the file, not $last"
    (($(grep -c '^quellix-replay ' "$file") == 1)) || fail "more than one header in the file"
    diff <(sed -n 's/^key [0-9.]* //p' "$file") <(printf '%s\n' "${script_lines[@]:1:last}" |
        sed 's/^13$/Enter/; s/^32$/Space/; s/^8$/Backspace/; s/^type //') >"$work/keys" ||
        fail "the file's keys differ from the script's: $(cat "$work/keys")"
    "$game" --replay "$file" --check >"$work/out" 2>&1 || fail "--check: $(cat "$work/out")"
    echo "seed $seed: $last keys, cut off by $way after key $cut: continued to exit status $status"
    played=$((played + 1))
    seed=$((seed + 1))
done
remove_faketime_leftovers
echo "PASS: $games games from seed $first_seed"

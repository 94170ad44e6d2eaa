#!/usr/bin/env bash
# Faults of the real game from outside: signals from another process at every kind of prompt and
# during key waits, the terminal closing under it, the end of its input, resizes, a long paste and
# every special key tmux can send.
#
# Usage: faults_test.sh CASE GAME PTY_RUN
#   CASE is one of: signal_SIG_PLACE, hangup_PLACE, hangup_ignored_PLACE, eof_devnull, eof_pty,
#   hangup_pty, split_terminal, resize_PLACE, paste_PLACE, keys_prompt_GROUP, keys_wait_GROUP.
#   PTY_RUN is the helper that plays a terminal of its own and closes it (pty_run.cpp).
set -euo pipefail

case_name=$1
game=$(realpath "$2")
pty_run=$(realpath "$3")
core_limit=unlimited # to see that no fault leaves a core file
# shellcheck source-path=SCRIPTDIR source=../support/tmux_rig.sh
source "$(dirname "$0")/../support/tmux_rig.sh"

# --- what every fault must leave as it was, beyond the terminal --------------------------------

expect_no_core() {
    local cores
    cores=$(find "$work/cwd" -name 'core*' -printf '%f ')
    [[ -z $cores ]] || fail "a core dump was left: $cores"
}

# --- the pages -------------------------------------------------------------------------------

status_prompt_shown() { row_is 20 "<0> MAP" && row_is 22 "?" && cursor_is 2,21; }
mode_prompt_shown() { row_is 2 "<1> Stealth, <2> Normal or <3> Who cares?" && cursor_is 42,1; }
battle_prompt_shown() { row_is 4 "<A>ttack, <I>tem or <R>etreat??" && cursor_is 32,3; }
shop_prompt_shown() { row_is 15 "<13> Main menu" && row_is 16 "?" && cursor_is 2,15; }
repair_prompt_shown() { row_is 2 "to fix your ship, proceed (Y/N)?" && cursor_is 33,1; }
map_first_page_shown() { row_is 1 "Y > Across   X > Up & Down" && row_is 21 "20"; }
map_second_page_shown() { row_is 13 "KEY:     1 = Strong enemies   0 = Enemy gone   2 = Objective"; }
refusal_shown() { row_is 17 "Not Enough CREDITS!!"; }

# --- getting to each kind of prompt and key wait -----------------------------------------------
# Each go_to_PLACE starts a game and leaves it waiting there; status_page holds the status page as
# it was last seen, to tell afterwards that the game kept its state.

status_page=""

start_game() {
    start hold "$game"
    wait_until "the welcome page" welcome_prompt_shown
}

go_to_welcome() { start_game; }

go_to_status() {
    start_game
    type_line "${1:-softwind}"
    wait_until "the status page" status_prompt_shown
    status_page=$(snapshot)
}

# Moves North and South in the mode that meets most opponents until a battle starts.
go_to_battle() {
    go_to_status
    type_line 12
    wait_until "the mode page" mode_prompt_shown
    type_line 3
    wait_until "the status page in the mode Who gives" status_prompt_and_row 10 "Mode:Who gives"
    local move
    for ((move = 0; move < 60; move++)); do
        if ((move % 2 == 0)); then type_line 8; else type_line 9; fi
        wait_until "the move" moved_or_battle "X: $((move % 2 == 0 ? 29 : 30)) "
        battle_prompt_shown && return
    done
    fail "no battle in 60 moves"
}
status_prompt_and_row() { status_prompt_shown && row_is "$1" "$2"; }
moved_or_battle() { battle_prompt_shown || { status_prompt_shown && pane_row 9 | grep -q "^$1"; }; }

go_to_shop() {
    go_to_status "$@"
    type_line 7
    wait_until "the shop page" shop_prompt_shown
}

go_to_repair() {
    go_to_shop
    type_line 1
    wait_until "the repair offer" repair_prompt_shown
}

go_to_map() {
    go_to_status
    type_line 0
    wait_until "the first map page" map_first_page_shown
    settle
}

# The refusal of a purchase, then its key wait: 500 credits do not buy the mini laser gun.
go_to_refusal() {
    go_to_shop hard
    type_line 2
    wait_until "the refusal" refusal_shown
    settle
}

is_key_wait() { [[ $1 == map || $1 == refusal ]]; }

# Ends the key wait of PLACE with KEYS (one key for each page still to come), back at the status page.
leave_key_wait() {
    local place=$1 first=$2 second=${3:-$2}
    tmx send-keys -t test "$first"
    if [[ $place == map ]]; then
        wait_until "the second map page" map_second_page_shown
        settle
        tmx send-keys -t test "$second"
    fi
    wait_until "the status page after the key wait" status_prompt_shown
}

# The status page shows the same values as before: nothing of the game's state was lost.
expect_state_kept() {
    settle
    [[ $(snapshot) == "$status_page" ]] || fail "the status page changed: $(pane)"
}

# --- signals from another process --------------------------------------------------------------

# A termination signal ends the game within a second as the signal would, the terminal as it was.
expect_signal_ends_game() {
    local signal=$1 pid sent_ms
    pid=$(program_pid)
    sent_ms=$(now_ms)
    kill "-$signal" "$pid"
    ends_within_ms 1000 "$sent_ms" "ending on SIG$signal"
    expect_status $((128 + $(kill -l "$signal")))
    expect_settings_restored
    expect_modes_restored
    expect_no_core
}

# SIGINT stands for Ctrl+Break: while an answer is typed it is the break, and a key then ends the
# game with status 0 and the break lines left on the screen.
expect_break_at_prompt() {
    local at column row
    at=$(cursor)
    column=${at%,*} row=$((${at#*,} + 1))
    tmx send-keys -t test -l ab
    wait_until "the typed text" cursor_is "$((column + 2)),$((row - 1))"
    local above answer
    above=$(pane | head -n $((row - 1)))
    answer=$(pane_row "$row")
    kill -INT "$(program_pid)"
    wait_until "the break lines" row_is $((row + 1)) "Hit any key to return to system"
    row_is "$row" "${answer}*Break*" || fail "row $row is '$(pane_row "$row")', expected '${answer}*Break*'"
    [[ $(pane | head -n $((row - 1))) == "$above" ]] || fail "the page above the answer changed"
    expect_idle "the break's key wait"
    local sent_ms
    sent_ms=$(now_ms)
    tmx send-keys -t test -l z
    ends_within_ms 1000 "$sent_ms" "ending after the break's key"
    expect_status 0
    expect_settings_restored
    expect_modes_restored
    expect_no_core
    row_is $((row + 1)) "Hit any key to return to system" || fail "the break lines are not left on the screen"
}

# During a key wait SIGINT is swallowed: the same page, no CPU used, and the wait still ends on a key.
expect_break_swallowed() {
    local place=$1 page
    page=$(snapshot)
    kill -INT "$(program_pid)"
    expect_idle "the key wait after SIGINT"
    has_status && fail "the game ended on SIGINT during a key wait"
    [[ $(snapshot) == "$page" ]] || fail "the key wait's page changed on SIGINT"
    leave_key_wait "$place" Space
    expect_state_kept
    expect_no_core
}

case_signal() {
    local signal=$1 place=$2
    "go_to_$place"
    if [[ $signal != INT ]]; then
        expect_signal_ends_game "$signal"
    elif is_key_wait "$place"; then
        expect_break_swallowed "$place"
    else
        expect_break_at_prompt
    fi
}

# --- the terminal going away -------------------------------------------------------------------

# The terminal closes under the game while it waits: it ends within a second and its process is
# gone, never spinning on a dead terminal. The kernel sends SIGHUP to the session's leader only (a
# shell passes it on to its jobs, or not): with SIGHUP as it comes the game ends as SIGHUP would or
# finds its keyboard gone, status 0; with SIGHUP ignored (nohup) it is always the latter.
case_hangup() {
    local place=$1 disposition=$2 expected
    if [[ $disposition == ignored ]]; then
        prelude="trap '' HUP" expected="0"
    else
        # The wrapper outlives the hang-up to record the status; the game gets SIGHUP as it comes.
        prelude="trap : HUP" expected="0 $((128 + $(kill -l HUP)))"
    fi
    "go_to_$place"
    local pid closed_ms
    pid=$(program_pid)
    closed_ms=$(now_ms)
    tmx kill-server
    ends_within_ms 1000 "$closed_ms" "ending when the terminal closed"
    [[ " $expected " == *" $(exit_status) "* ]] || fail "exit status $(exit_status) after the hang-up, expected $expected"
    wait_until "the game's process to go" gone "$pid"
    expect_no_core
}
gone() { ! kill -0 "$1" 2>/dev/null; }

# Standard input at its end from the start: the game says it needs a terminal and leaves the
# terminal as it was.
case_eof_devnull() {
    start hold sh -c "exec '$game' </dev/null 2>'$work/err'"
    ends_within_ms 1000 "$(started_ms)" "ending with no input"
    expect_status 1
    [[ $(cat "$work/err") == "quellix: needs a terminal: standard input and output must both be one" ]] ||
        fail "stderr: $(cat "$work/err")"
    expect_settings_restored
    expect_no_core
}

# Keys from one terminal and the page on another: the terminal library would put only the second
# in raw mode, and the keys would come in lines, echoed. The game refuses to start, and leaves
# both as they were.
case_split_terminal() {
    start_game_split
    ends_within_ms 1000 "$(started_ms)" "refusing two terminals"
    expect_status 1
    [[ $(cat "$work/err") == "quellix: needs one terminal: standard input and output must be the same one" ]] ||
        fail "stderr: $(cat "$work/err")"
    expect_settings_restored
    [[ $(stty -g <"$other") == "$other_settings" ]] || fail "the other terminal's settings changed"
    expect_no_core
}
start_game_split() {
    open_second_terminal
    other=$second_tty
    other_settings=$(stty -g <"$other")
    start hold sh -c "exec '$game' <'$other' 2>'$work/err'"
}

# A terminal of pty_run's own: it waits for the welcome page, types an answer, then closes its side.
# Not the game's controlling terminal, it sends no SIGHUP: the game's input is just at its end.
# As the controlling terminal it sends SIGHUP.
case_pty() {
    local mode=$1 expected report
    expected=$([[ $mode == controlling ]] && echo $((128 + $(kill -l HUP))) || echo 0)
    report=$(cd "$work/cwd" && ulimit -c unlimited 2>/dev/null; "$pty_run" "$mode" "$game" Quit $'softwind\r' "<0> MAP") ||
        fail "pty_run failed: $report"
    echo "$report"
    local status milliseconds cpu
    read -r status milliseconds cpu <<<"$report"
    [[ $status == "$expected" ]] || fail "exit status $status after the terminal closed, expected $expected"
    ((milliseconds < 1000)) || fail "the game took $milliseconds ms to end after the terminal closed"
    ((cpu < 200)) || fail "the game used $cpu ms of CPU time in all"
    expect_no_core
}

# --- resizes -------------------------------------------------------------------------------------

# Too small a terminal shows the notice and waits without using the processor; at 80x25 again the
# page is exactly as before, and the game goes on.
case_resize() {
    local place=$1
    "go_to_$place"
    settle
    local page
    page=$(snapshot)
    tmx resize-window -t test -x 60 -y 20
    wait_until "the size notice" pane_has "Quellix needs a terminal of at least 80x24."
    pane_has "This one is 60x20: please make it larger." || fail "the notice does not give the size"
    expect_idle "the size notice"
    tmx resize-window -t test -x 80 -y 25
    wait_until "the page as it was" screen_is "$page"
    case $place in
        status)
            type_line 12
            wait_until "the mode page" mode_prompt_shown
            ;;
        battle)
            type_line a
            wait_until "the attack" row_starts 1 "You did "
            ;;
        shop)
            type_line 13
            wait_until "the status page" status_prompt_shown
            expect_state_kept
            ;;
    esac
    has_status && fail "the game ended"
    expect_idle "the next prompt"
    expect_no_core
}
screen_is() { [[ $(snapshot) == "$1" ]]; }
row_starts() { [[ $(pane_row "$1") == "$2"* ]]; }

# --- a long paste ------------------------------------------------------------------------------

answer_limit=255
paste_length=10000

# The answer as the line editor draws it from the column after "? ": 255 characters at most.
expected_answer_rows() {
    local text=$1
    printf '%s\n' "? ${text:0:78}" "${text:78:80}" "${text:158:80}" "${text:238:17}"
}

bells_rung() { [[ -s $work/output ]] && tr -cd '\a' <"$work/output" | wc -c || echo 0; }
bells_are() { (($(bells_rung) == $1)); }

# 10,000 characters pasted at a prompt: the line takes 255, the bell rings for each of the others,
# and Enter then gives what the rules say of that line.
case_paste() {
    local place=$1 character
    character=$([[ $place == welcome ]] && echo x || echo 9)
    "go_to_$place"
    local text
    text=$(printf "$character%.0s" $(seq $paste_length))
    printf '%s' "$text" >"$work/paste"
    tmx pipe-pane -t test "cat >'$work/output'"
    tmx load-buffer -b paste "$work/paste"
    tmx paste-buffer -d -b paste -t test
    wait_until "a bell for each character past the limit" bells_are $((paste_length - answer_limit))
    settle
    tmx pipe-pane -t test
    bells_are $((paste_length - answer_limit)) || fail "$(bells_rung) bells, expected $((paste_length - answer_limit))"
    has_status && fail "the game ended on the paste"

    local answer=${text:0:answer_limit} expected_rows
    expected_rows=$(expected_answer_rows "$answer")
    case $place in
        welcome)
            [[ $(pane | head -n 8 | sed 's/ *$//') == "$(printf '%s\n' "${welcome_page[@]}")" ]] ||
                fail "the page above the answer changed"
            [[ $(pane | sed 's/ *$//' | sed -n '9,12p') == "$expected_rows" ]] || fail "the answer is not drawn as 255 characters"
            cursor_is 17,11 || fail "cursor at $(cursor) after the paste"
            tmx send-keys -t test Enter
            # Not a difficulty: the page again, fresh.
            wait_until "the welcome page again" welcome_prompt_shown
            type_line softwind
            wait_until "the status page" status_prompt_shown
            ;;
        status)
            # From row 22 the answer runs into the last row and scrolls the page up by one.
            [[ $(pane | head -n 20) == "$(sed -n '2,21p' <<<"$status_page")" ]] || fail "the page above the answer is not the page scrolled by one"
            [[ $(pane | sed 's/ *$//' | sed -n '21,24p') == "$expected_rows" ]] || fail "the answer is not drawn as 255 characters"
            cursor_is 17,23 || fail "cursor at $(cursor) after the paste"
            tmx send-keys -t test Enter
            # Far too large for a number: the retry lines, and the same prompt again.
            wait_until "the retry lines" cursor_is 2,23
            [[ $(pane | sed 's/ *$//' | tail -n 5 | head -n 4) == "$(printf '%s\n' "" Overflow "Redo from start" "?")" ]] ||
                fail "the retry lines differ"
            type_line 12
            wait_until "the mode page" mode_prompt_shown
            ;;
    esac
    expect_idle "the next prompt"
    expect_no_core
}

# --- special keys --------------------------------------------------------------------------------

# Every special key tmux sends, with every prefix it takes for it. With S- or C-M- the keys that
# are characters (Tab, Space and the like) are not keys to tmux: it types their names as text.
key_groups=(
    "arrows:Up Down Left Right"
    "editing:Home End IC DC PPage NPage"
    "function_low:F1 F2 F3 F4 F5 F6"
    "function_high:F7 F8 F9 F10 F11 F12"
    "characters:BTab BSpace Tab Enter Escape Space"
)
all_prefixes=("" C- M- S- C-M- C-S- M-S- C-M-S-)
character_prefixes=("" C- M-)
# tmux takes these names but sends nothing for them: no key reaches the game.
silent_keys=" C-BTab C-BSpace C-Tab C-Enter C-Escape "

keys_of_group() {
    local entry names name prefix
    for entry in "${key_groups[@]}"; do
        [[ ${entry%%:*} == "$1" ]] || continue
        names=${entry#*:}
        for name in $names; do
            local -a prefixes=("${all_prefixes[@]}")
            [[ $1 == characters ]] && prefixes=("${character_prefixes[@]}")
            for prefix in "${prefixes[@]}"; do echo "$prefix$name"; done
        done
        return
    done
    fail "unknown key group $1"
}

# What the answer "q" becomes after one key and a z, by the line editor's table: most keys leave
# it as it was (ignored, or refused with the bell), these change it. Every other key of the groups,
# every Alt form included, is one key that changes nothing: "qz".
answer_after_key=(
    "Left|z" "Home|z" "C-Left|z" "BSpace|z" "Escape|z" "Enter|z"
    "Right|q z" "Space|q z" "C-Space|q z"
    "Tab|q       z"
)
expected_answer() {
    local entry
    for entry in "${answer_after_key[@]}"; do
        [[ ${entry%%|*} == "$1" ]] && { echo "${entry#*|}"; return; }
    done
    echo qz
}

# The answer row once the z has been dealt with: the z on it, the cursor right after it.
z_typed() { [[ $(pane_row 9) == *z ]] && cursor_is "$(pane_row 9 | wc -L),8"; }

# Each key at the welcome prompt after a q, then a z to see it has been dealt with: the answer is
# what the key makes of the q, so no key acts as two and no piece of a sequence is ever typed. Then
# Enter for a fresh page. A key that ends with Esc is given the time to be told from Alt with the z.
case_keys_prompt() {
    local key expected
    go_to_welcome
    while read -r key; do
        tmx send-keys -t test -l q
        wait_until "the q" row_and_cursor "? q" 3,8
        tmx send-keys -t test "$key"
        [[ $key == *Escape ]] && settle
        tmx send-keys -t test -l z
        wait_until "a z after the key $key" z_typed
        expected="? $(expected_answer "$key")"
        row_is 9 "$expected" || fail "after the key $key the answer is '$(pane_row 9)', expected '$expected'"
        [[ $(pane | head -n 8 | sed 's/ *$//') == "$(printf '%s\n' "${welcome_page[@]}")" ]] ||
            fail "the page above the answer changed after the key $key"
        tmx send-keys -t test Enter
        wait_until "the welcome page after the key $key" welcome_prompt_shown
    done < <(keys_of_group "$1")
    has_status && fail "the game ended"
    expect_idle "the welcome prompt"
    expect_no_core
}

# Each key ends one key wait of the map, two keys a visit, and nothing of them reaches the status
# prompt that follows: its answer stays empty and no bell rings.
case_keys_wait() {
    local -a keys
    mapfile -t keys < <(keys_of_group "$1" | while read -r key; do [[ $silent_keys == *" $key "* ]] || echo "$key"; done)
    go_to_status
    tmx pipe-pane -t test "cat >'$work/output'"
    local i
    for ((i = 0; i < ${#keys[@]}; i += 2)); do
        type_line 0
        wait_until "the first map page" map_first_page_shown
        settle
        leave_key_wait map "${keys[i]}" "${keys[i + 1]:-Space}"
        expect_state_kept
    done
    # No key was refused: none of them reached a prompt.
    bells_are 0 || fail "$(bells_rung) bells rang"
    has_status && fail "the game ended"
    expect_idle "the status prompt"
    expect_no_core
}

case $case_name in
    signal_*_*) rest=${case_name#signal_} && case_signal "${rest%%_*}" "${rest#*_}" ;;
    hangup_ignored_*) case_hangup "${case_name#hangup_ignored_}" ignored ;;
    hangup_pty) case_pty controlling ;;
    hangup_*) case_hangup "${case_name#hangup_}" default ;;
    eof_devnull) case_eof_devnull ;;
    split_terminal) case_split_terminal ;;
    eof_pty) case_pty plain ;;
    resize_*) case_resize "${case_name#resize_}" ;;
    paste_*) case_paste "${case_name#paste_}" ;;
    keys_prompt_*) case_keys_prompt "${case_name#keys_prompt_}" ;;
    keys_wait_*) case_keys_wait "${case_name#keys_wait_}" ;;
    *) echo "unknown case $case_name" >&2; exit 2 ;;
esac
echo "PASS: $case_name"

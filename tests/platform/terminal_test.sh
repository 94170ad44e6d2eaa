#!/usr/bin/env bash
# End-to-end tests of the terminal layer: the game and the key probe in an 80x25 tmux pane.
#
# Usage: terminal_test.sh CASE GAME PROBE
#
# Each case starts its own tmux server on a private socket and kills it at the end, pass or fail.
# Nothing waits a fixed time: every step polls the pane (or a file) until it shows what is expected,
# with a deadline. Exit status 77 means skipped (no tmux).
set -euo pipefail

case_name=$1
game=$(realpath "$2")
probe=$(realpath "$3")

core_limit=0 # the signal cases would dump a core for SIGQUIT and SIGSEGV
# shellcheck source-path=SCRIPTDIR source=../support/tmux_rig.sh
source "$(dirname "$0")/../support/tmux_rig.sh"

# A failure shows the probe's key log too.
on_fail() {
    if [[ -f $work/log ]]; then
        echo "--- key log ---"
        cat "$work/log"
    fi
}

# --- the key probe ---------------------------------------------------------------------------

log_lines() { [[ -f $work/log ]] && wc -l <"$work/log" || echo 0; }
log_has_lines() { (($(log_lines) >= $1)); }

start_probe() {
    start -t "$1" hold "$probe" "$work/log"
    wait_until "the probe's page" pane_has "Keys:"
}

# send_key "SEND-KEYS ARGUMENTS|LOGGED LINE": one key at a time, each waited for in the log, so that
# the keys reach the program as separate presses, as a typist sends them.
send_keys_expecting() {
    local entry arguments expected count
    for entry in "$@"; do
        arguments=${entry%%|*}
        expected=${entry#*|}
        count=$(log_lines)
        send_keys "$arguments"
        wait_until "the key '$arguments'" log_has_lines $((count + 1))
        local got
        got=$(sed -n "$((count + 1))p" "$work/log")
        [[ $got == "$expected" ]] || fail "key '$arguments' logged as '$got', expected '$expected'"
    done
}

editing_keys=(
    "C-Left|Ctrl+Left" "C-Right|Ctrl+Right" "C-End|Ctrl+End" "C-Home|Ctrl+Home" "C-NPage|Ctrl+PageDown"
    "Home|Home" "End|End" "IC|Insert" "DC|Delete" "Left|Left" "Right|Right" "Up|Up" "Down|Down"
    "PPage|PageUp" "NPage|PageDown" "BTab|Shift+Tab"
    "BSpace|Backspace" "C-h|Backspace" "Tab|Tab" "Enter|Enter" "C-j|Ctrl+J"
    "Escape|Esc" "M-a|Alt+a" "M-7|Alt+7"
    "C-\\|Ctrl+\\" "C-]|Ctrl+]" "C-^|Ctrl+^" "C-_|Ctrl+_"
    "C-c|Ctrl+C" "C-t|Ctrl+T" "C-Space|Ctrl+@" "C-s|Ctrl+S" "C-z|Ctrl+Z"
    "F1|F1" "F10|F10" "F12|F12"
    "-l é|0x82" "-l ß|0xe1" "-l ⌂|0x7f"
    # A character whose glyph is a control byte is that character, never the control key.
    "-l ☺|U+263A" "-l ♥|U+2665" "-l ♪|U+266A" "-l ◘|U+25D8" "-l ←|U+2190"
    "-l €|Unknown" "-H ff|Unknown" "-H c3 41|Unknown" "-l A|A"
    "-H 1b 5b 39 39 7e|Unknown" "M-.|Unknown" "-l x|x"
)

function_forms=("S-F1|Shift+F1" "C-F1|Ctrl+F1" "M-F10|Alt+F10")

case_keys() {
    local term=$1
    start_probe "$term"
    send_keys_expecting "${editing_keys[@]}"
    # Without kf13 and above in its description (screen), the sequences tmux sends are read all the same.
    send_keys_expecting "${function_forms[@]}" "-l y|y"
    # The stand-in for Ctrl+Break.
    local count
    count=$(log_lines)
    kill -INT "$(program_pid)"
    wait_until "the break" log_has_lines $((count + 1))
    [[ $(tail -n 1 "$work/log") == Break ]] || fail "SIGINT logged as '$(tail -n 1 "$work/log")'"
    send_keys_expecting "-l Q|Q"
    expect_status 0
    expect_settings_restored
}

case_glyphs() {
    start_probe tmux-256color
    settle
    local -a rows=(
        ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼ !"#$%&'"'"'()*+,-./0123456789:;<=>?'
        '@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂'
        'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐'
        '└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■'$'\u00a0'
    )
    pane_rows_are "${rows[@]}" || fail "the glyph rows differ"
    # Light grey on black, whatever the terminal's own colours: with 256 colours the palette's
    # black (16) and its grey nearest #AAAAAA (248), this description having no way to set an entry.
    tmx capture-pane -p -e -t test | head -n 1 | grep -qF $'\e[38;5;248m\e[48;5;16m' || fail "not grey on black"
    send_keys_expecting "-l Q|Q"
    expect_status 0
}

# With eight colours, the palette's white on black.
case_colours_eight() {
    start_probe screen
    settle
    tmx capture-pane -p -e -t test | head -n 1 | grep -qF $'\e[37m\e[40m' || fail "not white on black"
    send_keys_expecting "-l Q|Q"
    expect_status 0
}

# The colours beyond the cells, in the bytes the probe sends (script's record of its output): palette
# entry 248 put back by its number where the description lets it be changed (initc, oc); the default
# foreground made grey with the background black (so that a SIGKILL leaves readable text), and both
# put back, where it gives xterm's dynamic-colour reset (Cr); the cursor made grey where it can be
# put back (Cr) and in rxvt-unicode, whose black cursor hides on the page and which has no reset.
# Everything put back at the end and on SIGTERM. TERM|changes the palette|sets the default
# colours|the cursor's colour (yes: set and put back, kept: set, no: left alone).
colour_modes=(
    "st-256color|yes|no|no" "xterm-256color|yes|yes|yes" "rxvt-unicode-256color|no|no|kept" "xterm|no|yes|yes"
)
sent() { grep -qaF -- "$2" "$1"; }
case_colour_modes() {
    local entry term palette defaults cursor way
    local set_defaults=$'\e]10;rgb:aa/aa/aa\a\e]11;rgb:00/00/00\a' reset_defaults=$'\e]110\a\e]111\a'
    local set_cursor=$'\e]12;rgb:aa/aa/aa\a' reset_cursor=$'\e]112\a' reset_grey=$'\e]104;248\a'
    for entry in "${colour_modes[@]}"; do
        IFS='|' read -r term palette defaults cursor <<<"$entry"
        for way in Q TERM; do
            rm -f "$work/out" "$work/log" "$work/pid"
            start -t "$term" hold script -q -f -O "$work/out" -c "echo \$\$ >'$work/pid'; exec '$probe' '$work/log'"
            wait_until "the probe's page ($term)" pane_has "Keys:"
            if [[ $way == Q ]]; then
                send_keys_expecting "-l Q|Q"
            else
                kill -TERM "$(cat "$work/pid")"
            fi
            wait_until "the probe to end ($term, $way)" has_status
            local label="TERM=$term, ended by $way"
            if [[ $defaults == yes ]]; then
                sent "$work/out" "$set_defaults" || fail "$label: the default colours were not set grey on black"
                sent "$work/out" "$reset_defaults" || fail "$label: the default colours were not put back"
            else
                if sent "$work/out" $'\e]11;' || sent "$work/out" $'\e]10;'; then fail "$label: the default colours were set"; fi
            fi
            case $cursor in
                no) ! sent "$work/out" $'\e]12;' || fail "$label: the cursor's colour was set" ;;
                *) sent "$work/out" "$set_cursor" || fail "$label: the cursor was not made grey" ;;
            esac
            if [[ $cursor == yes ]]; then
                sent "$work/out" "$reset_cursor" || fail "$label: the cursor's colour was not put back"
            else
                ! sent "$work/out" $'\e]112' || fail "$label: a cursor reset was sent"
            fi
            if [[ $palette == yes ]]; then
                sent "$work/out" "$reset_grey" || fail "$label: palette entry 248 was not put back"
            else
                ! sent "$work/out" $'\e]4;' || fail "$label: the palette was changed"
            fi
        done
    done
}

case_discard_typed_ahead() {
    start_probe tmux-256color
    send_keys_expecting "-l P|P"
    tmx send-keys -t test -l x # typed during the pause: thrown away
    wait_until "the discard" log_has_lines 2
    send_keys_expecting "-l y|y"
    [[ $(sed -n 2p "$work/log") == discarded ]] || fail "the key typed ahead was not discarded"
}

case_small_terminal() {
    start_probe tmux-256color
    settle
    local first_row
    first_row=$(pane | head -n 1)
    tmx resize-window -t test -x 70 -y 20
    wait_until "the size notice" pane_has "Quellix needs a terminal of at least 80x24."
    pane_has "This one is 70x20" || fail "the notice does not give the size"
    pane_has "Keys typed until then are ignored." || fail "the notice does not say that keys are ignored"
    # A key typed meanwhile is dropped; a break is not.
    local count
    count=$(log_lines)
    tmx send-keys -t test -l k
    wait_until "the key to be read" keys_taken
    kill -INT "$(program_pid)"
    wait_until "the break" log_has_lines $((count + 1))
    [[ $(sed -n "$((count + 1))p" "$work/log") == Break ]] ||
        fail "the key under the notice was logged as '$(sed -n "$((count + 1))p" "$work/log")'"
    tmx resize-window -t test -x 80 -y 24
    wait_until "the page again" pane_has "Break"
    [[ $(pane | head -n 1) == "$first_row" ]] || fail "row 1 is not drawn again"
    pane_has "needs a terminal" && fail "the notice stays at 80x24"
    send_keys_expecting "-l Q|Q"
    expect_status 0
}

# The keys sent so far have been read: none waits in the terminal's input queue (ioctl FIONREAD)
# and the program sleeps in poll(). The round trip to the tmux server first lets it write them.
bytes_queued() {
    perl -e 'use Fcntl; sysopen(my $t, $ARGV[0], O_RDONLY | O_NOCTTY | O_NONBLOCK) or die "$ARGV[0]: $!";
        my $n = pack("L", 0); ioctl($t, 0x541B, $n) or die "FIONREAD: $!"; print unpack("L", $n)' "$1"
}
keys_taken() {
    local tty pid
    tty=$(tmx display -p -t test '#{pane_tty}')
    pid=$(program_pid) || return 1
    [[ $(bytes_queued "$tty") == 0 && $(cat "/proc/$pid/wchan" 2>/dev/null) == *poll* ]]
}

# --- the game --------------------------------------------------------------------------------

# start_game [TERM]: the game at its first answer, in tmux-256color unless TERM is given.
start_game() {
    start ${1:+-t "$1"} hold "$game"
    wait_until "the welcome page" welcome_prompt_shown
    settle
}

case_no_terminal() {
    local status=0
    "$game" </dev/null >"$work/out" 2>"$work/err" || status=$?
    ((status != 0)) || fail "started without a terminal, it exited with status 0"
    [[ $(wc -l <"$work/err") == 1 ]] || fail "expected one line on stderr, got: $(cat "$work/err")"
}

# A terminal whose description lacks what the page needs, or that has no description: refused like
# a missing terminal, before anything is sent to it. Each row: TERM | the line on stderr.
case_unusable_terminal() {
    local -a rows=(
        "dumb|quellix: the terminal 'dumb' cannot move the cursor or clear the screen (is TERM set right?)"
        "no-such-terminal|quellix: cannot use this terminal (is TERM set right?)"
    )
    local row term expected
    for row in "${rows[@]}"; do
        IFS='|' read -r term expected <<<"$row"
        start -t "$term" hold sh -c "exec '$game' 2>'$work/err'"
        expect_status 1
        [[ $(wc -l <"$work/err") == 1 && $(cat "$work/err") == "$expected" ]] ||
            fail "TERM=$term: stderr is '$(cat "$work/err")', expected '$expected'"
        expect_settings_restored
        expect_modes_restored
        [[ -z $(pane | tr -d ' \n') ]] || fail "TERM=$term: the game wrote on the terminal"
    done
}

case_signal() {
    local signal=$1 number
    number=$(kill -l "$signal")
    start_game
    kill "-$signal" "$(program_pid)"
    expect_status $((128 + number))
    expect_settings_restored
    expect_modes_restored
}

# Every other signal whose own action ends the process, under xterm's description: the terminal as
# it was (settings, the normal screen, the cursor shown, no keypad mode), then the signal's own end.
# SIGTRAP and SIGSYS are crash signals (core files are off here); the rest ask the game to end.
ending_signals=(USR1 USR2 ALRM PIPE XFSZ XCPU VTALRM PROF IO PWR STKFLT TRAP SYS RTMIN RTMAX)
case_ending_signals() {
    local signal
    for signal in "${ending_signals[@]}"; do
        case_name="ending_signals ($signal)"
        start -t xterm-256color hold "$game"
        wait_until "the welcome page" welcome_prompt_shown
        kill "-$signal" "$(program_pid)"
        expect_status $((128 + $(kill -l "$signal")))
        expect_settings_restored
        expect_modes_restored
    done
}

# A terminal that goes away while the game waits (SIGHUP ignored, as under nohup): the game ends at
# once with status 0 instead of spinning on a dead terminal.
case_hangup() {
    prelude="trap '' HUP" start "" "$game"
    wait_until "the welcome page" welcome_prompt_shown
    tmx kill-server
    wait_until "the game to end" has_status
    [[ $(exit_status) == 0 ]] || fail "exit status $(exit_status) after the hang-up"
}

case_welcome_page() {
    start_game
    pane_rows_are "${welcome_page[@]}" "?" || fail "the welcome page differs"
    cursor_is 2,8 || fail "cursor at $(cursor), expected right after the '? '"
    local rows
    rows=$(pane | sed 's/ *$//' | sed -n '10,25p' | tr -d '\n')
    [[ -z $rows ]] || fail "rows 10 to 25 are not blank"
}

# Each step: the keys, then row 9 and the cursor as they must look after them.
case_editing_keys() {
    start_game
    local -a steps=(
        "-l qu it|? qu it|7,8"
        "Left|? qu it|6,8"
        "C-Left|? qu it|5,8"
        "BSpace|? quit|4,8"
        "Home|? quit|2,8"
        "DC|? uit|2,8"
        "IC|? uit|2,8"
        "-l q|? quit|3,8"
    )
    local step keys row at
    for step in "${steps[@]}"; do
        IFS='|' read -r keys row at <<<"$step"
        send_keys "$keys"
        wait_until "'$keys' to show '$row' with the cursor at $at" row_and_cursor "$row" "$at"
    done
    tmx send-keys -t test Enter
    expect_status 0
    pane_rows_are "${welcome_page[@]}" "? quit" || fail "the last page is not left on the screen"
}

# A resize while the game waits to tell Esc from Alt with a key: the Esc still deletes the line, and
# the page is drawn at the new size. Both reach the pane from one tmux command, back to back.
case_escape_then_resize() {
    start_game
    local size
    for size in 100x30 80x25; do
        tmx send-keys -t test -l abc
        wait_until "the typed text" row_and_cursor "? abc" 5,8
        tmx send-keys -t test Escape \; resize-window -t test -x "${size%x*}" -y "${size#*x}"
        wait_until "Esc to delete the line after the resize to $size" row_and_cursor "?" 2,8
        pane_rows_are "${welcome_page[@]}" "?" || fail "the welcome page differs at $size"
    done
    type_line quit
    expect_status 0
}

# While the size notice hides the page, typed keys are dropped, Enter included; the page comes back
# as it was. A signal still ends the game.
case_notice_drops_keys() {
    start_game
    tmx send-keys -t test -l ab
    wait_until "the typed text" row_and_cursor "? ab" 4,8
    tmx resize-window -t test -x 70 -y 20
    wait_until "the size notice" pane_has "Keys typed until then are ignored."
    type_line quit
    wait_until "the keys to be read" keys_taken
    has_status && fail "the game took the keys typed under the notice"
    tmx resize-window -t test -x 80 -y 25
    wait_until "the page as it was" row_and_cursor "? ab" 4,8
    pane_rows_are "${welcome_page[@]}" "? ab" || fail "the welcome page differs"
    tmx resize-window -t test -x 70 -y 20
    wait_until "the size notice again" pane_has "Keys typed until then are ignored."
    kill -TERM "$(program_pid)"
    expect_status $((128 + $(kill -l TERM)))
    # Every flag as before (stty -g); the size is the notice's.
    [[ $(head -n 1 "$work/before") == $(head -n 1 "$work/after") ]] || fail "the terminal settings differ after SIGTERM"
    expect_modes_restored
}

case_quit() {
    start_game
    tmx send-keys -t test -l QUIT
    tmx send-keys -t test Enter
    expect_status 0
    expect_settings_restored
    expect_modes_restored
    pane_rows_are "${welcome_page[@]}" "? QUIT" || fail "the welcome page is not left on the screen"
    cursor_is 0,9 || fail "cursor at $(cursor), expected the start of row 10"
}

# A paste of control bytes, escape sequences meant for a screen, C1 codes, invalid UTF-8 and a line
# longer than an answer may be: the page above stays as it was, and the game goes on.
case_bad_input() {
    start_game
    local storm="1b 5b 32 4a 1b 5d 30 3b 78 07 9b 32 4a 00 c3 28 ff fe ed a0 80 f0 9f 98 80 1b 5b 3f 31 30 34 39 6c 08 7f 0e 0f"
    local i
    for ((i = 0; i < 8; i++)); do
        # shellcheck disable=SC2086
        tmx send-keys -t test -H $storm
        tmx send-keys -t test -l "$(printf 'x%.0s' {1..40})"
    done
    settle
    has_status && fail "the game ended on the storm"
    pane_rows_are "${welcome_page[@]}" || fail "the page above the answer changed"
    # Esc deletes the whole answer; then an ordinary one ends the game.
    tmx send-keys -t test Escape
    wait_until "the answer to be deleted" row_and_cursor "?" 2,8
    tmx send-keys -t test -l quit
    tmx send-keys -t test Enter
    expect_status 0
    expect_settings_restored
}

# Characters whose glyph is a control byte, typed at the welcome answer: ♥ is no break, ♪ no Enter,
# ◘ no Backspace, ← no Esc. The answer cannot hold those bytes, so each rings the bell and leaves it
# as it was; ☺, byte 1, is typed as itself.
case_glyph_answer() {
    start_game
    tmx send-keys -t test -l ab
    wait_until "the typed text" row_and_cursor "? ab" 4,8
    tmx send-keys -t test -l "♥♪◘←☺"
    wait_until "the smiley after the refused glyphs" row_and_cursor "? ab☺" 5,8
    settle
    has_status && fail "a glyph ended the game"
    pane_rows_are "${welcome_page[@]}" "? ab☺" || fail "the welcome page differs"
    tmx send-keys -t test Escape
    wait_until "Esc to delete the line" row_and_cursor "?" 2,8
    type_line quit
    expect_status 0
}

# Mouse reports of every form while an answer is typed (SGR press and release, X10, X10 in UTF-8,
# urxvt), under descriptions whose kmous differs (xterm's ESC [ <, screen's and rxvt's ESC [ M, which
# the terminal library turns into a key code of its own): nothing is typed, the keys after are kept.
case_mouse_reports() {
    start_game "$1"
    tmx send-keys -t test -l ab
    wait_until "the typed text" row_and_cursor "? ab" 4,8
    local report
    for report in "1b 5b 3c 30 3b 31 30 3b 35 4d" "1b 5b 3c 30 3b 31 30 3b 35 6d" "1b 5b 4d 20 2a 25" \
        "1b 5b 4d 23 c3 a0 25" "1b 5b 33 32 3b 31 30 3b 35 4d"; do
        # shellcheck disable=SC2086
        tmx send-keys -t test -H $report
        tmx send-keys -t test -l c
    done
    wait_until "the keys after the reports" row_and_cursor "? abccccc" 9,8
    settle
    pane_rows_are "${welcome_page[@]}" "? abccccc" || fail "a mouse report typed something"
    tmx send-keys -t test Escape
    wait_until "Esc to delete the line" row_and_cursor "?" 2,8
    type_line quit
    expect_status 0
}

# A terminal's string (OSC) of a megabyte, then an answer at once: the string is swallowed to its
# end, and the answer after it is taken.
case_long_string() {
    start_game
    { printf '\033]0;'; head -c 1048576 /dev/zero | tr '\0' x; printf '\anormal\r'; } >"$work/paste"
    tmx load-buffer "$work/paste"
    tmx paste-buffer -d -t test
    local deadline_seconds=45 # a byte at a time through the terminal library
    wait_until "the status page" pane_has "Credits:"
    pane_has "xxx" && fail "the string was typed"
    kill -TERM "$(program_pid)"
    expect_status $((128 + $(kill -l TERM)))
}

# Ctrl+C (a byte in raw mode) and SIGINT (the stand-in for Ctrl+Break) while an answer is typed; the
# break's "Hit any key" then ends on any key, Ctrl+C and SIGINT included (unlike a key wait on a
# page, which swallows SIGINT). Each row: how the break comes, then what ends its wait.
case_break_at_prompt() {
    local row way ender
    for row in "ctrl-c key" "sigint key" "sigint sigint" "ctrl-c ctrl-c"; do
        read -r way ender <<<"$row"
        start_game
        tmx send-keys -t test -l nor
        wait_until "the typed text" pane_has "? nor"
        if [[ $way == ctrl-c ]]; then tmx send-keys -t test C-c; else kill -INT "$(program_pid)"; fi
        wait_until "the break lines ($row)" pane_has "Hit any key to return to system"
        pane_rows_are "${welcome_page[@]}" "? nor*Break*" "Hit any key to return to system" ||
            fail "the break lines differ ($row)"
        # Keys typed during the pause are discarded (breaks too): press until one ends the program.
        local end=$(($(now_ms) + deadline_seconds * 1000)) pid
        pid=$(program_pid)
        until has_status; do
            (($(now_ms) < end)) || fail "no key ended the break wait ($row)"
            case $ender in
                key) tmx send-keys -t test -l z ;;
                ctrl-c) tmx send-keys -t test C-c ;;
                sigint) kill -INT "$pid" 2>/dev/null || true ;;
            esac
            sleep 0.1
        done
        expect_status 0
        expect_settings_restored
        pane_rows_are "${welcome_page[@]}" "? nor*Break*" "Hit any key to return to system" ||
            fail "the break lines are not left on the screen ($row)"
        tmx kill-server
    done
}

case $case_name in
    colours_eight) case_colours_eight ;;
    colour_modes) case_colour_modes ;;
    keys_*) case_keys "${case_name#keys_}" ;;
    mouse_reports_*) case_mouse_reports "${case_name#mouse_reports_}" ;;
    signal_*) case_signal "${case_name#signal_}" ;;
    ending_signals | no_terminal | unusable_terminal | escape_then_resize | notice_drops_keys | glyphs | discard_typed_ahead | small_terminal | hangup | welcome_page | editing_keys | quit | \
        break_at_prompt | bad_input | glyph_answer | long_string)
        "case_$case_name" ;;
    *) echo "unknown case $case_name" >&2; exit 2 ;;
esac
echo "PASS: $case_name"

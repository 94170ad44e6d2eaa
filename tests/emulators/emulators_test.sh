#!/usr/bin/env bash
# The key probe in real terminal emulators, each under an X server of its own (Xvfb): a table of keys
# typed with xdotool, what the probe decoded compared with what each key must give in that emulator,
# a screenshot's background and glyph colour, and Alt typed after the probe has ended (normally and by
# SIGTERM), which must be what the emulator sends by its own settings again.
#
# Usage: emulators_test.sh PROBE [EMULATOR...]   (default: every one of xterm xterm-meta urxvt st
#        xfce4-terminal kitty alacritty konsole that is installed)
# Environment: EMULATOR_DISPLAY (the first X display number to try, 91), EMULATOR_JOBS (emulators at
# once, 2), EMULATOR_MATRIX (a file to write the matrix to as well).
#
# Prints the matrix (a dot where the key decoded as expected, otherwise what it decoded as) and exits
# 1 when any cell or colour differs. Every process it starts is ended by its id.
set -uo pipefail

probe=$(realpath "${1:?usage: emulators_test.sh PROBE [EMULATOR...]}")
shift
# xterm-meta: xterm with metaSendsEscape set in its resources, which the game must leave set.
all_emulators=(xterm xterm-meta urxvt st xfce4-terminal kitty alacritty konsole)
emulators=()
for emulator in "${@:-${all_emulators[@]}}"; do
    command -v "${emulator%-meta}" >/dev/null && emulators+=("$emulator")
done
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
((${#emulators[@]})) || { echo "SKIP: no terminal emulator is installed"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quellix-emulators.XXXXXX")
first_display=${EMULATOR_DISPLAY:-91}
jobs_at_once=${EMULATOR_JOBS:-2}

# xdotool key name | what the probe logs for it (the key's name, as a replay file has it). "-" means nothing arrives.
keys=(
    "a|a" "alt+a|Alt+a" "alt+z|Alt+z" "alt+1|Alt+1"
    "Left|Left" "Right|Right" "Up|Up" "Down|Down" "Home|Home" "End|End" "Insert|Insert" "Delete|Delete"
    "Prior|PageUp" "Next|PageDown"
    "ctrl+Left|Ctrl+Left" "ctrl+Right|Ctrl+Right" "ctrl+Home|Ctrl+Home" "ctrl+End|Ctrl+End"
    "ctrl+Prior|Ctrl+PageUp" "ctrl+Next|Ctrl+PageDown"
    "Tab|Tab" "shift+Tab|Shift+Tab" "Return|Enter" "BackSpace|Backspace" "ctrl+j|Ctrl+J"
    "Escape|Esc" "ctrl+c|Ctrl+C" "ctrl+t|Ctrl+T" "eacute|0x82"
    "F1|F1" "F2|F2" "F10|F10" "F11|F11" "F12|F12"
    "shift+F1|Shift+F1" "shift+F2|Shift+F2" "shift+F3|Shift+F3" "shift+F10|Shift+F10"
    "ctrl+F1|Ctrl+F1" "ctrl+F3|Ctrl+F3" "ctrl+F10|Ctrl+F10"
    "alt+F1|Alt+F1" "alt+F3|Alt+F3" "alt+F10|Alt+F10"
    "KP_Left|Left" "KP_Right|Right" "KP_Up|Up" "KP_Down|Down" "KP_Home|Home" "KP_End|End"
    "KP_Prior|PageUp" "KP_Next|PageDown" "KP_Insert|Insert" "KP_Delete|Delete" "KP_Enter|Enter"
)

# What an emulator sends alike for two keys, or keeps for itself: emulator|key|what the probe logs.
exceptions=(
    "st|ctrl+Home|Home"                 # st sends Home's bytes
    "urxvt|shift+F1|F11"                # urxvt sends F11's bytes
    "urxvt|shift+F2|F12"
    "alacritty|KP_Enter|Ctrl+J"         # its default binding sends Ctrl+J
    "xfce4-terminal|F11|-"              # fullscreen
    "konsole|F11|-"                     # fullscreen
    "konsole|shift+F1|-"                # KDE's "What's This?"
)

# Alt+a as each emulator sends it by its own settings once the probe has ended: xterm's default is
# the eighth bit (UTF-8 of á), the others send Esc and the key.
alt_after() { [[ $1 == xterm ]] && echo "c3a1" || echo "1b61"; }

# The colours of the page: the background, and a glyph's colour (the most frequent colour after the
# background). Exact where the description offers 256 colours and a palette entry can be set and put
# back, or direct colour; the palette's nearest grey where it has 256 colours only; otherwise white
# on black from the palette, as the emulator shows them.
expected_colours() {
    case $1 in
        xterm | xterm-meta) echo "#000000 #E5E5E5" ;; # TERM=xterm: eight colours
        urxvt) echo "#000000 #A8A8A8" ;;     # 256 colours, no way to put a palette entry back
        *) echo "#000000 #AAAAAA" ;;
    esac
}

expected_for() {
    local emulator=$1 key=$2 default=$3 entry
    for entry in "${exceptions[@]}"; do
        IFS='|' read -r e k logged <<<"$entry"
        [[ $e == "$emulator" && $k == "$key" ]] && { echo "$logged"; return; }
    done
    echo "$default"
}

# --- one emulator ------------------------------------------------------------------------------

free_display() {
    local n=$1
    while [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done
    echo "$n"
}

now_ms() { date +%s%3N; }

# wait_for SECONDS COMMAND...: polls every 50 ms until COMMAND succeeds.
wait_for() {
    local end=$(($(now_ms) + $1 * 1000))
    shift
    until "$@"; do
        (($(now_ms) < end)) || return 1
        sleep 0.05
    done
}

lines_of() { [[ -f $1 ]] && wc -l <"$1" || echo 0; }
has_lines() { (($(lines_of "$1") >= $2)); }
exists() { [[ -s $1 ]]; }

# The program each emulator runs: the probe for the key table (ended by Q), Alt+a read raw, the
# probe again (ended by SIGTERM), Alt+a again. Each probe's pid is written before it starts.
write_inner() {
    local dir=$1
    cat >"$dir/inner.sh" <<EOF
#!/bin/sh
cd "$dir"
sh -c 'echo \$\$ >probe1.pid; exec "$probe" keys.log'
echo \$? >probe1.rc
stty raw -echo; dd bs=1 count=2 of=alt1 2>/dev/null; stty sane
sh -c 'echo \$\$ >probe2.pid; exec "$probe" signal.log'
echo \$? >probe2.rc
stty raw -echo; dd bs=1 count=2 of=alt2 2>/dev/null; stty sane
echo done >finished
sleep 600
EOF
    chmod +x "$dir/inner.sh"
}

launch() {
    local emulator=$1 dir=$2 title=$3 cmd=$2/inner.sh
    case $emulator in
        xterm) xterm -geometry 80x25 -T "$title" -e "$cmd" ;;
        xterm-meta) xterm -xrm 'XTerm*metaSendsEscape: true' -geometry 80x25 -T "$title" -e "$cmd" ;;
        urxvt) urxvt -geometry 80x25 -title "$title" -e "$cmd" ;;
        st) st -g 80x25 -t "$title" -e "$cmd" ;;
        xfce4-terminal)
            mkdir -p "$dir/config/xfce4/terminal"
            printf '%s\n' '[Configuration]' 'ShortcutsNoHelpkey=TRUE' 'ShortcutsNoMenukey=TRUE' \
                'MiscMenubarDefault=FALSE' 'MiscToolbarDefault=FALSE' 'ScrollingBar=TERMINAL_SCROLLBAR_NONE' \
                >"$dir/config/xfce4/terminal/terminalrc"
            XDG_CONFIG_HOME=$dir/config xfce4-terminal --disable-server --geometry=80x25 --title="$title" -x "$cmd" ;;
        kitty)
            kitty --config NONE -o initial_window_width=80c -o initial_window_height=25c \
                -o remember_window_size=no --title "$title" "$cmd" ;;
        alacritty)
            alacritty --config-file /dev/null -o window.dimensions.columns=80 -o window.dimensions.lines=25 \
                --title "$title" -e "$cmd" ;;
        konsole)
            mkdir -m 0700 -p "$dir/runtime"
            XDG_RUNTIME_DIR=$dir/runtime konsole --separate --builtin-profile -p TerminalColumns=80 \
                -p TerminalRows=25 --hide-menubar --hide-tabbar -e "$cmd" ;;
    esac
}

find_window() {
    local emulator=$1 title=$2 pid=$3 found
    if [[ $emulator == konsole ]]; then
        found=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    else
        found=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
    fi
    [[ -n $found ]] && echo "$found" >"$4"
}

focused() {
    local window
    find_window "$@" || return 1
    window=$(cat "$4")
    xdotool windowfocus "$window" 2>/dev/null
    sleep 0.1
    [[ $(xdotool getwindowfocus 2>/dev/null) == "$window" ]]
}

# A key with its modifiers held down a moment first: alacritty takes modifiers pressed together
# with the key for none.
press() {
    local key=$1
    if [[ $key == *+* ]]; then
        local modifiers=${key%+*}
        xdotool keydown "$modifiers"
        sleep 0.15
        xdotool key "${key##*+}"
        xdotool keyup "$modifiers"
    else
        xdotool key "$key"
    fi
}

# Types one key and writes what the probe logged for it (the lines that came, joined by "+", or "-").
type_key() {
    local key=$1 log=$2 before got
    before=$(lines_of "$log")
    press "$key"
    if wait_for 2 has_lines "$log" $((before + 1)); then
        sleep 0.15 # a key that decodes as several keys logs them at once
    fi
    got=$(sed -n "$((before + 1)),\$p" "$log" | paste -sd+)
    echo "${got:--}"
}

# The background and a glyph's colour from a screenshot of the window.
sample_colours() {
    local window=$1 shot=$2
    xdotool getwindowname "$window" >/dev/null 2>&1 || return 1
    timeout 10 import -window "$window" "$shot" 2>/dev/null || return 1
    convert "$shot" -format %c histogram:info:- 2>/dev/null | sort -rn | head -n 2 |
        grep -o '#[0-9A-Fa-f]\{6\}' | tr 'a-f' 'A-F' | paste -sd' '
}

run_emulator() {
    local emulator=$1 display=$2
    local dir=$work/$emulator title=quellix-probe-$emulator
    mkdir -p "$dir"
    write_inner "$dir"
    local pids=()
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
    local xvfb=$!
    pids+=("$xvfb")
    echo "$xvfb" >"$dir/xvfb.pid"
    local result=$dir/result
    : >"$result"
    (
        echo "$BASHPID" >"$dir/driver.pid"
        export DISPLAY=:$display LANG=C.UTF-8 LC_ALL=C.UTF-8 LIBGL_ALWAYS_SOFTWARE=1
        unset TERM
        wait_for 10 test -e "/tmp/.X11-unix/X$display" || { echo "error|no X server" >>"$result"; exit; }
        local attempt terminal=""
        for attempt in 1 2; do # st failed once to open a display that was there
            launch "$emulator" "$dir" "$title" >"$dir/emulator.log" 2>&1 &
            terminal=$!
            echo "$terminal" >"$dir/emulator.pid"
            wait_for 20 find_window "$emulator" "$title" "$terminal" "$dir/window" && break
            kill "$terminal" 2>/dev/null
            wait "$terminal" 2>/dev/null
        done
        [[ -s $dir/window ]] || { echo "error|no window" >>"$result"; exit; }
        local window
        window=$(cat "$dir/window")
        wait_for 20 exists "$dir/probe1.pid" && wait_for 10 test -e "$dir/keys.log" ||
            { echo "error|the probe did not start" >>"$result"; exit; }
        sleep 1 # the first page, drawn once the probe has set the terminal up
        # The focus, which alacritty needs to see modifiers at all; a window found while the emulator
        # was still setting up may have been replaced.
        wait_for 10 focused "$emulator" "$title" "$terminal" "$dir/window" ||
            { echo "error|the window does not take the focus" >>"$result"; exit; }
        window=$(cat "$dir/window")
        sleep 0.3
        local entry key expected got
        for entry in "${keys[@]}"; do
            key=${entry%%|*}
            expected=$(expected_for "$emulator" "$key" "${entry#*|}")
            got=$(type_key "$key" "$dir/keys.log")
            echo "key|$key|$expected|$got" >>"$result"
            sleep 0.1
        done
        echo "colours|$(expected_colours "$emulator")|$(sample_colours "$window" "$dir/shot.png")" >>"$result"
        xdotool key Q
        wait_for 5 exists "$dir/probe1.rc"
        sleep 0.2
        press alt+a
        wait_for 3 exists "$dir/alt1"
        echo "alt after the end|$(alt_after "$emulator")|$(od -An -tx1 "$dir/alt1" 2>/dev/null | tr -d ' \n')" >>"$result"
        wait_for 10 exists "$dir/probe2.pid" && wait_for 10 test -e "$dir/signal.log"
        sleep 0.5
        kill -TERM "$(cat "$dir/probe2.pid")" 2>/dev/null
        wait_for 5 exists "$dir/probe2.rc"
        sleep 0.2
        press alt+a
        wait_for 3 exists "$dir/alt2"
        echo "alt after SIGTERM|$(alt_after "$emulator")|$(od -An -tx1 "$dir/alt2" 2>/dev/null | tr -d ' \n')" >>"$result"
        echo "status after SIGTERM|143|$(cat "$dir/probe2.rc" 2>/dev/null)" >>"$result"
    )
    # Ours, by id: the probes, the emulator, the X server.
    local pid
    for pid in $(cat "$dir/probe1.pid" "$dir/probe2.pid" "$dir/emulator.pid" 2>/dev/null) "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in $(cat "$dir/emulator.pid" 2>/dev/null) "${pids[@]}"; do
        wait_for 5 eval "! kill -0 $pid 2>/dev/null" || kill -KILL "$pid" 2>/dev/null
    done
}

# On any way out, whatever is left of ours, by the ids each step wrote down: the drivers first, so
# that none starts anything more.
cleanup() {
    local pid dir
    for pid in $(jobs -p); do kill -KILL "$pid" 2>/dev/null; done
    for dir in "$work"/*/; do
        for pid in $(cat "$dir/driver.pid" "$dir"/*.pid 2>/dev/null); do kill -KILL "$pid" 2>/dev/null; done
    done
    [[ -n ${EMULATOR_KEEP:-} ]] || rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

started=$(now_ms)
display=$first_display
running=0
for emulator in "${emulators[@]}"; do
    display=$(free_display "$display")
    run_emulator "$emulator" "$display" &
    display=$((display + 1))
    running=$((running + 1))
    if ((running >= jobs_at_once)); then
        wait -n
        running=$((running - 1))
    fi
done
wait

# --- the matrix --------------------------------------------------------------------------------

failed=0
{
    printf '%-14s' "key"
    for emulator in "${emulators[@]}"; do printf ' %-16s' "$emulator"; done
    echo
    for entry in "${keys[@]}"; do
        key=${entry%%|*}
        printf '%-14s' "$key"
        for emulator in "${emulators[@]}"; do
            line=$(grep -F "key|$key|" "$work/$emulator/result" | head -n 1)
            IFS='|' read -r _ _ expected got <<<"$line"
            if [[ -z $line ]]; then
                cell="(not typed)"; failed=1
            elif [[ $got == "$expected" ]]; then
                cell="."
                [[ $expected == "${entry#*|}" ]] || cell=".($expected)"
            else
                cell=$got; failed=1
            fi
            printf ' %-16s' "$cell"
        done
        echo
    done
    for check in "colours" "alt after the end" "alt after SIGTERM" "status after SIGTERM"; do
        for emulator in "${emulators[@]}"; do
            line=$(grep -F "$check|" "$work/$emulator/result" | head -n 1)
            IFS='|' read -r _ expected got <<<"$line"
            verdict=ok
            [[ -n $line && $got == "$expected" ]] || { verdict=DIFFERS; failed=1; }
            printf '%-22s %-16s expected %-18s got %-18s %s\n' "$check" "$emulator" "$expected" "${got:-nothing}" "$verdict"
        done
    done
    for emulator in "${emulators[@]}"; do
        grep -h '^error|' "$work/$emulator/result" | sed "s/^error|/error in $emulator: /" && failed=1
    done
    echo "(a dot: decoded as expected; in brackets: what that emulator cannot tell apart; $(( ($(now_ms) - started) / 1000 )) s)"
} >"$work/matrix"
cat "$work/matrix"
[[ -z ${EMULATOR_MATRIX:-} ]] || cp "$work/matrix" "$EMULATOR_MATRIX"
exit "$failed"

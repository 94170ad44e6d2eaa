#!/usr/bin/env bash
# The key probe in real terminal emulators, each under an X server of its own (Xvfb): a table of keys
# typed with xdotool, what the probe decoded compared with what each key must give in that emulator,
# a screenshot's background and glyph colour (and the window's border, where the emulator shows its
# default background there), the cursor shown over a blink period, and after the probe has ended
# (normally and by SIGTERM) the palette entry the game may change and the border as they were, and
# Alt as the emulator sends it by its own settings again; then the probe killed by SIGKILL, which
# nothing can clean up after, and the next prompt's text readable on its background.
#
# Usage: emulators_test.sh PROBE [EMULATOR...]   (default: every one of xterm xterm-meta xterm-tmux
#        urxvt st xfce4-terminal kitty alacritty konsole that is installed)
# Environment: EMULATOR_DISPLAY (the first X display number to try, 91), EMULATOR_JOBS (emulators at
# once, 2), EMULATOR_MATRIX (a file to write the matrix to as well).
#
# Prints the matrix (a dot where the key decoded as expected, otherwise what it decoded as) and exits
# 1 when any cell or colour differs. Every process it starts is ended by its id. It waits on events
# (the X server's display number, the window, the page in a screenshot, files the programs write),
# never a fixed time, except the pause between keys that the emulators need; an X server or an
# emulator slow to start is started again.
set -uo pipefail

probe=$(realpath "${1:?usage: emulators_test.sh PROBE [EMULATOR...]}")
shift
# xterm-meta: xterm with metaSendsEscape set in its resources, which the game must leave set.
# xterm-tmux: tmux inside xterm (xterm's own settings), with the escape-time a player sets (below).
all_emulators=(xterm xterm-meta xterm-tmux urxvt st xfce4-terminal kitty alacritty konsole)
emulators=()
for emulator in "${@:-${all_emulators[@]}}"; do
    program=${emulator%-meta}
    [[ $emulator != *-tmux ]] || command -v tmux >/dev/null || continue
    command -v "${program%-tmux}" >/dev/null && emulators+=("$emulator")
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
    "konsole|shift+F1|-"                # KDE's "What's This?", which swallows the next key too
    "konsole|shift+F2|-"
    "xterm-tmux|alt+a|0xa0"             # xterm's eighth bit: the game's request for Esc does not pass tmux
    "xterm-tmux|alt+z|0xa3"
    "xterm-tmux|alt+1|0xf1"
)

# Alt+a as each emulator sends it by its own settings once the probe has ended: xterm's default is
# the eighth bit (UTF-8 of á), the others send Esc and the key.
alt_after() { [[ $1 == xterm || $1 == xterm-tmux ]] && echo "c3a1" || echo "1b61"; }

# The colours of the page: the background, and a glyph's colour (the most frequent colour after the
# background). Exact where the description offers 256 colours and a palette entry can be set and put
# back, or direct colour; the palette's nearest grey where it has 256 colours only; otherwise white
# on black from the palette, as the emulator shows them.
expected_colours() {
    case $1 in
        xterm | xterm-meta) echo "#000000 #E5E5E5" ;; # TERM=xterm: eight colours
        xterm-tmux) echo "#000000 #A8A8A8" ;; # tmux-256color: no way to set a palette entry
        urxvt) echo "#000000 #A8A8A8" ;;     # 256 colours, no way to put a palette entry back
        konsole) echo "#000000 #A8A8A8" ;;   # it ignores OSC 4: the palette's own grey
        *) echo "#000000 #AAAAAA" ;;
    esac
}

# The part of a screenshot that shows the cells: konsole's toolbar shows above them and its
# scroll bar beside them.
cells_only() {
    [[ $1 != konsole ]] || echo "-gravity North -chop 0x40 -gravity South -chop 0x2 -gravity West -chop 4x0 -gravity East -chop 20x0"
}

# The colour of the window's inner border (a pixel of its right edge, half way down) in the
# emulators that fill it with their default background, during the game and after it: xterm's is
# white, made black for the game. urxvt ignores the reset of its default background (OSC 111), so
# the game leaves it as it is and its white frame stays; so does xterm's under tmux, which does not
# pass the game's OSC 11 on.
border_during() {
    case $1 in
        xterm | xterm-meta) echo "#000000" ;;
        urxvt | xterm-tmux) echo "#FFFFFF" ;;
    esac
}
border_after() { [[ -z $(border_during "$1") ]] || echo "#FFFFFF"; }

# Palette entry 248 after the game: the emulator's own (the standard palette's #A8A8A8) again.
palette_after() { echo "#A8A8A8"; }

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

# The program each emulator runs: the probe for the key table (ended by Q), a page of palette entry
# 248 to be looked at, Alt+a read raw, the probe again (ended by SIGTERM), the page and Alt+a again.
# Each probe's pid is written before it starts; each step writes a file when it is there, and the
# page waits for the file that says it has been seen. A third probe is killed by SIGKILL, and lines
# as a shell's prompt printed after it.
write_inner() {
    local dir=$1
    cat >"$dir/inner.sh" <<EOF
#!/bin/sh
cd "$dir"
until_there() { while [ ! -e "\$1" ]; do sleep 0.05; done; }
after_probe() {
    printf '\033[H\033[2J\033[48;5;248m'
    for row in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do printf '%80s\n' ''; done
    printf '\033[0m'
    : >shown\$1; until_there seen\$1
    stty raw -echo; : >raw\$1; dd bs=1 count=2 of=alt\$1 2>/dev/null; stty sane
}
sh -c 'echo \$\$ >probe1.pid; exec "$probe" keys.log'
echo \$? >probe1.rc
after_probe 1
sh -c 'echo \$\$ >probe2.pid; exec "$probe" signal.log'
echo \$? >probe2.rc
after_probe 2
sh -c 'echo \$\$ >probe3.pid; exec "$probe" kill.log'
echo \$? >probe3.rc
# What a shell prints next, in the terminal as the killed probe left it (its colours, its modes).
printf '\033[0m\033[H\033[2J'
for row in 1 2 3 4 5 6 7 8; do printf 'player@host:~/games\$ ls -l quellix.replay ########\r\n'; done
: >prompt3; until_there seen3
stty sane
echo done >finished
sleep 600
EOF
    chmod +x "$dir/inner.sh"
}

# Runs in a background subshell of its own and becomes the emulator (exec), so that $! is the
# emulator's own pid, by which its window is found.
launch() {
    local emulator=$1 dir=$2 title=$3 cmd=$2/inner.sh
    case $emulator in
        xterm) exec xterm -geometry 80x25 -T "$title" -e "$cmd" ;;
        xterm-meta) exec xterm -xrm 'XTerm*metaSendsEscape: true' -geometry 80x25 -T "$title" -e "$cmd" ;;
        xterm-tmux)
            # A server of its own on a socket in the emulator's folder, ended by it at the end.
            printf '%s\n' 'set -s escape-time 10' 'set -g default-terminal tmux-256color' 'set -g status off' \
                >"$dir/tmux.conf"
            exec xterm -geometry 80x25 -T "$title" -e tmux -S "$dir/tmux.sock" -f "$dir/tmux.conf" new-session "$cmd" ;;
        urxvt) exec urxvt -geometry 80x25 -title "$title" -e "$cmd" ;;
        st) exec st -g 80x25 -t "$title" -e "$cmd" ;;
        xfce4-terminal)
            mkdir -p "$dir/config/xfce4/terminal"
            printf '%s\n' '[Configuration]' 'ShortcutsNoHelpkey=TRUE' 'ShortcutsNoMenukey=TRUE' \
                'MiscMenubarDefault=FALSE' 'MiscToolbarDefault=FALSE' 'ScrollingBar=TERMINAL_SCROLLBAR_NONE' \
                >"$dir/config/xfce4/terminal/terminalrc"
            export XDG_CONFIG_HOME=$dir/config
            exec xfce4-terminal --disable-server --geometry=80x25 --title="$title" -x "$cmd" ;;
        kitty)
            exec kitty --config NONE -o initial_window_width=80c -o initial_window_height=25c \
                -o remember_window_size=no --title "$title" "$cmd" ;;
        alacritty)
            exec alacritty --config-file /dev/null -o window.dimensions.columns=80 -o window.dimensions.lines=25 \
                --title "$title" -e "$cmd" ;;
        konsole)
            mkdir -p "$dir/runtime" && chmod 0700 "$dir/runtime"
            export XDG_RUNTIME_DIR=$dir/runtime
            exec konsole --separate --builtin-profile -p TerminalColumns=80 \
                -p TerminalRows=25 --hide-menubar --hide-tabbar -e "$cmd" ;;
    esac
}

# The emulator's visible window, by the emulator's own pid (every one of them sets _NET_WM_PID; a
# title is no help with konsole, which makes its own).
find_window() {
    local pid=$1 found
    found=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    [[ -n $found ]] && echo "$found" >"$2"
}

has_focus() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }
focused() {
    local window
    find_window "$@" || return 1
    window=$(cat "$2")
    xdotool windowfocus "$window" 2>/dev/null
    wait_for 2 has_focus "$window"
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
# A key that must log a line is waited for longer than one that must not.
type_key() {
    local key=$1 log=$2 expected=$3 before got limit=15
    [[ $expected == - ]] && limit=2
    before=$(lines_of "$log")
    press "$key"
    if wait_for "$limit" has_lines "$log" $((before + 1)); then
        sleep 0.15 # a key that decodes as several keys logs them at once
    fi
    got=$(sed -n "$((before + 1)),\$p" "$log" | paste -sd+)
    echo "${got:--}"
}

# A screenshot of the window, and the part of it showing the cells (cells_only) as SHOT.cells.png.
screenshot() {
    local emulator=$1 window=$2 shot=$3
    xdotool getwindowname "$window" >/dev/null 2>&1 || return 1
    timeout 10 import -window "$window" "$shot" 2>/dev/null || return 1
    # shellcheck disable=SC2046 # the crop's options, split
    convert "$shot" $(cells_only "$emulator") +repage "${shot%.png}.cells.png" 2>/dev/null
}
# The most frequent colours of the cells, with their counts: "COUNT #RRGGBB" a line.
colour_counts() {
    convert "${1%.png}.cells.png" -format %c histogram:info:- 2>/dev/null | sort -rn | head -n "$2" |
        sed 's/^ *\([0-9]*\):.*\(#[0-9A-Fa-f]\{6\}\).*/\1 \2/' | tr 'a-f' 'A-F'
}
# The background and a glyph's colour.
top_colours() { colour_counts "$1" 2 | cut -d' ' -f2 | paste -sd' '; }
# The colour of the border: a pixel of the right edge, half way down.
border_colour() {
    convert "$1" -gravity East -crop 1x1+0+0 +repage -format '#%[hex:p{0,0}]' info:- 2>/dev/null |
        cut -c1-7 | tr 'a-f' 'A-F'
}

# The probe's page is on the screen: a black background and glyphs in another colour.
page_shown() {
    local emulator=$1 window=$2 shot=$3 counts
    screenshot "$emulator" "$window" "$shot" || return 1
    counts=$(colour_counts "$shot" 2)
    local glyphs
    glyphs=$(sed -n 2p <<<"$counts" | cut -d' ' -f1)
    [[ $(sed -n 1p <<<"$counts") == *" #000000" ]] && ((${glyphs:-0} >= 300))
}
# The page of palette entry 248 is on the screen, and two screenshots in a row agree.
palette_shown() {
    local emulator=$1 window=$2 shot=$3 first second
    screenshot "$emulator" "$window" "$shot" || return 1
    first=$(top_colours "$shot")
    screenshot "$emulator" "$window" "$shot" || return 1
    second=$(top_colours "$shot")
    [[ $first == "$second" && ${second%% *} != "#000000" ]]
}

# The same screenshot twice in a row: the page has settled (a blinking cursor off in both).
settled_shot() {
    local emulator=$1 window=$2 shot=$3
    screenshot "$emulator" "$window" "$shot" || return 1
    cp "${shot%.png}.cells.png" "$shot.first.png"
    screenshot "$emulator" "$window" "$shot" || return 1
    [[ $(pixels_differing "$shot.first.png" "${shot%.png}.cells.png") == 0 ]]
}
pixels_differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

# Whether the cursor shows: a screenshot with it hidden (the probe's H), then, with it shown again
# (H once more: the same page), screenshots every 100 ms over 1.5 s, a blink period and more. Shown
# means at least a few pixels differ from the hidden one in one of them.
cursor_visibility() {
    local emulator=$1 window=$2 dir=$3 got shot
    got=$(type_key H "$dir/keys.log" H)
    [[ $got == H ]] || { echo "H logged as $got"; return; }
    wait_for 10 settled_shot "$emulator" "$window" "$dir/hidden.png" || { echo "the page does not settle"; return; }
    got=$(type_key H "$dir/keys.log" H)
    [[ $got == H ]] || { echo "H logged as $got"; return; }
    local most=0 differing i
    for ((i = 0; i < 15; i++)); do
        shot=$dir/cursor$i.png
        screenshot "$emulator" "$window" "$shot" || continue
        differing=$(pixels_differing "$dir/hidden.cells.png" "${shot%.png}.cells.png")
        [[ $differing =~ ^[0-9]+$ ]] && ((differing > most)) && most=$differing
        sleep 0.1
    done
    ((most >= 8)) && echo shown || echo "not shown ($most pixels differ)"
}

# The relative luminance of #RRGGBB (WCAG), and whether the text of the prompt printed after the
# SIGKILL reads on its background: a contrast ratio of 3 or more between the two most frequent
# colours of the cells (the background, the glyphs).
readable_colours() {
    local background=$1 text=${2:-}
    [[ -n $text ]] || { echo "one colour only ($background)"; return; }
    # The channels as numbers: 0xRR 0xGG 0xBB of each.
    local -a parts=($((16#${background:1:2})) $((16#${background:3:2})) $((16#${background:5:2}))
        $((16#${text:1:2})) $((16#${text:3:2})) $((16#${text:5:2})))
    awk -v a="$background" -v b="$text" -v values="${parts[*]}" '
        function channel(value,   v) { v = value / 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ^ 2.4 }
        function luminance(r, g, b) { return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b) }
        BEGIN {
            split(values, c, " ")
            la = luminance(c[1], c[2], c[3]); lb = luminance(c[4], c[5], c[6])
            ratio = la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05)
            if (ratio >= 3) print "readable"; else printf "%s on %s (contrast %.2f)\n", b, a, ratio
        }'
}

# ready_or_gone PID COMMAND...: COMMAND succeeds, or the process PID has ended (it never will).
ready_or_gone() {
    local pid=$1
    shift
    "$@" || ! kill -0 "$pid" 2>/dev/null
}

# Starts an X server on the first free display from FIRST, waiting for it to say it is ready
# (-displayfd): its pid to DIR/xvfb.pid, its display number to DIR/display. One slow to start (a busy
# machine) or failing (a display taken meanwhile) is ended and another started, three times at most.
start_x() {
    local dir=$1 display=$2 attempt xvfb
    for attempt in 1 2 3; do
        display=$(free_display "$display")
        rm -f "$dir/displayfd"
        Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -displayfd 3 3>"$dir/displayfd" \
            >>"$dir/xvfb.log" 2>&1 &
        xvfb=$!
        echo "$xvfb" >"$dir/xvfb.pid"
        if wait_for 60 ready_or_gone "$xvfb" exists "$dir/displayfd" && exists "$dir/displayfd"; then
            echo "$display" >"$dir/display"
            return 0
        fi
        echo "X server on :$display not ready (attempt $attempt)" >>"$dir/xvfb.log"
        kill "$xvfb" 2>/dev/null
        wait_for 5 eval "! kill -0 $xvfb 2>/dev/null" || kill -KILL "$xvfb" 2>/dev/null
        display=$((display + 1))
    done
    return 1
}

# A check's line for the matrix: NAME|EXPECTED|GOT; an empty EXPECTED is not checked.
record() { [[ -z $2 ]] || echo "$1|$2|$3" >>"$result"; }

run_emulator() {
    local emulator=$1 display=$2
    local dir=$work/$emulator title=quellix-probe-$emulator
    mkdir -p "$dir"
    write_inner "$dir"
    result=$dir/result
    : >"$result"
    (
        echo "$BASHPID" >"$dir/driver.pid"
        start_x "$dir" "$display" || { echo "error|no X server" >>"$result"; exit; }
        DISPLAY=:$(cat "$dir/display")
        export DISPLAY LANG=C.UTF-8 LC_ALL=C.UTF-8 LIBGL_ALWAYS_SOFTWARE=1
        unset TERM
        local attempt terminal=""
        for attempt in 1 2 3; do # st failed once to open a display that was there; a busy machine is slow
            launch "$emulator" "$dir" "$title" >>"$dir/emulator.log" 2>&1 &
            terminal=$!
            echo "$terminal" >"$dir/emulator.pid"
            wait_for 60 ready_or_gone "$terminal" find_window "$terminal" "$dir/window" && [[ -s $dir/window ]] && break
            kill "$terminal" 2>/dev/null
            wait "$terminal" 2>/dev/null
        done
        [[ -s $dir/window ]] || { echo "error|no window" >>"$result"; exit; }
        local window
        window=$(cat "$dir/window")
        wait_for 60 exists "$dir/probe1.pid" && wait_for 30 test -e "$dir/keys.log" ||
            { echo "error|the probe did not start" >>"$result"; exit; }
        # The focus, which alacritty needs to see modifiers at all; a window found while the emulator
        # was still setting up may have been replaced.
        wait_for 30 focused "$terminal" "$dir/window" ||
            { echo "error|the window does not take the focus" >>"$result"; exit; }
        window=$(cat "$dir/window")
        # The first page, drawn once the probe has set the terminal up: keys typed before it would
        # be read by the terminal's cooked mode.
        wait_for 60 page_shown "$emulator" "$window" "$dir/first.png" ||
            { echo "error|the probe's page does not show" >>"$result"; exit; }
        local entry key expected got
        for entry in "${keys[@]}"; do
            key=${entry%%|*}
            expected=$(expected_for "$emulator" "$key" "${entry#*|}")
            got=$(type_key "$key" "$dir/keys.log" "$expected")
            echo "key|$key|$expected|$got" >>"$result"
            sleep 0.1
        done
        record "cursor shown" shown "$(cursor_visibility "$emulator" "$window" "$dir")"
        screenshot "$emulator" "$window" "$dir/shot.png"
        record colours "$(expected_colours "$emulator")" "$(top_colours "$dir/shot.png")"
        record "border in the game" "$(border_during "$emulator")" "$(border_colour "$dir/shot.png")"
        xdotool key Q
        local end
        for end in 1 2; do
            local way="the end"
            [[ $end == 2 ]] && way=SIGTERM
            if [[ $end == 2 ]]; then
                # The second probe's page: its handlers are set up by then.
                wait_for 30 exists "$dir/probe2.pid" && wait_for 30 test -e "$dir/signal.log" &&
                    wait_for 60 page_shown "$emulator" "$window" "$dir/second.png" ||
                    { echo "error|the second probe's page does not show" >>"$result"; exit; }
                kill -TERM "$(cat "$dir/probe2.pid")" 2>/dev/null
            fi
            wait_for 30 exists "$dir/probe$end.rc"
            if wait_for 30 test -e "$dir/shown$end" && wait_for 30 palette_shown "$emulator" "$window" "$dir/after$end.png"; then
                record "palette after $way" "$(palette_after "$emulator")" "$(top_colours "$dir/after$end.png" | cut -d' ' -f1)"
                record "border after $way" "$(border_after "$emulator")" "$(border_colour "$dir/after$end.png")"
            else
                record "palette after $way" "$(palette_after "$emulator")" ""
            fi
            : >"$dir/seen$end"
            wait_for 30 test -e "$dir/raw$end"
            press alt+a
            wait_for 10 exists "$dir/alt$end"
            record "alt after $way" "$(alt_after "$emulator")" "$(od -An -tx1 "$dir/alt$end" 2>/dev/null | tr -d ' \n')"
        done
        record "status after SIGTERM" 143 "$(cat "$dir/probe2.rc" 2>/dev/null)"
        # SIGKILL: nothing is put back, and the shell's next prompt must still read.
        if wait_for 30 exists "$dir/probe3.pid" && wait_for 30 test -e "$dir/kill.log" &&
            wait_for 60 page_shown "$emulator" "$window" "$dir/third.png"; then
            kill -KILL "$(cat "$dir/probe3.pid")" 2>/dev/null
            if wait_for 30 test -e "$dir/prompt3" && wait_for 30 settled_shot "$emulator" "$window" "$dir/prompt.png"; then
                # shellcheck disable=SC2046 # the two colours as two arguments
                record "prompt after SIGKILL" readable "$(readable_colours $(top_colours "$dir/prompt.png"))"
            else
                record "prompt after SIGKILL" readable ""
            fi
            : >"$dir/seen3"
            wait_for 30 exists "$dir/probe3.rc"
            record "status after SIGKILL" 137 "$(cat "$dir/probe3.rc" 2>/dev/null)"
        else
            echo "error|the third probe's page does not show" >>"$result"
        fi
    )
    # Ours, by id: the probes, the emulator, the X server.
    local pid
    for pid in $(cat "$dir/probe1.pid" "$dir/probe2.pid" "$dir/probe3.pid" "$dir/emulator.pid" "$dir/xvfb.pid" 2>/dev/null); do
        kill "$pid" 2>/dev/null
    done
    [[ ! -S $dir/tmux.sock ]] || tmux -S "$dir/tmux.sock" kill-server 2>/dev/null
    for pid in $(cat "$dir/emulator.pid" "$dir/xvfb.pid" 2>/dev/null); do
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
        [[ ! -S $dir/tmux.sock ]] || tmux -S "$dir/tmux.sock" kill-server 2>/dev/null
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
    for check in "colours" "cursor shown" "border in the game" "palette after the end" "border after the end" \
        "alt after the end" "palette after SIGTERM" "border after SIGTERM" "alt after SIGTERM" \
        "status after SIGTERM" "prompt after SIGKILL" "status after SIGKILL"; do
        for emulator in "${emulators[@]}"; do
            case $check in
                border*) [[ -n $(border_during "$emulator") ]] || continue ;;
            esac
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

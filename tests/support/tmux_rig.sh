# A program in an 80x25 tmux pane, for tests that drive the real binary from outside. Sourced, not
# run.
# shellcheck shell=bash
#
# Every session gets a tmux server of its own on a private socket, killed at the end pass or fail
# with its socket file, and a private directory whose cwd/ is the program's working directory
# (where a core file would land). Nothing waits a fixed time except where a test measures over a
# time: every step polls the pane or a file until it shows what is expected, with a deadline that
# only a fault reaches (the machine may be busy with other work). A time measured is the wrapper's
# own moments, recorded as the program starts and as it ends, never when the rig notices them.
# Exit status 77 means skipped (no tmux).
#
# The sourcing script sets, before it sources this file:
#   case_name   the case, named in every failure;
#   core_limit  what `ulimit -c` allows the program: 0 (the default) or unlimited, where a test
#               must see that no core file is left.
# It may define on_fail, which a failure runs after the pane is shown, to show more.

: "${case_name:?set case_name before sourcing tmux_rig.sh}"
: "${core_limit:=0}"

deadline_seconds=30

skip() {
    echo "SKIP: $*"
    exit 77
}
command -v tmux >/dev/null || skip "tmux is not installed"

rig_name=quellix-$(basename "$0" .sh)
work=$(mktemp -d "${TMPDIR:-/tmp}/$rig_name.XXXXXX")
mkdir "$work/cwd"
socket=""
sessions=0
sockets_used=()

tmx() { [[ -n $socket ]] && tmux -L "$socket" "$@"; }

# Our own processes only, by id: the wrapper shell and what it runs. A killed server leaves its
# socket file behind, so each one used is removed.
cleanup() {
    local pid
    for pid in $(program_pid 2>/dev/null) $(cat "$work/wrapper" 2>/dev/null); do
        kill -KILL "$pid" 2>/dev/null || true
    done
    local used
    for used in "${sockets_used[@]}"; do
        tmux -L "$used" kill-server 2>/dev/null || true
        rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$used"
    done
    rm -rf "$work"
}
trap cleanup EXIT

# A second terminal, on a tmux server of its own; second_tty names its device.
second_tty=""
open_second_terminal() {
    local second="$rig_name-$$-second-$RANDOM"
    sockets_used+=("$second")
    tmux -L "$second" -f /dev/null new-session -d -s second -x 80 -y 25 "sleep 600"
    # shellcheck disable=SC2034 # for the sourcing script
    second_tty=$(tmux -L "$second" display -p -t second '#{pane_tty}')
}

pane() { tmx capture-pane -p -t test; }
cursor() { tmx display -p -t test '#{cursor_x},#{cursor_y}'; }
# The whole screen as the user sees it: the rows, where the cursor stands and whether it shows.
snapshot() { pane && tmx display -p -t test '#{cursor_x},#{cursor_y} #{cursor_flag}'; }

fail() {
    echo "FAIL ($case_name): $*"
    if tmx has-session -t test 2>/dev/null; then
        echo "--- pane (cursor $(cursor)) ---"
        pane | cat -A | sed 's/\$$//'
        echo "---"
    fi
    if declare -F on_fail >/dev/null; then on_fail; fi
    exit 1
}

now_ms() { date +%s%3N; }

# wait_until DESCRIPTION COMMAND...: polls COMMAND until it succeeds.
wait_until() {
    local description=$1
    shift
    local end=$(($(now_ms) + deadline_seconds * 1000))
    until "$@"; do
        (($(now_ms) < end)) || fail "timed out waiting for $description"
        sleep 0.02
    done
}

# ends_within_ms LIMIT SINCE DESCRIPTION: the program ends, and within LIMIT milliseconds of the
# moment SINCE (a now_ms taken before what should end it); says how long it took. The end is the
# moment the wrapper saw the program end, not when the rig notices it.
ends_within_ms() {
    local limit=$1 since=$2 description=$3
    wait_until "$description" has_status
    local took=$(($(ended_ms) - since))
    echo "$description: $took ms"
    ((took < limit)) || fail "$description took $took ms, more than $limit"
}

# Waits until two snapshots 100 ms apart agree.
settle() {
    local before after end=$(($(now_ms) + deadline_seconds * 1000))
    before=$(snapshot)
    for (( ; ; )); do
        sleep 0.1
        after=$(snapshot)
        [[ $after == "$before" ]] && return
        (($(now_ms) < end)) || fail "the screen never settled"
        before=$after
    done
}

# start [-t TERM] EPILOGUE COMMAND...: runs COMMAND in a fresh 80x25 pane, TERM tmux-256color unless
# given, through a wrapper that records the terminal's settings before and after it and its exit
# status. EPILOGUE ends the wrapper: `hold` keeps the pane open with the last page on it. $prelude,
# when set, runs first. The settings are recorded both ways: stty -g has every flag bit, stty -a the
# window size and the line discipline too.
start() {
    local term=tmux-256color
    if [[ $1 == -t ]]; then
        term=$2
        shift 2
    fi
    local epilogue=$1
    shift
    [[ $epilogue == hold ]] && epilogue="exec sleep 600"
    rm -f "$work/status" "$work/wrapper" "$work/before" "$work/after" "$work/started" "$work/ended"
    cat >"$work/run.sh" <<EOF
echo \$\$ >'$work/wrapper'
ulimit -c $core_limit 2>/dev/null || ulimit -c "\$(ulimit -H -c)"
cd '$work/cwd'
${prelude:-}
{ stty -g && stty -a; } >'$work/before'
date +%s%3N >'$work/started'
$(printf '%q ' "$@")
status=\$?
date +%s%3N >'$work/ended'
{ stty -g && stty -a; } >'$work/after' 2>/dev/null
echo \$status >'$work/status'
$epilogue
EOF
    tmx kill-server 2>/dev/null || true
    # A new server on the socket of one just killed can crash: a fresh name each time.
    socket="$rig_name-$$-$((++sessions))-$RANDOM"
    sockets_used+=("$socket")
    tmx -f /dev/null new-session -d -s test -x 80 -y 25 \
        "env TERM=$term LANG=C.UTF-8 LC_ALL= sh '$work/run.sh'"
    wait_until "the program to start" started
}
started() { has_program || has_status; }

program_pid() { pgrep -P "$(cat "$work/wrapper" 2>/dev/null)" 2>/dev/null; }
has_program() { program_pid >/dev/null; }
has_status() { [[ -s $work/status ]]; }
exit_status() { cat "$work/status"; }
# The wrapper's moments in milliseconds: just before the program started, just after it ended.
started_ms() { cat "$work/started"; }
ended_ms() { cat "$work/ended"; }

# --- reading the pane ----------------------------------------------------------------------------

pane_has() { pane | grep -qF -- "$1"; }
# pane_row N: row N (from 1) with trailing blanks cut.
pane_row() { pane | sed -n "$1p" | sed 's/ *$//'; }
row_is() { [[ $(pane_row "$1") == "$2" ]]; }
# The pane's rows with trailing blanks cut, against the expected rows given as arguments.
pane_rows_are() {
    local -a rows
    mapfile -t rows < <(pane | sed 's/ *$//')
    local i
    for ((i = 0; i < $#; i++)); do
        local expected=${*:i+1:1}
        [[ ${rows[i]:-} == "$expected" ]] || return 1
    done
}
cursor_is() { [[ $(cursor) == "$1" ]]; }

# --- typing --------------------------------------------------------------------------------------

# send_keys "-l TEXT" types TEXT as it is (blanks included); anything else is split into tmux's
# key names and options.
send_keys() {
    if [[ $1 == "-l "* ]]; then
        tmx send-keys -t test -l -- "${1#-l }"
    else
        # shellcheck disable=SC2086
        tmx send-keys -t test $1
    fi
}

type_line() {
    tmx send-keys -t test -l -- "$1"
    tmx send-keys -t test Enter
}

# --- the game's first page -----------------------------------------------------------------------

welcome_page=(
    "  Welcome to Quellix V1.1 by Brenn Q" "" "Type in a following difficulty :" "" "Normal" "Hard" ""
    "Quit"
)
welcome_prompt_shown() { pane_rows_are "${welcome_page[@]}" "?" && cursor_is 2,8; }
# The answer row of the welcome page and the cursor.
row_and_cursor() { row_is 9 "$1" && cursor_is "$2"; }

# --- what a program must leave as it was ---------------------------------------------------------

expect_status() {
    wait_until "the program to end" has_status
    [[ $(exit_status) == "$1" ]] || fail "exit status $(exit_status), expected $1"
}
expect_settings_restored() {
    [[ -s $work/after ]] || fail "no terminal settings recorded after the program"
    cmp -s "$work/before" "$work/after" ||
        fail "the terminal settings differ after the program: $(diff "$work/before" "$work/after")"
}
# The terminal left as a shell wants it: the normal screen, the cursor shown, no keypad mode.
# The status is written once the program has gone, but tmux may not have read its last bytes yet
# on a busy machine: the modes get a moment to arrive.
pane_modes() { tmx display -p -t test '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}'; }
modes_restored() { [[ $(pane_modes) == "0 1 0 0" ]]; }
expect_modes_restored() {
    local end=$(($(now_ms) + 2000))
    until modes_restored; do
        (($(now_ms) < end)) || fail "terminal modes (alternate, cursor, keypad cursor, keypad) are $(pane_modes)"
        sleep 0.02
    done
}

# --- the processor while a program waits ---------------------------------------------------------

# User plus system time of a process in clock ticks.
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

# Where a process sleeps in the kernel; "0" while it runs, and always where the kernel hides it.
sleeping_in() { cat "/proc/$1/wchan" 2>/dev/null; }
waiting_for_key() { [[ $(sleeping_in "$1") == *poll* ]]; }

# The game waits for a key without using the processor: not a tick of CPU time over a second. The
# second starts once it sleeps in poll(), so that no redraw or pause before the wait is counted.
expect_idle() {
    local pid before after
    pid=$(program_pid) || fail "the game is not running"
    [[ $(sleeping_in "$(cat "$work/wrapper")") != 0 ]] && wait_until "the game to wait for a key" waiting_for_key "$pid"
    before=$(cpu_ticks "$pid")
    sleep 1
    after=$(cpu_ticks "$pid")
    ((after == before)) || fail "the game used $((after - before)) ticks of CPU time while it waited ($1)"
}

# The game in an 80x25 tmux pane, for tests that drive it from outside. Sourced, not run; the
# variables it shares with the sourcing script are set or read there.
# shellcheck shell=bash disable=SC2034,SC2154
#
# Every session gets a tmux server of its own on a private socket, killed at the end pass or fail,
# and a private directory that is also the game's working directory (where a core file would land).
# Nothing waits a fixed time except where a test measures over a time: every step polls the pane or
# a file until it shows what is expected, with a deadline. Exit status 77 means skipped (no tmux).
#
# The sourcing script sets case_name and game first.

deadline_seconds=5

skip() {
    echo "SKIP: $*"
    exit 77
}
command -v tmux >/dev/null || skip "tmux is not installed"

work=$(mktemp -d "${TMPDIR:-/tmp}/quellix-faults.XXXXXX")
mkdir "$work/cwd"
socket=""
sessions=0
sockets_used=()

tmx() { [[ -n $socket ]] && tmux -L "$socket" "$@"; }

# Our own processes only, by id: the wrapper shell and what it runs.
cleanup() {
    local pid
    for pid in $(program_pid 2>/dev/null) $(cat "$work/wrapper" 2>/dev/null); do
        kill -KILL "$pid" 2>/dev/null || true
    done
    local used
    for used in "${sockets_used[@]}"; do
        tmux -L "$used" kill-server 2>/dev/null || true
        rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$used" # a killed server leaves its socket
    done
    rm -rf "$work"
}
trap cleanup EXIT

# A second terminal, on a tmux server of its own; second_tty names its device.
second_tty=""
open_second_terminal() {
    local second="quellix-faults-$$-second-$RANDOM"
    sockets_used+=("$second")
    tmux -L "$second" -f /dev/null new-session -d -s second -x 80 -y 25 "sleep 600"
    second_tty=$(tmux -L "$second" display -p -t second '#{pane_tty}')
}

pane() { tmx capture-pane -p -t test; }
cursor() { tmx display -p -t test '#{cursor_x},#{cursor_y}'; }
# The whole screen as the player sees it: the rows, where the cursor stands and whether it shows.
snapshot() { pane && tmx display -p -t test '#{cursor_x},#{cursor_y} #{cursor_flag}'; }

fail() {
    echo "FAIL ($case_name): $*"
    if tmx has-session -t test 2>/dev/null; then
        echo "--- pane (cursor $(cursor)) ---"
        pane | cat -A | sed 's/\$$//'
        echo "---"
    fi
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

# within_ms LIMIT DESCRIPTION COMMAND...: COMMAND must succeed within LIMIT milliseconds; says how
# long it took.
within_ms() {
    local limit=$1 description=$2
    shift 2
    local start
    start=$(now_ms)
    until "$@"; do
        (($(now_ms) - start < limit)) || fail "$description took more than $limit ms"
        sleep 0.01
    done
    echo "$description: $(($(now_ms) - start)) ms"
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

# start EPILOGUE COMMAND...: runs COMMAND in a fresh 80x25 pane through a wrapper that records the
# terminal's settings before and after it and its exit status, with core files allowed. EPILOGUE ends
# the wrapper: `hold` keeps the pane open with the last page on it. $prelude, when set, runs first.
start() {
    local epilogue=$1
    shift
    [[ $epilogue == hold ]] && epilogue="exec sleep 600"
    rm -f "$work/status" "$work/wrapper" "$work/before" "$work/after"
    cat >"$work/run.sh" <<EOF
echo \$\$ >'$work/wrapper'
ulimit -c unlimited 2>/dev/null || ulimit -c "\$(ulimit -H -c)"
cd '$work/cwd'
${prelude:-}
stty -g >'$work/before'
$(printf '%q ' "$@")
echo \$? >'$work/status'
stty -g >'$work/after' 2>/dev/null
$epilogue
EOF
    tmx kill-server 2>/dev/null || true
    # A new server on the socket of one just killed can crash: a fresh name each time.
    socket="quellix-faults-$$-$((++sessions))-$RANDOM"
    sockets_used+=("$socket")
    tmx -f /dev/null new-session -d -s test -x 80 -y 25 \
        "env TERM=tmux-256color LANG=C.UTF-8 LC_ALL= sh '$work/run.sh'"
    wait_until "the program to start" started
}
started() { has_program || has_status; }

program_pid() { pgrep -P "$(cat "$work/wrapper" 2>/dev/null)" 2>/dev/null; }
has_program() { program_pid >/dev/null; }
has_status() { [[ -s $work/status ]]; }
exit_status() { cat "$work/status"; }

pane_has() { pane | grep -qF -- "$1"; }
# pane_row N: row N (from 1) with trailing blanks cut.
pane_row() { pane | sed -n "$1p" | sed 's/ *$//'; }
row_is() { [[ $(pane_row "$1") == "$2" ]]; }
cursor_is() { [[ $(cursor) == "$1" ]]; }

type_line() {
    tmx send-keys -t test -l -- "$1"
    tmx send-keys -t test Enter
}

# --- what every fault must leave as it was ---------------------------------------------------

expect_status() {
    wait_until "the program to end" has_status
    [[ $(exit_status) == "$1" ]] || fail "exit status $(exit_status), expected $1"
}
expect_settings_restored() {
    [[ -s $work/after ]] || fail "no terminal settings recorded after the program"
    [[ $(cat "$work/before") == "$(cat "$work/after")" ]] ||
        fail "stty -g differs after the program: $(cat "$work/before") then $(cat "$work/after")"
}
# The terminal left as a shell wants it: the normal screen, the cursor shown, no keypad mode.
expect_modes_restored() {
    local modes
    modes=$(tmx display -p -t test '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}')
    [[ $modes == "0 1 0 0" ]] || fail "terminal modes (alternate, cursor, keypad cursor, keypad) are $modes"
}
expect_no_core() {
    local cores
    cores=$(find "$work/cwd" -name 'core*' -printf '%f ')
    [[ -z $cores ]] || fail "a core dump was left: $cores"
}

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

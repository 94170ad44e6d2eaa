#!/usr/bin/env bash
# Replays on a real terminal: --record in an 80x25 tmux pane, and --replay of recorded games.
#
# Usage: replay_terminal_test.sh CASE GAME GAMES_DIR [WASM_WEB_DIR]
#   CASE is one of: record_and_check, record_refuses_existing, record_cut_short, record_hangup,
#   replay_shows_last_page,
#   replay_stops, replay_pause, replay_pace, replay_bad_file, continue_refusals, continue_power_cut,
#   continue_write_fault, continue_disk_full, wasm_check.
#   WASM_WEB_DIR, for wasm_check: the web build's tests/web/tools/ (quellix_headless_runner.js,
#   run_in_node.js).
#
# Each case starts its own tmux server on a private socket and kills it at the end, pass or fail.
# Nothing waits a fixed time except where the pace of a replay is measured. Exit status 77 means
# skipped (no tmux).
set -euo pipefail

case_name=$1
game=$(realpath "$2")
games=$(realpath "$3")
wasm_dir=${4:-}
# shellcheck source-path=SCRIPTDIR source=../support/tmux_rig.sh
source "$(dirname "$0")/../support/tmux_rig.sh"

# The last page a replay file records, row by row with trailing blanks cut (the rows of these games
# are plain ASCII), and its cursor as tmux counts it (from 0; the full-line state shows on column 80).
end_rows() { sed -n 's/^row [0-9]* "\(.*\)"$/\1/p' "$1" | sed 's/\\"/"/g; s/\\\\/\\/g'; }
end_cursor() {
    awk '/^end / { column = $6 > 80 ? 80 : $6; print column - 1 "," $5 - 1 }' "$1"
}
shows_recorded_end() {
    local -a rows
    mapfile -t rows < <(end_rows "$1")
    pane_rows_are "${rows[@]}" && cursor_is "$(end_cursor "$1")"
}

# answer TEXT UNTIL: types the answer and Enter, then waits until the pane shows UNTIL.
answer() {
    type_line "$1"
    wait_until "'$1' to lead to '$2'" pane_has "$2"
    settle
}

# A short game: the shop and a half bomb, the map's two pages, the mode, then quit.
play_short_game() {
    wait_until "the welcome page" welcome_prompt_shown
    answer normal "<13> QUIT"
    answer 7 "<13> Main menu"
    answer 8 "Bought!"
    answer 13 "Weapon:particle beam"
    answer 0 "Y > Across"
    send_keys Space
    wait_until "the map's second page" pane_has "KEY:"
    send_keys Space
    wait_until "the status page" pane_has "<13> QUIT"
    settle
}

expect_untouched() {
    expect_settings_restored
    [[ $(tmx display -p -t test '#{alternate_on}') == 0 ]] || fail "the alternate screen is on"
}

case_record_and_check() {
    start hold "$game" --record "$work/cwd/game.replay"
    play_short_game
    expect_idle "recording, at the status prompt"
    answer 13 "Hope you had fun"
    expect_status 0
    expect_settings_restored
    expect_modes_restored
    local recorded_page
    recorded_page=$(snapshot)
    shows_recorded_end "$work/cwd/game.replay" || fail "the terminal's last page is not the one recorded"
    "$game" --replay "$work/cwd/game.replay" --check >"$work/out" 2>&1 || fail "--check: $(cat "$work/out")"
    # The same keys without --record: the player sees exactly the same.
    start hold "$game"
    play_short_game
    answer 13 "Hope you had fun"
    expect_status 0
    [[ $(snapshot) == "$recorded_page" ]] || fail "the game looks different while it records"
}

case_record_refuses_existing() {
    echo "a file of the player's" >"$work/cwd/kept.replay"
    start hold "$game" --record kept.replay
    expect_status 2
    expect_untouched
    [[ $(cat "$work/cwd/kept.replay") == "a file of the player's" ]] || fail "the existing file was changed"
    pane_rows_are "quellix: will not overwrite 'kept.replay': the file exists already" "" ||
        fail "the refusal differs, or something was drawn"
}

# Killed while it waits: the replay holds every key up to the last one taken, and shows that page.
case_record_cut_short() {
    start hold "$game" --record cut.replay
    wait_until "the welcome page" welcome_prompt_shown
    answer normal "<13> QUIT"
    answer 7 "<13> Main menu"
    local shop_page
    shop_page=$(snapshot)
    kill -TERM "$(program_pid)"
    expect_status 143
    [[ $(tail -n 1 "$work/cwd/cut.replay") == "key "*" Enter" ]] || fail "the last key is not in the file"
    [[ $(grep -c '^key ' "$work/cwd/cut.replay") == 9 ]] || fail "not every key is in the file"
    local status=0
    (cd "$work/cwd" && "$game" --replay cut.replay --check) >"$work/out" 2>&1 || status=$?
    ((status == 2)) || fail "--check of a cut-short replay gave $status"
    grep -qF "cut.replay:11: no end line: the recording was cut short" "$work/out" || fail "--check said: $(cat "$work/out")"
    start hold "$game" --replay cut.replay --speed 0
    expect_status 0
    [[ $(snapshot) == "$shop_page" ]] || fail "the replay does not end on the page the recording ended on"
}

# The terminal goes away (SIGHUP ignored, as under nohup): the game ends with status 0, and the
# replay ends it at the same place and passes --check.
case_record_hangup() {
    prelude="trap '' HUP" start "" "$game" --record hup.replay
    wait_until "the welcome page" welcome_prompt_shown
    answer normal "<13> QUIT"
    tmx kill-server
    wait_until "the game to end" has_status
    [[ $(exit_status) == 0 ]] || fail "exit status $(exit_status) after the hang-up"
    grep -q '^gone [0-9]*\.[0-9]*$' "$work/cwd/hup.replay" || fail "the keyboard's end is not in the replay"
    (cd "$work/cwd" && "$game" --replay hup.replay --check) >"$work/out" 2>&1 || fail "--check: $(cat "$work/out")"
}

case_replay_shows_last_page() {
    local name
    for name in victory defeat shop break; do
        start hold "$game" --replay "$games/$name.replay" --speed 0
        expect_status "$(awk '/^end / { print $3 }' "$games/$name.replay")"
        expect_settings_restored
        expect_modes_restored
        shows_recorded_end "$games/$name.replay" || fail "the last page of $name is not the recorded one"
    done
}

# q, Ctrl+C and the interrupt signal each stop a replay at once, the terminal as it was.
case_replay_stops() {
    local way
    for way in q C-c INT; do
        start hold "$game" --replay "$games/victory.replay"
        wait_until "the replay to reach the status page ($way)" pane_has "<13> QUIT"
        local pid sent_ms
        pid=$(program_pid)
        sent_ms=$(now_ms)
        if [[ $way == INT ]]; then kill -INT "$pid"; else send_keys "$way"; fi
        ends_within_ms 1000 "$sent_ms" "$way to stop the replay"
        expect_status 0
        expect_settings_restored
        expect_modes_restored
    done
}

# Space pauses a replay and goes on, . and Right step one key while it is paused, q stops it: on the
# victory with its keys put 0.3 s apart from 10 s on, so that the pause comes before the first key
# even on a busy machine (where the rig saw the welcome page only 4 s after the start).
shows_snapshot() { [[ $(snapshot) == "$1" ]]; }
past_ms() { (($(now_ms) - $1 > $2)); }

case_replay_pause() {
    awk '/^key / { $2 = sprintf("%.3f", 10 + 0.3 * keys++) } { print }' "$games/victory.replay" >"$work/cwd/paced.replay"
    start hold "$game" --replay paced.replay
    wait_until "the welcome page" welcome_prompt_shown
    send_keys Space
    # The pause is in well before the first key's time, or the test cannot tell.
    local paused_after
    paused_after=$(($(now_ms) - $(started_ms)))
    ((paused_after < 9000)) || fail "too slow to tell whether the pause holds: Space sent $paused_after ms after the start"
    # The one wait over a time: past the first key's time, paused, nothing has been typed.
    wait_until "the first key's time to pass" past_ms "$(started_ms)" 10500
    row_and_cursor "?" 2,8 || fail "a key came while the replay was paused"
    send_keys .
    wait_until "a step to type the first key" row_and_cursor "? n" 3,8
    settle
    row_and_cursor "? n" 3,8 || fail "a step handed out more than one key"
    send_keys Right
    wait_until "a step to type the second key" row_and_cursor "? no" 4,8
    # Going on, the keys come at their pace again: the difficulty typed in and taken in about 2 s.
    send_keys Space
    wait_until "the replay to go on to the status page" pane_has "<13> QUIT"
    send_keys q
    expect_status 0
    expect_settings_restored
    expect_modes_restored
}

# A replay takes the time of its last key times the speed: the break game at speed 1, at a quarter,
# and at 0 with no pauses at all. The time is the wrapper's, from just before the program starts to
# just after it ends: never shorter than the pace, and longer by the start and the drawing only.
# The 1000 ms allowed above it stay below what the next speed takes (at a quarter the break game
# takes 342 ms, at 1 1369), so a replay played at another speed fails.
case_replay_pace() {
    local last_ms speed least took
    last_ms=$(awk '/^key / { time = $2 } END { printf "%d", time * 1000 }' "$games/break.replay")
    for speed in 1 0.25 0; do
        least=$(awk -v ms="$last_ms" -v speed="$speed" 'BEGIN { printf "%d", ms * speed }')
        start hold "$game" --replay "$games/break.replay" --speed "$speed"
        expect_status 0
        took=$(($(ended_ms) - $(started_ms)))
        echo "speed $speed: $took ms for a last key at $least ms"
        # 20 ms for the rounding of the clocks to milliseconds.
        ((took >= least - 20 && took <= least + 1000)) ||
            fail "at speed $speed the replay took $took ms, not $((least - 20)) to $((least + 1000))"
    done
}

# A bad file is refused with its name and line before the terminal is touched.
case_replay_bad_file() {
    printf 'quellix-replay 1 game 1.1\nkey 0.100 n\njump 7\n' >"$work/cwd/bad.replay"
    start hold "$game" --replay bad.replay
    expect_status 2
    expect_untouched
    pane_rows_are "quellix: bad.replay:3: unknown line 'jump 7'" "" || fail "the refusal differs"
    # A key list that runs out before the game ends: the last key taken away.
    local last_key
    last_key=$(grep -n '^key ' "$games/break.replay" | tail -n 1 | cut -d: -f1)
    sed "${last_key}d" "$games/break.replay" >"$work/cwd/short.replay"
    start hold "$game" --replay short.replay
    expect_status 2
    expect_untouched
    pane_has "short.replay:$(grep -n '^end ' "$work/cwd/short.replay" | cut -d: -f1): the game waits for a key after the last one" ||
        fail "the refusal of a short key list differs"
}

# --continue never touches what it refuses, and says so in one line before the terminal is touched:
# a finished game, a file this game does not play back (with its line), and a file another game is
# being played in (locked: the second is refused at once, the first goes on unharmed).
case_continue_refusals() {
    cp "$games/shop.replay" "$work/cwd/done.replay"
    start hold "$game" --continue done.replay
    expect_status 2
    expect_untouched
    pane_rows_are "quellix: will not continue 'done.replay': the game in this file has ended (exit" \
        "status 0): a finished game is kept as it is, so name a new file to play another" "" || fail "the refusal of a finished game differs"
    cmp -s "$games/shop.replay" "$work/cwd/done.replay" || fail "the finished game's file was changed"
    # A name with a control byte in it is shown escaped, as every file message shows it.
    cp "$games/shop.replay" "$work/cwd/"$'done\a.replay'
    local status=0
    (cd "$work/cwd" && "$game" --continue $'done\a.replay') </dev/null >"$work/out" 2>&1 || status=$?
    if ((status != 2)) || ! grep -qF "quellix: will not continue 'done\x07.replay': the game" "$work/out"; then
        fail "the refusal of a finished game with a control byte in its name: $status, $(cat "$work/out")"
    fi

    printf 'quellix-replay 1 game 1.1\nkey 0.100 n\njump 7\n' >"$work/cwd/bad.replay"
    cp "$work/cwd/bad.replay" "$work/cwd/bad.kept"
    start hold "$game" --continue bad.replay
    expect_status 2
    expect_untouched
    pane_rows_are "quellix: bad.replay:3: unknown line 'jump 7'" "" || fail "the refusal of a bad file differs"
    cmp -s "$work/cwd/bad.replay" "$work/cwd/bad.kept" || fail "the bad file was changed"

    start hold "$game" --continue busy.replay
    wait_until "the welcome page" welcome_prompt_shown
    type_line normal
    wait_until "the status page" pane_has "<13> QUIT"
    status=0
    (cd "$work/cwd" && "$game" --continue busy.replay) </dev/null >"$work/out" 2>&1 || status=$?
    ((status == 2)) || fail "a second --continue on a file in use gave $status"
    [[ $(cat "$work/out") == "quellix: will not continue 'busy.replay': another game is being played in it" ]] ||
        fail "the second --continue said: $(cat "$work/out")"
    answer 13 "Hope you had fun"
    expect_status 0
    (cd "$work/cwd" && "$game" --replay busy.replay --check) >"$work/out" 2>&1 || fail "--check: $(cat "$work/out")"
}

# What a power cut leaves: a last line without its line feed, or an end cut short. Cut inside a key
# line, the game goes on from the key before, the part line cut away; cut inside its end, the end is
# written again and the last page shown: the file comes back byte for byte.
case_continue_power_cut() {
    local keep
    keep=$(($(grep -n '^key ' "$games/shop.replay" | sed -n 12p | cut -d: -f1) - 1))
    { head -n "$keep" "$games/shop.replay"; sed -n "$((keep + 1))p" "$games/shop.replay" | head -c 6; } >"$work/cwd/cut.replay"
    head -n "$keep" "$games/shop.replay" >"$work/kept"
    # Without a terminal nothing is cut (the cut waits for the terminal), and a missing file is not
    # left behind made.
    cp "$work/cwd/cut.replay" "$work/cut.kept"
    local status=0
    (cd "$work/cwd" && "$game" --continue cut.replay) </dev/null >"$work/out" 2>&1 || status=$?
    ((status == 1)) || fail "--continue without a terminal gave $status: $(cat "$work/out")"
    cmp -s "$work/cwd/cut.replay" "$work/cut.kept" || fail "the file was cut without a terminal to go on on"
    status=0
    (cd "$work/cwd" && "$game" --continue new.replay) </dev/null >"$work/out" 2>&1 || status=$?
    ((status == 1)) || fail "--continue of a missing file without a terminal gave $status"
    [[ ! -e $work/cwd/new.replay ]] || fail "--continue without a terminal left a new file behind"
    start hold "$game" --replay "$work/kept" --speed 0
    expect_status 0
    local page
    page=$(snapshot)
    start hold "$game" --continue cut.replay
    wait_until "the page of the last whole key" shows_snapshot "$page"
    kill -KILL "$(program_pid)"
    expect_status 137
    cmp -s <(head -c "$(stat -c %s "$work/kept")" "$work/cwd/cut.replay") "$work/kept" ||
        fail "the whole lines before the cut are not kept as they were"
    [[ -z $(tail -c 1 "$work/cwd/cut.replay") ]] || fail "the line cut off is still there"

    # Cut inside its first line: no game yet, so a new one, the part line cut away.
    printf 'quellix-repl' >"$work/cwd/first.replay"
    start hold "$game" --continue first.replay
    wait_until "the welcome page" welcome_prompt_shown
    type_line normal
    wait_until "the status page" pane_has "<13> QUIT"
    kill -KILL "$(program_pid)"
    expect_status 137
    [[ $(head -n 1 "$work/cwd/first.replay") == "quellix-replay 1 game "* ]] || fail "the new game's file has no header"
    [[ $(sed -n 2p "$work/cwd/first.replay") == "key "*" n" ]] || fail "the new game's first key is not after its header"

    head -c "$(($(grep -b '^row 10 ' "$games/shop.replay" | cut -d: -f1) + 4))" "$games/shop.replay" >"$work/cwd/end.replay"
    start hold "$game" --continue end.replay
    expect_status 0
    expect_settings_restored
    shows_recorded_end "$games/shop.replay" || fail "the last page is not the recorded one"
    cmp -s "$games/shop.replay" "$work/cwd/end.replay" || fail "the end written again differs from the recorded one"
}

# A file the size limit (SIGXFSZ ignored) leaves no room in: the continued game stops at its first key
# wait, before it takes a key it could not keep, says why, and leaves the file as it was.
case_continue_write_fault() {
    head -n 26 "$games/victory.replay" >"$work/cwd/full.replay"
    cp "$work/cwd/full.replay" "$work/kept"
    prelude="trap '' XFSZ; ulimit -f 1" start hold "$game" --continue full.replay
    wait_until "the continued game" pane_has "<13> QUIT"
    expect_status 74
    expect_settings_restored
    expect_modes_restored
    tmx capture-pane -p -J -t test | grep -qxF \
        "quellix: cannot write 'full.replay': File too large; the game stopped at this page, kept for --continue" ||
        fail "the write fault is not said"
    cmp -s "$work/cwd/full.replay" "$work/kept" || fail "the file changed"
}

waiting_or_ended() { has_status || waiting_for_key "$(program_pid)"; }
last_line_is_key() { [[ $(tail -n 1 "$1") == "key "*" $2" ]]; }

# A continued game on a 48 KiB file system that fills while an answer is typed, key by key: each key
# the game takes is in the file, and at the first key wait whose key it could not keep (the room for
# it cannot be allocated) the game stops at once, status 74, saying so. With room again, --continue
# brings back the very page the player last saw, and the file holds what it held, unharmed. The
# recording is cut where its file's size is a little under a page (4066 bytes), so that the room
# made sure of at the fill runs out within the answer's few keys.
case_continue_disk_full() {
    disk=$work/cwd/disk
    mkdir "$disk"
    mount -t tmpfs -o size=48k quellix-test "$disk" 2>/dev/null || skip "cannot mount a tmpfs here (needs root)"
    # Unmounted on every way out, once the game (ours, by id) has gone.
    trap 'for pid in $(program_pid 2>/dev/null); do kill -KILL "$pid" 2>/dev/null; done; umount -l "$disk"; cleanup' EXIT
    head -n 312 "$games/victory.replay" >"$disk/game.replay"
    cp "$disk/game.replay" "$work/kept"
    start hold "$game" --continue disk/game.replay
    wait_until "the continued game at its prompt" pane_has "<13> QUIT"
    local row
    row=$(pane | grep -n '^? *$' | tail -n 1 | cut -d: -f1)
    [[ -n $row ]] || fail "no prompt on the continued page"
    local typed="" key filled=no keys_after_fill=0
    for key in 7 3 fill 1 0 0 0 0; do
        if [[ $key == fill ]]; then
            # The game waits for the next key with its room made sure of: now nothing is left.
            wait_until "the game to wait for a key" waiting_for_key "$(program_pid)"
            dd if=/dev/zero of="$disk/filler" bs=1024 2>/dev/null || true
            [[ $(df --output=avail -B1 "$disk" | tail -n 1 | tr -d ' ') == 0 ]] || fail "the file system is not full"
            filled=yes
            continue
        fi
        send_keys "-l $key"
        typed+=$key
        [[ $filled == yes ]] && keys_after_fill=$((keys_after_fill + 1))
        wait_until "'$key' to show" row_is "$row" "? $typed"
        wait_until "the game to wait for the next key, or to stop" waiting_or_ended
        last_line_is_key "$disk/game.replay" "$key" || fail "the key '$key' taken is not the file's last line"
        has_status && break
    done
    has_status || fail "the game took every key on a full file system"
    ((keys_after_fill <= 2)) || fail "$keys_after_fill keys were typed after the fill before the game stopped"
    expect_status 74
    expect_settings_restored
    expect_modes_restored
    # The page as the player last saw it (a long message may scroll its top rows off the pane), the
    # message on the line below the answer.
    local -a seen
    local whole prompt_at
    whole=$(tmx capture-pane -p -J -S - -t test | sed 's/ *$//')
    prompt_at=$(grep -nxF "? $typed" <<<"$whole" | tail -n 1 | cut -d: -f1)
    [[ -n $prompt_at ]] || fail "the answer typed is not left on the screen"
    mapfile -t seen < <(sed -n "$((prompt_at - row + 1)),${prompt_at}p" <<<"$whole")
    [[ $(sed -n "$((prompt_at + 1))p" <<<"$whole") == \
        "quellix: cannot write 'disk/game.replay': No space left on device; the game stopped at this page, kept for --continue" ]] ||
        fail "the full disk is not said on the line below the page"
    cmp -s <(head -c "$(stat -c %s "$work/kept")" "$disk/game.replay") "$work/kept" || fail "what was kept before changed"
    [[ -z $(tail -c 1 "$disk/game.replay") ]] || fail "the file ends in a line cut off"

    rm "$disk/filler"
    start hold "$game" --continue disk/game.replay
    wait_until "the continued game" pane_has "<13> QUIT"
    settle
    pane_rows_are "${seen[@]}" || fail "--continue does not bring back the page last seen"
    cursor_is "$((${#typed} + 2)),$((row - 1))" || fail "the cursor is at $(cursor), not after the answer typed"
    [[ -z $(pane | sed -n "$((row + 1)),\$p" | tr -d ' \n') ]] || fail "more than the page is shown"
    # And it goes on, recording: the answer taken.
    send_keys Enter
    wait_until "the answer to be taken" last_line_is_key "$disk/game.replay" Enter
}

# A game recorded here in the terminal, and the recorded games, pass the check of the WebAssembly
# runner under node with the very report the game's own --check gives; so does a changed row fail
# in both alike. Skipped without node or the web build, except in CI (CI=true).
case_wasm_check() {
    if ! command -v node >/dev/null || [[ ! -f $wasm_dir/quellix_headless_runner.js ]]; then
        [[ ${CI:-} == true ]] && fail "node or the web build ($wasm_dir) is missing, and CI needs this test"
        skip "node or the web build is missing (make web)"
    fi
    start hold "$game" --record fresh.replay
    play_short_game
    answer 13 "Hope you had fun"
    expect_status 0
    cp "$games"/*.replay "$work/cwd/"
    sed '/^end /,$ s/^row 7 .*/row 7 "changed"/' "$games/shop.replay" >"$work/cwd/changed.replay"
    local file native wasm native_status wasm_status
    for file in fresh.replay victory.replay defeat.replay shop.replay break.replay accents.replay changed.replay; do
        native_status=0 wasm_status=0
        native=$(cd "$work/cwd" && "$game" --replay "$file" --check 2>&1) || native_status=$?
        wasm=$(cd "$work/cwd" &&
            node "$wasm_dir/run_in_node.js" "$wasm_dir/quellix_headless_runner.js" --check-replay "$file" 2>&1) ||
            wasm_status=$?
        echo "$file: native $native_status, wasm $wasm_status"
        [[ $native == "$wasm" && $native_status == "$wasm_status" ]] ||
            fail "$file: native ($native_status) and wasm ($wasm_status) differ:
$native
$wasm"
        local expected=0
        [[ $file == changed.replay ]] && expected=1
        ((native_status == expected)) || fail "$file: --check gave $native_status, expected $expected: $native"
    done
}

case $case_name in
    record_and_check | record_refuses_existing | record_cut_short | record_hangup | replay_shows_last_page | replay_stops | \
        replay_pause | replay_pace | replay_bad_file | continue_refusals | continue_power_cut | continue_write_fault | continue_disk_full | \
        wasm_check)
        "case_$case_name" ;;
    *) echo "unknown case $case_name" >&2; exit 2 ;;
esac
echo "PASS: $case_name"

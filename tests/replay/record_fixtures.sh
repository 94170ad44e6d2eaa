#!/usr/bin/env bash
# Records the games of games/ for real: the game with --record in an 80x25 tmux pane, typed by tmux
# as a player would. The shop, the break and the accents are typed from here; the victory over the
# objective and the defeat depend on chance, so quellix_replay_maker --tmux plays them, reading each
# page from the pane and answering it by its plan (a victory the dice deny is played again).
#
# Usage: record_fixtures.sh GAME OUT_DIR MAKER [NAME...]   (default: shop break accents victory defeat)
set -euo pipefail

case_name=record_fixtures
game=$(realpath "$1")
out=$(realpath "$2")
maker=$(realpath "$3")
# shellcheck source-path=SCRIPTDIR source=../support/tmux_rig.sh
source "$(dirname "$0")/../support/tmux_rig.sh"

answer() {
    type_line "$1"
    wait_until "'$1' to lead to '$2'" pane_has "$2"
    settle
}

names=("${@:4}")
((${#names[@]})) || names=(shop break accents victory defeat)

# The shop: a half bomb, the repair offer, the armour upgrade, back, and quit.
record_shop() {
    start hold "$game" --record "$out/shop.replay"
    wait_until "the welcome page" welcome_prompt_shown
    answer Normal "<13> QUIT"
    answer 7 "<13> Main menu"
    answer 8 "Bought!"
    answer 1 "to fix your ship"
    answer y "Fixed"
    answer 7 "to raise your max amour"
    answer Y "Amour raised!"
    answer 13 "Amour 200 / 200"
    answer 13 "Hope you had fun"
    wait_until "the game to end" has_status
}

# The break: the map, then Ctrl+C while a command is typed, and a key.
record_break() {
    start hold "$game" --record "$out/break.replay"
    wait_until "the welcome page" welcome_prompt_shown
    answer hard "<13> QUIT"
    answer 0 "Y > Across"
    send_keys Space
    wait_until "the map's second page" pane_has "KEY:"
    send_keys Space
    wait_until "the status page" pane_has "<13> QUIT"
    send_keys "-l 12"
    send_keys C-c
    wait_until "the break" pane_has "Hit any key to return to system"
    sleep 1
    send_keys "-l x"
    wait_until "the game to end" has_status
}

# The accents: characters beyond ASCII typed into a command (their code page bytes, which the file
# writes as \xNN, in its keys and on its last page), then Ctrl+C and a key.
record_accents() {
    start hold "$game" --record "$out/accents.replay"
    wait_until "the welcome page" welcome_prompt_shown
    answer hard "<13> QUIT"
    send_keys "-l 1éß½"
    wait_until "the typed accents" pane_has "? 1éß½"
    send_keys C-c
    wait_until "the break" pane_has "Hit any key to return to system"
    sleep 1
    send_keys "-l x"
    wait_until "the game to end" has_status
}

# The planned games. The victory is won when the game ends at the objective's sector.
record_planned() {
    local name=$1 attempt
    deadline_seconds=600
    for attempt in 1 2 3 4 5; do
        rm -f "$out/$name.replay"
        start hold "$game" --record "$out/$name.replay"
        wait_until "the welcome page" welcome_prompt_shown
        "$maker" --tmux "$socket" "$work/status" "$name"
        wait_until "the game to end" has_status
        [[ $name != victory ]] || grep -q '^row [0-9]* "X: 30   Y: 30 ' "$out/$name.replay" && break
        echo "the $name was not won (attempt $attempt); again"
    done
    deadline_seconds=5
}

for name in "${names[@]}"; do
    rm -f "$out/$name.replay"
    case $name in
        shop | break | accents) "record_$name" ;;
        victory | defeat) record_planned "$name" ;;
        *) fail "no such game: $name" ;;
    esac
    echo "recorded $out/$name.replay"
done

#!/usr/bin/env bash
# Records the games of games/ for real: the game with --record in an 80x25 tmux pane, typed by tmux
# as a player would. The shop and the break are typed from here; the victory over the objective and
# the defeat depend on chance, so quellix_replay_maker --tmux plays them, reading each page from the
# pane and answering it by its plan (a victory the dice deny is played again).
#
# Usage: record_fixtures.sh GAME OUT_DIR MAKER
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

rm -f "$out/shop.replay" "$out/break.replay" "$out/victory.replay" "$out/defeat.replay"

# The shop: a half bomb, the repair offer, the armour upgrade, back, and quit.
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

# The break: the map, then Ctrl+C while a command is typed, and a key.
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
# The planned games. The victory is won when the game ends at the objective's sector.
deadline_seconds=600
for name in victory defeat; do
    for attempt in 1 2 3 4 5; do
        rm -f "$out/$name.replay"
        start hold "$game" --record "$out/$name.replay"
        wait_until "the welcome page" welcome_prompt_shown
        "$maker" --tmux "$socket" "$work/status" "$name"
        wait_until "the game to end" has_status
        [[ $name != victory ]] || grep -q '^row [0-9]* "X: 30   Y: 30 ' "$out/$name.replay" && break
        echo "the $name was not won (attempt $attempt); again"
    done
done
echo "recorded $out/shop.replay, break.replay, victory.replay and defeat.replay"

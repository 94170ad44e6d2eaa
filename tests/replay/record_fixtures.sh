#!/usr/bin/env bash
# Records the shop and break games of games/ for real: the game with --record in an 80x25 tmux
# pane, typed by tmux as a player would. (The victory and the defeat depend on chance, so they are
# made by quellix_replay_maker, whose player reads the page.)
#
# Usage: record_fixtures.sh GAME OUT_DIR
set -euo pipefail

case_name=record_fixtures
game=$(realpath "$1")
out=$(realpath "$2")
# shellcheck source-path=SCRIPTDIR source=../support/tmux_rig.sh
source "$(dirname "$0")/../support/tmux_rig.sh"

answer() {
    type_line "$1"
    wait_until "'$1' to lead to '$2'" pane_has "$2"
    settle
}

rm -f "$out/shop.replay" "$out/break.replay"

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
echo "recorded $out/shop.replay and $out/break.replay"

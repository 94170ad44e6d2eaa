#!/usr/bin/env bash
# Asciicasts shown by a real terminal: the output of every event of a game's asciicast, fed to an
# 80x25 tmux pane, leaves the game's recorded last page and cursor on it; a page of every screen byte
# shows each as its glyph.
#
# Usage: asciicast_terminal_test.sh CASE RENDER_TOOL GAMES_DIR
#   CASE is game:NAME (a recorded game of GAMES_DIR) or glyphs. RENDER_TOOL is
#   quellix_asciicast_render, which writes the cast and what to compare with.
#
# Exit status 77 means skipped (no tmux).
set -euo pipefail

case_name=$1
render=$(realpath "$2")
games=$(realpath "$3")
# shellcheck source-path=SCRIPTDIR source=../support/tmux_rig.sh
source "$(dirname "$0")/../support/tmux_rig.sh"

on_fail() {
    echo "--- expected rows (cursor $(cat "$work/cursor" 2>/dev/null)) ---"
    cat -A "$work/rows" 2>/dev/null | sed 's/\$$//'
}

# Feeds the events' output to a fresh pane and compares its rows and cursor with the page expected.
shows_expected_page() {
    start hold cat "$work/output"
    expect_status 0
    settle
    local -a rows
    mapfile -t rows <"$work/rows"
    ((${#rows[@]} == 25)) || fail "the render tool wrote ${#rows[@]} rows"
    pane_rows_are "${rows[@]}" || fail "the pane does not show the last page"
    cursor_is "$(cat "$work/cursor")" || fail "the cursor is at $(cursor), expected $(cat "$work/cursor")"
}

case_game() {
    local game=$games/${case_name#game:}.replay
    [[ -f $game ]] || fail "no recorded game $game"
    "$render" game "$game" "$work" || fail "the asciicast of $game was not written"
    shows_expected_page
}

case_glyphs() {
    "$render" glyphs "$work" || fail "the glyph page's asciicast was not written"
    shows_expected_page
    # The glyphs as the code page draws them, written out here apart from the program's table.
    local -a glyphs=(
        ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼ !"#$%&'"'"'()*+,-./0123456789:;<=>?'
        '@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂'
        'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐'
        '└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■'$'\u00a0'
    )
    pane_rows_are "${glyphs[@]}" || fail "the glyph rows differ"
}

case $case_name in
game:*) case_game ;;
glyphs) case_glyphs ;;
*)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "PASS ($case_name)"

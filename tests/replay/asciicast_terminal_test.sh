#!/usr/bin/env bash
# Asciicasts shown by a real terminal: the output of every event of a game's asciicast, fed to an
# 80x25 tmux pane, leaves the game's recorded last page and cursor on it; a page of every screen byte
# shows each as its glyph.
#
# Usage: asciicast_terminal_test.sh CASE RENDER_TOOL GAMES_DIR [GAME]
#   CASE is game:NAME (a recorded game of GAMES_DIR), glyphs, or program (quellix --replay FILE
#   --asciicast OUT, GAME being quellix). RENDER_TOOL is quellix_asciicast_render, which writes the
#   cast and what to compare with.
#
# Exit status 77 means skipped (no tmux).
set -euo pipefail

case_name=$1
render=$(realpath "$2")
games=$(realpath "$3")
program=${4:+$(realpath "$4")}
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

# The program writes each recorded game's asciicast as the render tool's, byte for byte, into a new
# file only: an existing one is refused and left as it was, and a replay that cannot be shown leaves
# no file behind.
case_program() {
    local name status
    for name in victory defeat shop break; do
        "$render" game "$games/$name.replay" "$work" || fail "the asciicast of $name was not written"
        "$program" --replay "$games/$name.replay" --asciicast "$work/cwd/$name.cast" >"$work/out" 2>&1 ||
            fail "--asciicast of $name: $(cat "$work/out")"
        [[ ! -s $work/out ]] || fail "--asciicast of $name said: $(cat "$work/out")"
        cmp -s "$work/cast" "$work/cwd/$name.cast" || fail "the asciicast of $name differs from the render tool's"
    done
    shows_expected_page
    echo "the player's" >"$work/cwd/kept.cast"
    status=0
    (cd "$work/cwd" && "$program" --replay "$games/shop.replay" --asciicast kept.cast) >"$work/out" 2>&1 || status=$?
    ((status == 2)) || fail "an existing file gave $status"
    [[ $(cat "$work/out") == "quellix: will not overwrite 'kept.cast': the file exists already" ]] || fail "it said: $(cat "$work/out")"
    [[ $(cat "$work/cwd/kept.cast") == "the player's" ]] || fail "the existing file was changed"
    sed '/^key /{x;s/^/x/;/^x\{5\}$/{x;s/^key \([0-9.]*\) .*/key \1 F12/;x};x}' "$games/shop.replay" >"$work/cwd/bad.replay"
    status=0
    (cd "$work/cwd" && "$program" --replay bad.replay --asciicast bad.cast) >"$work/out" 2>&1 || status=$?
    ((status == 2)) || fail "a replay that cannot be shown gave $status: $(cat "$work/out")"
    grep -q "^quellix: bad.replay:[0-9]*: " "$work/out" || fail "the refusal does not name the line: $(cat "$work/out")"
    [[ ! -e $work/cwd/bad.cast ]] || fail "a refused replay left its asciicast file"
}

case $case_name in
game:*) case_game ;;
glyphs) case_glyphs ;;
program) case_program ;;
*)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "PASS ($case_name)"

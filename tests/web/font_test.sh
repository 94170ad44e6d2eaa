#!/usr/bin/env bash
# The page's VGA font (web/site/fonts/vga9x16.woff2): web/fonts/make_font.py run again from
# Debian's fonts-pc must give the committed file byte for byte, and the committed file must hold a
# glyph for each of the 256 bytes of code page 437 and the font's licence and naming records.
# Skipped (status 77) without fonts-pc, python3-fonttools or woff2, except in CI (CI=true), where
# it fails.
#
#   font_test.sh SOURCE_DIR
set -u
source "$(dirname "$0")/../support/missing_tools.sh"
source_dir=$1
committed=$source_dir/web/site/fonts/vga9x16.woff2
ttf=/usr/share/fonts/pc/Px_IBM_VGA9.ttf

# A python3 with fontTools: the first on the PATH, or Debian's own.
python=
for candidate in python3 /usr/bin/python3; do
    if "$candidate" -c 'import fontTools' > /dev/null 2>&1; then
        python=$candidate
        break
    fi
done
missing=()
[[ -n $python ]] || missing+=("python3-fonttools")
command -v woff2_compress > /dev/null || missing+=("woff2 (woff2_compress)")
[[ -f $ttf ]] || missing+=("fonts-pc ($ttf)")
((${#missing[@]} == 0)) || without "${missing[*]}" "the font test"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

if ! "$python" "$source_dir/web/fonts/make_font.py" "$ttf" "$work/made.woff2" > "$work/log" 2>&1; then
    cat "$work/log"
    echo "FAIL: make_font.py failed"
    exit 1
fi
if ! cmp "$work/made.woff2" "$committed"; then
    echo "FAIL: $committed is not what web/fonts/make_font.py makes (run it and commit the result)"
    status=1
fi

"$python" - "$committed" <<'PYTHON' || status=1
import sys
from fontTools.ttLib import TTFont

font = TTFont(sys.argv[1])
failures = []
def check(condition, message):
    if not condition:
        failures.append(message)

check(font.flavor == 'woff2', f'flavor {font.flavor}, expected woff2')
# The 256 bytes as the page shows them (tests/web/page_rig.mjs has the same table).
GLYPHS = (' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼'
          ' !"#$%&\'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂'
          'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀'
          'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0')
check(len(GLYPHS) == 256, f'the test table has {len(GLYPHS)} glyphs')
cmap = font.getBestCmap()
glyf = font['glyf']
hmtx = font['hmtx']
for byte, c in enumerate(GLYPHS):
    name = cmap.get(ord(c))
    if not check(name is not None, f'byte {byte:#04x} ({c!r}, U+{ord(c):04X}) has no glyph'):
        continue
    check(hmtx[name][0] == 900, f'byte {byte:#04x}: advance {hmtx[name][0]}, expected 900 (9 of 16 px)')
    if c not in ' \u00a0':
        check(glyf[name].numberOfContours != 0, f'byte {byte:#04x} ({c!r}): an empty glyph')
check(len(cmap) == 255, f'{len(cmap)} code points mapped, expected the 255 of code page 437 (a subset)')
check(font['head'].unitsPerEm == 1600, f"units per em {font['head'].unitsPerEm}, expected 1600")

names = {record.nameID: record.toUnicode() for record in font['name'].names if record.platformID == 3}
for name_id, expected in [(0, 'VileR'), (1, 'Px IBM VGA9'), (8, 'VileR'), (9, 'VileR'),
                          (13, 'Creative Commons Attribution-ShareAlike 4.0 International'),
                          (14, 'http://creativecommons.org/licenses/by-sa/4.0/'), (10, 'subset')]:
    check(expected in names.get(name_id, ''), f'name record {name_id} is {names.get(name_id)!r}, expected it to hold {expected!r}')

for failure in failures:
    print('FAIL: ' + failure)
sys.exit(1 if failures else 0)
PYTHON
exit $status

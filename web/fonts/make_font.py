#!/usr/bin/env python3
"""Makes the page's VGA font: the IBM VGA 9x16 text font from Debian's fonts-pc (VileR's outline
conversion, CC BY-SA 4.0) cut down to the 256 glyphs of code page 437, as WOFF2.

    make_font.py [SOURCE.ttf [OUT.woff2]]

Defaults: /usr/share/fonts/pc/Px_IBM_VGA9.ttf and web/site/fonts/vga9x16.woff2 beside this
script. Needs python3-fonttools and woff2_compress (package woff2). The output depends only on the
source font: the same source gives the same bytes, which is what tests/web/font_test.sh checks
against the committed file.

Every naming record is kept (copyright, author, licence and its address, the vendor's address),
and a description record (name ID 10) says what was changed: the subset."""
import os
import shutil
import subprocess
import sys
import tempfile

from fontTools import subset
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = '/usr/share/fonts/pc/Px_IBM_VGA9.ttf'
OUT = os.path.normpath(os.path.join(HERE, '..', 'site', 'fonts', 'vga9x16.woff2'))

# Code page 437 as the PC's text mode shows it: the glyphs of bytes 0x01-0x1f and 0x7f, then ASCII,
# then the upper half (Python's cp437 codec). Byte 0 and 0xff show as blanks (space, no-break space).
LOW = '☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼'
CP437 = ' ' + LOW + ''.join(chr(c) for c in range(0x20, 0x7f)) + '⌂' + bytes(range(0x80, 0x100)).decode('cp437')
assert len(CP437) == 256 and len(set(CP437)) == 255  # bytes 0 and 0x20 are both a space

DESCRIPTION = ('PxPlus IBM VGA9 by VileR (https://int10h.org/oldschool-pc-fonts/), '
               'CC BY-SA 4.0; changed for Quellix: subset to the 256 glyphs of code page 437, WOFF2.')


def main(argv):
    source = argv[1] if len(argv) > 1 else SOURCE
    out = argv[2] if len(argv) > 2 else OUT
    woff2_compress = shutil.which('woff2_compress')
    if not woff2_compress:
        sys.exit('make_font.py: woff2_compress not found (Debian package woff2)')

    options = subset.Options()
    options.name_IDs = ['*']          # the default drops the licence records
    options.name_languages = ['*']
    options.notdef_outline = True
    options.recalc_timestamp = False  # the same source gives the same bytes (TTFont's own, too)
    font = TTFont(source, recalcTimestamp=False)
    missing = [hex(ord(c)) for c in CP437 if ord(c) not in font.getBestCmap()]
    if missing:
        sys.exit(f'make_font.py: {source} lacks code page 437 glyphs {missing}')
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in CP437])
    subsetter.subset(font)
    font['name'].setName(DESCRIPTION, 10, 3, 1, 0x409)

    with tempfile.TemporaryDirectory() as work:
        ttf = os.path.join(work, 'font.ttf')
        font.save(ttf)
        subprocess.run([woff2_compress, ttf], check=True, stdout=subprocess.DEVNULL)
        os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
        shutil.copyfile(os.path.join(work, 'font.woff2'), out)
    print(f'wrote {out} ({os.path.getsize(out)} bytes)')


if __name__ == '__main__':
    main(sys.argv)

"""Builds the main font, "Print Char 21", from the pixel shapes in glyphs.py.

One pixel is 80 font units, so at the editor's font height of 10 (ascent plus
descent = 800 units = one em) every pixel lands on a screen pixel.
"""

import os

from . import glyphs

UNIT = 80
EM = glyphs.CELL_H * UNIT
ADVANCE = glyphs.CELL_W * UNIT
# Fixed 'head' dates so that a rebuild gives the same bytes.
FIXED_TIME = 1577836800  # 2020-01-01


def _draw(glyph, rows):
    pen = glyph.glyphPen()
    for y, row in enumerate(rows):
        top = (glyphs.ASCENT_ROWS - y) * UNIT
        for x, c in enumerate(row):
            if c != '#':
                continue
            left = x * UNIT
            pen.moveTo((left, top - UNIT))
            pen.lineTo((left, top))
            pen.lineTo((left + UNIT, top))
            pen.lineTo((left + UNIT, top - UNIT))
            pen.closePath()
    pen = None
    glyph.removeOverlap()
    glyph.correctDirection()
    glyph.width = ADVANCE


def _cells():
    """Every code point of the font with its 6x10 bitmap."""
    base = glyphs.glyph_cells()
    cells = {cp: glyphs.full_width(rows) for cp, rows in base.items()}
    solid = glyphs.shade(7)
    # Inverse video of every printable ASCII and Latin-1 character at U+E100 + c.
    for c in list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)):
        cells[0xE100 + c] = glyphs.inverse(base[c])
    # The control-code slots of the inverse set: shades, then solid blocks.
    for i in range(8):
        cells[0xE110 + i] = glyphs.shade(i)
    for c in list(range(0x7F, 0xA0)):
        cells[0xE100 + c] = solid
    # U+E200..U+E2FF: the 256 block mosaics.
    for bits in range(256):
        cells[0xE200 + bits] = glyphs.mosaic(bits)
    return cells


def build_font(path):
    os.environ['SOURCE_DATE_EPOCH'] = str(FIXED_TIME)
    import fontforge  # imported late: only the font needs it

    font = fontforge.font()
    font.encoding = 'UnicodeFull'
    font.em = EM
    font.ascent = glyphs.ASCENT_ROWS * UNIT
    font.descent = glyphs.DESCENT_ROWS * UNIT
    font.fontname = 'PrintChar21'
    font.familyname = 'Print Char 21'
    font.fullname = 'Print Char 21'
    font.weight = 'Medium'
    font.version = '1.0'
    font.copyright = 'Copyright Quillon Works'
    font.appendSFNTName('English (US)', 'UniqueID', 'Quillon Works : Print Char 21 Medium : 1.0')
    font.appendSFNTName('English (US)', 'SubFamily', 'Medium')
    font.appendSFNTName('English (US)', 'Preferred Styles', 'Medium')
    font.os2_weight = 500
    font.os2_panose = (2, 0, 5, 9, 0, 0, 0, 0, 0, 0)  # monospaced
    for attr in ('os2_winascent', 'os2_typoascent', 'hhea_ascent'):
        setattr(font, attr, font.ascent)
    for attr in ('os2_windescent', 'hhea_descent'):
        setattr(font, attr, font.descent if attr == 'os2_windescent' else -font.descent)
    font.os2_typodescent = -font.descent
    font.os2_typolinegap = 0
    font.hhea_linegap = 0
    for attr in ('os2_winascent_add', 'os2_windescent_add', 'os2_typoascent_add',
                 'os2_typodescent_add', 'hhea_ascent_add', 'hhea_descent_add'):
        setattr(font, attr, False)

    notdef = font.createChar(-1, '.notdef')
    _draw(notdef, ["######"] + ["#....#"] * 8 + ["######"])
    for cp, rows in sorted(_cells().items()):
        g = font.createChar(cp)
        _draw(g, rows)

    font.generate(path, flags=('no-FFTM-table', 'omit-instructions', 'no-hints'))
    font.close()

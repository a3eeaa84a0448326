"""Drawing helpers shared by every picture: deterministic PNG output, pixel text,
supersampled shapes, seeded textures."""

import math
import random

from PIL import Image, ImageDraw, ImageFilter

from . import glyphs

_CELLS = glyphs.glyph_cells()

# Palette: the worn player and the parasite that took it over.
INK = (14, 14, 17)
BODY_DARK = (30, 30, 35)
BODY = (47, 46, 52)
BODY_LIGHT = (66, 64, 71)
PLATE = (58, 56, 62)
EDGE_LIGHT = (104, 101, 108)
LEGEND = (214, 206, 188)
LEGEND_DIM = (150, 144, 132)
AMBER = (246, 177, 69)
AMBER_DEEP = (196, 112, 36)
RUST = (170, 74, 48)
RED = (222, 60, 52)
PARASITE_BG = (9, 16, 18)
PARASITE_MID = (16, 34, 36)
CYAN = (74, 236, 206)
CYAN_DIM = (36, 120, 108)
MAGENTA = (236, 58, 138)
LCD = (163, 178, 146)
LCD_DARK = (61, 62, 61)


def rng(name):
    """A random generator seeded from a fixed name, so every run draws the same."""
    seed = 0
    for c in name.encode():
        seed = (seed * 131 + c) & 0xFFFFFFFF
    return random.Random(seed)


def save_png(img, path):
    # Pillow writes no time chunk; a fixed compression level keeps the bytes stable.
    img.save(path, format="PNG", optimize=False, compress_level=9)


def text_width(s, scale=1):
    return max(0, len(s) * glyphs.CELL_W * scale - scale)


def draw_text(img, x, y, s, fill, scale=1):
    """Pixel text; (x, y) is the top of the capitals."""
    d = ImageDraw.Draw(img)
    for i, ch in enumerate(s):
        cell = _CELLS.get(ord(ch), _CELLS[ord('?')])
        for row, bits in enumerate(cell):
            for col, c in enumerate(bits):
                if c == '#':
                    px = x + (i * glyphs.CELL_W + col) * scale
                    py = y + (row - 1) * scale
                    d.rectangle([px, py, px + scale - 1, py + scale - 1], fill=fill)


def composite(img, layer, xy=(0, 0)):
    """Lay an RGBA layer over img, blending by the layer's alpha.

    Drawing with a translucent colour straight into an RGBA image replaces
    pixels instead of blending, so translucent work goes through here (or
    into an RGB image through ImageDraw's "RGBA" mode, which does blend)."""
    if img.mode == "RGBA":
        img.alpha_composite(layer, xy)
    else:
        img.paste(layer.convert("RGB"), xy, layer)


def label(img, x, y, s, fill=LEGEND, shadow=(0, 0, 0, 150), scale=1, align="left"):
    """A printed legend with a faint shadow; align is left, centre or right of x."""
    w = text_width(s, scale)
    if align == "centre":
        x -= w // 2
    elif align == "right":
        x -= w
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    if shadow is not None:
        draw_text(layer, x + 1, y + 1, s, shadow, scale)
        composite(img, layer)
        layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    draw_text(layer, x, y, s, fill if len(fill) == 4 else fill + (255,), scale)
    composite(img, layer)


def noise_layer(size, name, amount, blur=0.0):
    """Grey noise as an L image centred on 128, scaled by amount (0..1)."""
    r = rng(name)
    w, h = size
    data = bytes(int(128 + (b - 128) * amount) for b in r.randbytes(w * h))
    img = Image.frombytes("L", size, data)
    if blur:
        img = img.filter(ImageFilter.GaussianBlur(blur))
    return img


def apply_grain(img, name, amount=0.18, blur=0.6):
    """Lighten and darken by a noise field: plastic grain, scuffs."""
    n = noise_layer(img.size, name, amount, blur)
    base = img.convert("RGB")
    light = Image.new("RGB", img.size, (255, 255, 255))
    dark = Image.new("RGB", img.size, (0, 0, 0))
    hi = n.point(lambda v: max(0, v - 128) * 2)
    lo = n.point(lambda v: max(0, 128 - v) * 2)
    base = Image.composite(light, base, hi.point(lambda v: v // 6))
    base = Image.composite(dark, base, lo.point(lambda v: v // 5))
    if img.mode == "RGBA":
        base.putalpha(img.getchannel("A"))
    return base


def vertical_gradient(size, top, bottom):
    w, h = size
    img = Image.new("RGB", size)
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / max(1, h - 1)
        d.line([(0, y), (w, y)], fill=mix(top, bottom, t))
    return img


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def supersampled(size, scale, paint, mode="RGBA", background=(0, 0, 0, 0)):
    """Paint at scale times the size, then shrink with a box filter for soft edges."""
    w, h = size
    big = Image.new(mode, (w * scale, h * scale), background)
    paint(ImageDraw.Draw(big), scale, big)
    return big.resize(size, Image.BOX)


def polar(cx, cy, r, deg):
    """Point at an angle measured clockwise from straight up."""
    a = math.radians(deg)
    return (cx + r * math.sin(a), cy - r * math.cos(a))


def soft_shadow(size, rect, radius, alpha, blur):
    """An RGBA image holding a blurred dark rounded rectangle."""
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).rounded_rectangle(rect, radius=radius, fill=alpha)
    mask = mask.filter(ImageFilter.GaussianBlur(blur))
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    img.putalpha(mask)
    return img


def patch(img, x, y, w, h, scale, paint):
    """Paint a supersampled w x h patch and composite it onto img at (x, y).

    paint(d, s) draws in patch coordinates multiplied by s."""
    layer = supersampled((w, h), scale, lambda d, s, _: paint(d, s))
    composite(img, layer, (x, y))


def screw(img, cx, cy, r=4, slot_deg=30):
    size = 2 * r + 6
    ox, oy = cx - size // 2, cy - size // 2

    def paint(d, s):
        c = ((cx - ox) * s, (cy - oy) * s)

        def disc(rr, fill):
            d.ellipse([c[0] - rr * s, c[1] - rr * s, c[0] + rr * s, c[1] + rr * s], fill=fill)
        disc(r + 1.2, (8, 8, 10, 170))
        disc(r, (138, 134, 140, 255))
        disc(r - 0.8, (96, 94, 100, 255))
        p0 = polar(c[0], c[1], (r - 0.8) * s, slot_deg)
        p1 = polar(c[0], c[1], (r - 0.8) * s, slot_deg + 180)
        d.line([p0, p1], fill=(28, 28, 32, 255), width=max(1, int(1.2 * s)))
    patch(img, ox, oy, size, size, 4, paint)

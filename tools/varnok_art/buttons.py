"""Button and switch pictures, and the overlays laid over controls."""

from PIL import Image, ImageDraw, ImageFilter

from . import canvas as c
from .layout import bounds


def _glow(img, colour, radius):
    """Blurred copy of img's alpha in one colour, under img."""
    halo = Image.new("RGBA", img.size, colour + (0,))
    halo.putalpha(img.getchannel("A").filter(ImageFilter.GaussianBlur(radius)))
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    out.alpha_composite(halo)
    out.alpha_composite(halo)
    out.alpha_composite(img)
    return out


def round_button(symbol, pressed, colour):
    """48x48 round push button; symbol(layer, dy, ink) draws its pixel emblem.
    Pressed: sunk by a pixel and lit in colour."""
    w = h = 48

    def paint(d, s, _):
        cx, cy = 24 * s, 24 * s
        def disc(r, fill, dy=0.0):
            d.ellipse([cx - r * s, cy - r * s + dy * s, cx + r * s, cy + r * s + dy * s], fill=fill)
        disc(21.5, (0, 0, 0, 150), 1.2)
        disc(21, (16, 16, 19, 255))
        disc(19.5, (70, 68, 75, 255) if not pressed else (30, 30, 34, 255))
        for i in range(12):
            t = i / 11
            base = (60, 59, 65) if not pressed else (26, 26, 30)
            top = (110, 108, 116) if not pressed else (44, 44, 50)
            off = (-3.5 if not pressed else 2.5) * t
            disc(18 * (1 - 0.45 * t), c.mix(base, top, t) + (255,), off)
        if pressed:
            d.ellipse([cx - 19.5 * s, cy - 19.5 * s, cx + 19.5 * s, cy + 19.5 * s], outline=colour + (200,), width=int(1.2 * s))
    img = c.supersampled((w, h), 4, paint)
    dy = 1 if pressed else 0
    ink = (colour if pressed else c.LEGEND) + (255,)
    glyph = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    symbol(glyph, dy, ink)
    if pressed:
        glyph = _glow(glyph, colour, 2.5)
    else:
        shadow = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        symbol(shadow, dy + 1, (0, 0, 0, 160))
        img.alpha_composite(shadow)
    img.alpha_composite(glyph)
    return img


def question_mark(layer, dy, ink):
    tw = c.text_width("?", 3)
    c.draw_text(layer, 24 - tw // 2, 14 + dy, "?", ink, 3)


def cassette(layer, dy, ink):
    """A pixel cassette: the merchandise is tapes."""
    d = ImageDraw.Draw(layer)
    x0, y0 = 12, 16 + dy
    d.rectangle([x0, y0, x0 + 23, y0 + 15], outline=ink, width=2)
    d.rectangle([x0 + 5, y0 + 4, x0 + 18, y0 + 8], outline=ink)
    for rx in (x0 + 8, x0 + 15):
        d.rectangle([rx - 1, y0 + 5, rx + 1, y0 + 7], fill=ink)
    d.line([(x0 + 5, y0 + 15), (x0 + 7, y0 + 12), (x0 + 16, y0 + 12), (x0 + 18, y0 + 15)], fill=ink)


def _base(background, key):
    x, y, w, h = bounds(key)
    return background.crop((x, y, x + w, y + h)).convert("RGB")


def toggle_lever(background, key, up, tip):
    """The tiny self-care style toggle: lever up (die) or down (nap)."""
    img = _base(background, key)
    w, h = img.size

    def paint(d, s, _):
        d.rounded_rectangle([1 * s, 1 * s, (w - 1) * s, (h - 1) * s], radius=3 * s, fill=(24, 26, 28, 255))
        d.rounded_rectangle([1 * s, 1 * s, (w - 1) * s, (h - 1) * s], radius=3 * s, outline=(0, 0, 0, 255), width=s)
        cx, cy = w / 2 * s, h / 2 * s
        d.ellipse([cx - 4 * s, cy - 4 * s, cx + 4 * s, cy + 4 * s], fill=(110, 112, 116, 255))
        end_y = (2.5 if up else h - 2.5) * s
        d.line([(cx, cy), (cx, end_y)], fill=(0, 0, 0, 255), width=int(3.6 * s))
        d.line([(cx, cy), (cx, end_y)], fill=(176, 178, 182, 255), width=int(2.4 * s))
        d.ellipse([cx - 2.6 * s, end_y - 2.6 * s, cx + 2.6 * s, end_y + 2.6 * s], fill=tip + (255,))
    c.composite(img, c.supersampled((w, h), 4, paint))
    return img


def slide_switch(background, key, up):
    """The tape-filter slide switch: knob up (filter in) or down (filter out)."""
    img = _base(background, key)
    w, h = img.size
    d = ImageDraw.Draw(img, "RGBA")
    d.rectangle([0, 0, w - 1, h - 1], fill=(10, 10, 12, 255))
    d.rectangle([w // 2 - 3, 3, w // 2 + 2, h - 4], fill=(0, 0, 0, 255))
    ky = 2 if up else h - 15
    d.rounded_rectangle([3, ky, w - 4, ky + 12], radius=2, fill=(96, 94, 100, 255), outline=(0, 0, 0, 255))
    for i in range(4):
        d.line([(5, ky + 3 + i * 2), (w - 6, ky + 3 + i * 2)], fill=(60, 58, 64, 255))
    led = c.AMBER if up else c.RED
    ly = h - 6 if up else 5
    d.ellipse([w // 2 - 2, ly - 2, w // 2 + 2, ly + 2], fill=led + (255,))
    return img


def glitch_switch(background, on):
    """"No" / "Maybe" segment switch; the lit side is the state."""
    img = _base(background, "Glitch Maybe Button")
    w, h = img.size
    d = ImageDraw.Draw(img, "RGBA")
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=4, fill=(4, 6, 6, 255), outline=(0, 0, 0, 255))
    split = 40
    left = [2, 2, split - 2, h - 3]
    right = [split + 1, 2, w - 3, h - 3]
    d.rounded_rectangle(left, radius=3, fill=(42, 12, 14, 255) if not on else (16, 14, 16, 255))
    d.rounded_rectangle(right, radius=3, fill=(50, 10, 36, 255) if on else (14, 16, 18, 255))
    text = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    no_col = c.RED if not on else (70, 40, 40)
    maybe_col = c.MAGENTA if on else (60, 46, 56)
    c.draw_text(text, (left[0] + left[2]) // 2 - c.text_width("NO", 2) // 2, 7, "NO", no_col + (255,), 2)
    c.draw_text(text, (right[0] + right[2]) // 2 - c.text_width("MAYBE", 2) // 2, 7, "MAYBE", maybe_col + (255,), 2)
    if on:
        text = _glow(text, c.MAGENTA, 2.0)
    else:
        text = _glow(text, c.RED, 1.5)
    c.composite(img, text)
    # Scan lines across the lit glass.
    for yy in range(3, h - 3, 2):
        d.line([(2, yy), (w - 3, yy)], fill=(0, 0, 0, 50))
    return img


def filter_off_overlay(background):
    """Covers the quality readout while the tape filter is switched out."""
    img = _base(background, "Qualty Off Overlay")
    w, h = img.size
    d = ImageDraw.Draw(img, "RGBA")
    d.rectangle([0, 0, w - 1, h - 1], fill=(20, 6, 6, 255))
    for i in range(-h, w, 8):
        d.line([(i, h), (i + h, 0)], fill=(60, 16, 14, 255), width=3)
    d.rectangle([8, 6, w - 9, h - 7], fill=(12, 4, 4, 255), outline=(90, 24, 20, 255))
    text = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    c.draw_text(text, w // 2 - c.text_width("FILTER OFF") // 2, h // 2 - 4, "FILTER OFF", c.RED + (255,))
    c.composite(img, _glow(text, c.RED, 1.5))
    return img


def quality_ring():
    """78x25 amber ring that help mode lays over the quality readout."""
    w, h = 78, 25
    def paint(d, s, _):
        d.rounded_rectangle([1.5 * s, 1.5 * s, (w - 1.5) * s, (h - 1.5) * s], radius=5 * s, outline=c.AMBER + (255,), width=int(1.6 * s))
        for x in (6, w - 6):
            d.ellipse([(x - 1.5) * s, (h / 2 - 1.5) * s, (x + 1.5) * s, (h / 2 + 1.5) * s], fill=c.AMBER + (255,))
    ring = c.supersampled((w, h), 4, paint)
    return _glow(ring, c.AMBER, 1.6)


def glitch_disabled_overlay():
    """Veil over the glitch sliders while the parasite sleeps."""
    w, h = bounds("Glitch Disable Overlay")[2:]
    # Colour is built opaque, then given the veil's alpha, so nothing overwrites it.
    colour = Image.new("RGB", (w, h), (4, 8, 8))
    d = ImageDraw.Draw(colour, "RGBA")
    for i in range(-h, w, 14):
        d.polygon([(i, h), (i + 6, h), (i + 6 + h, 0), (i + h, 0)], fill=(90, 16, 60, 110))
    for yy in range(0, h, 2):
        d.line([(0, yy), (w, yy)], fill=(0, 0, 0, 70))
    r = c.rng("dormant static")
    for _ in range(160):
        x, y = r.randrange(w), r.randrange(h)
        d.point((x, y), fill=(c.CYAN if r.random() < 0.5 else c.MAGENTA) + (r.randint(60, 160),))
    alpha = Image.new("L", (w, h), 205)
    box = [w // 2 - 52, h // 2 - 14, w // 2 + 52, h // 2 + 13]
    d.rectangle(box, fill=(2, 4, 4), outline=c.MAGENTA)
    ImageDraw.Draw(alpha).rectangle(box, fill=245)
    d.rectangle([0, 0, w - 1, h - 1], outline=(0, 0, 0))
    ImageDraw.Draw(alpha).rectangle([0, 0, w - 1, h - 1], outline=235)
    img = colour.convert("RGBA")
    img.putalpha(alpha)
    text = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    c.draw_text(text, w // 2 - c.text_width("DORMANT", 2) // 2, h // 2 - 10, "DORMANT", c.MAGENTA + (255,), 2)
    c.draw_text(text, w // 2 - c.text_width("glitch: no") // 2, h // 2 + 5, "glitch: no", c.CYAN_DIM + (255,))
    img.alpha_composite(_glow(text, c.MAGENTA, 1.4))
    return img


def commscreen_overlay():
    """140x38 bezel and glass over the phrase screen; the text shows through."""
    w, h = 140, 38
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img, "RGBA")
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=5, outline=(10, 12, 12, 255), width=3)
    d.rounded_rectangle([2, 2, w - 3, h - 3], radius=4, outline=(70, 78, 76, 255), width=1)
    # Inner shade along the top and left of the glass.
    for i in range(4):
        d.line([(3 + i, 3 + i), (w - 4, 3 + i)], fill=(0, 0, 0, 60 - i * 14))
        d.line([(3 + i, 3 + i), (3 + i, h - 4)], fill=(0, 0, 0, 50 - i * 12))
    # Glare.
    glare = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    gd = ImageDraw.Draw(glare)
    gd.polygon([(18, 3), (44, 3), (22, h - 3), (-4, h - 3)], fill=(255, 255, 255, 34))
    gd.polygon([(50, 3), (56, 3), (34, h - 3), (28, h - 3)], fill=(255, 255, 255, 22))
    img.alpha_composite(glare)
    # Dead pixels the parasite left.
    for x, y in ((117, 9), (118, 9), (96, 27), (12, 20)):
        d.point((x, y), fill=(30, 34, 30, 160))
    return img

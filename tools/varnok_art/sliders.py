"""Fader thumbs, their shadows and the four glitch-slider film strips."""

from PIL import Image, ImageDraw, ImageFilter

from . import canvas as c
from .layout import bounds

GLITCH_FRAMES = 97
GLITCH_THUMB = 25


def fader_thumb(accent):
    """23x40 fader cap: ribbed grey plastic with a coloured index line."""
    w, h = 23, 40

    def paint(d, s, _):
        d.rounded_rectangle([0.5 * s, 0.5 * s, (w - 0.5) * s, (h - 0.5) * s], radius=3 * s, fill=(10, 10, 12, 255))
        d.rounded_rectangle([1.2 * s, 1.0 * s, (w - 1.2) * s, (h - 1.6) * s], radius=2.5 * s, fill=(78, 76, 82, 255))
        for i in range(12):
            t = i / 11
            y = (3 + t * (h - 7)) * s
            col = c.mix((112, 110, 116), (52, 51, 56), t)
            d.rectangle([2.2 * s, y, (w - 2.2) * s, y + 2.0 * s], fill=col + (255,))
            d.line([(2.2 * s, y + 2.2 * s), ((w - 2.2) * s, y + 2.2 * s)], fill=(20, 20, 24, 255), width=max(1, int(0.6 * s)))
        cy = h / 2 * s
        d.rectangle([1.5 * s, cy - 1.6 * s, (w - 1.5) * s, cy + 1.6 * s], fill=(12, 12, 14, 255))
        d.rectangle([2.0 * s, cy - 0.9 * s, (w - 2.0) * s, cy + 0.9 * s], fill=accent + (255,))
    return c.supersampled((w, h), 4, paint)


def self_care_handle():
    """77x22 handle of the self-care fader: black chrome with a glowing slit."""
    w, h = 77, 22

    def paint(d, s, _):
        d.rounded_rectangle([0.5 * s, 0.5 * s, (w - 0.5) * s, (h - 0.5) * s], radius=6 * s, fill=(2, 4, 4, 255))
        for i in range(10):
            t = i / 9
            col = c.mix((70, 78, 80), (16, 20, 22), t)
            y0 = (1.5 + t * (h - 4)) * s
            d.rounded_rectangle([1.5 * s, y0, (w - 1.5) * s, y0 + 2.2 * s], radius=1 * s, fill=col + (255,))
        d.rounded_rectangle([1.5 * s, 1.5 * s, (w - 1.5) * s, (h - 1.5) * s], radius=5 * s, outline=(0, 0, 0, 255), width=int(0.8 * s))
        cy = h / 2 * s
        d.rounded_rectangle([8 * s, cy - 2 * s, (w - 8) * s, cy + 2 * s], radius=2 * s, fill=(0, 0, 0, 255))
        d.rounded_rectangle([9 * s, cy - 1 * s, (w - 9) * s, cy + 1 * s], radius=1 * s, fill=c.CYAN + (255,))
        for x in (4, w - 4):
            d.ellipse([(x - 1.3) * s, cy - 1.3 * s, (x + 1.3) * s, cy + 1.3 * s], fill=(120, 130, 132, 255))
    img = c.supersampled((w, h), 4, paint)
    glow = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(glow).rectangle([10, 9, w - 10, 12], fill=c.CYAN + (120,))
    glow = glow.filter(ImageFilter.GaussianBlur(1.5))
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.alpha_composite(img)
    out.alpha_composite(glow)
    out.putalpha(img.getchannel("A"))
    return out


def desync_shadow():
    """32x53 soft shadow cast down and right by a 23x40 thumb placed at (3, 3)."""
    img = c.soft_shadow((32, 53), [5, 7, 27, 46], 4, 170, 2.6)
    return img


def self_care_shadow():
    """71x79 shadow of the self-care handle: it drips like something wet."""
    w, h = 71, 79
    mask = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(mask)
    d.rounded_rectangle([3, 0, w - 3, 16], radius=6, fill=190)
    drips = [(12, 38, 5), (24, 66, 4), (37, 50, 6), (50, 72, 4), (60, 34, 4)]
    for x, ln, r in drips:
        d.rectangle([x - r + 1, 8, x + r - 1, ln], fill=150)
        d.ellipse([x - r, ln - r, x + r, ln + r], fill=150)
    mask = mask.filter(ImageFilter.GaussianBlur(2.0))
    img = Image.new("RGBA", (w, h), (0, 6, 6, 0))
    img.putalpha(mask)
    # A faint cyan sheen down the drips.
    sheen = Image.new("L", (w, h), 0)
    sd = ImageDraw.Draw(sheen)
    for x, ln, r in drips:
        sd.line([(x - 1, 14), (x - 1, ln - 2)], fill=70)
    colour = Image.new("RGBA", (w, h), c.CYAN + (0,))
    colour.putalpha(sheen.filter(ImageFilter.GaussianBlur(0.6)))
    img.alpha_composite(colour)
    return img


def glitch_strip(background, key, accent):
    """97 frames of one glitch slider, its thumb stepping across the 97-pixel travel."""
    x, y, w, h = bounds(key)
    base = background.crop((x, y, x + w, y + h)).convert("RGB")
    out = Image.new("RGB", (w, h * GLITCH_FRAMES))
    r = c.rng(key)
    flecks = [(r.randrange(2, w - 2), r.randrange(3, h - 3)) for _ in range(40)]
    for k in range(GLITCH_FRAMES):
        frame = base.copy()
        d = ImageDraw.Draw(frame, "RGBA")
        tx = round(k * (w - GLITCH_THUMB) / (GLITCH_FRAMES - 1))
        mid = h // 2
        # Track: a dark groove, lit with data blocks up to the thumb.
        d.rectangle([2, mid - 2, w - 3, mid + 1], fill=(0, 0, 0, 255))
        fill_to = tx + GLITCH_THUMB // 2
        for bx in range(3, fill_to, 4):
            t = bx / max(1, w)
            a = 120 + int(135 * t)
            d.rectangle([bx, mid - 1, bx + 2, mid], fill=accent + (a,))
        for fx, fy in flecks:
            if fx < fill_to and (fx * 7 + k) % 11 == 0:
                d.point((fx, fy), fill=accent + (110,))
        # Thumb.
        d.rounded_rectangle([tx, 1, tx + GLITCH_THUMB - 1, h - 2], radius=3, fill=(6, 8, 8, 255))
        d.rounded_rectangle([tx + 1, 2, tx + GLITCH_THUMB - 2, h - 3], radius=2, fill=(52, 58, 60, 255))
        d.rectangle([tx + 2, 3, tx + GLITCH_THUMB - 3, mid - 2], fill=(82, 90, 92, 255))
        d.line([(tx + 4, mid), (tx + GLITCH_THUMB - 5, mid)], fill=accent + (255,))
        d.line([(tx + 4, mid + 1), (tx + GLITCH_THUMB - 5, mid + 1)], fill=(0, 0, 0, 200))
        for gx in (tx + 7, tx + 12, tx + 17):
            d.line([(gx, mid + 3), (gx, h - 5)], fill=(20, 24, 26, 255))
        out.paste(frame, (0, k * h))
    return out

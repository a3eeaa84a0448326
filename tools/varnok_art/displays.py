"""Readouts and screens: hexadecimal digit strips, the quality readout, the
sanity screen and the sigil that interrupts it."""


from PIL import Image, ImageDraw, ImageFilter

from . import canvas as c
from .layout import bounds

# Segments a..g of a 7x13 seven-segment digit (x0, y0, x1, y1 inclusive).
_SEGMENTS = {
    'a': (2, 1, 5, 2), 'b': (6, 3, 7, 6), 'c': (6, 9, 7, 12), 'd': (2, 13, 5, 14),
    'e': (0, 9, 1, 12), 'f': (0, 3, 1, 6), 'g': (2, 7, 5, 8),
}
_HEX = ["abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc",
        "abcdefg", "abcdfg", "abcefg", "cdefg", "adef", "bcdeg", "adefg", "aefg"]


def seven_segment(img, x, y, digit, on, off):
    d = ImageDraw.Draw(img, "RGBA")
    lit = _HEX[digit]
    for name, (x0, y0, x1, y1) in _SEGMENTS.items():
        d.rectangle([x + x0, y + y0, x + x1, y + y1], fill=on if name in lit else off)


def _glow(layer, colour, radius, strength=1):
    halo = Image.new("RGBA", layer.size, colour + (0,))
    halo.putalpha(layer.getchannel("A").filter(ImageFilter.GaussianBlur(radius)))
    out = Image.new("RGBA", layer.size, (0, 0, 0, 0))
    for _ in range(strength):
        out.alpha_composite(halo)
    out.alpha_composite(layer)
    return out


PLACES = ["ones", "tens", "hund", "thou"]
READOUTS = [("lngth", "Glitch Length Readout"), ("prob", "Glitch Prob Readout"),
            ("cntr", "Glitch Center Readout"), ("spwid", "Glitch Width Readout")]


def digit_file(group, place):
    return "%s-val-%s_filmstrip_16frame_9x16framesize.png" % (group, place)


def digit_strips(background):
    """16 strips, one per place: the digits 0..F drawn over that place's own background."""
    out = {}
    for group, key in READOUTS:
        x, y, w, h = bounds(key)
        for i, place in enumerate(PLACES):
            px = x + (3 - i) * 9
            base = background.crop((px, y, px + 9, y + 16)).convert("RGB")
            strip = Image.new("RGB", (9, 256))
            for digit in range(16):
                frame = base.copy()
                layer = Image.new("RGBA", (9, 16), (0, 0, 0, 0))
                seven_segment(layer, 1, 0, digit, c.CYAN + (255,), (40, 120, 110, 16))
                c.composite(frame, _glow(layer, c.CYAN, 0.8))
                strip.paste(frame, (0, digit * 16))
            out[digit_file(group, place)] = strip
    return out


def quality_readout(background):
    """364 frames: the tape quality as a percentage and a bar, on an amber LCD."""
    x, y, w, h = bounds("Qualty Readout")
    base = background.crop((x, y, x + w, y + h)).convert("RGB")
    frames = 364
    out = Image.new("RGB", (w, h * frames))
    dim = (70, 44, 14, 45)
    for k in range(frames):
        v = k / (frames - 1)
        frame = base.copy()
        d = ImageDraw.Draw(frame, "RGBA")
        d.rectangle([1, 1, w - 2, h - 2], fill=(18, 11, 4, 255))
        layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        c.draw_text(layer, 4, 4, "TAPE Q", c.AMBER + (210,))
        pct = int(round(v * 100))
        digits = "%3d" % pct
        for i, ch in enumerate(digits):
            dx = 44 + i * 10
            if ch != ' ':
                seven_segment(layer, dx, 2, int(ch), c.AMBER + (255,), dim)
        c.draw_text(layer, 76, 9, "%", c.AMBER + (200,))
        # 26 bar segments; the leading one glows in proportion.
        segs = 26
        amount = v * segs
        for i in range(segs):
            sx = 4 + i * 3
            if i < int(amount):
                col = c.AMBER + (255,)
            elif i == int(amount) and i < segs:
                col = c.AMBER + (int(60 + 195 * (amount - i)),)
            else:
                col = dim
            ImageDraw.Draw(layer).rectangle([sx, 22, sx + 1, 28], fill=col)
        c.composite(frame, _glow(layer, c.AMBER, 1.0))
        for yy in range(2, h - 2, 2):
            d.line([(2, yy), (w - 3, yy)], fill=(0, 0, 0, 40))
        out.paste(frame, (0, k * h))
    return out


def _scanlines(img, alpha=60):
    d = ImageDraw.Draw(img, "RGBA")
    for yy in range(0, img.size[1], 2):
        d.line([(0, yy), (img.size[0], yy)], fill=(0, 0, 0, alpha))


def _vignette(size, strength=170):
    w, h = size
    mask = Image.new("L", size, strength)
    ImageDraw.Draw(mask).rounded_rectangle([6, 6, w - 7, h - 7], radius=18, fill=0)
    mask = mask.filter(ImageFilter.GaussianBlur(7))
    v = Image.new("RGBA", size, (0, 0, 0, 0))
    v.putalpha(mask)
    return v


def _face(v, scale):
    """The parasite's face at sanity v (1 calm, 0 lost), drawn at scale."""
    w, h = 95, 123
    colour = c.mix(c.RED, c.AMBER, v * 2) if v < 0.5 else c.mix(c.AMBER, c.CYAN, (v - 0.5) * 2)

    def paint(d, s, _):
        cx, cy = 47.5 * s, 64 * s
        lw = max(1, int(1.6 * s))
        # Head: a rounded skull shape that bulges as it loses itself.
        hw, hh = (30 + 3 * (1 - v)) * s, 36 * s
        d.ellipse([cx - hw, cy - hh, cx + hw, cy + hh * 0.9], outline=colour + (255,), width=lw)
        # Eyes: open and round when calm, narrowing to slits, then spirals.
        for side in (-1, 1):
            ex, ey = cx + side * 12 * s, cy - 8 * s
            open_h = (2 + 6 * v) * s
            d.ellipse([ex - 7 * s, ey - open_h, ex + 7 * s, ey + open_h], outline=colour + (255,), width=lw)
            pr = (1.5 + 2.5 * (1 - v)) * s
            px = ex + side * (1 - v) * 2 * s
            d.ellipse([px - pr, ey - pr, px + pr, ey + pr], fill=colour + (255,))
            if v < 0.35:
                turns = int((0.35 - v) * 30) + 3
                pts = [c.polar(px, ey, (0.6 + i * 0.55) * s, i * 50 * side) for i in range(turns)]
                d.line(pts, fill=(0, 0, 0, 255), width=max(1, int(0.8 * s)))
        # Mouth: a smile that flattens and turns to teeth.
        my = cy + 16 * s
        curve = (v - 0.5) * 2  # 1 smile, -1 frown
        pts = []
        for i in range(21):
            t = i / 20
            x = cx + (t - 0.5) * 34 * s
            yy = my + curve * 7 * s * (1 - (2 * t - 1) ** 2)
            if v < 0.4:
                yy += (2.5 if i % 2 else -2.5) * s * (0.4 - v) * 2.5
            pts.append((x, yy))
        d.line(pts, fill=colour + (255,), width=lw)
        # Antennae of the thing: it is not entirely a face.
        for side in (-1, 1):
            base = (cx + side * 16 * s, cy - 31 * s)
            tip = (cx + side * (24 + 6 * (1 - v)) * s, cy - (46 - 4 * (1 - v)) * s)
            d.line([base, tip], fill=colour + (255,), width=lw)
            d.ellipse([tip[0] - 2 * s, tip[1] - 2 * s, tip[0] + 2 * s, tip[1] + 2 * s], fill=colour + (255,))
    return c.supersampled((w, h), scale, paint), colour


def sanity_strip():
    w, h = 95, 123
    frames = 91
    out = Image.new("RGB", (w, h * frames))
    for k in range(frames):
        v = k / (frames - 1)
        r = c.rng("sanity %d" % k)
        frame = Image.new("RGB", (w, h), (4, 12, 12))
        face, colour = _face(v, 3)
        c.composite(frame, _glow(face, colour, 2.0))
        # Tearing: rows shift sideways as sanity drops.
        tear = (1 - v) ** 2
        torn = frame.copy()
        y = 0
        while y < h:
            band = r.randint(2, 9)
            shift = int(r.gauss(0, 9 * tear)) if r.random() < 0.2 + 0.6 * tear else 0
            if shift:
                strip = frame.crop((0, y, w, min(h, y + band)))
                torn.paste((4, 12, 12), (0, y, w, min(h, y + band)))
                torn.paste(strip, (shift, y))
            y += band
        frame = torn
        d = ImageDraw.Draw(frame, "RGBA")
        for _ in range(int(180 * tear)):
            d.point((r.randrange(w), r.randrange(h)), fill=colour + (r.randint(40, 180),))
        # Header text and the level bar.
        c.draw_text(frame, 5, 5, "%3d%%" % int(round(v * 100)), colour)
        state = "OK" if v > 0.66 else ("WARN" if v > 0.33 else "LOST")
        c.draw_text(frame, w - 5 - c.text_width(state), 5, state, colour)
        d.rectangle([5, h - 10, w - 6, h - 6], outline=colour + (140,))
        d.rectangle([6, h - 9, 6 + int((w - 13) * v), h - 7], fill=colour + (220,))
        _scanlines(frame, 70)
        c.composite(frame, _vignette((w, h)))
        out.paste(frame, (0, k * h))
    return out


def sigil_strip():
    """14 frames of a sigil that burns brighter and more complete, turning as it goes."""
    w, h = 95, 123
    frames = 14
    out = Image.new("RGB", (w, h * frames))
    for k in range(frames):
        t = (k + 1) / frames
        rot = k * 360 / frames / 7 * 3

        def paint(d, s, _, t=t, rot=rot):
            cx, cy = 47.5 * s, 60 * s
            col = c.mix((120, 10, 40), c.MAGENTA, t) + (255,)
            lw = max(1, int(1.4 * s))
            R = 38 * s
            # Outer circle drawn as far as the sigil has burnt in.
            d.arc([cx - R, cy - R, cx + R, cy + R], rot - 90, rot - 90 + 360 * min(1, 0.3 + t), fill=col, width=lw)
            R2 = 32 * s
            d.ellipse([cx - R2, cy - R2, cx + R2, cy + R2], outline=col, width=max(1, int(0.8 * s)))
            pts = [c.polar(cx, cy, R2, rot + i * 360 / 7 * 3) for i in range(8)]
            n = max(2, int(round(2 + 6 * t)))
            d.line(pts[:n], fill=col, width=lw)
            for i in range(7):
                a = -rot + i * 360 / 7
                p = c.polar(cx, cy, 35 * s, a)
                q = c.polar(cx, cy, 42 * s, a + 8)
                d.line([p, q], fill=col, width=lw)
            r3 = (4 + 5 * t) * s
            d.ellipse([cx - r3, cy - r3, cx + r3, cy + r3], outline=col, width=lw)
            d.ellipse([cx - 2 * s, cy - 2 * s, cx + 2 * s, cy + 2 * s], fill=(255, 230, 240, 255))
        frame = Image.new("RGB", (w, h), (10, 2, 6))
        art = c.supersampled((w, h), 3, paint)
        c.composite(frame, _glow(art, c.MAGENTA, 2.5, 2))
        c.label(frame, w // 2, h - 16, "OBEY", c.MAGENTA + (int(100 + 155 * t),), shadow=None, align="centre")
        _scanlines(frame, 80)
        c.composite(frame, _vignette((w, h)))
        out.paste(frame, (0, k * h))
    return out

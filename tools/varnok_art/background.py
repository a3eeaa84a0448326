"""The 608x773 window background: a worn portable cassette player whose right
half has been overgrown by the data parasite. Every label and scale is printed
here, at the rectangles of the layout."""

import math

from PIL import Image, ImageDraw, ImageFilter

from . import canvas as c
from .layout import bounds

W, H = 608, 773
BOTTOM_BAR = 716


def _boundary(y):
    """x where the parasite's territory begins on row y."""
    return 354 + 7 * math.sin(y / 37.0) + 4 * math.sin(y / 11.0 + 1.3)


def _body():
    img = c.vertical_gradient((W, H), (60, 58, 65), (33, 32, 37))
    img = c.apply_grain(img, "body grain", 0.35, 0.7)
    # Long horizontal brushing and a few scuffs on the plastic.
    d = ImageDraw.Draw(img, "RGBA")
    r = c.rng("scuffs")
    for _ in range(220):
        y = r.uniform(0, BOTTOM_BAR)
        x = r.uniform(0, 360)
        ln = r.uniform(4, 40)
        a = r.randint(4, 12)
        col = (255, 255, 255, a) if r.random() < 0.5 else (0, 0, 0, a + 8)
        d.line([(x, y), (x + ln, y + r.uniform(-1.5, 1.5))], fill=col, width=1)
    return img


def _parasite(img):
    """Dark circuit-grown territory to the right of a wavering edge."""
    mask = Image.new("L", (W, H), 0)
    md = ImageDraw.Draw(mask)
    for y in range(BOTTOM_BAR):
        md.line([(_boundary(y), y), (W, y)], fill=255)
    territory = c.vertical_gradient((W, H), (14, 26, 28), (8, 14, 16))
    territory = c.apply_grain(territory, "parasite grain", 0.3, 0.5)
    # A faint hex dump of the stream the parasite lives in, row after row.
    r = c.rng("hex dump")
    dump = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    for y in range(4, BOTTOM_BAR - 8, 10):
        line = " ".join("%02X" % r.randrange(256) for _ in range(14))
        shade = r.randint(10, 22)
        c.draw_text(dump, 362 + (y // 10 % 3), y, line, (70, 210, 190, shade))
    c.composite(territory, dump)
    td = ImageDraw.Draw(territory, "RGBA")
    r = c.rng("traces")
    for _ in range(90):
        x = r.randrange(360, W, 6)
        y = r.randrange(0, BOTTOM_BAR, 6)
        col = (60, 200, 176, r.randint(30, 70))
        pts = [(x, y)]
        for _ in range(r.randint(3, 9)):
            dx, dy = r.choice([(6, 0), (-6, 0), (0, 6), (0, -6), (6, 6), (-6, 6)])
            n = r.randint(1, 6)
            x, y = x + dx * n, y + dy * n
            pts.append((x, y))
        td.line(pts, fill=col, width=1)
        ex, ey = pts[-1]
        td.rectangle([ex - 1, ey - 1, ex + 1, ey + 1], outline=(80, 230, 200, 90))
    img.paste(territory, (0, 0), mask)

    # The edge rots into the device: loose pixels, cyan and magenta flecks.
    d = ImageDraw.Draw(img, "RGBA")
    for _ in range(700):
        y = r.uniform(0, BOTTOM_BAR)
        depth = r.expovariate(1 / 10.0)
        x = _boundary(y) - depth
        s = r.choice([1, 1, 2, 2, 3])
        if r.random() < 0.7:
            col = (10, 18, 20, 230)
        elif r.random() < 0.6:
            col = c.CYAN + (r.randint(60, 160),)
        else:
            col = c.MAGENTA + (r.randint(60, 150),)
        x = int(x) // 2 * 2
        y = int(y) // 2 * 2
        d.rectangle([x, y, x + s - 1, y + s - 1], fill=col)
    # A glowing seam along the edge.
    glow = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    gd = ImageDraw.Draw(glow)
    gd.line([(_boundary(y), y) for y in range(0, BOTTOM_BAR, 2)], fill=c.CYAN + (120,), width=2)
    glow = glow.filter(ImageFilter.GaussianBlur(2.2))
    c.composite(img, glow)


def _tendrils(img):
    """Three traces that crawl from the parasite over the player's face."""
    d = ImageDraw.Draw(img, "RGBA")
    paths = [
        [(352, 54), (334, 54), (334, 40), (288, 40), (280, 32), (236, 32)],
        [(352, 252), (330, 252), (322, 260), (230, 260), (224, 266)],
        [(352, 574), (320, 574), (312, 582), (250, 582)],
        [(356, 420), (350, 414), (350, 400)],
    ]
    for pts in paths:
        d.line(pts, fill=(10, 16, 18, 200), width=3)
        d.line(pts, fill=c.CYAN_DIM + (200,), width=1)
        ex, ey = pts[-1]
        d.ellipse([ex - 2, ey - 2, ex + 2, ey + 2], fill=c.CYAN + (200,))


def _engraved_box(img, x0, y0, x1, y1, title=None, colour=c.LEGEND_DIM):
    d = ImageDraw.Draw(img, "RGBA")
    d.rounded_rectangle([x0 + 1, y0 + 1, x1 + 1, y1 + 1], radius=5, outline=(255, 255, 255, 28))
    d.rounded_rectangle([x0, y0, x1, y1], radius=5, outline=(0, 0, 0, 150))
    if title:
        tw = c.text_width(title)
        d.rectangle([x0 + 8, y0 - 4, x0 + 14 + tw, y0 + 4], fill=_sample(img, x0 + 10, y0 - 6))
        c.label(img, x0 + 11, y0 - 3, title, colour)


def _sample(img, x, y):
    return img.getpixel((x, y))


def _recess(img, rect, radius=4, depth=110, fill=(16, 16, 19, 255)):
    """A window sunk into the casing: dark fill, shadowed top edge, lit bottom."""
    x0, y0, x1, y1 = rect
    sh = c.soft_shadow((W, H), [x0, y0 - 1, x1, y1 - 2], radius, depth, 1.5)
    c.composite(img, sh)
    d = ImageDraw.Draw(img, "RGBA")
    d.rounded_rectangle([x0, y0 + 1, x1, y1 + 1], radius=radius, fill=(255, 255, 255, 30))
    d.rounded_rectangle(rect, radius=radius, fill=fill)


def _knob_scale(img, cx, cy, r_in, r_out, ticks, colour, major_every=5):
    """Tick marks from minimum (lower left) to maximum (lower right)."""
    def paint(d, s):
        for i in range(ticks):
            a = -135 + 270 * i / (ticks - 1)
            major = i % major_every == 0 or i == ticks - 1
            ro = r_out + (1.5 if major else 0)
            p0 = c.polar(cx * s, cy * s, r_in * s, a)
            p1 = c.polar(cx * s, cy * s, ro * s, a)
            d.line([p0, p1], fill=colour + ((230,) if major else (150,)), width=int(s * (1.3 if major else 0.9)))
    size = int(2 * (r_out + 4))
    ox, oy = int(cx - size / 2), int(cy - size / 2)
    c.patch(img, ox, oy, size, size, 4,
            lambda d, s: paint_offset(d, s, paint, ox, oy))


def paint_offset(d, s, paint, ox, oy):
    """Run paint with coordinates moved into a patch at (ox, oy)."""
    class Moved:
        def line(self, pts, **kw):
            d.line([((x - ox * s), (y - oy * s)) for x, y in pts], **kw)

        def ellipse(self, box, **kw):
            d.ellipse([box[0] - ox * s, box[1] - oy * s, box[2] - ox * s, box[3] - oy * s], **kw)

        def arc(self, box, start, end, **kw):
            d.arc([box[0] - ox * s, box[1] - oy * s, box[2] - ox * s, box[3] - oy * s], start, end, **kw)

        def polygon(self, pts, **kw):
            d.polygon([((x - ox * s), (y - oy * s)) for x, y in pts], **kw)
    paint(Moved(), s)


def _knob_well(img, key, ring_gap, ticks, title, sub, colour=c.LEGEND, tick_colour=c.LEGEND_DIM):
    x, y, w, h = bounds(key)
    cx, cy = x + w / 2, y + h / 2
    r = w / 2
    sh = c.soft_shadow((W, H), [x - 2, y, x + w + 2, y + h + 4], w, 120, 2.5)
    c.composite(img, sh)
    _knob_scale(img, cx, cy, r + ring_gap, r + ring_gap + 3, ticks, tick_colour)
    if title:
        c.label(img, x + w + 9, int(cy) - 10, title, colour)
    if sub:
        c.label(img, x + w + 9, int(cy) + 1, sub, c.LEGEND_DIM)


def _quality(img):
    x, y, w, h = bounds("Qualty Knob")
    cx, cy = x + w / 2, y + h / 2
    # A brushed metal collar around the big knob.
    def collar(d, s):
        R = 44 * s
        d.ellipse([cx * s - R, cy * s - R, cx * s + R, cy * s + R], fill=(22, 22, 26, 255))
        R2 = 41 * s
        d.ellipse([cx * s - R2, cy * s - R2, cx * s + R2, cy * s + R2], fill=(40, 39, 44, 255))
    size = 100
    ox, oy = int(cx - 50), int(cy - 50)
    c.patch(img, ox, oy, size, size, 4, lambda d, s: paint_offset(d, s, collar, ox, oy))
    _knob_scale(img, cx, cy, 46, 50, 21, c.AMBER)
    c.label(img, int(cx), 66, "QUALITY", c.AMBER, align="centre")
    c.label(img, int(cx) - 44, int(cy) + 40, "0", c.LEGEND_DIM, align="centre")
    c.label(img, int(cx) + 44, int(cy) + 40, "100", c.LEGEND_DIM, align="centre")
    # Readout window and the filter switch beside it.
    rx, ry, rw, rh = bounds("Qualty Readout")
    _recess(img, [rx - 3, ry - 3, rx + rw + 2, ry + rh + 2], 4, 140, (10, 10, 12, 255))
    sx, sy, sw, sh_ = bounds("Qualty Enable")
    _recess(img, [sx - 2, sy - 2, sx + sw + 1, sy + sh_ + 1], 3, 120, (12, 12, 14, 255))
    c.label(img, sx + sw // 2, sy - 15, "TAPE", c.LEGEND_DIM, align="centre")
    c.label(img, sx + sw // 2, sy - 7, "FLTR", c.LEGEND, align="centre")


def _device_knobs(img):
    _knob_well(img, "Distortion Knob", 3, 11, "DRIVE", "0-12 dB")
    _knob_well(img, "Short Knob", 3, 11, "SHORT", "0-100 %")
    _knob_well(img, "Noise Knob", 3, 11, "NOISE", "-90..-6")
    _knob_well(img, "Rate Knob", 3, 11, "RATE", "WOW  Hz")
    _knob_well(img, "DLTA Knob", 3, 11, "DELTA", "WOW  ms")


def _fader_slot(img, key, thumb_h, label_text):
    x, y, w, h = bounds(key)
    cx = x + w // 2
    top = y + thumb_h // 2
    bottom = y + h - thumb_h // 2
    _recess(img, [cx - 3, top - 6, cx + 3, bottom + 6], 3, 150, (6, 6, 8, 255))
    d = ImageDraw.Draw(img, "RGBA")
    for i in range(7):
        ty = round(top + (bottom - top) * i / 6)
        ln = 5 if i % 3 == 0 else 3
        d.line([(x - 1 - ln, ty), (x - 1, ty)], fill=c.LEGEND_DIM + (200,))
        d.line([(x + w, ty), (x + w + ln, ty)], fill=c.LEGEND_DIM + (200,))
    if label_text:
        c.label(img, cx, y - 16, label_text, c.LEGEND, align="centre")


def _desync(img):
    _engraved_box(img, 50, 250, 214, 416, "DESYNC")
    _fader_slot(img, "Desync Low Slider", 40, "LOW")
    _fader_slot(img, "Desync Mid Slider", 40, "MID")
    _fader_slot(img, "Desync High Slider", 40, "HIGH")
    c.label(img, 66, 296, "180", c.LEGEND_DIM, align="centre")
    c.label(img, 66, 384, "0", c.LEGEND_DIM, align="centre")
    _engraved_box(img, 218, 290, 346, 416, "WOW")


def _cassette_box(img):
    _engraved_box(img, 40, 58, 346, 246, "CASSETTE")


def _tank_window(img):
    x, y, w, h = bounds("Tank")
    _recess(img, [x - 4, y - 4, x + w + 3, y + h + 3], 8, 170, (8, 8, 10, 255))
    sky = c.vertical_gradient((w, h), (22, 12, 40), (60, 22, 46))
    sd = ImageDraw.Draw(sky)
    r = c.rng("stars")
    for _ in range(70):
        sx, sy = r.randrange(w), r.randrange(int(h * 0.7))
        v = r.randint(90, 230)
        sd.point((sx, sy), fill=(v, v, min(255, v + 20)))
    # Moon and hills behind the sprites.
    sd.ellipse([212, 14, 242, 44], fill=(226, 218, 196))
    sd.ellipse([220, 10, 250, 40], fill=(30, 14, 42))
    hills = [(0, h)] + [(i, h - 34 - 14 * math.sin(i / 31.0) - 8 * math.sin(i / 13.0 + 2)) for i in range(0, w + 1, 4)] + [(w, h)]
    sd.polygon(hills, fill=(18, 8, 22))
    img.paste(sky, (x, y))
    c.label(img, x + w // 2, y + h + 9, "AUTO-REVERSE  .  TYPE II  .  DATA-NR", c.LEGEND_DIM, align="centre")


def _speaker(img):
    x0, y0, x1, y1 = 44, 590, 346, 706
    _engraved_box(img, x0, y0, x1, y1)
    d = ImageDraw.Draw(img, "RGBA")
    for row in range(9):
        for col in range(37):
            px = x0 + 10 + col * 8 + (4 if row % 2 else 0)
            py = y0 + 12 + row * 11
            if px > x1 - 8:
                continue
            d.ellipse([px - 2, py - 2, px + 2, py + 2], fill=(8, 8, 10, 255))
            d.point((px, py + 2), fill=(255, 255, 255, 30))
    c.screw(img, x0 + 4, y0 + 4, 3)
    c.screw(img, x1 - 4, y1 - 4, 3, 100)
    # Model badge riveted onto the grille.
    bx0, by0, bx1, by1 = x0 + 96, y0 + 44, x0 + 206, y0 + 70
    d.rounded_rectangle([bx0 + 1, by0 + 2, bx1 + 1, by1 + 2], radius=3, fill=(0, 0, 0, 140))
    d.rounded_rectangle([bx0, by0, bx1, by1], radius=3, fill=(150, 146, 138, 255), outline=(70, 68, 64, 255))
    d.rounded_rectangle([bx0 + 2, by0 + 2, bx1 - 2, by1 - 2], radius=2, outline=(190, 186, 176, 255))
    c.label(img, (bx0 + bx1) // 2, by0 + 5, "VK-21", (30, 30, 34), shadow=(255, 255, 255, 60), align="centre")
    c.label(img, (bx0 + bx1) // 2, by0 + 15, "AUTO REVERSE", (60, 58, 56), shadow=None, align="centre")


def _logo(img):
    # Channel-split pixel lettering: the parasite has already corrupted the badge.
    layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    c.draw_text(layer, 22, 18, "VARNOK", c.CYAN + (150,), 4)
    c.composite(img, layer, (-2, 0))
    layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    c.draw_text(layer, 22, 18, "VARNOK", c.MAGENTA + (150,), 4)
    c.composite(img, layer, (2, 1))
    c.label(img, 22, 18, "VARNOK", c.LEGEND, shadow=(0, 0, 0, 200), scale=4)
    # A few scan-line cuts through the badge.
    d = ImageDraw.Draw(img, "RGBA")
    for yy in (24, 31, 39):
        d.line([(18, yy), (168, yy)], fill=(40, 39, 44, 160))
    c.label(img, 176, 19, "VK-21", c.AMBER)
    c.label(img, 176, 29, "PORTABLE", c.LEGEND_DIM)
    c.label(img, 176, 39, "QUILLON WORKS", c.LEGEND_DIM)


def _sanity(img):
    x, y, w, h = bounds("Sanity Screen")
    _recess(img, [x - 6, y - 6, x + w + 5, y + h + 5], 9, 180, (6, 10, 10, 255))
    d = ImageDraw.Draw(img, "RGBA")
    d.rounded_rectangle([x - 6, y - 6, x + w + 5, y + h + 5], radius=9, outline=c.CYAN_DIM + (160,))
    c.label(img, x + w // 2, y + h + 12, "SANITY", c.CYAN, align="centre")
    c.label(img, x + w // 2, y - 17, "CONSCIOUSNESS.BAT", c.CYAN_DIM, align="centre")

    tx, ty, tw, th = bounds("Sanity Text")
    _recess(img, [tx + 2, ty + 1, tx + tw - 2, ty + th - 2], 4, 160, c.LCD + (255,))
    # A faint LCD cell grid under the text.
    for gx in range(tx + 5, tx + tw - 4, 6):
        d.line([(gx, ty + 4), (gx, ty + th - 5)], fill=(0, 0, 0, 10))
    c.label(img, tx + 4, ty - 9, "COMM", c.CYAN_DIM, shadow=None)


def _self_care(img):
    x, y, w, h = bounds("Self Care Slider")
    cx = x + w // 2
    top = y + 11
    bottom = y + h - 11
    # A scavenged metal plate behind the fader, so its dripping shadow shows.
    plate = [494, y - 3, 605, y + h + 3]
    c.composite(img, c.soft_shadow((W, H), [plate[0] + 1, plate[1] + 2, plate[2] + 1, plate[3] + 3], 5, 170, 2.5))
    metal = c.vertical_gradient((plate[2] - plate[0], plate[3] - plate[1]), (92, 100, 100), (58, 64, 66))
    metal = c.apply_grain(metal, "self-care plate", 0.25, 0.4)
    mask = Image.new("L", metal.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, metal.size[0] - 1, metal.size[1] - 1], radius=5, fill=255)
    img.paste(metal, (plate[0], plate[1]), mask)
    d = ImageDraw.Draw(img, "RGBA")
    d.rounded_rectangle(plate, radius=5, outline=(0, 0, 0, 200))
    d.rounded_rectangle([plate[0] + 1, plate[1] + 1, plate[2] - 1, plate[3] - 1], radius=4, outline=(255, 255, 255, 40))
    for sx, sy in ((plate[0] + 5, plate[1] + 5), (plate[0] + 5, plate[3] - 5)):
        c.screw(img, sx, sy, 2)
    _recess(img, [cx - 4, top - 6, cx + 4, bottom + 6], 3, 160, (4, 8, 8, 255))
    d = ImageDraw.Draw(img, "RGBA")
    for i in range(11):
        ty = round(top + (bottom - top) * i / 10)
        ln = 6 if i % 5 == 0 else 3
        d.line([(x - 2 - ln, ty), (x - 2, ty)], fill=(20, 26, 28, 230))
    c.label(img, x - 10, top - 3, "100", (16, 22, 24), align="right", shadow=(255, 255, 255, 50))
    c.label(img, x - 10, bottom - 3, "0", (16, 22, 24), align="right", shadow=(255, 255, 255, 50))
    c.label(img, cx, y + h + 8, "SELF-CARE", c.CYAN, align="centre")
    sx, sy, sw, sh = bounds("Self Care Style")
    _recess(img, [sx - 2, sy - 2, sx + sw + 1, sy + sh + 1], 3, 140, (6, 8, 8, 255))
    c.label(img, sx + sw + 7, sy + 2, "DIE", c.MAGENTA, shadow=None)
    c.label(img, sx + sw + 7, sy + 11, "NAP", c.CYAN, shadow=None)


def _decode(img):
    x, y, w, h = bounds("Decode Knob")
    cx, cy = x + w / 2, y + h / 2
    sh = c.soft_shadow((W, H), [x - 2, y, x + w + 2, y + h + 3], w, 140, 2)
    c.composite(img, sh)
    _knob_scale(img, cx, cy, 17, 20, 11, c.CYAN)
    c.label(img, x + w + 8, y + 4, "DECODE", c.CYAN, shadow=None)
    c.label(img, x + w + 8, y + 14, "BITS", c.CYAN_DIM, shadow=None)


def _glitch(img):
    d = ImageDraw.Draw(img, "RGBA")
    d.rounded_rectangle([352, 268, 600, 418], radius=6, outline=c.CYAN_DIM + (150,))
    bx, by, bw, bh = bounds("Glitch Maybe Button")
    _recess(img, [bx - 2, by - 2, bx + bw + 1, by + bh + 1], 4, 150, (4, 6, 6, 255))
    c.label(img, bx + bw + 8, by + 4, "GLITCH", c.MAGENTA, shadow=None)
    c.label(img, bx + bw + 8, by + 14, "PARASITE", c.CYAN_DIM, shadow=None)
    rows = [("Glitch Length Slider", "Glitch Length Readout", "LNGTH", "ms"),
            ("Glitch Prob Slider", "Glitch Prob Readout", "PROB", "%"),
            ("Glitch Center Slider", "Glitch Center Readout", "CNTR", "Hz"),
            ("Glitch Width Slider", "Glitch Width Readout", "WIDTH", "Hz")]
    for slider, readout, name, unit in rows:
        x, y, w, h = bounds(slider)
        c.label(img, 362, y + 5, name, c.CYAN, shadow=None)
        _recess(img, [x - 1, y - 1, x + w, y + h], 2, 120, (4, 6, 6, 255))
        rx, ry, rw, rh = bounds(readout)
        d.rectangle([rx, ry, rx + rw - 1, ry + rh - 1], fill=(6, 12, 10, 255))
        d.rectangle([rx - 1, ry - 1, rx + rw, ry + rh], outline=(0, 0, 0, 200))
        c.label(img, rx + rw + 3, y + 5, unit, c.CYAN_DIM, shadow=None)


def _nest(img):
    """Lower right: the parasite's mark grown into the tape door."""
    cx, cy = 480, 560
    def paint(d, s):
        for i, rr in enumerate((84, 70, 56)):
            R = rr * s
            d.ellipse([cx * s - R, cy * s - R, cx * s + R, cy * s + R], outline=c.CYAN_DIM + (110 - i * 20,), width=int(1.2 * s))
        # The eye.
        d.ellipse([(cx - 40) * s, (cy - 18) * s, (cx + 40) * s, (cy + 18) * s], outline=c.CYAN + (160,), width=int(1.5 * s))
        R = 12 * s
        d.ellipse([cx * s - R, cy * s - R, cx * s + R, cy * s + R], fill=c.MAGENTA + (150,))
        R = 5 * s
        d.ellipse([cx * s - R, cy * s - R, cx * s + R, cy * s + R], fill=(0, 0, 0, 255))
        for k in range(12):
            a = k * 30 + 15
            p0 = c.polar(cx * s, cy * s, 60 * s, a)
            p1 = c.polar(cx * s, cy * s, (70 + (k % 3) * 7) * s, a)
            d.line([p0, p1], fill=c.CYAN_DIM + (130,), width=int(s))
    ox, oy = cx - 100, cy - 100
    # Glow first, then the crisp drawing over it.
    glow = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    gd = ImageDraw.Draw(glow)
    gd.ellipse([cx - 42, cy - 20, cx + 42, cy + 20], outline=c.CYAN + (150,), width=3)
    gd.ellipse([cx - 15, cy - 15, cx + 15, cy + 15], fill=c.MAGENTA + (170,))
    c.composite(img, glow.filter(ImageFilter.GaussianBlur(5)))
    c.patch(img, ox, oy, 200, 200, 3, lambda d, s: paint_offset(d, s, paint, ox, oy))
    c.label(img, cx, cy + 96, "DATA PARASITE INSIDE", c.CYAN_DIM, shadow=None, align="centre")
    c.label(img, cx, cy + 106, "DO NOT DEGAUSS", c.MAGENTA, shadow=None, align="centre")


def _bottom_bar(img):
    d = ImageDraw.Draw(img, "RGBA")
    d.rectangle([0, BOTTOM_BAR, W, H], fill=(18, 18, 21, 255))
    d.line([(0, BOTTOM_BAR), (W, BOTTOM_BAR)], fill=(0, 0, 0, 255))
    d.line([(0, BOTTOM_BAR + 1), (W, BOTTOM_BAR + 1)], fill=(255, 255, 255, 24))
    c.label(img, 16, 730, "QUILLON WORKS", c.LEGEND_DIM)
    c.label(img, 16, 742, "MADE FROM RECYCLED NIGHTMARES", (96, 92, 86))
    for key in ("Buy Button", "Help Button"):
        x, y, w, h = bounds(key)
        sh = c.soft_shadow((W, H), [x + 5, y + 7, x + w - 4, y + h - 2], 20, 150, 3)
        c.composite(img, sh)


def _stripes(img):
    """Three retro stripes down the left of the casing, worn through in places."""
    d = ImageDraw.Draw(img, "RGBA")
    colours = [c.AMBER, (236, 122, 52), c.RED]
    r = c.rng("stripe wear")
    for i, col in enumerate(colours):
        x0 = 15 + i * 6
        top, bottom = 66 + i * 6, 700 - i * 6
        d.polygon([(x0, top), (x0 + 4, top - 4), (x0 + 4, bottom), (x0, bottom + 4)], fill=col + (200,))
        for _ in range(14):
            y = r.uniform(top, bottom)
            wx = x0 + r.randint(0, 2)
            d.rectangle([wx, y, wx + r.randint(0, 2), y + r.uniform(0.5, 1.5)], fill=(40, 39, 44, r.randint(80, 160)))


def _casing_edge(img):
    d = ImageDraw.Draw(img, "RGBA")
    d.rectangle([0, 0, W - 1, H - 1], outline=(0, 0, 0, 255))
    d.rectangle([1, 1, W - 2, H - 2], outline=(255, 255, 255, 26))
    for x, y in ((8, 8), (W - 9, H - 64), (8, H - 64), (W - 9, 8)):
        if (x, y) != (W - 9, 8):
            c.screw(img, x, y, 4, (x * 7 + y) % 180)


def build():
    img = _body()
    _parasite(img)
    _tendrils(img)
    _casing_edge(img)
    _stripes(img)
    _logo(img)
    _cassette_box(img)
    _quality(img)
    _device_knobs(img)
    _desync(img)
    _tank_window(img)
    _speaker(img)
    _sanity(img)
    _self_care(img)
    _decode(img)
    _glitch(img)
    _nest(img)
    _bottom_bar(img)
    return img

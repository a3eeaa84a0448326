"""The sprites that live behind the cassette window ("Tank"), and its glass."""

import math

from PIL import Image, ImageDraw, ImageFilter

from . import canvas as c


def _stack(frames):
    w, h = frames[0].size
    out = Image.new(frames[0].mode, (w, h * len(frames)), (0,) * len(frames[0].mode))
    for i, f in enumerate(frames):
        out.paste(f, (0, i * h))
    return out


def _glow(img, colour, radius, times=1):
    halo = Image.new("RGBA", img.size, colour + (0,))
    halo.putalpha(img.getchannel("A").filter(ImageFilter.GaussianBlur(radius)))
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    for _ in range(times):
        out.alpha_composite(halo)
    out.alpha_composite(img)
    return out


# Bats: four wing beats, up, down-stroke, down, up-stroke with folded wings.
_WING = [(0.95, 1.0), (0.25, 1.0), (-0.7, 0.95), (0.35, 0.7)]


def _bat(frame):
    w, h = 79, 45
    lift, span = _WING[frame]

    def paint(d, s, _):
        cx, cy = 39.5 * s, 24 * s
        col = (150, 150, 150, 255)
        for side in (-1, 1):
            tip = (cx + side * 30 * span * s, cy - 15 * lift * s - 2 * s)
            wrist = (cx + side * 15 * span * s, cy - 11 * lift * s - 4 * s)
            shoulder = (cx + side * 3 * s, cy - 2 * s)
            # Scalloped trailing edge back to the body.
            trail = []
            for i, t in enumerate((0.82, 0.6, 0.38, 0.16)):
                px = cx + side * 30 * span * t * s
                base_y = cy - 15 * lift * t * s
                trail.append((px, base_y + (5 if i % 2 == 0 else 1.5) * s))
            pts = [shoulder, wrist, tip] + trail + [(cx + side * 2 * s, cy + 4 * s)]
            d.polygon(pts, fill=col)
            d.line([shoulder, wrist, tip], fill=(210, 210, 210, 255), width=max(1, int(0.9 * s)))
        d.ellipse([cx - 3.5 * s, cy - 5 * s, cx + 3.5 * s, cy + 6 * s], fill=(120, 120, 120, 255))
        d.ellipse([cx - 3 * s, cy - 9 * s, cx + 3 * s, cy - 3 * s], fill=(130, 130, 130, 255))
        for side in (-1, 1):
            d.polygon([(cx + side * 1 * s, cy - 8 * s), (cx + side * 3.2 * s, cy - 12 * s), (cx + side * 3 * s, cy - 6 * s)], fill=(130, 130, 130, 255))
            d.point((cx + side * 1.4 * s, cy - 6.5 * s), fill=(255, 255, 255, 255))
    rgba = c.supersampled((w, h), 4, paint)
    return rgba.convert("LA")


def bats():
    return _stack([_bat(f) for f in range(4)])


def rainbow():
    w, h = 231, 104
    bands = [(232, 64, 72), (244, 146, 60), (246, 214, 80), (96, 204, 110), (70, 160, 230), (104, 96, 210), (166, 88, 200)]
    frames = []
    r = c.rng("rainbow sparkles")
    sparkles = [(r.uniform(0, 1), r.uniform(-4, 4), r.uniform(0.6, 1.6)) for _ in range(24)]
    for k in range(55):
        sweep = 180.0 * k / 54

        def paint(d, s, _, sweep=sweep):
            cx, cy = 115.5 * s, 104 * s
            for i, col in enumerate(bands):
                R = (100 - i * 7) * s
                if sweep > 0:
                    d.arc([cx - R, cy - R, cx + R, cy + R], 180, 180 + sweep, fill=col + (210,), width=int(7 * s))
            if sweep > 0:
                for t, off, size in sparkles:
                    if t * 180 <= sweep:
                        a = math.radians(180 + t * sweep)
                        rr = (79 + off * 4) * s
                        x, y = cx + rr * math.cos(a), cy + rr * math.sin(a)
                        z = size * s
                        d.polygon([(x, y - 3 * z), (x + z, y), (x, y + 3 * z), (x - z, y)], fill=(255, 255, 255, 230))
                        d.polygon([(x - 3 * z, y), (x, y + z), (x + 3 * z, y), (x, y - z)], fill=(255, 255, 255, 230))
        img = c.supersampled((w, h), 2, paint)
        frames.append(_glow(img, (255, 240, 255), 3))
    return _stack(frames)


def _bolt(seed):
    w, h = 95, 129
    r = c.rng("bolt %d" % seed)
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)

    def branch(x, y, length, dx, width, depth):
        pts = [(x, y)]
        for _ in range(length):
            x += dx + r.uniform(-9, 9)
            y += r.uniform(7, 13)
            x = min(w - 4, max(4, x))
            pts.append((x, y))
            if depth < 2 and r.random() < 0.22:
                branch(x, y, r.randint(2, 4), r.choice([-5, 5]), max(1, width - 1), depth + 1)
            if y > h - 6:
                break
        d.line(pts, fill=(255, 255, 255, 255), width=width)
    branch(w / 2 + r.uniform(-10, 10), 0, 14, 0, 3, 0)
    return _glow(layer, (170, 140, 255), 3.5, 2)


def lightning():
    return _stack([_bolt(i) for i in range(3)])


def _unicorn(k):
    w, h = 270, 126
    phase = k * 2 * math.pi / 8.0
    x0 = 8 + 150 * k / 70.0
    bob = 3 * math.sin(2 * phase)
    white, shade, line = (246, 240, 250, 255), (196, 186, 214, 255), (40, 20, 50, 255)
    mane = [(246, 112, 186, 255), (176, 112, 236, 255), (112, 200, 246, 255)]

    def paint(d, s, _):
        def P(x, y):
            return ((x0 + x) * s, (40 + y + bob) * s)

        # Legs: each swings on the gallop phase, far legs darker.
        def leg(hx, hy, offset, colour):
            a = math.sin(phase + offset) * 0.7
            knee = (hx + 10 * math.sin(a), hy + 16 * math.cos(a))
            b = a + (0.9 if math.sin(phase + offset + 1.2) > 0 else 0.1)
            hoof = (knee[0] + 12 * math.sin(b - 0.4), knee[1] + 14 * math.cos(b - 0.4))
            d.line([P(hx, hy), P(*knee), P(*hoof)], fill=line, width=int(6 * s))
            d.line([P(hx, hy), P(*knee), P(*hoof)], fill=colour, width=int(4 * s))
            d.ellipse([*P(hoof[0] - 2.5, hoof[1] - 2), *P(hoof[0] + 2.5, hoof[1] + 2)], fill=(230, 190, 90, 255))
        leg(20, 40, math.pi, shade)
        leg(62, 38, 0.0, shade)
        # Tail.
        for i, col in enumerate(mane):
            pts = [P(10, 26 + i * 2)]
            for j in range(1, 6):
                pts.append(P(10 - j * 6, 26 + i * 3 + j * 4 + 4 * math.sin(phase + j * 0.8 + i)))
            d.line(pts, fill=col, width=int(3 * s))
        # Body, neck and head.
        d.ellipse([*P(6, 16), *P(80, 48)], fill=line)
        d.ellipse([*P(7, 17), *P(79, 47)], fill=white)
        d.polygon([P(60, 24), P(78, -6), P(92, 0), P(80, 34)], fill=white, outline=line)
        d.ellipse([*P(80, -12), *P(104, 6)], fill=white, outline=line)
        d.polygon([P(96, -4), P(112, 4), P(108, 10), P(94, 6)], fill=white, outline=line)
        d.ellipse([*P(91, -6), *P(94, -3)], fill=line)
        # Horn, striped gold.
        d.polygon([P(90, -11), P(104, -36), P(95, -9)], fill=(248, 214, 96, 255), outline=(150, 100, 30, 255))
        # Mane.
        for i, col in enumerate(mane):
            pts = []
            for j in range(6):
                pts.append(P(84 - j * 5 - i * 2, -10 + j * 7 + 3 * math.sin(phase + j + i)))
            d.line(pts, fill=col, width=int(3.5 * s))
        leg(28, 40, math.pi + 0.9, white)
        leg(70, 38, 0.9, white)
    img = c.supersampled((w, h), 3, paint)
    # A trail of sparkles behind it.
    d = ImageDraw.Draw(img)
    r = c.rng("unicorn trail %d" % k)
    for _ in range(10):
        tx = x0 - r.uniform(5, 60)
        ty = 40 + r.uniform(10, 70)
        if tx > 2:
            d.point((tx, ty), fill=(255, 240, 160, 255))
            d.point((tx + 1, ty), fill=(255, 240, 160, 150))
    return _glow(img, (255, 200, 240), 2.0)


def unicorn():
    return _stack([_unicorn(k) for k in range(71)])


# Per frame: how tall the flame stands and which way its tip leans.
_FLAME_POSE = [(0.80, -5.0), (0.95, 2.0), (0.72, 6.0), (0.88, -1.0)]


def _flame(frame):
    w, h = 41, 62
    r = c.rng("flame %d" % frame)
    height, lean = _FLAME_POSE[frame]
    layers = [((200, 40, 20), 1.0), ((246, 120, 30), 0.76), ((252, 200, 60), 0.5), ((255, 246, 200), 0.26)]

    def paint(d, s, _):
        base_y = (h + 2) * s
        for col, scale in layers:
            top = (h - 2 - (h - 12) * height * scale) * s
            pts = []
            n = 16
            for i in range(n + 1):
                t = i / n
                ang = math.pi * t
                x = 20.5 * s + math.cos(ang) * 17 * scale * s * (1 - 0.25 * math.sin(ang * 3 + frame * 1.7))
                lift = math.sin(ang) ** 0.7
                y = base_y - (base_y - top) * lift * r.uniform(0.7, 1.0)
                pts.append((x + lean * lift * lift * scale * s + r.uniform(-1.2, 1.2) * s, y))
            tip = (20.5 * s + lean * 1.6 * scale * s, top - 5 * s * scale)
            pts.insert(n // 2, tip)
            d.polygon(pts, fill=col + (230,))
        # A loose ember above the flame.
        ex, ey = 20.5 + lean * 2.2 + r.uniform(-4, 4), 6 + r.uniform(0, 6)
        d.ellipse([(ex - 1) * s, (ey - 1) * s, (ex + 1) * s, (ey + 1) * s], fill=(255, 200, 90, 220))
    img = c.supersampled((w, h), 3, paint)
    img = img.filter(ImageFilter.GaussianBlur(0.6))
    return _glow(img, (255, 90, 20), 2.0)


def fire():
    return _stack([_flame(f) for f in range(4)])


def overlay():
    """The window's bezel and glass, drawn over every sprite."""
    w, h = 284, 144
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img, "RGBA")
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=8, outline=(8, 8, 10, 255), width=3)
    d.rounded_rectangle([2, 2, w - 3, h - 3], radius=7, outline=(96, 94, 100, 255), width=1)
    # Inner shadow of the bezel on the glass.
    shade = Image.new("L", (w, h), 0)
    ImageDraw.Draw(shade).rounded_rectangle([0, 0, w - 1, h - 1], radius=8, outline=170, width=7)
    shade = shade.filter(ImageFilter.GaussianBlur(3))
    inner = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    inner.putalpha(shade)
    img.alpha_composite(inner)
    # Glare streaks.
    glare = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    gd = ImageDraw.Draw(glare)
    gd.polygon([(30, 3), (92, 3), (36, h - 3), (-26, h - 3)], fill=(255, 255, 255, 22))
    gd.polygon([(104, 3), (116, 3), (60, h - 3), (48, h - 3)], fill=(255, 255, 255, 16))
    img.alpha_composite(glare)
    # The glass cracked where the parasite got in.
    r = c.rng("crack")
    for _ in range(5):
        x, y = w - 20.0, 10.0
        pts = [(x, y)]
        ang = r.uniform(100, 250)
        for _ in range(r.randint(3, 6)):
            ang += r.uniform(-30, 30)
            x += 9 * math.sin(math.radians(ang))
            y -= 9 * math.cos(math.radians(ang))
            pts.append((x, y))
        d.line(pts, fill=(220, 240, 240, 110), width=1)
    d.ellipse([w - 23, 7, w - 17, 13], outline=(220, 240, 240, 140))
    return img

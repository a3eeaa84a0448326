"""Knob film strips: 91 frames from minimum (pointer at lower left, -135 degrees)
to maximum (lower right, +135 degrees). Lighting stays put while the knurled
skirt and the pointer turn, as on a real knob."""

from PIL import Image

from . import canvas as c

FRAMES = 91
SS = 4


def _angle(k):
    return -135.0 + 270.0 * k / (FRAMES - 1)


def _disc(d, cx, cy, r, fill):
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=fill)


def device_knob(size, angle, accent=c.AMBER, teeth=28):
    """Black plastic cap with a knurled skirt and a cream pointer line."""
    w, h = size

    def paint(d, s, _):
        cx, cy = w * s / 2, h * s / 2
        R = (min(w, h) / 2 - 0.6) * s
        _disc(d, cx, cy + 0.8 * s, R, (0, 0, 0, 120))  # contact shadow
        _disc(d, cx, cy, R, (18, 18, 21, 255))
        # Knurled skirt: teeth turn with the knob.
        pts = []
        n = teeth * 2
        for i in range(n):
            a = angle + 360.0 * i / n
            rr = R - (0 if i % 2 == 0 else 0.09 * R)
            pts.append(c.polar(cx, cy, rr, a))
        d.polygon(pts, fill=(54, 53, 59, 255))
        for i in range(teeth):
            a = angle + 360.0 * i / teeth
            d.line([c.polar(cx, cy, R * 0.80, a), c.polar(cx, cy, R * 0.99, a)], fill=(24, 24, 28, 255), width=max(1, int(0.35 * s)))
        # Cap face with a fixed top-left light.
        Rf = R * 0.76
        _disc(d, cx, cy, Rf + 0.6 * s, (12, 12, 14, 255))
        steps = 14
        for i in range(steps):
            t = i / (steps - 1)
            rr = Rf * (1 - 0.55 * t)
            off = -0.16 * Rf * t
            col = c.mix((40, 40, 45), (88, 86, 92), t)
            _disc(d, cx + off, cy + off, rr, col + (255,))
        # Pointer.
        p0 = c.polar(cx, cy, Rf * 0.25, angle)
        p1 = c.polar(cx, cy, R * 0.93, angle)
        d.line([p0, p1], fill=(0, 0, 0, 200), width=max(1, int(0.16 * R)))
        d.line([p0, p1], fill=accent + (255,), width=max(1, int(0.10 * R)))
        tip = c.polar(cx, cy, R * 0.86, angle)
        _disc(d, tip[0], tip[1], 0.06 * R, (255, 240, 210, 255))
    return c.supersampled(size, SS, paint)


def quality_knob(size, angle):
    """The big tape-quality knob: machined collar, numbered skirt, amber pointer."""
    w, h = size

    def paint(d, s, _):
        cx, cy = w * s / 2, h * s / 2
        R = (min(w, h) / 2 - 0.6) * s
        _disc(d, cx, cy + 1.2 * s, R, (0, 0, 0, 140))
        _disc(d, cx, cy, R, (16, 16, 19, 255))
        n = 72
        pts = []
        for i in range(n):
            a = angle + 360.0 * i / n
            rr = R - (0 if i % 2 == 0 else 0.05 * R)
            pts.append(c.polar(cx, cy, rr, a))
        d.polygon(pts, fill=(60, 59, 66, 255))
        for i in range(36):
            a = angle + 10.0 * i
            d.line([c.polar(cx, cy, R * 0.86, a), c.polar(cx, cy, R * 0.99, a)], fill=(26, 26, 30, 255), width=max(1, int(0.4 * s)))
        # Skirt ring with rotating amber dots, one per tenth.
        Rs = R * 0.84
        _disc(d, cx, cy, Rs, (30, 30, 34, 255))
        for i in range(11):
            a = angle - 135 + 27 * i
            p = c.polar(cx, cy, Rs * 0.9, a + 135)
            _disc(d, p[0], p[1], 0.028 * R, c.AMBER_DEEP + (200,))
        Rf = R * 0.70
        _disc(d, cx, cy, Rf + 0.8 * s, (8, 8, 10, 255))
        steps = 20
        for i in range(steps):
            t = i / (steps - 1)
            rr = Rf * (1 - 0.6 * t)
            off = -0.2 * Rf * t
            col = c.mix((46, 45, 50), (112, 110, 116), t)
            _disc(d, cx + off, cy + off, rr, col + (255,))
        # Concentric machining on the face.
        for i in range(1, 6):
            rr = Rf * i / 6
            d.ellipse([cx - rr, cy - rr, cx + rr, cy + rr], outline=(0, 0, 0, 28), width=max(1, int(0.3 * s)))
        p0 = c.polar(cx, cy, Rf * 0.2, angle)
        p1 = c.polar(cx, cy, R * 0.95, angle)
        d.line([p0, p1], fill=(0, 0, 0, 220), width=int(0.11 * R))
        d.line([p0, p1], fill=c.AMBER + (255,), width=int(0.065 * R))
        tip = c.polar(cx, cy, R * 0.9, angle)
        _disc(d, tip[0], tip[1], 0.045 * R, (255, 236, 200, 255))
    return c.supersampled(size, SS, paint)


def decode_knob(size, angle):
    """The parasite's knob: glossy black with a cyan arc that fills with the value."""
    w, h = size

    def paint(d, s, _):
        cx, cy = w * s / 2, h * s / 2
        R = (min(w, h) / 2 - 0.5) * s
        _disc(d, cx, cy, R, (2, 6, 6, 255))
        box = [cx - R * 0.93, cy - R * 0.93, cx + R * 0.93, cy + R * 0.93]
        # PIL arcs start at 3 o'clock and run clockwise; our angles start at 12.
        d.arc(box, -135 - 90, 135 - 90, fill=(16, 50, 46, 255), width=int(0.16 * R))
        if angle > -135:
            d.arc(box, -135 - 90, angle - 90, fill=c.CYAN + (255,), width=int(0.16 * R))
        Rf = R * 0.66
        for i in range(12):
            t = i / 11
            _disc(d, cx - 0.15 * Rf * t, cy - 0.15 * Rf * t, Rf * (1 - 0.5 * t), c.mix((14, 20, 22), (52, 64, 66), t) + (255,))
        p0 = c.polar(cx, cy, Rf * 0.15, angle)
        p1 = c.polar(cx, cy, Rf * 0.95, angle)
        d.line([p0, p1], fill=c.CYAN + (255,), width=max(1, int(0.13 * R)))
    return c.supersampled(size, SS, paint)


def strip(frame_fn, size):
    w, h = size
    out = Image.new("RGBA", (w, h * FRAMES), (0, 0, 0, 0))
    for k in range(FRAMES):
        out.paste(frame_fn(size, _angle(k)), (0, k * h))
    return out


def build_all():
    return {
        "delay_filmstrip.png": strip(lambda sz, a: device_knob(sz, a, (226, 214, 190)), (37, 37)),
        "feedback_filmstrip.png": strip(lambda sz, a: device_knob(sz, a, c.AMBER), (37, 37)),
        "distortion_filmstrip.png": strip(lambda sz, a: device_knob(sz, a, (240, 110, 64)), (37, 37)),
        "wow_filmstrip.png": strip(lambda sz, a: device_knob(sz, a, (226, 214, 190)), (37, 37)),
        "noise_filmstrip.png": strip(lambda sz, a: device_knob(sz, a, c.AMBER), (37, 37)),
        "qualty_filmstrip.png": strip(quality_knob, (69, 68)),
        "decode_filmstrip.png": strip(decode_knob, (28, 28)),
    }

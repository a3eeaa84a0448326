"""Signal-flow diagrams of the whole chain, one per help page, each with its
stage picked out. Pictograms only (no text), so they read in any language.

Chain, top to bottom: glitch (loop, reset dice, band), decode, short, three-band
split, per band a frequency shift and a wow delay (one wow oscillator for all),
sum, drive with noise fed in, tape filter.
"""

SELF_CARE_WIDTH = 218.5
# The self-care diagrams lie over the "none" diagram 7 units left and 24 up of
# their own origin, so their chain is drawn shifted by that much.
SELF_CARE_SHIFT = (7.0, 24.0)

STYLE = (
    ".wire{fill:none;stroke:#3f9c90;stroke-width:1.1}"
    ".box{fill:#0c1a1b;stroke:#3f9c90;stroke-width:1}"
    ".hot{fill:#3b1030;stroke:#f6b145;stroke-width:1.8}"
    ".icon{fill:none;stroke:#8fe3d6;stroke-width:1.1}"
    ".hoticon{fill:none;stroke:#ffd27a;stroke-width:1.4}"
    ".tip{fill:#3f9c90}"
    ".hottip{fill:#f6b145}"
    ".dot{fill:#8fe3d6}"
    ".hotdot{fill:#ffd27a}"
    ".halo{fill:#f6b145;fill-opacity:0.12;stroke:#ec3a8a;stroke-width:1;stroke-dasharray:3 2}"
    ".gauge{fill:#0c1a1b;stroke:#ec3a8a;stroke-width:1}"
    ".gaugefill{fill:#ec3a8a}"
)

LANES = (40.0, 85.0, 130.0)


def _f(v):
    s = "%.2f" % v
    return s.rstrip("0").rstrip(".") if "." in s else s


class Svg:
    def __init__(self, dx=0.0, dy=0.0):
        self.items = []
        self.dx, self.dy = dx, dy

    def _p(self, x, y):
        return "%s,%s" % (_f(x + self.dx), _f(y + self.dy))

    def rect(self, cls, x, y, w, h, r=2.5):
        self.items.append('<rect class="%s" x="%s" y="%s" width="%s" height="%s" rx="%s"/>'
                          % (cls, _f(x + self.dx), _f(y + self.dy), _f(w), _f(h), _f(r)))

    def path(self, cls, *pts, closed=False):
        d = "M" + " L".join(self._p(x, y) for x, y in pts) + (" Z" if closed else "")
        self.items.append('<path class="%s" d="%s"/>' % (cls, d))

    def curve(self, cls, d):
        """A path given in local coordinates with absolute commands (M, C, Q, L)."""
        out = []
        tokens = d.replace(",", " ").split()
        i = 0
        while i < len(tokens):
            t = tokens[i]
            if t.isalpha():
                out.append(t)
                i += 1
                continue
            x, y = float(tokens[i]), float(tokens[i + 1])
            out.append(self._p(x, y))
            i += 2
        self.items.append('<path class="%s" d="%s"/>' % (cls, " ".join(out)))

    def polygon(self, cls, *pts):
        self.items.append('<polygon class="%s" points="%s"/>' % (cls, " ".join(self._p(x, y) for x, y in pts)))

    def arrow(self, x, y, hot=False):
        """Arrow head pointing down with its tip at (x, y)."""
        self.polygon("hottip" if hot else "tip", (x - 3, y - 4), (x + 3, y - 4), (x, y))


def _stage(svg, hot, x, y, w, h):
    svg.rect("hot" if hot else "box", x, y, w, h)
    return "hoticon" if hot else "icon"


def chain(svg, picked):
    """Draw the chain; picked is the set of stage names to pick out."""
    on = lambda name: name in picked
    cx = 85.0
    # Input.
    svg.path("wire", (cx, 2), (cx, 14))
    svg.arrow(cx, 17)

    # Glitch: loop, reset dice and band, in one block.
    hot_glitch = on("glitch")
    svg.rect("hot" if hot_glitch else "box", 30, 18, 110, 34)
    icls = _stage(svg, on("loop"), 36, 22, 30, 26)
    svg.curve(icls, "M 44 35 C 44 27 58 27 58 35 C 58 43 46 43 45 38")
    svg.polygon("hottip" if on("loop") else "tip", (42, 36), (47, 36), (45, 40))
    icls = _stage(svg, on("dice"), 70, 22, 30, 26)
    svg.rect(icls, 77, 27, 16, 16, 2)
    dot = "hotdot" if on("dice") else "dot"
    for px, py in ((81, 31), (89, 39), (85, 35)):
        svg.rect(dot, px - 1.3, py - 1.3, 2.6, 2.6, 1.3)
    icls = _stage(svg, on("band"), 104, 22, 30, 26)
    svg.curve(icls, "M 107 44 L 113 44 C 116 44 116 28 119 28 C 122 28 122 44 125 44 L 131 44")
    svg.path("wire", (cx, 52), (cx, 57))
    svg.arrow(cx, 60)

    # Decode: a staircase.
    icls = _stage(svg, on("decode"), 55, 60, 60, 20)
    svg.path(icls, (65, 76), (71, 76), (71, 71), (77, 71), (77, 67), (83, 67), (83, 64), (95, 64), (95, 72), (105, 72))
    svg.path("wire", (cx, 80), (cx, 85))
    svg.arrow(cx, 88)

    # Short: an envelope folding back on itself.
    icls = _stage(svg, on("short"), 55, 88, 60, 20)
    svg.path(icls, (63, 98), (69, 92), (73, 104), (78, 94), (83, 102), (87, 93), (91, 103), (96, 95), (101, 101), (107, 98))
    svg.path("wire", (cx, 108), (cx, 113))

    # Split into three bands.
    svg.rect("box", 22, 113, 126, 8, 2)
    for i, lx in enumerate(LANES):
        svg.path("wire", (lx, 121), (lx, 127))
        svg.arrow(lx, 130)
        # Frequency shift: a wave with an arrow up and right.
        icls = _stage(svg, on("shift") or on("shift%d" % i), lx - 17, 130, 34, 18)
        svg.curve(icls, "M %s 142 Q %s 134 %s 139 Q %s 145 %s 137" % (lx - 12, lx - 8, lx - 4, lx, lx + 4))
        svg.path(icls, (lx + 5, 143), (lx + 12, 135))
        svg.path(icls, (lx + 8, 135), (lx + 12, 135), (lx + 12, 139))
        svg.path("wire", (lx, 148), (lx, 152))
        svg.arrow(lx, 155)
        # Wow delay: a tape loop with a wobble.
        hot = on("wow") or on("wow%d" % i)
        icls = _stage(svg, hot, lx - 17, 155, 34, 18)
        svg.curve(icls, "M %s 164 C %s 158 %s 170 %s 164 C %s 158 %s 170 %s 164" % (lx - 12, lx - 8, lx - 4, lx, lx + 4, lx + 8, lx + 12))
        svg.path("wire", (lx, 173), (lx, 180))
    # One wow oscillator drives all three delays.
    icls = _stage(svg, on("lfo"), 151, 157, 16, 14)
    svg.curve(icls, "M 153 164 Q 156 157 159 164 Q 162 171 165 164")
    svg.path("wire", (151, 164), (LANES[2] + 17, 164))

    # Sum.
    svg.path("wire", (LANES[0], 180), (LANES[2], 180))
    svg.path("wire", (cx, 180), (cx, 185))
    svg.arrow(cx, 188)

    # Drive with noise fed into it from the side.
    icls = _stage(svg, on("drive"), 55, 188, 60, 20)
    svg.curve(icls, "M 63 204 C 75 204 75 192 85 192 L 107 192")
    icls = _stage(svg, on("noise"), 128, 188, 34, 20)
    dot = "hotdot" if on("noise") else "dot"
    for i, (px, py) in enumerate(((133, 193), (139, 201), (145, 195), (151, 203), (156, 192), (137, 197), (149, 198), (154, 197))):
        svg.rect(dot, px - 0.9, py - 0.9, 1.8, 1.8, 0.9)
    svg.path("wire", (128, 198), (119, 198))
    svg.polygon("hottip" if on("noise") else "tip", (119, 195), (119, 201), (115, 198))
    svg.path("wire", (cx, 208), (cx, 213))
    svg.arrow(cx, 216)

    # Tape filter: a low-pass curve.
    icls = _stage(svg, on("filter"), 55, 216, 60, 20)
    svg.curve(icls, "M 63 222 L 88 222 C 96 222 98 232 106 232")
    svg.path("wire", (cx, 236), (cx, 242))
    svg.arrow(cx, 245)


# file name, view box, picked stages
ROWS = [
    ("sigflow_tapequalty.svg", "0 0 170.41 246.58", {"filter"}),
    ("sigflow_tapedist.svg", "0 0 170.41 246.58", {"drive"}),
    ("sigflow_imdist.svg", "0 0 170.41 246.58", {"short"}),
    ("sigflow_noise.svg", "0 0 170.4 246.6", {"noise"}),
    ("sigflow_bandL.svg", "0 0 170.41 246.58", {"wow0"}),
    ("sigflow_bandM.svg", "0 0 170.41 246.58", {"wow1"}),
    ("sigflow_bandH.svg", "0 0 170.41 246.58", {"wow2"}),
    ("sigflow_wowrate.svg", "0 0 170.41 246.58", {"lfo"}),
    ("sigflow_wowdelta.svg", "0 0 170.41 246.58", {"wow"}),
    ("sigflow_glitchsize.svg", "0 0 170.41 246.58", {"glitch", "loop"}),
    ("sigflow_glitchprob.svg", "0 0 170.41 246.58", {"glitch", "dice"}),
    ("sigflow_glitchcenterandwidth.svg", "0 0 170.41 246.58", {"glitch", "band"}),
    ("sigflow_decode.svg", "0 0 170.41 246.58", {"decode"}),
    ("sigflow_selfcare.svg", "0 0 218.5 275.14", {"shift"}),
    ("sigflow_selfcare_style.svg", "0 0 218.5 275.14", {"shift", "style"}),
    ("sigflow_none.svg", "0 0 170.41 246.58", set()),
]


def _self_care_extras(svg, style):
    """The self-care gauge beside the chain, and the nap/die fork for the style."""
    dx, dy = SELF_CARE_SHIFT
    # Halo around the three shifters.
    svg.rect("halo", dx + 18, dy + 126, 134, 26, 6)
    # Kept left of x 196 so that it stays on the panel's diagram bay.
    gx = dx + 173
    svg.rect("gauge", gx, dy + 40, 12, 150, 3)
    svg.rect("gaugefill", gx + 3, dy + 110, 6, 77, 2)
    svg.path("wire", (gx, dy + 139), (dx + 152, dy + 139))
    if style:
        # A fork: one branch sleeps (flat), one dies (falls away).
        fx, fy = gx + 6, dy + 204
        svg.path("wire", (fx, dy + 190), (fx, fy))
        svg.path("hoticon", (fx, fy), (fx - 6, fy + 8), (fx - 6, fy + 18))
        svg.path("hoticon", (fx, fy), (fx + 6, fy + 8), (fx + 12, fy + 20))


def build_all():
    out = {}
    for name, view, picked in ROWS:
        w, h = (float(v) for v in view.split()[2:])
        if w == SELF_CARE_WIDTH:
            svg = Svg(*SELF_CARE_SHIFT)
            chain(svg, picked)
            extras = Svg()
            _self_care_extras(extras, "style" in picked)
            body = svg.items + extras.items
        else:
            svg = Svg()
            chain(svg, picked)
            body = svg.items
        title = name[:-4].replace("_", " ")
        doc = "\n".join([
            '<?xml version="1.0" encoding="UTF-8"?>',
            '<svg xmlns="http://www.w3.org/2000/svg" viewBox="%s">' % view,
            "<title>%s</title>" % title,
            "<defs><style>%s</style></defs>" % STYLE,
            "<g>",
            *body,
            "</g>",
            "</svg>",
            "",
        ]).encode("utf-8")
        out[name] = doc
    return out

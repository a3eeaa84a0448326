#!/usr/bin/python3
"""Assembles the editor window from the generated resources, the way the
editor draws it, into tools/out/ for a look by eye:

- preview_default.png: every control at its parameter's default (glitch off);
- preview_glitch.png: glitch on, controls moved away from their defaults;
- preview_help.png: help mode over the default window.
"""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from varnok_art.layout import bounds, hitbox  # noqa: E402

RES = os.path.join(HERE, "..", "resources")
OUT = os.path.join(HERE, "out")

# Parameter ranges and the skews that the glitch sliders use.
RANGES = {
    "Qualty Knob": (0, 100), "Distortion Knob": (0, 12), "Short Knob": (0, 100), "Noise Knob": (-90, -6),
    "Rate Knob": (0.05, 4.8541), "DLTA Knob": (0, 48.88), "Decode Knob": (0, 100),
    "Desync Low Slider": (0, 180), "Desync Mid Slider": (0, 180), "Desync High Slider": (0, 180),
    "Self Care Slider": (0, 100), "Glitch Length Slider": (10, 300), "Glitch Prob Slider": (0, 100),
    "Glitch Center Slider": (50, 10000), "Glitch Width Slider": (5, 20000),
}
SKEW = {"Glitch Center Slider": 0.29510, "Glitch Width Slider": 0.49973}
DEFAULTS = {
    "Qualty Knob": 75, "Distortion Knob": 4.53, "Short Knob": 1, "Noise Knob": -38, "Rate Knob": 0.2,
    "DLTA Knob": 15.26, "Decode Knob": 0, "Desync Low Slider": 0, "Desync Mid Slider": 0,
    "Desync High Slider": 0, "Self Care Slider": 100, "Glitch Length Slider": 185, "Glitch Prob Slider": 10,
    "Glitch Center Slider": 1200, "Glitch Width Slider": 3000,
}
KNOBS = {"DLTA Knob": "delay_filmstrip.png", "Short Knob": "feedback_filmstrip.png",
         "Qualty Knob": "qualty_filmstrip.png", "Distortion Knob": "distortion_filmstrip.png",
         "Rate Knob": "wow_filmstrip.png", "Noise Knob": "noise_filmstrip.png", "Decode Knob": "decode_filmstrip.png"}
FADERS = {"Desync Low Slider": ("Lslider.png", "Desync Low Shadow", "LMHslider_shadow.png"),
          "Desync Mid Slider": ("Mslider.png", "Desync Mid Shadow", "LMHslider_shadow.png"),
          "Desync High Slider": ("Hslider.png", "Desync High Shadow", "LMHslider_shadow.png"),
          "Self Care Slider": ("sanity_slider_handle.png", "Self Care Shadow", "sanity_slider_shadow.png")}
GLITCH = [("Glitch Length Slider", "lngth", "Glitch Length Readout"),
          ("Glitch Prob Slider", "prob", "Glitch Prob Readout"),
          ("Glitch Center Slider", "cntr", "Glitch Center Readout"),
          ("Glitch Width Slider", "spwid", "Glitch Width Readout")]


def load(name):
    return Image.open(os.path.join(RES, name)).convert("RGBA")


def norm(key, v):
    lo, hi = RANGES[key]
    return (v - lo) / (hi - lo)


def proportion(key, v):
    p = norm(key, v)
    return p ** SKEW[key] if key in SKEW else p


def frame(img, n, k):
    fh = img.size[1] // n
    return img.crop((0, k * fh, img.size[0], (k + 1) * fh))


def render(values, glitch_on, help_row=None, tank_counters=(0, 0, 0), phrase="signal found", filter_off=False):
    win = load("background.png")

    def put(img, x, y):
        win.alpha_composite(img, (x, y)) if x >= 0 and y >= 0 else _paste_clipped(win, img, x, y)

    # Shadows, then faders above them.
    for key, (thumb, shadow_key, shadow_file) in FADERS.items():
        sx, sy, sw, sh = bounds(shadow_key)
        shadow = load(shadow_file)
        value = 1 - norm(key, values[key])
        put(shadow, sx, sy + int((sh - shadow.size[1]) * value))
    for key, (thumb, _s, _f) in FADERS.items():
        x, y, w, h = bounds(key)
        t = load(thumb)
        p = proportion(key, values[key])
        put(t, x, y + int((1 - p) * (h - t.size[1])))
    put(load("help_on.png" if help_row is not None else "help_off.png"), *bounds("Help Button")[:2])
    put(load("buy_off.png"), *bounds("Buy Button")[:2])
    put(load("selfcarestyle_down.png"), *bounds("Self Care Style")[:2])  # "Nap" is on
    put(load("filterenable_down.png" if filter_off else "filterenable_up.png"), *bounds("Qualty Enable")[:2])
    for key, file in KNOBS.items():
        x, y, w, h = bounds(key)
        hx, hy = hitbox(key)[:2]
        ox, oy = (x - hx, y - hy)
        k = int(90 * proportion(key, values[key]))
        put(frame(load(file), 91, k), hx + ox, hy + oy)
    put(load("glitch on.png" if glitch_on else "glitch_off.png"), *bounds("Glitch Maybe Button")[:2])
    if glitch_on:
        for key, group, _r in GLITCH:
            x, y, w, h = bounds(key)
            k = int(96 * proportion(key, values[key]))
            put(frame(load("%s-slider_filmstrip_97frm_122x16frame.png" % group), 97, k), x, y)

    # Sanity screen (at rest, phase 0), phrase screen, quality readout.
    x, y = bounds("Sanity Screen")[:2]
    put(frame(load("sanity_filmstrip.png"), 91, int(90 * norm("Self Care Slider", values["Self Care Slider"]))), x, y)
    tx, ty = bounds("Sanity Text")[:2]
    text = Image.new("RGBA", (141, 39), (0, 0, 0, 0))
    font = ImageFont.truetype(os.path.join(RES, "PrintChar21.ttf"), 10)
    d = ImageDraw.Draw(text)
    d.text((6 + 2 + 2, 4 + 1 + 10), phrase, font=font, fill=(0x3D, 0x3E, 0x3D, 0x73), anchor="ls")
    d.text((6 + 2, 4 + 10), phrase, font=font, fill=(0x3D, 0x3E, 0x3D, 0xFF), anchor="ls")
    text.alpha_composite(load("commscreen_overlay.png"))
    put(text, tx, ty)
    x, y = bounds("Qualty Readout")[:2]
    q = norm("Qualty Knob", values["Qualty Knob"])
    put(frame(load("qualty_readout_filmstrip.png"), 364, int(math.floor(q * 363))), x, y)

    if filter_off:
        put(load("filter_off_overlay.png"), *bounds("Qualty Off Overlay")[:2])
    _tank(win, values, tank_counters)

    if glitch_on:
        for key, group, readout in GLITCH:
            x, y = bounds(readout)[:2]
            digits = "%04X" % int(values[key])
            for place, ch in enumerate(reversed(digits[:4])):
                names = ["ones", "tens", "hund", "thou"]
                strip = load("%s-val-%s_filmstrip_16frame_9x16framesize.png" % (group, names[place]))
                put(frame(strip, 16, int(ch, 16)), x + (3 - place) * 9, y)
    else:
        put(load("glitch-disabled-overlay.png"), *bounds("Glitch Disable Overlay")[:2])

    d = ImageDraw.Draw(win)
    bx, by, bw, bh = bounds("Build String")
    label = "v1.03.288 VST3"
    d.text((bx + bw - 2, by + bh / 2), label, fill=(255, 255, 255), anchor="rm")

    if help_row is not None:
        put(load("help_back.png"), *bounds("Help Panel")[:2])
        _help_page(win, help_row)
        if help_row == 0:
            # The ring is fitted into the tooltip box, keeping its proportions.
            x, y, w, h = bounds("Quality Tooltip Ring")
            ring = load("qualty_tooltip_custom.png")
            scale = min(w / ring.size[0], h / ring.size[1])
            fitted = ring.resize((round(ring.size[0] * scale), round(ring.size[1] * scale)), Image.LANCZOS)
            put(fitted, x + (w - fitted.size[0]) // 2, y + (h - fitted.size[1]) // 2)
    return win.convert("RGB")


def _paste_clipped(win, img, x, y):
    layer = Image.new("RGBA", win.size, (0, 0, 0, 0))
    layer.paste(img, (x, y))
    win.alpha_composite(layer)


def _tank(win, values, counters):
    tx, ty, tw, th = bounds("Tank")
    panel = Image.new("RGBA", (tw, th), (0, 0, 0, 0))
    bats, rain, bolt, uni, fire = (load(n) for n in (
        "1_bats_4(79x45)_filmstrip.png", "2_rainbow_55(231x104)_filmstrip.png",
        "3_lightning_3(95x129)_filmstrip.png", "4_unicorn_71(270x126)_filmstrip.png",
        "5_fire_4(41x62)_filmstrip.png"))
    low = norm("Desync Low Slider", values["Desync Low Slider"])
    mid = norm("Desync Mid Slider", values["Desync Mid Slider"])
    high = norm("Desync High Slider", values["Desync High Slider"])
    delta = norm("DLTA Knob", values["DLTA Knob"])
    rate = norm("Rate Knob", values["Rate Knob"])
    cb, cl, cf = counters

    def blit(img, x, y):
        _paste_clipped(panel, img, x, y)
    for col, x in enumerate((-14, 46, 106, 166, 226)):
        ys = (-100, -70, -40) if col in (1, 3) else (-80, -50, -20)
        for r, y in enumerate(ys):
            blit(frame(bats, 4, ((cb // 4) + r) % 4), x, y + int(mid * 91))
    blit(frame(rain, 55, int(delta * 54)), 55, 30)
    for i, (x, y) in enumerate(zip((110, 168, 228), (-78, -71, -65))):
        blit(frame(bolt, 3, ((cl // 5) + i) % 3), x, y + int(high * 60))
    blit(frame(uni, 71, int(rate * 70)), 3, 8)
    for i, x in enumerate((-3, 34, 70, 107, 143, 180, 216, 253)):
        blit(frame(fire, 4, ((cf // 4) + i) % 4), x, int((1 - low) * 31 + 84))
    clip = Image.new("L", (tw, th), 0)
    ImageDraw.Draw(clip).rectangle([2, 2, tw - 3, th - 3], fill=255)
    clipped = Image.new("RGBA", (tw, th), (0, 0, 0, 0))
    clipped.paste(panel, (0, 0), clip)
    clipped.alpha_composite(load("6_rectangle_overlay.png"))
    win.alpha_composite(clipped, (tx, ty))


def _help_page(win, row):
    px, py = bounds("Help Panel")[:2]
    d = ImageDraw.Draw(win)
    hack = ImageFont.truetype("/usr/share/fonts/truetype/hack/Hack-Regular.ttf", 12)
    sys.path.insert(0, HERE)
    from varnok_art.helptexts import HELP_TEXTS
    key, text = HELP_TEXTS[row]
    title = "VARNOK H.A.L.P. Interface -" if key == "Default" else "Parasite / Consciousness.bat / Self-Care -"
    d.text((px + 10, py + 195 + 5), title, font=hack, fill=(255, 255, 255), anchor="lm")
    y = py + 233
    for para in text.split("\n"):
        line = ""
        for word in para.split(" "):
            trial = (line + " " + word).strip()
            if d.textlength(trial, font=hack) > 373:
                d.text((px + 10, y), line, font=hack, fill=(0x1d, 0x1b, 0x21), anchor="ls")
                y += 15
                line = word
            else:
                line = trial
        d.text((px + 10, y), line, font=hack, fill=(0x1d, 0x1b, 0x21), anchor="ls")
        y += 15
    # Rows 16 and 17 show the "none" diagram with the self-care diagram over it.
    diagram = DIAGRAMS[18] if row in (16, 17) else DIAGRAMS[row]
    win.alpha_composite(svg_image(diagram), (px + 414, py + 148))
    if row in (16, 17):
        win.alpha_composite(svg_image(DIAGRAMS[row]), (px + 407, py + 124))


DIAGRAMS = ["sigflow_tapequalty.svg", "sigflow_tapequalty.svg", "sigflow_tapedist.svg", "sigflow_imdist.svg",
            "sigflow_noise.svg", "sigflow_bandL.svg", "sigflow_bandM.svg", "sigflow_bandH.svg",
            "sigflow_wowrate.svg", "sigflow_wowdelta.svg", "sigflow_glitchsize.svg", "sigflow_glitchsize.svg",
            "sigflow_glitchprob.svg", "sigflow_glitchcenterandwidth.svg", "sigflow_glitchcenterandwidth.svg",
            "sigflow_decode.svg", "sigflow_selfcare.svg", "sigflow_selfcare_style.svg", "sigflow_none.svg"]


def svg_image(name, ss=4):
    """Rasterises one of our diagrams: rect, path (M L C Q Z) and polygon with class styles."""
    import re
    import xml.etree.ElementTree as ET
    root = ET.parse(os.path.join(RES, name)).getroot()
    ns = "{http://www.w3.org/2000/svg}"
    vw, vh = (float(v) for v in root.get("viewBox").split()[2:])
    styles = {}
    for style in root.iter(ns + "style"):
        for cls, body in re.findall(r"\.(\w+)\{([^}]*)\}", style.text):
            styles[cls] = dict(kv.split(":") for kv in body.split(";") if kv)
    img = Image.new("RGBA", (int(math.ceil(vw)) * ss, int(math.ceil(vh)) * ss), (0, 0, 0, 0))

    def colour(st, key):
        v = st.get(key, "none" if key == "stroke" else "#000000")
        if v == "none":
            return None
        op = float(st.get(key + "-opacity", "1"))
        return tuple(int(v[i:i + 2], 16) for i in (1, 3, 5)) + (int(255 * op),)

    def draw(shape, st):
        layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
        ld = ImageDraw.Draw(layer)
        fill, stroke = colour(st, "fill"), colour(st, "stroke")
        width = max(1, int(round(float(st.get("stroke-width", "1")) * ss)))
        kind, data = shape
        if kind == "rect":
            x, y, w, h, r = (v * ss for v in data)
            ld.rounded_rectangle([x, y, x + w, y + h], radius=r, fill=fill, outline=stroke, width=width if stroke else 0)
        else:
            for pts, closed in data:
                pts = [(x * ss, y * ss) for x, y in pts]
                if fill and closed and len(pts) > 2:
                    ld.polygon(pts, fill=fill)
                if stroke:
                    ld.line(pts + ([pts[0]] if closed else []), fill=stroke, width=width, joint="curve")
        img.alpha_composite(layer)

    def path_points(d):
        tokens = re.findall(r"[MLCQZ]|-?[0-9.]+", d)
        subpaths, pts, i, cmd = [], [], 0, None
        while i < len(tokens):
            t = tokens[i]
            if t in "MLCQZ":
                cmd = t
                i += 1
                if t == "Z":
                    subpaths.append((pts, True))
                    pts = []
                continue
            if cmd == "M":
                if pts:
                    subpaths.append((pts, False))
                pts = [(float(t), float(tokens[i + 1]))]
                i += 2
                cmd = "L"
            elif cmd == "L":
                pts.append((float(t), float(tokens[i + 1])))
                i += 2
            elif cmd in "CQ":
                n = 3 if cmd == "C" else 2
                ctrl = [(float(tokens[i + 2 * k]), float(tokens[i + 2 * k + 1])) for k in range(n)]
                p0 = pts[-1]
                for step in range(1, 13):
                    u = step / 12
                    if cmd == "C":
                        a, b, c2 = ctrl
                        x = (1 - u) ** 3 * p0[0] + 3 * (1 - u) ** 2 * u * a[0] + 3 * (1 - u) * u * u * b[0] + u ** 3 * c2[0]
                        y = (1 - u) ** 3 * p0[1] + 3 * (1 - u) ** 2 * u * a[1] + 3 * (1 - u) * u * u * b[1] + u ** 3 * c2[1]
                    else:
                        a, b = ctrl
                        x = (1 - u) ** 2 * p0[0] + 2 * (1 - u) * u * a[0] + u * u * b[0]
                        y = (1 - u) ** 2 * p0[1] + 2 * (1 - u) * u * a[1] + u * u * b[1]
                    pts.append((x, y))
                i += 2 * n
        if pts:
            subpaths.append((pts, False))
        return subpaths

    for el in root.iter():
        tag = el.tag.replace(ns, "")
        st = styles.get(el.get("class", ""), {})
        if tag == "rect":
            data = [float(el.get(k, "0")) for k in ("x", "y", "width", "height", "rx")]
            draw(("rect", data), st)
        elif tag == "path":
            draw(("path", path_points(el.get("d"))), st)
        elif tag == "polygon":
            nums = [float(v) for v in re.findall(r"-?[0-9.]+", el.get("points"))]
            draw(("path", [(list(zip(nums[0::2], nums[1::2])), True)]), st)
    return img.resize((img.size[0] // ss, img.size[1] // ss), Image.BOX)


def main():
    os.makedirs(OUT, exist_ok=True)
    render(DEFAULTS, False).save(os.path.join(OUT, "preview_default.png"))
    moved = dict(DEFAULTS)
    moved.update({"Desync Low Slider": 120, "Desync Mid Slider": 60, "Desync High Slider": 170,
                  "Self Care Slider": 35, "Decode Knob": 64, "Rate Knob": 2.6, "DLTA Knob": 40,
                  "Short Knob": 50, "Qualty Knob": 20, "Glitch Center Slider": 4000})
    render(moved, True, tank_counters=(5, 7, 9), phrase="\ue163\ue16f\ue164\ue165\ue120\ue172\ue165\ue16a\ue165\ue163\ue174\ue165\ue164").save(
        os.path.join(OUT, "preview_glitch.png"))
    render(DEFAULTS, False, help_row=18).save(os.path.join(OUT, "preview_help.png"))
    render(DEFAULTS, False, help_row=16).save(os.path.join(OUT, "preview_help_selfcare.png"))
    render(DEFAULTS, False, help_row=0, filter_off=True).save(os.path.join(OUT, "preview_help_quality_filter_off.png"))
    sheet = Image.new("RGBA", (8 * 224, 2 * 290), (5, 11, 12, 255))
    for i, name in enumerate(sorted(set(DIAGRAMS), key=DIAGRAMS.index)):
        sheet.alpha_composite(svg_image(name), ((i % 8) * 224 + 4, (i // 8) * 290 + 4))
    sheet.convert("RGB").save(os.path.join(OUT, "diagrams.png"))


if __name__ == "__main__":
    main()

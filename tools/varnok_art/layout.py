"""The default layout document: window constants, component rectangles and help texts.

The artwork is drawn from the same rectangles, so a label printed into the
background always sits where the layout puts its control.
"""

import json

CONSTANTS = [("UI WIDTH", 608), ("UI HEIGHT", 773), ("UI BORING HEIGHT", 95), ("UI BANNER HEIGHT", 58)]

# key: bounds, hitbox, hover (None where the entry has no such member)
COMPONENTS = [
    ("Help Button",            (557, 722, 48, 48),  None, None),
    ("Buy Button",             (513, 722, 48, 48),  None, None),
    ("Build String",           (267, 751, 200, 12), None, None),
    ("Sanity Screen",          (386, 39, 95, 123),  None, None),
    ("Sanity Text",            (365, 210, 141, 39), None, None),
    ("Tank",                   (63, 423, 284, 144), None, None),
    ("Qualty Knob",            (94, 95, 69, 68),    (94, 95, 93, 89),    (82, 62, 131, 177)),
    ("Qualty Readout",         (96, 202, 86, 33),   None, None),
    ("Qualty Enable",          (54, 208, 27, 30),   (54, 208, 27, 30),   (48, 187, 34, 52)),
    ("Qualty Off Overlay",     (98, 204, 82, 29),   None, None),
    ("Distortion Knob",        (226, 72, 37, 37),   (226, 72, 49, 51),   (213, 62, 127, 63)),
    ("Rate Knob",              (226, 311, 37, 37),  (226, 301, 51, 48),  (210, 294, 130, 59)),
    ("Noise Knob",             (226, 185, 37, 37),  (226, 185, 49, 50),  (213, 182, 127, 57)),
    ("Desync Low Slider",      (85, 281, 23, 128),  (85, 281, 23, 128),  (68, 255, 52, 165)),
    ("Desync Low Shadow",      (82, 278, 32, 141),  None, None),
    ("Desync Mid Slider",      (130, 281, 23, 128), (130, 281, 23, 128), (120, 255, 44, 165)),
    ("Desync Mid Shadow",      (127, 278, 32, 141), None, None),
    ("Desync High Slider",     (174, 281, 23, 128), (174, 281, 23, 128), (164, 255, 46, 165)),
    ("Desync High Shadow",     (171, 278, 32, 141), None, None),
    ("DLTA Knob",              (226, 367, 37, 37),  (226, 357, 51, 48),  (210, 353, 130, 61)),
    ("Short Knob",             (226, 128, 37, 37),  (226, 128, 49, 50),  (213, 125, 127, 57)),
    ("Self Care Slider",       (526, 36, 77, 115),  (526, 36, 77, 115),  (512, 32, 96, 141)),
    ("Self Care Shadow",       (522, 44, 71, 172),  None, None),
    ("Self Care Style",        (511, 11, 24, 20),   (511, 11, 24, 20),   (511, 11, 24, 21)),
    ("Decode Knob",            (517, 214, 28, 28),  (513, 214, 32, 29),  (506, 206, 66, 44)),
    ("Glitch Maybe Button",    (357, 281, 110, 27), (357, 281, 110, 27), (357, 275, 117, 34)),
    ("Glitch Length Slider",   (408, 320, 122, 16), (408, 320, 122, 16), (357, 309, 219, 34)),
    ("Glitch Prob Slider",     (408, 344, 122, 16), (408, 344, 122, 16), (357, 343, 219, 23)),
    ("Glitch Center Slider",   (408, 368, 122, 16), (408, 368, 122, 16), (357, 366, 219, 23)),
    ("Glitch Width Slider",    (408, 392, 122, 16), (408, 392, 122, 16), (357, 389, 219, 33)),
    ("Glitch Disable Overlay", (366, 320, 204, 88), None, None),
    ("Glitch Length Readout",  (531, 320, 36, 16),  None, None),
    ("Glitch Prob Readout",    (531, 344, 36, 16),  None, None),
    ("Glitch Center Readout",  (531, 368, 36, 16),  None, None),
    ("Glitch Width Readout",   (531, 392, 36, 16),  None, None),
    ("QLTY Tooltip",           (101, 207, 76, 24),  None, None),
    ("Quality Tooltip Ring",   (101, 207, 76, 24),  None, None),
    ("QLTY Enable Tooltip",    (101, 207, 76, 24),  None, None),
    ("DIST Tooltip",           (281, 105, 76, 24),  None, None),
    ("SHORT Tooltip",          (281, 161, 76, 24),  None, None),
    ("NOISE Tooltip",          (281, 216, 76, 24),  None, None),
    ("LOW Tooltip",            (59, 416, 76, 24),   None, None),
    ("MID Tooltip",            (104, 416, 76, 24),  None, None),
    ("HIGH Tooltip",           (148, 416, 76, 24),  None, None),
    ("RATE Tooltip",           (281, 335, 76, 24),  None, None),
    ("DELTA Tooltip",          (281, 391, 76, 24),  None, None),
    ("GLITCH_MAYBE Tooltip",   (500, 278, 70, 24),  None, None),
    ("GLITCH_LENGTH Tooltip",  (534, 319, 70, 24),  None, None),
    ("GLITCH_PROB Tooltip",    (534, 343, 70, 24),  None, None),
    ("GLITCH_CENTER Tooltip",  (534, 367, 70, 24),  None, None),
    ("GLITCH_WIDTH Tooltip",   (534, 390, 70, 24),  None, None),
    ("DECODE Tooltip",         (432, 217, 76, 24),  None, None),
    ("SELFCARE Tooltip",       (524, 168, 76, 24),  None, None),
    ("SELFCARE Style Tooltip", (534, 5, 70, 24),    None, None),
    ("Help Panel",             (0, 308, 608, 408),  None, None),
]

CHILDREN = {
    "Sanity Text": [("sanity text box", (6, 4, 140, 30))],
    "Help Panel": [("Param Name Box", (10, 195, 383, 11)), ("Text Box", (10, 233, 373, 140))],
}


def bounds(key):
    for name, b, _h, _v in COMPONENTS:
        if name == key:
            return b
    raise KeyError(key)


def hitbox(key):
    for name, b, h, _v in COMPONENTS:
        if name == key:
            return h or b
    raise KeyError(key)


def _rect(r):
    x, y, w, h = r
    return {"x": x, "y": y, "w": w, "h": h}


def document(help_texts):
    components = {}
    for name, b, h, v in COMPONENTS:
        entry = {"bounds": _rect(b)}
        if h is not None:
            entry["hitbox"] = _rect(h)
        if v is not None:
            entry["hover"] = _rect(v)
        if name in CHILDREN:
            entry["children"] = {child: {"bounds": _rect(r)} for child, r in CHILDREN[name]}
        components[name] = entry
    return {
        "FileType": "LAYOUT",
        "Constants": dict(CONSTANTS),
        "Help Text": dict(help_texts),
        "Components": components,
    }


def layout_json_bytes(help_texts):
    """The document as UTF-8 with four-space indent and CR LF line ends."""
    text = json.dumps(document(help_texts), indent=4, ensure_ascii=False)
    return (text.replace("\n", "\r\n") + "\r\n").encode("utf-8")

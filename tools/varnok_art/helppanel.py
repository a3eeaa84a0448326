"""The help panel's 608x408 background. Its upper part stays clear so that the
controls under it remain visible while help mode is on."""

from PIL import Image, ImageDraw, ImageFilter

from . import canvas as c

W, H = 608, 408
# Where the panel code draws: title box, text box and the two diagram origins.
TITLE_Y = 195
TEXT_TOP = 218
BAY_X, BAY_Y = 402, 136


def build():
    # Slab outline: a console on the left, a taller diagram bay on the right.
    slab = [(0, 184), (BAY_X - 8, 184), (BAY_X, BAY_Y), (W, BAY_Y), (W, H), (0, H)]

    # Everything on the slab is drawn into an opaque picture first (translucent
    # strokes blend there), then cut out by the slab's outline.
    face = c.vertical_gradient((W, H), (24, 30, 32), (12, 16, 18))
    face = c.apply_grain(face, "help grain", 0.25, 0.6)
    d = ImageDraw.Draw(face, "RGBA")
    d.line(slab + [slab[0]], fill=c.CYAN_DIM + (255,), width=1)
    d.line([(x, y + 1) for x, y in slab[:4]], fill=(0, 0, 0, 200), width=1)

    # Title strip (white title text goes here) and the paper for the help text.
    d.rectangle([4, 190, BAY_X - 10, 211], fill=(6, 10, 12, 255), outline=(0, 0, 0, 255))
    d.line([(5, 211), (BAY_X - 11, 211)], fill=c.CYAN_DIM + (200,))
    c.label(face, BAY_X - 14, 198, "H.A.L.P.", c.CYAN, shadow=None, align="right")
    paper = c.vertical_gradient((BAY_X - 14, H - 4 - 216), (232, 226, 210), (214, 206, 186))
    paper = c.apply_grain(paper, "help paper", 0.12, 0.4)
    face.paste(paper, (4, 216))
    d.rectangle([4, 216, BAY_X - 11, H - 5], outline=(0, 0, 0, 255))
    # Faint rules under the lines of text (13-pixel line pitch from a baseline at 233).
    for y in range(233 + 3, H - 6, 13):
        d.line([(8, y), (BAY_X - 16, y)], fill=(160, 150, 130, 45))

    # Diagram bay with a grid behind the signal flow.
    bay = [BAY_X + 4, BAY_Y + 6, W - 5, H - 5]
    d.rectangle(bay, fill=(5, 11, 12, 255), outline=(0, 0, 0, 255))
    for x in range(bay[0] + 6, bay[2], 8):
        d.line([(x, bay[1] + 1), (x, bay[3] - 1)], fill=(30, 70, 66, 50))
    for y in range(bay[1] + 6, bay[3], 8):
        d.line([(bay[0] + 1, y), (bay[2] - 1, y)], fill=(30, 70, 66, 50))
    c.label(face, bay[0] + 4, bay[1] + 4, "FIG.", c.CYAN_DIM, shadow=None)
    c.screw(face, W - 9, BAY_Y + 4, 3)

    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    shadow = Image.new("L", (W, H), 0)
    ImageDraw.Draw(shadow).polygon([(x, y - 6) for x, y in slab], fill=170)
    shadow = shadow.filter(ImageFilter.GaussianBlur(6))
    sh = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    sh.putalpha(shadow)
    img.alpha_composite(sh)
    body = Image.new("L", (W, H), 0)
    ImageDraw.Draw(body).polygon(slab, fill=255)
    img.paste(face, (0, 0), body)
    return img

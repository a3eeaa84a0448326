#!/usr/bin/python3
"""Writes every embedded resource of VARNOK into resources/ (or --out DIR):
the PNG artwork and film strips, the SVG signal-flow diagrams, the default
layout document and the main font. Output is byte-for-byte reproducible.

Needs Debian's python3-pil and python3-fontforge (run with /usr/bin/python3).
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from varnok_art import (background, buttons, canvas, diagrams, displays, font,  # noqa: E402
                        helppanel, helptexts, knobs, layout, sliders, tank)


def pictures():
    """File name to PIL image, for every PNG."""
    bg = background.build()
    out = {"background.png": bg}
    out["help_off.png"] = buttons.round_button(buttons.question_mark, False, canvas.CYAN)
    out["help_on.png"] = buttons.round_button(buttons.question_mark, True, canvas.CYAN)
    out["buy_off.png"] = buttons.round_button(buttons.cassette, False, canvas.AMBER)
    out["buy_on.png"] = buttons.round_button(buttons.cassette, True, canvas.AMBER)
    out["selfcarestyle_up.png"] = buttons.toggle_lever(bg, "Self Care Style", True, canvas.MAGENTA)
    out["selfcarestyle_down.png"] = buttons.toggle_lever(bg, "Self Care Style", False, canvas.CYAN)
    out["filterenable_up.png"] = buttons.slide_switch(bg, "Qualty Enable", True)
    out["filterenable_down.png"] = buttons.slide_switch(bg, "Qualty Enable", False)
    out["glitch_off.png"] = buttons.glitch_switch(bg, False)
    out["glitch on.png"] = buttons.glitch_switch(bg, True)
    out["filter_off_overlay.png"] = buttons.filter_off_overlay(bg)
    out["qualty_tooltip_custom.png"] = buttons.quality_ring()
    out["glitch-disabled-overlay.png"] = buttons.glitch_disabled_overlay()

    out["sanity_slider_handle.png"] = sliders.self_care_handle()
    out["Lslider.png"] = sliders.fader_thumb((232, 96, 60))
    out["Mslider.png"] = sliders.fader_thumb(canvas.AMBER)
    out["Hslider.png"] = sliders.fader_thumb((236, 228, 200))
    out["LMHslider_shadow.png"] = sliders.desync_shadow()
    out["sanity_slider_shadow.png"] = sliders.self_care_shadow()
    out.update(knobs.build_all())
    glitch = [("lngth", "Glitch Length Slider", canvas.MAGENTA), ("prob", "Glitch Prob Slider", canvas.CYAN),
              ("cntr", "Glitch Center Slider", canvas.MAGENTA), ("spwid", "Glitch Width Slider", canvas.CYAN)]
    for group, key, accent in glitch:
        out["%s-slider_filmstrip_97frm_122x16frame.png" % group] = sliders.glitch_strip(bg, key, accent)

    out.update(displays.digit_strips(bg))
    out["qualty_readout_filmstrip.png"] = displays.quality_readout(bg)
    out["sanity_filmstrip.png"] = displays.sanity_strip()
    out["sigil_filmstrip_14frms_95x123perframe.png"] = displays.sigil_strip()
    out["commscreen_overlay.png"] = buttons.commscreen_overlay()

    out["1_bats_4(79x45)_filmstrip.png"] = tank.bats()
    out["2_rainbow_55(231x104)_filmstrip.png"] = tank.rainbow()
    out["3_lightning_3(95x129)_filmstrip.png"] = tank.lightning()
    out["4_unicorn_71(270x126)_filmstrip.png"] = tank.unicorn()
    out["5_fire_4(41x62)_filmstrip.png"] = tank.fire()
    out["6_rectangle_overlay.png"] = tank.overlay()
    out["help_back.png"] = helppanel.build()
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", default=os.path.join(here, "..", "resources"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    for name, img in sorted(pictures().items()):
        canvas.save_png(img, os.path.join(args.out, name))
    for name, data in sorted(diagrams.build_all().items()):
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(data)
    with open(os.path.join(args.out, "layout.json"), "wb") as f:
        f.write(layout.layout_json_bytes(helptexts.HELP_TEXTS))
    font.build_font(os.path.join(args.out, "PrintChar21.ttf"))


if __name__ == "__main__":
    main()

/*
 * Lists every embedded PNG and SVG resource with the file it was made from, and compares an
 * embedded block byte for byte with that file in the resource directory. VARNOK_REF pairs a file
 * name with the BinaryData pointer and size of the same resource, and the two catalogue functions
 * build their tables once and return them by reference for parameterised tests to iterate. PNG
 * entries add the pixel size, frame count and transparency that the picture tests decode and
 * check, and SVG entries add viewBox text. blockMatchesFile reads the committed file through
 * committedFile and needs the size, the bytes and a non-empty block to agree.
 */
#pragma once

// What each embedded resource must be: file, identifier, pixel size, frame
// count and whether it carries transparency. The editor's drawing code relies
// on these figures.

#include <VarnokBinaryData.h>

#include <juce_core/juce_core.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

// One embedded resource: the name of its file on disk, its bytes and their count.
struct ResourceRef
{
    // Exact file name in the resource directory, spaces and hyphens included, since committedFile
    // looks the file up by it and the picture names are compared with a directory listing.
    const char* file;
    // A reference to the pointer variable rather than a copy of it, so a ResourceRef must not
    // outlive the pointer variable it was bound to.
    const char* const& data;
    // Byte count; blockMatchesFile treats zero as no match.
    int size;
};

// Token pasting supplies the size identifier: VARNOK_REF("help_on.png", help_on_png) becomes
// {"help_on.png", BinaryData::help_on_png, BinaryData::help_on_pngSize}. The identifier is written
// out separately because it differs from the file name, e.g. "glitch on.png" maps to glitch_on_png
// and "1_bats_4(79x45)_filmstrip.png" to _1_bats_479x45_filmstrip_png.
#define VARNOK_REF(file, id)                                                                                           \
    ResourceRef                                                                                                        \
    {                                                                                                                  \
        file, BinaryData::id, BinaryData::id##Size                                                                     \
    }

// Expected decoded form of one PNG.
struct PngCase
{
    ResourceRef ref;
    // The height covers the whole strip, which the frame count must divide evenly: 11193 rows over
    // 91 frames gives the sanity strip 123-row frames. A single picture has one frame.
    int width, height, frames;
    // True means the decoded image must have an alpha channel and at least one pixel below full
    // opacity; false means it must have no alpha channel.
    bool alpha;
};

// GoogleTest prints a failing parameter through this, so a failure names the file.
inline std::ostream& operator<<(std::ostream& os, const PngCase& c)
{
    return os << c.ref.file;
}

// Built on the first call as a function-local static and shared after that; entry order is the
// order the parameterised tests are generated in.
inline const std::vector<PngCase>& pngCatalogue()
{
    // Strip heights are the frames stacked: the digit strips hold 16 frames of 16 rows, 256 in
    // all, and the 97-frame slider strips hold 16-row frames, 97 × 16 = 1552.
    static const std::vector<PngCase> cases{
        // Editor window
        {VARNOK_REF("background.png", background_png), 608, 773, 1, false},
        {VARNOK_REF("help_off.png", help_off_png), 48, 48, 1, true},
        {VARNOK_REF("help_on.png", help_on_png), 48, 48, 1, true},
        {VARNOK_REF("buy_off.png", buy_off_png), 48, 48, 1, true},
        {VARNOK_REF("buy_on.png", buy_on_png), 48, 48, 1, true},
        {VARNOK_REF("selfcarestyle_up.png", selfcarestyle_up_png), 24, 20, 1, false},
        {VARNOK_REF("selfcarestyle_down.png", selfcarestyle_down_png), 24, 20, 1, false},
        {VARNOK_REF("filterenable_up.png", filterenable_up_png), 27, 30, 1, false},
        {VARNOK_REF("filterenable_down.png", filterenable_down_png), 27, 30, 1, false},
        {VARNOK_REF("glitch_off.png", glitch_off_png), 110, 27, 1, false},
        {VARNOK_REF("glitch on.png", glitch_on_png), 110, 27, 1, false},
        {VARNOK_REF("filter_off_overlay.png", filter_off_overlay_png), 82, 29, 1, false},
        {VARNOK_REF("qualty_tooltip_custom.png", qualty_tooltip_custom_png), 78, 25, 1, true},
        {VARNOK_REF("glitch-disabled-overlay.png", glitchdisabledoverlay_png), 204, 88, 1, true},
        // Slider thumbs and knob strips
        {VARNOK_REF("sanity_slider_handle.png", sanity_slider_handle_png), 77, 22, 1, true},
        {VARNOK_REF("Lslider.png", Lslider_png), 23, 40, 1, true},
        {VARNOK_REF("Mslider.png", Mslider_png), 23, 40, 1, true},
        {VARNOK_REF("Hslider.png", Hslider_png), 23, 40, 1, true},
        {VARNOK_REF("delay_filmstrip.png", delay_filmstrip_png), 37, 3367, 91, true},
        {VARNOK_REF("feedback_filmstrip.png", feedback_filmstrip_png), 37, 3367, 91, true},
        {VARNOK_REF("qualty_filmstrip.png", qualty_filmstrip_png), 69, 6188, 91, true},
        {VARNOK_REF("distortion_filmstrip.png", distortion_filmstrip_png), 37, 3367, 91, true},
        {VARNOK_REF("wow_filmstrip.png", wow_filmstrip_png), 37, 3367, 91, true},
        {VARNOK_REF("noise_filmstrip.png", noise_filmstrip_png), 37, 3367, 91, true},
        {VARNOK_REF("decode_filmstrip.png", decode_filmstrip_png), 28, 2548, 91, true},
        {VARNOK_REF("lngth-slider_filmstrip_97frm_122x16frame.png", lngthslider_filmstrip_97frm_122x16frame_png), 122,
         1552, 97, false},
        {VARNOK_REF("prob-slider_filmstrip_97frm_122x16frame.png", probslider_filmstrip_97frm_122x16frame_png), 122,
         1552, 97, false},
        {VARNOK_REF("cntr-slider_filmstrip_97frm_122x16frame.png", cntrslider_filmstrip_97frm_122x16frame_png), 122,
         1552, 97, false},
        {VARNOK_REF("spwid-slider_filmstrip_97frm_122x16frame.png", spwidslider_filmstrip_97frm_122x16frame_png), 122,
         1552, 97, false},
        // Slider shadows
        {VARNOK_REF("LMHslider_shadow.png", LMHslider_shadow_png), 32, 53, 1, true},
        {VARNOK_REF("sanity_slider_shadow.png", sanity_slider_shadow_png), 71, 79, 1, true},
        // Glitch readout digits: 0..F
        {VARNOK_REF("lngth-val-ones_filmstrip_16frame_9x16framesize.png",
                    lngthvalones_filmstrip_16frame_9x16framesize_png),
         9, 256, 16, false},
        {VARNOK_REF("lngth-val-tens_filmstrip_16frame_9x16framesize.png",
                    lngthvaltens_filmstrip_16frame_9x16framesize_png),
         9, 256, 16, false},
        {VARNOK_REF("lngth-val-hund_filmstrip_16frame_9x16framesize.png",
                    lngthvalhund_filmstrip_16frame_9x16framesize_png),
         9, 256, 16, false},
        {VARNOK_REF("lngth-val-thou_filmstrip_16frame_9x16framesize.png",
                    lngthvalthou_filmstrip_16frame_9x16framesize_png),
         9, 256, 16, false},
        {VARNOK_REF("prob-val-ones_filmstrip_16frame_9x16framesize.png",
                    probvalones_filmstrip_16frame_9x16framesize_png),
         9, 256, 16, false},
        {VARNOK_REF("prob-val-tens_filmstrip_16frame_9x16framesize.png",
                    probvaltens_filmstrip_16frame_9x16framesize_png),
         9, 256, 16, false},
        {VARNOK_REF("prob-val-hund_filmstrip_16frame_9x16framesize.png",
                    probvalhund_filmstrip_16frame_9x16framesize_png),
         9, 256, 16, false},
        {VARNOK_REF("prob-val-thou_filmstrip_16frame_9x16framesize.png",
                    probvalthou_filmstrip_16frame_9x16framesize_png),
         9, 256, 16, false},
        {VARNOK_REF("cntr-val-ones_filmstrip_16frame_9x16framesize.png",
                    cntrvalones_filmstrip_16frame_9x16framesize_png),
         9, 256, 16, false},
        {VARNOK_REF("cntr-val-tens_filmstrip_16frame_9x16framesize.png",
                    cntrvaltens_filmstrip_16frame_9x16framesize_png),
         9, 256, 16, false},
        {VARNOK_REF("cntr-val-hund_filmstrip_16frame_9x16framesize.png",
                    cntrvalhund_filmstrip_16frame_9x16framesize_png),
         9, 256, 16, false},
        {VARNOK_REF("cntr-val-thou_filmstrip_16frame_9x16framesize.png",
                    cntrvalthou_filmstrip_16frame_9x16framesize_png),
         9, 256, 16, false},
        {VARNOK_REF("spwid-val-ones_filmstrip_16frame_9x16framesize.png",
                    spwidvalones_filmstrip_16frame_9x16framesize_png),
         9, 256, 16, false},
        {VARNOK_REF("spwid-val-tens_filmstrip_16frame_9x16framesize.png",
                    spwidvaltens_filmstrip_16frame_9x16framesize_png),
         9, 256, 16, false},
        {VARNOK_REF("spwid-val-hund_filmstrip_16frame_9x16framesize.png",
                    spwidvalhund_filmstrip_16frame_9x16framesize_png),
         9, 256, 16, false},
        {VARNOK_REF("spwid-val-thou_filmstrip_16frame_9x16framesize.png",
                    spwidvalthou_filmstrip_16frame_9x16framesize_png),
         9, 256, 16, false},
        // Other displays
        {VARNOK_REF("qualty_readout_filmstrip.png", qualty_readout_filmstrip_png), 86, 12012, 364, false},
        {VARNOK_REF("1_bats_4(79x45)_filmstrip.png", _1_bats_479x45_filmstrip_png), 79, 180, 4, true},
        {VARNOK_REF("2_rainbow_55(231x104)_filmstrip.png", _2_rainbow_55231x104_filmstrip_png), 231, 5720, 55, true},
        {VARNOK_REF("3_lightning_3(95x129)_filmstrip.png", _3_lightning_395x129_filmstrip_png), 95, 387, 3, true},
        {VARNOK_REF("4_unicorn_71(270x126)_filmstrip.png", _4_unicorn_71270x126_filmstrip_png), 270, 8946, 71, true},
        {VARNOK_REF("5_fire_4(41x62)_filmstrip.png", _5_fire_441x62_filmstrip_png), 41, 248, 4, true},
        {VARNOK_REF("6_rectangle_overlay.png", _6_rectangle_overlay_png), 284, 144, 1, true},
        {VARNOK_REF("commscreen_overlay.png", commscreen_overlay_png), 140, 38, 1, true},
        {VARNOK_REF("sanity_filmstrip.png", sanity_filmstrip_png), 95, 11193, 91, false},
        {VARNOK_REF("sigil_filmstrip_14frms_95x123perframe.png", sigil_filmstrip_14frms_95x123perframe_png), 95, 1722,
         14, false},
        // Help panel
        {VARNOK_REF("help_back.png", help_back_png), 608, 408, 1, true},
    };
    return cases;
}

// Expected viewBox of one SVG, kept as exact text, so the noise diagram's 170.4 246.6 is a
// different value from the 170.41 246.58 of most others.
struct SvgCase
{
    ResourceRef ref;
    const char* viewBox;
};

// Names the file in GoogleTest output, as for PngCase.
inline std::ostream& operator<<(std::ostream& os, const SvgCase& c)
{
    return os << c.ref.file;
}

// Built once like pngCatalogue, with one entry per diagram file, including those that several help
// rows share.
inline const std::vector<SvgCase>& svgCatalogue()
{
    static const std::vector<SvgCase> cases{
        {VARNOK_REF("sigflow_tapequalty.svg", sigflow_tapequalty_svg), "0 0 170.41 246.58"},
        {VARNOK_REF("sigflow_tapedist.svg", sigflow_tapedist_svg), "0 0 170.41 246.58"},
        {VARNOK_REF("sigflow_imdist.svg", sigflow_imdist_svg), "0 0 170.41 246.58"},
        {VARNOK_REF("sigflow_noise.svg", sigflow_noise_svg), "0 0 170.4 246.6"},
        {VARNOK_REF("sigflow_bandL.svg", sigflow_bandL_svg), "0 0 170.41 246.58"},
        {VARNOK_REF("sigflow_bandM.svg", sigflow_bandM_svg), "0 0 170.41 246.58"},
        {VARNOK_REF("sigflow_bandH.svg", sigflow_bandH_svg), "0 0 170.41 246.58"},
        {VARNOK_REF("sigflow_wowrate.svg", sigflow_wowrate_svg), "0 0 170.41 246.58"},
        {VARNOK_REF("sigflow_wowdelta.svg", sigflow_wowdelta_svg), "0 0 170.41 246.58"},
        {VARNOK_REF("sigflow_glitchsize.svg", sigflow_glitchsize_svg), "0 0 170.41 246.58"},
        {VARNOK_REF("sigflow_glitchprob.svg", sigflow_glitchprob_svg), "0 0 170.41 246.58"},
        {VARNOK_REF("sigflow_glitchcenterandwidth.svg", sigflow_glitchcenterandwidth_svg), "0 0 170.41 246.58"},
        {VARNOK_REF("sigflow_decode.svg", sigflow_decode_svg), "0 0 170.41 246.58"},
        {VARNOK_REF("sigflow_selfcare.svg", sigflow_selfcare_svg), "0 0 218.5 275.14"},
        {VARNOK_REF("sigflow_selfcare_style.svg", sigflow_selfcare_style_svg), "0 0 218.5 275.14"},
        {VARNOK_REF("sigflow_none.svg", sigflow_none_svg), "0 0 170.41 246.58"},
    };
    return cases;
}

// The committed file the block was made from.
inline juce::MemoryBlock committedFile(const char* file)
{
    // Starts empty and stays empty when the file cannot be read, because the result of
    // loadFileAsData is ignored here.
    juce::MemoryBlock block;
    // VARNOK_RESOURCE_DIR must name the directory holding the committed resource files.
    juce::File(VARNOK_RESOURCE_DIR).getChildFile(file).loadFileAsData(block);
    return block;
}

// Matches when the sizes agree and memcmp finds every byte equal.
inline bool blockMatchesFile(const ResourceRef& ref)
{
    auto file = committedFile(ref.file);
    // The positive-size check comes first, so a zero-size block cannot match the empty block of a
    // missing file, and the size comparison keeps memcmp from reading past either buffer.
    return ref.size > 0 && file.getSize() == (size_t)ref.size &&
           std::memcmp(file.getData(), ref.data, (size_t)ref.size) == 0;
}

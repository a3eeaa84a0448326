/*
 * Fills the editor's resource tables from the generated binary data. Each entry pairs a BinaryData
 * pointer with that resource's byte count, and one macro builds both names from a single id so
 * they always agree. The diagram table maps help rows to signal-flow SVGs. The digit table holds
 * filmstrip images, four for each glitch readout.
 */
#include "resources/ResourceTables.h"

#include <VarnokBinaryData.h>

// Token pasting forms the size name from the id: for example, sigflow_noise_svg gives
// BinaryData::sigflow_noise_svg and BinaryData::sigflow_noise_svgSize.
#define VARNOK_RESOURCE(id)                                                                                            \
    EmbeddedResource                                                                                                   \
    {                                                                                                                  \
        BinaryData::id, BinaryData::id##Size                                                                           \
    }

// The position in this list is the help row, as the trailing comments number it, so inserting a
// row shifts every later index. The list must hold exactly as many entries as the array size. An
// EmbeddedResource has a reference member, so an entry left out cannot be default-initialised and
// the table does not compile.
const std::array<EmbeddedResource, 19> kHelpDiagramSvgs{{
    VARNOK_RESOURCE(sigflow_tapequalty_svg),           //  0 "Qualty Knob"
    VARNOK_RESOURCE(sigflow_tapequalty_svg),           //  1 "Qualty Enable"
    VARNOK_RESOURCE(sigflow_tapedist_svg),             //  2 "Distortion Knob"
    VARNOK_RESOURCE(sigflow_imdist_svg),               //  3 "Short Knob"
    VARNOK_RESOURCE(sigflow_noise_svg),                //  4 "Noise Knob"
    VARNOK_RESOURCE(sigflow_bandL_svg),                //  5 "Desync Low Slider"
    VARNOK_RESOURCE(sigflow_bandM_svg),                //  6 "Desync Mid Slider"
    VARNOK_RESOURCE(sigflow_bandH_svg),                //  7 "Desync High Slider"
    VARNOK_RESOURCE(sigflow_wowrate_svg),              //  8 "Rate Knob"
    VARNOK_RESOURCE(sigflow_wowdelta_svg),             //  9 "DLTA Knob"
    VARNOK_RESOURCE(sigflow_glitchsize_svg),           // 10 "Glitch Maybe Button"
    VARNOK_RESOURCE(sigflow_glitchsize_svg),           // 11 "Glitch Length Slider"
    VARNOK_RESOURCE(sigflow_glitchprob_svg),           // 12 "Glitch Prob Slider"
    VARNOK_RESOURCE(sigflow_glitchcenterandwidth_svg), // 13 "Glitch Center Slider"
    VARNOK_RESOURCE(sigflow_glitchcenterandwidth_svg), // 14 "Glitch Width Slider"
    VARNOK_RESOURCE(sigflow_decode_svg),               // 15 "Decode Knob"
    VARNOK_RESOURCE(sigflow_selfcare_svg),             // 16 "Self Care Slider"
    VARNOK_RESOURCE(sigflow_selfcare_style_svg),       // 17 "Self Care Style"
    VARNOK_RESOURCE(sigflow_none_svg),                 // 18 no control
}};

// Grouped by readout in the order length, probability, centre, width, and within each group by
// character place from the rightmost. So readout r's place p sits at index 4 * r + p: the centre
// readout's third place is 4 * 2 + 2 = 10.
const std::array<EmbeddedResource, 16> kGlitchDigitImages{{
    VARNOK_RESOURCE(lngthvalones_filmstrip_16frame_9x16framesize_png),
    VARNOK_RESOURCE(lngthvaltens_filmstrip_16frame_9x16framesize_png),
    VARNOK_RESOURCE(lngthvalhund_filmstrip_16frame_9x16framesize_png),
    VARNOK_RESOURCE(lngthvalthou_filmstrip_16frame_9x16framesize_png),
    VARNOK_RESOURCE(probvalones_filmstrip_16frame_9x16framesize_png),
    VARNOK_RESOURCE(probvaltens_filmstrip_16frame_9x16framesize_png),
    VARNOK_RESOURCE(probvalhund_filmstrip_16frame_9x16framesize_png),
    VARNOK_RESOURCE(probvalthou_filmstrip_16frame_9x16framesize_png),
    VARNOK_RESOURCE(cntrvalones_filmstrip_16frame_9x16framesize_png),
    VARNOK_RESOURCE(cntrvaltens_filmstrip_16frame_9x16framesize_png),
    VARNOK_RESOURCE(cntrvalhund_filmstrip_16frame_9x16framesize_png),
    VARNOK_RESOURCE(cntrvalthou_filmstrip_16frame_9x16framesize_png),
    VARNOK_RESOURCE(spwidvalones_filmstrip_16frame_9x16framesize_png),
    VARNOK_RESOURCE(spwidvaltens_filmstrip_16frame_9x16framesize_png),
    VARNOK_RESOURCE(spwidvalhund_filmstrip_16frame_9x16framesize_png),
    VARNOK_RESOURCE(spwidvalthou_filmstrip_16frame_9x16framesize_png),
}};

#undef VARNOK_RESOURCE

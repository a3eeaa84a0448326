#include "editor/HelpRowKeys.h"

const HelpRowKeys& helpRowKeys()
{
    static const HelpRowKeys keys{
        "Qualty Knob",          "Qualty Enable",      "Distortion Knob",      "Short Knob",
        "Noise Knob",           "Desync Low Slider",  "Desync Mid Slider",    "Desync High Slider",
        "Rate Knob",            "DLTA Knob",          "Glitch Maybe Button",  "Glitch Length Slider",
        "Glitch Prob Slider",   "Glitch Center Slider", "Glitch Width Slider", "Decode Knob",
        "Self Care Slider",     "Self Care Style",
    };
    return keys;
}

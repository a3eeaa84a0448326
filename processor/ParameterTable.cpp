#include "processor/ParameterTable.h"

const juce::StringArray kQualityEnableChoices{"On", "Off"};
const juce::StringArray kSelfCareStyleChoices{"Nap", "Die"};
const juce::StringArray kGlitchEnableChoices{"No", "Maybe"};

// clang-format off
const ParameterSpec kParameterTable[kNumParameters] = {
    // id                         name                        choices                 min      max        default
    { ParamID::qualityEnable,    "Quality Enable",           &kQualityEnableChoices,  0.0f,    1.0f,      0.0f   },
    { ParamID::tapeQuality,      "Quality",                  nullptr,                 0.0f,    100.0f,    75.0f  },
    { ParamID::tapeDistortion,   "Distortion",               nullptr,                 0.0f,    12.0f,     4.53f  },
    { ParamID::shortAmount,      "Short",                    nullptr,                 0.0f,    100.0f,    1.0f   },
    { ParamID::noise,            "Noise",                    nullptr,                -90.0f,  -6.0f,     -38.0f  },
    { ParamID::motor,            "Desync Rate",              nullptr,                 0.05f,   4.8541f,   0.2f   },
    { ParamID::desyncDelta,      "Desync Delta",             nullptr,                 0.0f,    48.88f,    15.26f },
    { ParamID::desyncPhaseLow,   "Desync Low",               nullptr,                 0.0f,    180.0f,    0.0f   },
    { ParamID::desyncPhaseMid,   "Desync Mid",               nullptr,                 0.0f,    180.0f,    0.0f   },
    { ParamID::desyncPhaseHigh,  "Desync High",              nullptr,                 0.0f,    180.0f,    0.0f   },
    { ParamID::selfCareStyle,    "Self-Care Style",          &kSelfCareStyleChoices,  0.0f,    1.0f,      0.0f   },
    { ParamID::selfCare,         "Self-Care",                nullptr,                 0.0f,    100.0f,    100.0f },
    { ParamID::decode,           "Decode",                   nullptr,                 0.0f,    100.0f,    0.0f   },
    { ParamID::glitchEnable,     "Glitch Enable",            &kGlitchEnableChoices,   0.0f,    1.0f,      0.0f   },
    { ParamID::glitchLength,     "Glitch Length",            nullptr,                 10.0f,   300.0f,    185.0f },
    { ParamID::glitchResetProb,  "Glitch Reset Probability", nullptr,                 0.0f,    100.0f,    10.0f  },
    { ParamID::glitchCenter,     "Glitch Center",            nullptr,                 50.0f,   10000.0f,  1200.0f},
    { ParamID::glitchWidth,      "Glitch Width",             nullptr,                 5.0f,    20000.0f,  3000.0f},
};
// clang-format on

#include "processor/StateAttributes.h"

using P = SpoolieAudioProcessor;

// clang-format off
const StateAttribute kStateAttributes[kNumStateAttributes] = {
    // attribute               real parameter          choice parameter       fallback
    { "sanity",               &P::selfCare,           nullptr,               100.0   },
    { "desync_phase_low",     &P::desyncPhaseLow,     nullptr,               0.5     },
    { "desync_phase_mid",     &P::desyncPhaseMid,     nullptr,               0.5     },
    { "desync_phase_high",    &P::desyncPhaseHigh,    nullptr,               0.5     },
    { "desync_amount",        &P::desyncDelta,        nullptr,               0.5     },
    { "decode",               &P::decode,             nullptr,               0.5     },
    { "tape_quality",         &P::tapeQuality,        nullptr,               0.5     },
    { "tape_dist",            &P::tapeDistortion,     nullptr,               0.0     },
    { "wow_speed",            &P::motor,              nullptr,               33.0    },
    { "noise",                &P::noise,              nullptr,               -60.0   },
    { "glitch_enable",        nullptr,                &P::glitchEnable,      0.0     },
    { "glitch_length",        &P::glitchLength,       nullptr,               20.0    },
    { "glitch_center",        &P::glitchCenter,       nullptr,               10000.0 },
    { "glitch_width",         &P::glitchWidth,        nullptr,               20000.0 },
    { "glitch_reset_prob",    &P::glitchResetProb,    nullptr,               10.0    },
    { "short",                &P::shortAmount,        nullptr,               0.0     },
    { "tape_filter_bypass",   nullptr,                &P::qualityEnable,     0.0     },
    { "self_care_direction",  nullptr,                &P::selfCareStyle,     0.0     },
};
// clang-format on

/*
 * Defines each parameter's row and checks the whole table while compiling. The reset sequence is
 * built by a constexpr function, so a duplicate or out-of-range reset place, a row whose member
 * pointer does not match its type, or a randomised choice row stops the build rather than failing
 * at run time. parameterSpec then finds a float parameter's row by its member pointer.
 */
#include "processor/ParameterTable.h"

#include "processor/SpoolieAudioProcessor.h"

// A choice row's default is an index into its list, so Quality Enable defaults to "On" and Glitch
// Enable to "No".
const juce::StringArray kQualityEnableChoices{"On", "Off"};
const juce::StringArray kSelfCareStyleChoices{"Nap", "Die"};
const juce::StringArray kGlitchEnableChoices{"No", "Maybe"};

namespace
{
using P = SpoolieAudioProcessor;
// Null member pointers fill the slot a row's type does not use; the check below requires exactly
// one of the two to be null.
constexpr juce::AudioParameterFloat* P::*kNoFloat = nullptr;
constexpr juce::AudioParameterChoice* P::*kNoChoice = nullptr;
} // namespace

// The Short knob's double-click returns it to 0, not to its default of 1.
// clang-format off
constexpr ParameterSpec kParameterTable[kNumParameters] = {
    // id                         name                        choices                 min      max        default   float member           choice member      reset  random  double-click
    { ParamID::qualityEnable,    "Quality Enable",           &kQualityEnableChoices,  0.0f,    1.0f,      0.0f,     kNoFloat,              &P::qualityEnable, 16,    false,  0.0f    },
    { ParamID::tapeQuality,      "Quality",                  nullptr,                 0.0f,    100.0f,    75.0f,    &P::tapeQuality,       kNoChoice,         0,     true,   75.0f   },
    { ParamID::tapeDistortion,   "Distortion",               nullptr,                 0.0f,    12.0f,     4.53f,    &P::tapeDistortion,    kNoChoice,         1,     true,   4.53f   },
    { ParamID::shortAmount,      "Short",                    nullptr,                 0.0f,    100.0f,    1.0f,     &P::shortAmount,       kNoChoice,         2,     true,   0.0f    },
    { ParamID::noise,            "Noise",                    nullptr,                -90.0f,  -6.0f,     -38.0f,    &P::noise,             kNoChoice,         3,     true,   -38.0f  },
    { ParamID::motor,            "Desync Rate",              nullptr,                 0.05f,   4.8541f,   0.2f,     &P::motor,             kNoChoice,         4,     true,   0.2f    },
    { ParamID::desyncDelta,      "Desync Delta",             nullptr,                 0.0f,    48.88f,    15.26f,   &P::desyncDelta,       kNoChoice,         5,     true,   15.26f  },
    { ParamID::desyncPhaseLow,   "Desync Low",               nullptr,                 0.0f,    180.0f,    0.0f,     &P::desyncPhaseLow,    kNoChoice,         6,     true,   0.0f    },
    { ParamID::desyncPhaseMid,   "Desync Mid",               nullptr,                 0.0f,    180.0f,    0.0f,     &P::desyncPhaseMid,    kNoChoice,         7,     true,   0.0f    },
    { ParamID::desyncPhaseHigh,  "Desync High",              nullptr,                 0.0f,    180.0f,    0.0f,     &P::desyncPhaseHigh,   kNoChoice,         8,     true,   0.0f    },
    { ParamID::selfCareStyle,    "Self-Care Style",          &kSelfCareStyleChoices,  0.0f,    1.0f,      0.0f,     kNoFloat,              &P::selfCareStyle, 17,    false,  0.0f    },
    { ParamID::selfCare,         "Self-Care",                nullptr,                 0.0f,    100.0f,    100.0f,   &P::selfCare,          kNoChoice,         9,     true,   100.0f  },
    { ParamID::decode,           "Decode",                   nullptr,                 0.0f,    100.0f,    0.0f,     &P::decode,            kNoChoice,         10,    true,   0.0f    },
    { ParamID::glitchEnable,     "Glitch Enable",            &kGlitchEnableChoices,   0.0f,    1.0f,      0.0f,     kNoFloat,              &P::glitchEnable,  11,    false,  0.0f    },
    { ParamID::glitchLength,     "Glitch Length",            nullptr,                 10.0f,   300.0f,    185.0f,   &P::glitchLength,      kNoChoice,         12,    true,   185.0f  },
    { ParamID::glitchResetProb,  "Glitch Reset Probability", nullptr,                 0.0f,    100.0f,    10.0f,    &P::glitchResetProb,   kNoChoice,         13,    true,   10.0f   },
    { ParamID::glitchCenter,     "Glitch Center",            nullptr,                 50.0f,   10000.0f,  1200.0f,  &P::glitchCenter,      kNoChoice,         14,    true,   1200.0f },
    { ParamID::glitchWidth,      "Glitch Width",             nullptr,                 5.0f,    20000.0f,  3000.0f,  &P::glitchWidth,       kNoChoice,         15,    true,   3000.0f },
};
// clang-format on

namespace
{
// Each row's place in the reset, checked once here: every place taken once,
// each row with exactly the member its type needs, only floats randomised.
constexpr std::array<int, kNumParameters> makeResetSequence()
{
    // Maps each reset place to a table row; taken catches a place claimed twice.
    std::array<int, kNumParameters> sequence{};
    std::array<bool, kNumParameters> taken{};
    for (int i = 0; i < kNumParameters; ++i)
    {
        const auto& spec = kParameterTable[i];
        const bool isChoice = spec.choices != nullptr;
        // A throw reached during constant evaluation makes the initialiser ill-formed, so any row
        // that breaks these rules fails compilation.
        if (spec.resetOrder < 0 || spec.resetOrder >= kNumParameters || taken[static_cast<size_t>(spec.resetOrder)] ||
            isChoice != (spec.choiceMember != nullptr) || isChoice == (spec.floatMember != nullptr) ||
            (isChoice && spec.randomised))
            throw "malformed parameter table";
        taken[static_cast<size_t>(spec.resetOrder)] = true;
        // Quality Enable's reset order is 16, so sequence[16] becomes 0, its row index.
        sequence[static_cast<size_t>(spec.resetOrder)] = i;
    }
    return sequence;
}
} // namespace

// Forcing constant evaluation here is what runs the checks at build time.
constexpr std::array<int, kNumParameters> kResetSequence = makeResetSequence();

// This is a linear search over the 18 rows, comparing member pointers.
const ParameterSpec& parameterSpec(juce::AudioParameterFloat* SpoolieAudioProcessor::*member)
{
    for (const auto& spec : kParameterTable)
        if (spec.floatMember == member)
            return spec;
    // jassertfalse only stops debug builds; a release build falls through and returns the first
    // row, so the caller still receives a reference.
    jassertfalse;
    return kParameterTable[0];
}

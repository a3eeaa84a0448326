#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// The choice lists, shared by every instance for the life of the module.
extern const juce::StringArray kQualityEnableChoices; // "On", "Off"
extern const juce::StringArray kSelfCareStyleChoices; // "Nap", "Die"
extern const juce::StringArray kGlitchEnableChoices;  // "No", "Maybe"

// Parameter IDs: hosts identify parameters by these (VST3, AAX) or by their
// index in kParameterTable (VST2), so neither may ever change.
namespace ParamID
{
inline constexpr const char* qualityEnable = "Quality Enable";
inline constexpr const char* tapeQuality = "Tape Quality";
inline constexpr const char* tapeDistortion = "Tape Distortion";
inline constexpr const char* shortAmount = "SHORT";
inline constexpr const char* noise = "Noise";
inline constexpr const char* motor = "Motor";
inline constexpr const char* desyncDelta = "DLTA";
inline constexpr const char* desyncPhaseLow = "desync phase low";
inline constexpr const char* desyncPhaseMid = "desync phase mid";
inline constexpr const char* desyncPhaseHigh = "desync phase high";
inline constexpr const char* selfCareStyle = "Self-Care Style";
inline constexpr const char* selfCare = "Self Care";
inline constexpr const char* decode = "Decode";
inline constexpr const char* glitchEnable = "Glitch Enable";
inline constexpr const char* glitchLength = "Glitch Length";
inline constexpr const char* glitchResetProb = "Glitch Reset Prob";
inline constexpr const char* glitchCenter = "Glitch Center";
inline constexpr const char* glitchWidth = "Glitch Width";
} // namespace ParamID

class SpoolieAudioProcessor;

// Everything the program knows about one parameter, in one row: the host's
// view of it, the processor member that points at it, and what reset,
// randomise and the editor's double-click do with it.
struct ParameterSpec
{
    const char* id;
    const char* name;
    const juce::StringArray* choices; // null for a float parameter
    float minimum;
    float maximum;
    float defaultValue; // choices: default index
    // The processor's pointer to the parameter: exactly one is set, by its type.
    juce::AudioParameterFloat* SpoolieAudioProcessor::*floatMember;
    juce::AudioParameterChoice* SpoolieAudioProcessor::*choiceMember;
    int resetOrder;         // reset assigns the defaults in this order, 0 first
    bool randomised;        // randomise draws a value for it (float parameters only)
    float doubleClickValue; // where a double-click returns its slider (float parameters)
};

// Creation order = host index order.
inline constexpr int kNumParameters = 18;
extern const ParameterSpec kParameterTable[kNumParameters];

// Indexes into kParameterTable in reset order.
extern const std::array<int, kNumParameters> kResetSequence;

// The row of the float parameter a processor member points at; every float
// member has one.
const ParameterSpec& parameterSpec(juce::AudioParameterFloat* SpoolieAudioProcessor::*member);

// Every float parameter moves on this grid, counted from its minimum.
inline constexpr float kParameterStep = 0.01f;

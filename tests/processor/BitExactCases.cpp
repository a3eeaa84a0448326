#include "BitExactCases.h"

#include "processor/ParameterTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace
{
using Setting = BitExactCase::Setting;
using Change = BitExactCase::Change;

juce::RangedAudioParameter& parameter(SpoolieAudioProcessor& p, const char* id)
{
    for (auto* candidate : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(candidate); ranged && ranged->paramID == id)
            return *ranged;
    throw std::runtime_error(std::string("no parameter ") + id);
}

// "Glitch Reset Probability" -> "GlitchResetProbability".
std::string identifier(const char* text)
{
    std::string out;
    bool wordStart = true;
    for (const char* c = text; *c != '\0'; ++c)
    {
        if (std::isalnum(static_cast<unsigned char>(*c)) == 0)
        {
            wordStart = true;
            continue;
        }
        out += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        wordStart = false;
    }
    return out;
}

// Glitch Enable: "No" = 0, "Maybe" = 1.
Setting glitch(int choice)
{
    return [choice](SpoolieAudioProcessor& p) { *p.glitchEnable = choice; };
}

// An odd frame a little after `seconds`, so that no change sits on a block edge.
long long frameAt(double rate, double seconds)
{
    return 2 * static_cast<long long>(std::llround(seconds * rate / 2.0)) + 1;
}

// "Glitch Enable" No -> Maybe -> No twice, each time switched back while the
// 10 ms mix fade is still under way, then once after it has settled; the
// first switch has more than the longest Glitch Length of history.
std::vector<Change> glitchSwitching(double rate)
{
    std::vector<Change> changes;
    int choice = 1;
    for (const double t : {0.410, 0.415, 0.4202, 0.625, 0.790, 0.795, 0.7995, 0.855})
    {
        changes.push_back({frameAt(rate, t), glitch(choice)});
        choice = 1 - choice;
    }
    return changes;
}

// Every stage at work: bands apart, shifted and decoded, the glitch switched in.
void busy(SpoolieAudioProcessor& p)
{
    *p.selfCare = 35.0f;
    *p.selfCareStyle = 1;
    *p.motor = 1.3f;
    *p.desyncDelta = 25.0f;
    *p.desyncPhaseLow = 20.0f;
    *p.desyncPhaseMid = 70.0f;
    *p.desyncPhaseHigh = 150.0f;
    *p.decode = 60.0f;
    *p.shortAmount = 40.0f;
    *p.noise = -30.0f;
}

// Each parameter at one end of its range, the others at their defaults. The
// glitch's own parameters are heard only with the glitch on, Short only with
// Decode up, the style only below full Self-Care; an end that is the default
// is the defaults case itself.
void addParameterExtremes(std::vector<BitExactCase>& table)
{
    for (const auto& spec : kParameterTable)
        for (const bool atMaximum : {false, true})
        {
            const float value = atMaximum ? spec.maximum : spec.minimum;
            if (value == spec.defaultValue)
                continue;
            BitExactCase c;
            c.name = identifier(spec.name) + (atMaximum ? "Max" : "Min");
            const std::string id = spec.id;
            const float normalised = atMaximum ? 1.0f : 0.0f;
            Setting companion = [](SpoolieAudioProcessor&) {};
            if (id == ParamID::shortAmount)
                companion = [](SpoolieAudioProcessor& p) { *p.decode = 50.0f; };
            else if (id == ParamID::selfCareStyle)
                companion = [](SpoolieAudioProcessor& p) { *p.selfCare = 30.0f; };
            else if (id != ParamID::glitchEnable && id.rfind("Glitch", 0) == 0)
                c.changes = {{frameAt(c.rate, 0.4), glitch(1)}};
            c.setUp = [id, normalised, companion](SpoolieAudioProcessor& p)
            {
                parameter(p, id.c_str()).setValueNotifyingHost(normalised);
                companion(p);
            };
            table.push_back(std::move(c));
        }
}

std::vector<BitExactCase> makeTable()
{
    std::vector<BitExactCase> table;

    // The settings that every rate, layout and host block size renders.
    const std::vector<std::pair<std::string, std::function<void(BitExactCase&)>>> families = {
        {"Defaults", [](BitExactCase&) {}},
        {"GlitchSwitching", [](BitExactCase& c) { c.changes = glitchSwitching(c.rate); }},
        {"Busy",
         [](BitExactCase& c)
         {
             c.setUp = busy;
             c.changes = {{frameAt(c.rate, 0.35), glitch(1)}};
         }},
    };
    const std::vector<std::tuple<std::string, double, int, int>> variants = {
        {"", 48000.0, 2, 512},       {"Mono", 48000.0, 1, 512},      {"44k1", 44100.0, 2, 512},
        {"96k", 96000.0, 2, 512},    {"192k", 192000.0, 2, 512},     {"Block1", 48000.0, 2, 1},
        {"Block64", 48000.0, 2, 64}, {"Block4096", 48000.0, 2, 4096}};
    for (const auto& [family, make] : families)
        for (const auto& [suffix, rate, channels, block] : variants)
        {
            BitExactCase c;
            c.name = family + suffix;
            c.rate = rate;
            c.channels = channels;
            c.block = block;
            make(c);
            table.push_back(std::move(c));
        }

    addParameterExtremes(table);

    // The three bands' phases equal (not at 0), then the mid band's apart and
    // back again.
    for (const auto& [name, block] :
         std::vector<std::pair<std::string, int>>{{"DesyncPhaseChange", 512}, {"DesyncPhaseChangeBlock64", 64}})
    {
        BitExactCase c;
        c.name = name;
        c.block = block;
        c.seconds = 1.5;
        c.setUp = [](SpoolieAudioProcessor& p)
        {
            *p.desyncPhaseLow = 40.0f;
            *p.desyncPhaseMid = 40.0f;
            *p.desyncPhaseHigh = 40.0f;
        };
        c.changes = {{frameAt(c.rate, 0.3), [](SpoolieAudioProcessor& p) { *p.desyncPhaseMid = 130.0f; }},
                     {frameAt(c.rate, 0.7), [](SpoolieAudioProcessor& p) { *p.desyncPhaseMid = 40.0f; }}};
        table.push_back(std::move(c));
    }

    // Self-Care away from 100 and back (the shift leaves 0 and decays to it),
    // in both styles.
    for (const auto& [name, style] :
         std::vector<std::pair<std::string, int>>{{"SelfCareLeavesAndReturns", 0}, {"SelfCareDieLeavesAndReturns", 1}})
    {
        BitExactCase c;
        c.name = name;
        c.seconds = 1.5;
        c.setUp = [style = style](SpoolieAudioProcessor& p) { *p.selfCareStyle = style; };
        c.changes = {{frameAt(c.rate, 0.25), [](SpoolieAudioProcessor& p) { *p.selfCare = 55.0f; }},
                     {frameAt(c.rate, 0.45), [](SpoolieAudioProcessor& p) { *p.selfCare = 100.0f; }}};
        table.push_back(std::move(c));
    }

    // Decode away from 0 and back, with and without Short.
    for (const auto& [name, shortAmount] : std::vector<std::pair<std::string, float>>{
             {"DecodeLeavesAndReturns", 1.0f}, {"DecodeWithShortLeavesAndReturns", 60.0f}})
    {
        BitExactCase c;
        c.name = name;
        c.setUp = [s = shortAmount](SpoolieAudioProcessor& p) { *p.shortAmount = s; };
        c.changes = {{frameAt(c.rate, 0.25), [](SpoolieAudioProcessor& p) { *p.decode = 70.0f; }},
                     {frameAt(c.rate, 0.5), [](SpoolieAudioProcessor& p) { *p.decode = 0.0f; }}};
        table.push_back(std::move(c));
    }

    // Settings whose reference keeps only the last 2048 frames of a 24576-frame
    // render, set after preparing (the desync smoothers glide to them), one
    // reference for every kernel path: any path's rounding passes, a change of
    // sound does not.
    const auto atStart = [](Setting s) { return std::vector<Change>{{0, std::move(s)}}; };
    const std::vector<std::pair<std::string, std::vector<Change>>> sounds = {
        {"DesyncAllBands", atStart(
                               [](SpoolieAudioProcessor& p)
                               {
                                   *p.selfCare = 20.0f;
                                   *p.selfCareStyle = 1;
                                   *p.motor = 1.3f;
                                   *p.desyncDelta = 25.0f;
                                   *p.desyncPhaseLow = 30.0f;
                                   *p.desyncPhaseMid = 90.0f;
                                   *p.desyncPhaseHigh = 160.0f;
                               })},
        {"DecodeWithShort", atStart(
                                [](SpoolieAudioProcessor& p)
                                {
                                    *p.decode = 85.0f;
                                    *p.shortAmount = 60.0f;
                                })},
        // Switched on once there is a whole Glitch Length of history to capture.
        {"GlitchOnAfterHistory", {{20 * 512, glitch(1)}}},
    };
    for (const auto& [name, changes] : sounds)
    {
        BitExactCase c;
        c.name = name;
        c.seconds = 24576.0 / 48000.0;
        c.changes = changes;
        c.tolerance = Tolerance::SameSound;
        c.tailFrames = 2048;
        table.push_back(std::move(c));
    }

    // Under the sanitizers, several times slower, each stage's switching once.
    const std::vector<std::string> sanitizerCases = {
        "Defaults",          "GlitchSwitching",          "GlitchSwitchingMono",    "GlitchSwitchingBlock4096",
        "DesyncPhaseChange", "SelfCareLeavesAndReturns", "DecodeLeavesAndReturns", "BusyBlock64"};
    for (auto& c : table)
        c.sanitizerRun = std::find(sanitizerCases.begin(), sanitizerCases.end(), c.name) != sanitizerCases.end();
    return table;
}
} // namespace

const std::vector<BitExactCase>& bitExactCases()
{
    static const std::vector<BitExactCase> table = makeTable();
    return table;
}

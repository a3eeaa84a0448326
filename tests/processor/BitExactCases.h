#pragma once

#include "RenderRecord.h"

#include "processor/SpoolieAudioProcessor.h"

#include <functional>
#include <string>
#include <vector>

// One render of the whole processor whose output is pinned bit for bit.
struct BitExactCase
{
    using Setting = std::function<void(SpoolieAudioProcessor&)>;

    // A parameter change before the input frame `at`; a host block that
    // straddles it is split there, so changes land inside the host's blocks.
    struct Change
    {
        long long at;
        Setting apply;
    };

    std::string name; // a gtest parameter name: letters and digits
    double rate = 48000.0;
    int channels = 2;
    int block = 512;
    double seconds = 1.0;
    Setting setUp = [](SpoolieAudioProcessor&) {};
    std::vector<Change> changes;
    Tolerance tolerance = Tolerance::Exact;
    // Above 0: the reference is the render's last tailFrames frames of each
    // channel as raw floats (<name>.tail.f32, channel 0 first), one file for
    // every kernel set; 0: a RenderRecord per kernel set.
    int tailFrames = 0;
    // Few and short enough to run in the sanitizer build as well.
    bool sanitizerRun = false;
};

const std::vector<BitExactCase>& bitExactCases();

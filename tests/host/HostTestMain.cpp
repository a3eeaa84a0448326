#include "HostedPlugin.h"

#include <gtest/gtest.h>

juce::File gVst3Binary;
juce::File gVst2Binary;

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s <built VST3 shared library> <built VST2 module>\n", argv[0]);
        return 2;
    }
    gVst3Binary = juce::File(juce::String::fromUTF8(argv[1]));
    gVst2Binary = juce::File(juce::String::fromUTF8(argv[2]));
    return RUN_ALL_TESTS();
}

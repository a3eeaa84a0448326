#include "BareXServer.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

juce::File gVst3Binary;
juce::File gVst2Binary;
juce::File gScreenshotTool;

int main(int argc, char** argv)
{
    prepareBareXServer();
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: %s <built VST3 shared library> <built VST2 module> <screenshot tool>\n", argv[0]);
        return 2;
    }
    gVst3Binary = juce::File(juce::String::fromUTF8(argv[1]));
    gVst2Binary = juce::File(juce::String::fromUTF8(argv[2]));
    gScreenshotTool = juce::File(juce::String::fromUTF8(argv[3]));
    return RUN_ALL_TESTS();
}

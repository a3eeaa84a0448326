#include "HostedPlugin.h"

#if !JUCE_WINDOWS
#include "BareXServer.h"
#endif

#include <gtest/gtest.h>

juce::File gVst3Binary;
juce::File gVst2Binary;
juce::File gScreenshotTool;

int main(int argc, char** argv)
{
#if JUCE_WINDOWS
    // Under Wine the editor is not compared with in-process pictures, so the
    // screenshot tool is not needed.
    const int arguments = 3;
#else
    prepareBareXServer();
    const int arguments = 4;
#endif
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < arguments)
    {
        std::fprintf(stderr, "usage: %s <built VST3 shared library> <built VST2 module> <screenshot tool>\n", argv[0]);
        return 2;
    }
    gVst3Binary = juce::File(juce::String::fromUTF8(argv[1]));
    gVst2Binary = juce::File(juce::String::fromUTF8(argv[2]));
    if (argc > 3)
        gScreenshotTool = juce::File(juce::String::fromUTF8(argv[3]));
    return RUN_ALL_TESTS();
}

#include "HostedPlugin.h"

#include <gtest/gtest.h>

juce::File gPluginBinary;

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <path to the built plug-in binary>\n", argv[0]);
        return 2;
    }
    gPluginBinary = juce::File(juce::String::fromUTF8(argv[1]));
    return RUN_ALL_TESTS();
}

// Renders the real editor, built in-process on a real processor, into a PNG:
//
//   varnok_screenshot <out.png> [--format VST3|VST] [--values <v0>,...,<v17>] [--help] [--hover <x>,<y>]
//
// --values gives the 18 parameters' normalised values in host index order, so
// the window can be rendered at the parameter values of a hosted instance.
// --help opens help mode with the mouse at --hover (window coordinates), and
// lets the help panel's fades run to their end. Run it under a display
// (xvfb-run) so that the mouse position can be set.

#include "editor/SpoolieAudioProcessorEditor.h"

#include <juce_events/juce_events.h>

#include <cstdio>

namespace
{
struct Options
{
    juce::File out;
    juce::AudioProcessor::WrapperType format = juce::AudioProcessor::wrapperType_VST3;
    juce::StringArray values; // normalised, host index order
    bool help = false;
    juce::Point<int> hover{-1, -1};
};

bool parse(int argc, char** argv, Options& options)
{
    if (argc < 2)
        return false;
    options.out = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[1]));
    for (int i = 2; i < argc; ++i)
    {
        const juce::String arg = juce::String::fromUTF8(argv[i]);
        const bool hasValue = i + 1 < argc;
        if (arg == "--help")
            options.help = true;
        else if (arg == "--format" && hasValue)
        {
            const juce::String format = argv[++i];
            if (format == "VST3")
                options.format = juce::AudioProcessor::wrapperType_VST3;
            else if (format == "VST")
                options.format = juce::AudioProcessor::wrapperType_VST;
            else
                return false;
        }
        else if (arg == "--values" && hasValue)
            options.values = juce::StringArray::fromTokens(argv[++i], ",", "");
        else if (arg == "--hover" && hasValue)
        {
            const auto xy = juce::StringArray::fromTokens(argv[++i], ",", "");
            if (xy.size() != 2)
                return false;
            options.hover = {xy[0].getIntValue(), xy[1].getIntValue()};
        }
        else
            return false;
    }
    return true;
}

int render(const Options& options)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin(options.format);
    SpoolieAudioProcessor processor;
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);

    const auto& parameters = processor.getParameters();
    if (options.values.size() > parameters.size())
    {
        std::fprintf(stderr, "%d values for %d parameters\n", options.values.size(), parameters.size());
        return 1;
    }
    for (int i = 0; i < options.values.size(); ++i)
        parameters[i]->setValueNotifyingHost(juce::jlimit(0.0f, 1.0f, options.values[i].getFloatValue()));
    processor.helpVisible = options.help;

    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditorIfNeeded());
    if (options.help && options.hover.x >= 0)
        juce::Desktop::setMousePosition(options.hover); // the editor lies at the desktop's origin

    // One tick mirrors the switches and shows the overlays and help mode;
    // repeated paints let the help panel's fade arrive.
    juce::Image picture;
    for (int i = 0; i < 60; ++i)
    {
        dynamic_cast<ClockedTimer&>(*editor).timerCallback();
        picture = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
    }
    processor.editorBeingDeleted(editor.get());
    editor.reset();

    options.out.deleteFile();
    juce::FileOutputStream stream(options.out);
    if (!stream.openedOk() || !juce::PNGImageFormat().writeImageToStream(picture, stream))
    {
        std::fprintf(stderr, "cannot write %s\n", options.out.getFullPathName().toRawUTF8());
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options))
    {
        std::fprintf(stderr,
                     "usage: %s <out.png> [--format VST3|VST] [--values <v0>,...,<v17>] [--help] [--hover <x>,<y>]\n",
                     argv[0]);
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    return render(options);
}

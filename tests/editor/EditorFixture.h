#pragma once

// A processor with its editor opened as a host opens it, for tests that look
// at the whole window: children by component key, parameters set the way host
// automation sets them, and one refresh tick at a time.

#include "editor/SpoolieAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace editor_test
{
class EditorFixture : public ::testing::Test
{
  protected:
    std::unique_ptr<SpoolieAudioProcessor> processor = std::make_unique<SpoolieAudioProcessor>();
    std::unique_ptr<SpoolieAudioProcessorEditor> editor;

    void open()
    {
        close();
        editor.reset(dynamic_cast<SpoolieAudioProcessorEditor*>(processor->createEditorIfNeeded()));
        ASSERT_NE(editor, nullptr);
    }

    void close()
    {
        if (editor == nullptr)
            return;
        processor->editorBeingDeleted(editor.get());
        editor.reset();
    }

    void TearDown() override { close(); }

    // The editor's direct child with this key, as T; throws when there is none.
    template <typename T = juce::Component> T& child(const juce::String& key)
    {
        auto* found = dynamic_cast<T*>(editor->findChildWithID(key));
        if (found == nullptr)
            throw std::runtime_error(("no child " + key).toStdString());
        return *found;
    }

    static void setIndex(juce::AudioParameterChoice* parameter, int index)
    {
        parameter->setValueNotifyingHost(parameter->convertTo0to1(float(index)));
    }

    static void setValue(juce::AudioParameterFloat* parameter, float value)
    {
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    }

    void tick() { editor->timerCallback(); }
};
} // namespace editor_test

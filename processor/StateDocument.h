#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string_view>

// Reads JUCE's binary XML block ("VC2!", length, text) the way
// juce::AudioProcessor::getXmlFromBinary does, but refuses text that is not
// valid UTF-8, declares a document type (and so entities to expand), holds a
// processing instruction after its declaration, holds more than
// kMaxStateMarkup '<', nests elements deeper than kMaxStateNesting or ends
// before its root element does, before JUCE's parser sees it: a damaged or
// hostile project must not be able to make it read past the text, run without
// end or overflow the stack, and a state cut short must not be taken for a
// whole one.
// Any thread; allocates.
inline constexpr int kMaxStateNesting = 8;
// At most this many '<' in the text, whatever they are part of.
inline constexpr int kMaxStateMarkup = 256;

std::unique_ptr<juce::XmlElement> parseStateDocument(const void* data, int sizeInBytes);

// What a scan of UTF-8 XML text finds in its markup. O(length).
struct XmlMarkupScan
{
    // The deepest element nesting, counted only up to limit + 1; never lower
    // than the depth JUCE's parser would recurse to on the same text.
    int deepestNesting = 0;
    // A processing instruction ("<?...?>") inside an element: JUCE's parser
    // loops without end when text follows one there.
    bool instructionInsideElement = false;
    // The first element ends within the text: its start tag closes with "/>",
    // or its end tag's '>' is there. JUCE's parser takes a root cut short
    // inside its start tag for a whole element without attributes. Meaningful
    // only while deepestNesting stays within the limit.
    bool rootComplete = false;
};
XmlMarkupScan scanXmlMarkup(std::string_view text, int limit);

#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string_view>

// Reads JUCE's binary XML block ("VC2!", length, text) the way
// juce::AudioProcessor::getXmlFromBinary does, but refuses text that is not
// valid UTF-8 or whose elements nest deeper than kMaxStateNesting before
// JUCE's parser sees it: a damaged or hostile project must not be able to make
// it read past the text or overflow the stack.
// Any thread; allocates.
inline constexpr int kMaxStateNesting = 8;

std::unique_ptr<juce::XmlElement> parseStateDocument(const void* data, int sizeInBytes);

// The deepest element nesting in UTF-8 XML text, counted only up to limit + 1.
// Never lower than the depth JUCE's parser would recurse to on the same text.
// O(length).
int xmlNestingDepth(std::string_view text, int limit);

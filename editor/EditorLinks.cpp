/*
 * Defines the pages the editor opens, each a constant constructed during static initialisation.
 */
#include "editor/EditorLinks.h"

const juce::URL kHackFontLink("https://sourcefoundry.org/hack/");
const juce::URL kJuceLink("https://juce.com");
const juce::URL kFftwLink("https://www.fftw.org/");
const juce::URL kSteinbergLink("https://www.steinberg.net/developers/");
const juce::URL kMerchLink("https://quillonworks.example/merch");

#include "editor/EmbeddedTypefaces.h"

#include "VarnokBinaryData.h"

namespace
{
// Kept until JUCE shuts down with the last plug-in instance, not until the
// module unloads: by then the graphics layer the typefaces use is gone.
class TypefaceStore : public juce::DeletedAtShutdown
{
  public:
    TypefaceStore()
        : printChar21(juce::Typeface::createSystemTypefaceFor(BinaryData::PrintChar21_ttf,
                                                              size_t(BinaryData::PrintChar21_ttfSize))),
          hack(juce::Typeface::createSystemTypefaceFor(BinaryData::HackRegular_ttf,
                                                       size_t(BinaryData::HackRegular_ttfSize)))
    {
    }

    ~TypefaceStore() override { clearSingletonInstance(); }

    const juce::Typeface::Ptr printChar21;
    const juce::Typeface::Ptr hack;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL(TypefaceStore)
};

JUCE_IMPLEMENT_SINGLETON(TypefaceStore)
} // namespace

juce::Typeface::Ptr EmbeddedTypefaces::printChar21()
{
    return TypefaceStore::getInstance()->printChar21;
}

juce::Typeface::Ptr EmbeddedTypefaces::hack()
{
    return TypefaceStore::getInstance()->hack;
}

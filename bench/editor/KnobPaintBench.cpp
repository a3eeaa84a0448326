// Time to paint one filmstrip slider into an image, as the message thread does
// on every change of its value: a knob (one frame at its own size), a glitch
// slider (one frame scaled into the component) and a fader (the thumb picture).
// The value steps on each iteration so that a new frame is drawn every time.

#include "editor/LookAndFeel_Quillon.h"
#include "editor/TextureSlider.h"
#include "processor/SpoolieAudioProcessor.h"

#include "VarnokBinaryData.h"

#include <benchmark/benchmark.h>

namespace
{
struct PaintSetup
{
    juce::AudioParameterFloat* SpoolieAudioProcessor::*parameter;
    juce::Slider::SliderStyle style;
    float interval;
    const char* const* image;
    int imageSize;
    int frames;
    int width;
    int height;
};

// clang-format off
const PaintSetup kQualtyKnob  {&SpoolieAudioProcessor::tapeQuality,  juce::Slider::RotaryVerticalDrag, 0.01f, &BinaryData::qualty_filmstrip_png,                      BinaryData::qualty_filmstrip_pngSize,                      91, 93, 89};
const PaintSetup kGlitchCenter{&SpoolieAudioProcessor::glitchCenter, juce::Slider::LinearHorizontal,   0.1f,  &BinaryData::cntrslider_filmstrip_97frm_122x16frame_png, BinaryData::cntrslider_filmstrip_97frm_122x16frame_pngSize, 97, 122, 16};
const PaintSetup kSelfCare    {&SpoolieAudioProcessor::selfCare,     juce::Slider::LinearVertical,     0.1f,  &BinaryData::sanity_slider_handle_png,                   BinaryData::sanity_slider_handle_pngSize,                    1, 77, 115};
// clang-format on

void paintSlider(benchmark::State& state, const PaintSetup& s)
{
    LookAndFeel_Quillon lookAndFeel;
    SpoolieAudioProcessor processor;
    TextureSlider slider(processor.*(s.parameter), 0.0f, s.interval, s.style);
    slider.setFilmstrip(juce::ImageCache::getFromMemory(*s.image, s.imageSize), s.frames);
    slider.setLookAndFeel(&lookAndFeel);
    slider.setBounds(0, 0, s.width, s.height);
    juce::Image target(juce::Image::ARGB, s.width, s.height, true);

    const double lo = slider.getMinimum();
    const double span = slider.getMaximum() - lo;
    int step = 0;
    for (auto _ : state)
    {
        slider.setValue(lo + span * double(step++ % 64) / 63.0, juce::dontSendNotification);
        target.clear(target.getBounds());
        juce::Graphics g(target);
        slider.paintEntireComponent(g, false);
        benchmark::DoNotOptimize(target.getPixelData());
    }
    slider.setLookAndFeel(nullptr);
}

void BM_PaintKnob(benchmark::State& state) { paintSlider(state, kQualtyKnob); }
void BM_PaintGlitchSlider(benchmark::State& state) { paintSlider(state, kGlitchCenter); }
void BM_PaintFader(benchmark::State& state) { paintSlider(state, kSelfCare); }
} // namespace

BENCHMARK(BM_PaintKnob)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintGlitchSlider)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintFader)->Unit(benchmark::kMicrosecond);

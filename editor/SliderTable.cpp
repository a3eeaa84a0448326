/*
 * Holds the editor's slider and shadow layouts as two static tables. Each slider row ties a
 * component key to an editor member, a processor parameter, a drag step, a style, an embedded film
 * strip, a frame count, a skew midpoint and a thumb width. Each shadow row names in its last field
 * the key of the slider it follows. findSliderRow looks up a slider row by key, and
 * makeTextureSlider turns a row into a configured TextureSlider bound to that row's parameter.
 */
#include "editor/SliderTable.h"

#include "editor/SpoolieAudioProcessorEditor.h"
#include "processor/ParameterTable.h"

#include <VarnokBinaryData.h>

// The array is a function-local static, built once on the first call; the returned reference and
// pointers into it stay valid for the rest of the program. Faders have 1 frame because their strip
// is a single thumb picture, knobs have 91 frames and glitch sliders 97. A skew of 0 or a thumb of
// 0 means the setting is left alone.
const std::array<SliderRow, kSliderCount>& sliderTable()
{
    using E = SpoolieAudioProcessorEditor;
    using P = SpoolieAudioProcessor;
    using S = juce::Slider;
    namespace B = BinaryData;
    // clang-format off
    static const std::array<SliderRow, kSliderCount> rows{{
        // key                  member                 parameter            step   style                  film strip                                                                                     frames skew    thumb
        {"Self Care Slider",     &E::selfCareSlider,     &P::selfCare,        0.1f,  S::LinearVertical,     B::sanity_slider_handle_png,                    B::sanity_slider_handle_pngSize,                    1,  0.0,     0},
        {"Desync Low Slider",    &E::desyncLowSlider,    &P::desyncPhaseLow,  0.1f,  S::LinearVertical,     B::Lslider_png,                                 B::Lslider_pngSize,                                 1,  0.0,     0},
        {"Desync Mid Slider",    &E::desyncMidSlider,    &P::desyncPhaseMid,  0.1f,  S::LinearVertical,     B::Mslider_png,                                 B::Mslider_pngSize,                                 1,  0.0,     0},
        {"Desync High Slider",   &E::desyncHighSlider,   &P::desyncPhaseHigh, 0.1f,  S::LinearVertical,     B::Hslider_png,                                 B::Hslider_pngSize,                                 1,  0.0,     0},
        {"DLTA Knob",            &E::dltaKnob,           &P::desyncDelta,     0.01f, S::RotaryVerticalDrag, B::delay_filmstrip_png,                         B::delay_filmstrip_pngSize,                         91, 0.0,     0},
        {"Short Knob",           &E::shortKnob,          &P::shortAmount,     0.01f, S::RotaryVerticalDrag, B::feedback_filmstrip_png,                      B::feedback_filmstrip_pngSize,                      91, 0.0,     0},
        {"Qualty Knob",          &E::qualtyKnob,         &P::tapeQuality,     0.01f, S::RotaryVerticalDrag, B::qualty_filmstrip_png,                        B::qualty_filmstrip_pngSize,                        91, 0.0,     0},
        {"Distortion Knob",      &E::distortionKnob,     &P::tapeDistortion,  0.01f, S::RotaryVerticalDrag, B::distortion_filmstrip_png,                    B::distortion_filmstrip_pngSize,                    91, 0.0,     0},
        {"Rate Knob",            &E::rateKnob,           &P::motor,           0.01f, S::RotaryVerticalDrag, B::wow_filmstrip_png,                           B::wow_filmstrip_pngSize,                           91, 0.0,     0},
        {"Noise Knob",           &E::noiseKnob,          &P::noise,           0.01f, S::RotaryVerticalDrag, B::noise_filmstrip_png,                         B::noise_filmstrip_pngSize,                         91, 0.0,     0},
        {"Decode Knob",          &E::decodeKnob,         &P::decode,          0.01f, S::RotaryVerticalDrag, B::decode_filmstrip_png,                        B::decode_filmstrip_pngSize,                        91, 0.0,     0},
        {"Glitch Length Slider", &E::glitchLengthSlider, &P::glitchLength,    0.1f,  S::LinearHorizontal,   B::lngthslider_filmstrip_97frm_122x16frame_png, B::lngthslider_filmstrip_97frm_122x16frame_pngSize, 97, 0.0,    25},
        {"Glitch Prob Slider",   &E::glitchProbSlider,   &P::glitchResetProb, 0.1f,  S::LinearHorizontal,   B::probslider_filmstrip_97frm_122x16frame_png,  B::probslider_filmstrip_97frm_122x16frame_pngSize,  97, 0.0,    25},
        {"Glitch Center Slider", &E::glitchCenterSlider, &P::glitchCenter,    0.1f,  S::LinearHorizontal,   B::cntrslider_filmstrip_97frm_122x16frame_png,  B::cntrslider_filmstrip_97frm_122x16frame_pngSize,  97, 1000.0, 25},
        {"Glitch Width Slider",  &E::glitchWidthSlider,  &P::glitchWidth,     0.1f,  S::LinearHorizontal,   B::spwidslider_filmstrip_97frm_122x16frame_png, B::spwidslider_filmstrip_97frm_122x16frame_pngSize, 97, 5000.0, 25},
    }};
    // clang-format on
    return rows;
}

// All three desync shadows share one picture; only Self Care has its own.
const std::array<SliderShadowRow, kSliderShadowCount>& sliderShadowTable()
{
    using E = SpoolieAudioProcessorEditor;
    namespace B = BinaryData;
    // clang-format off
    static const std::array<SliderShadowRow, kSliderShadowCount> rows{{
        // key                member               picture                                                   follows
        {"Desync Low Shadow",  &E::desyncLowShadow,  B::LMHslider_shadow_png,     B::LMHslider_shadow_pngSize,     "Desync Low Slider"},
        {"Desync Mid Shadow",  &E::desyncMidShadow,  B::LMHslider_shadow_png,     B::LMHslider_shadow_pngSize,     "Desync Mid Slider"},
        {"Desync High Shadow", &E::desyncHighShadow, B::LMHslider_shadow_png,     B::LMHslider_shadow_pngSize,     "Desync High Slider"},
        {"Self Care Shadow",   &E::selfCareShadow,   B::sanity_slider_shadow_png, B::sanity_slider_shadow_pngSize, "Self Care Slider"},
    }};
    // clang-format on
    return rows;
}

// Linear search over the slider rows, comparing string contents; it returns the first match, or
// nullptr for an unknown key.
const SliderRow* findSliderRow(std::string_view key)
{
    for (const auto& row : sliderTable())
        if (key == row.key)
            return &row;
    return nullptr;
}

juce::Image sliderFilmstrip(const SliderRow& row)
{
    // Goes through the image cache, so repeated calls for the same row can share one decoded image
    // instead of decoding the PNG again.
    return juce::ImageCache::getFromMemory(row.filmstrip, row.filmstripSize);
}

std::unique_ptr<TextureSlider> makeTextureSlider(const SliderRow& row, SpoolieAudioProcessor& processor,
                                                 juce::LookAndFeel& lookAndFeel)
{
    // row.parameter is a pointer to a processor member, so this binds the slider to that
    // processor's parameter; the same pointer looks up the parameter's double-click value.
    auto slider = std::make_unique<TextureSlider>(
        processor.*(row.parameter), parameterSpec(row.parameter).doubleClickValue, row.interval, row.style);
    // The strip and look-and-feel are set before timerCallback runs, so the slider has its frames
    // before it first shows a value.
    slider->setFilmstrip(sliderFilmstrip(row), row.frames);
    slider->setLookAndFeel(&lookAndFeel);
    // Only the Glitch Center and Glitch Width rows take a skew, about midpoints of 1000 and 5000;
    // the others stay linear.
    if (row.skewMidPoint > 0.0)
        slider->setSkewFactorFromMidPoint(row.skewMidPoint);
    // Only the glitch sliders set a thumb width (25); other rows keep the slider's default.
    if (row.thumbWidth > 0)
        slider->thumbWidth = row.thumbWidth;
    slider->timerCallback(); // shows the parameter now, not after the first poll
    // The component ID is the row key, the same string findSliderRow matches.
    slider->setComponentID(row.key);
    return slider;
}

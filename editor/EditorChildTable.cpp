/*
 * Defines the editor's named children, one row each, in an order that is both creation and
 * stacking order. editorChildRows appends one hidden, click-transparent row per help-control
 * tooltip, whose visibility the glitch switch never touches. findEditorChildRow scans that
 * combined list by component key.
 */
#include "editor/EditorChildTable.h"

#include "editor/HelpControlTable.h"

namespace
{
// Named constants, so each column of the table reads as a word: shown or hidden for the added
// state, clicks or passes for takesClicks.
constexpr bool shown = true;
constexpr bool hidden = false;
constexpr bool clicks = true;
constexpr bool passes = false;
constexpr auto fixed = GlitchVisibility::fixed;
constexpr auto whileOn = GlitchVisibility::whileOn;
constexpr auto whileOff = GlitchVisibility::whileOff;
} // namespace

// clang-format off
const std::array<EditorChildRow, kNamedChildCount> kEditorChildTable{{
    // key                      added    mouse    glitch switch
    {"Desync Low Shadow",       shown,   clicks,  fixed},
    {"Desync Mid Shadow",       shown,   clicks,  fixed},
    {"Desync High Shadow",      shown,   clicks,  fixed},
    {"Self Care Shadow",        shown,   clicks,  fixed},
    {"Help Button",             shown,   clicks,  fixed},
    {"Buy Button",              shown,   clicks,  fixed},
    {"Self Care Slider",        shown,   clicks,  fixed},
    {"Self Care Style",         shown,   clicks,  fixed},
    {"Qualty Enable",           shown,   clicks,  fixed},
    {"Desync Low Slider",       shown,   clicks,  fixed},
    {"Desync Mid Slider",       shown,   clicks,  fixed},
    {"Desync High Slider",      shown,   clicks,  fixed},
    {"DLTA Knob",               shown,   clicks,  fixed},
    {"Short Knob",              shown,   clicks,  fixed},
    {"Qualty Knob",             shown,   clicks,  fixed},
    {"Distortion Knob",         shown,   clicks,  fixed},
    {"Rate Knob",               shown,   clicks,  fixed},
    {"Noise Knob",              shown,   clicks,  fixed},
    {"Decode Knob",             shown,   clicks,  fixed},
    {"Glitch Maybe Button",     shown,   clicks,  fixed},
    {"Glitch Length Slider",    shown,   clicks,  whileOn},
    {"Glitch Prob Slider",      shown,   clicks,  whileOn},
    {"Glitch Center Slider",    shown,   clicks,  whileOn},
    {"Glitch Width Slider",     shown,   clicks,  whileOn},
    {"Sanity Screen",           shown,   passes,  fixed},
    {"Sanity Text",             shown,   passes,  fixed},
    {"Qualty Readout",          shown,   passes,  fixed},
    {"Qualty Off Overlay",      hidden,  passes,  fixed},
    {"Quality Tooltip Ring",    hidden,  clicks,  fixed},
    {"Tank",                    shown,   passes,  fixed},
    {"Glitch Length Readout",   shown,   clicks,  whileOn},
    {"Glitch Prob Readout",     shown,   clicks,  whileOn},
    {"Glitch Center Readout",   shown,   clicks,  whileOn},
    {"Glitch Width Readout",    shown,   clicks,  whileOn},
    {"Build String",            shown,   passes,  fixed},
    {"Glitch Disable Overlay",  shown,   clicks,  whileOff},
    {"Help Panel",              hidden,  passes,  fixed},
}};
// clang-format on

const std::vector<EditorChildRow>& editorChildRows()
{
    // Built once on the first call and never changed afterwards, so the row pointers that
    // findEditorChildRow returns stay valid for as long as the module is loaded.
    static const std::vector<EditorChildRow> rows = []
    {
        // The named table is copied first, so every tooltip comes after all the named children and
        // lies above them in the stacking order.
        std::vector<EditorChildRow> all(kEditorChildTable.begin(), kEditorChildTable.end());
        // Each tooltip row takes its key from the help row's tooltipKey.
        for (const auto& help : kHelpControlTable)
            all.push_back({help.tooltipKey, hidden, passes, fixed});
        return all;
    }();
    return rows;
}

const EditorChildRow* findEditorChildRow(std::string_view key)
{
    // A linear scan in table order, comparing the characters of the key, so if a key appears twice
    // the first row wins.
    for (const auto& row : editorChildRows())
        if (key == row.key)
            return &row;
    // A key that matches no row gives null.
    return nullptr;
}

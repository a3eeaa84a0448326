#pragma once

// The controls that help mode explains, one row per control. The row number
// is the help row shared by the editor (one tooltip per row), the layout
// parser (one help text per row) and help mode (the page the panel shows).

#include <array>

struct HelpControlRow
{
    const char* helpTitle;     // the panel's title for this row
    const char* componentName; // the control's component key, also its key in "Help Text" and "Components"
    const char* tooltipKey;    // component key of the row's tooltip
    const wchar_t* unitSuffix; // appended to a slider's value; never shown for a button row
    int decimals;              // digits after the point in a slider's value
};

constexpr int kHelpControlCount = 18;

// The panel's "Default" page: shown when no control is under the mouse.
constexpr int kHelpDefaultRow = kHelpControlCount;
constexpr const char* kHelpDefaultTitle = "VARNOK H.A.L.P. Interface -";
constexpr const char* kHelpDefaultTextKey = "Default";

extern const std::array<HelpControlRow, kHelpControlCount> kHelpControlTable;

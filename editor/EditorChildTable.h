#pragma once

// The editor's children in creation order, which is also their stacking order
// (a later child lies above an earlier one and gets the mouse first): how the
// editor adds each one and whether the glitch switch shows or hides it. The
// tooltips come last, one per help row. Rows are found by component key.

#include <array>
#include <string_view>
#include <vector>

enum class GlitchVisibility
{
    fixed,    // the switch leaves it alone
    whileOn,  // shown only while the glitch is on: its sliders and readouts
    whileOff, // shown only while the glitch is off: the overlay over them
};

struct EditorChildRow
{
    const char* key;  // component key
    bool shown;       // added visible, else hidden
    bool takesClicks; // false: clicks pass through it to what lies beneath
    GlitchVisibility glitch;
};

constexpr int kNamedChildCount = 37;

// Every child but the tooltips.
extern const std::array<EditorChildRow, kNamedChildCount> kEditorChildTable;

// All of them: the table, then one hidden tooltip per help row, transparent
// to the mouse.
const std::vector<EditorChildRow>& editorChildRows();

// The row with this component key, or null.
const EditorChildRow* findEditorChildRow(std::string_view key);

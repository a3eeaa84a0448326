/*
 * Lists, per layout component key, the rectangles a test should find in the open window, so tests
 * can walk one table instead of repeating numbers. Each ComponentRow pairs a key with its bounds
 * and an optional hitbox and hover rectangle, both left empty for entries such as shadows,
 * readouts and tooltips. componentTable builds the vector once, on its first call, and every
 * caller reads that same copy.
 */
#pragma once

// The rectangles of every component in the embedded default layout, as the
// window must show them: "bounds", and "hitbox" and "hover" where the entry
// has its own.

#include <optional>
#include <vector>

struct Rect
{
    // Top-left corner, then width and height, in the order of a layout rectangle's x, y, w and h
    // fields.
    int x, y, w, h;
};
struct ComponentRow
{
    // The key under Components in the layout document, and also the child ID by which the tests
    // find the component in the window.
    const char* key;
    Rect bounds;
    // A hitbox need not sit inside bounds: Rate Knob's bounds start at y 311 but its hitbox starts
    // at 301, and Decode Knob's hitbox starts 4 pixels left of its bounds.
    std::optional<Rect> hitbox, hover;
};

inline const std::vector<ComponentRow>& componentTable()
{
    // Where a hitbox is listed, the window component takes that rectangle: the layout-file tests
    // find Qualty Knob at 94, 95, 93, 89, not at its 69 by 68 bounds. The three quality tooltip
    // entries share one rectangle, and the help tests show at most one of them at a time. Help
    // Panel is 608 wide, the window's width.
    static const std::vector<ComponentRow> rows{
        {"Help Button", {557, 722, 48, 48}, {}, {}},
        {"Buy Button", {513, 722, 48, 48}, {}, {}},
        {"Build String", {267, 751, 200, 12}, {}, {}},
        {"Sanity Screen", {386, 39, 95, 123}, {}, {}},
        {"Sanity Text", {365, 210, 141, 39}, {}, {}},
        {"Tank", {63, 423, 284, 144}, {}, {}},
        {"Qualty Knob", {94, 95, 69, 68}, Rect{94, 95, 93, 89}, Rect{82, 62, 131, 177}},
        {"Qualty Readout", {96, 202, 86, 33}, {}, {}},
        {"Qualty Enable", {54, 208, 27, 30}, Rect{54, 208, 27, 30}, Rect{48, 187, 34, 52}},
        {"Qualty Off Overlay", {98, 204, 82, 29}, {}, {}},
        {"Distortion Knob", {226, 72, 37, 37}, Rect{226, 72, 49, 51}, Rect{213, 62, 127, 63}},
        {"Rate Knob", {226, 311, 37, 37}, Rect{226, 301, 51, 48}, Rect{210, 294, 130, 59}},
        {"Noise Knob", {226, 185, 37, 37}, Rect{226, 185, 49, 50}, Rect{213, 182, 127, 57}},
        {"Desync Low Slider", {85, 281, 23, 128}, Rect{85, 281, 23, 128}, Rect{68, 255, 52, 165}},
        {"Desync Low Shadow", {82, 278, 32, 141}, {}, {}},
        {"Desync Mid Slider", {130, 281, 23, 128}, Rect{130, 281, 23, 128}, Rect{120, 255, 44, 165}},
        {"Desync Mid Shadow", {127, 278, 32, 141}, {}, {}},
        {"Desync High Slider", {174, 281, 23, 128}, Rect{174, 281, 23, 128}, Rect{164, 255, 46, 165}},
        {"Desync High Shadow", {171, 278, 32, 141}, {}, {}},
        {"DLTA Knob", {226, 367, 37, 37}, Rect{226, 357, 51, 48}, Rect{210, 353, 130, 61}},
        {"Short Knob", {226, 128, 37, 37}, Rect{226, 128, 49, 50}, Rect{213, 125, 127, 57}},
        {"Self Care Slider", {526, 36, 77, 115}, Rect{526, 36, 77, 115}, Rect{512, 32, 96, 141}},
        {"Self Care Shadow", {522, 44, 71, 172}, {}, {}},
        {"Self Care Style", {511, 11, 24, 20}, Rect{511, 11, 24, 20}, Rect{511, 11, 24, 21}},
        {"Decode Knob", {517, 214, 28, 28}, Rect{513, 214, 32, 29}, Rect{506, 206, 66, 44}},
        {"Glitch Maybe Button", {357, 281, 110, 27}, Rect{357, 281, 110, 27}, Rect{357, 275, 117, 34}},
        {"Glitch Length Slider", {408, 320, 122, 16}, Rect{408, 320, 122, 16}, Rect{357, 309, 219, 34}},
        {"Glitch Prob Slider", {408, 344, 122, 16}, Rect{408, 344, 122, 16}, Rect{357, 343, 219, 23}},
        {"Glitch Center Slider", {408, 368, 122, 16}, Rect{408, 368, 122, 16}, Rect{357, 366, 219, 23}},
        {"Glitch Width Slider", {408, 392, 122, 16}, Rect{408, 392, 122, 16}, Rect{357, 389, 219, 33}},
        {"Glitch Disable Overlay", {366, 320, 204, 88}, {}, {}},
        {"Glitch Length Readout", {531, 320, 36, 16}, {}, {}},
        {"Glitch Prob Readout", {531, 344, 36, 16}, {}, {}},
        {"Glitch Center Readout", {531, 368, 36, 16}, {}, {}},
        {"Glitch Width Readout", {531, 392, 36, 16}, {}, {}},
        {"QLTY Tooltip", {101, 207, 76, 24}, {}, {}},
        {"Quality Tooltip Ring", {101, 207, 76, 24}, {}, {}},
        {"QLTY Enable Tooltip", {101, 207, 76, 24}, {}, {}},
        {"DIST Tooltip", {281, 105, 76, 24}, {}, {}},
        {"SHORT Tooltip", {281, 161, 76, 24}, {}, {}},
        {"NOISE Tooltip", {281, 216, 76, 24}, {}, {}},
        {"LOW Tooltip", {59, 416, 76, 24}, {}, {}},
        {"MID Tooltip", {104, 416, 76, 24}, {}, {}},
        {"HIGH Tooltip", {148, 416, 76, 24}, {}, {}},
        {"RATE Tooltip", {281, 335, 76, 24}, {}, {}},
        {"DELTA Tooltip", {281, 391, 76, 24}, {}, {}},
        {"GLITCH_MAYBE Tooltip", {500, 278, 70, 24}, {}, {}},
        {"GLITCH_LENGTH Tooltip", {534, 319, 70, 24}, {}, {}},
        {"GLITCH_PROB Tooltip", {534, 343, 70, 24}, {}, {}},
        {"GLITCH_CENTER Tooltip", {534, 367, 70, 24}, {}, {}},
        {"GLITCH_WIDTH Tooltip", {534, 390, 70, 24}, {}, {}},
        {"DECODE Tooltip", {432, 217, 76, 24}, {}, {}},
        {"SELFCARE Tooltip", {524, 168, 76, 24}, {}, {}},
        {"SELFCARE Style Tooltip", {534, 5, 70, 24}, {}, {}},
        {"Help Panel", {0, 308, 608, 408}, {}, {}},
    };
    // A reference to the function-local static, which C++ initialises once, thread-safely, on
    // first use.
    return rows;
}

#include "editor/HelpControlTable.h"

// Rows 1, 10 and 17 are toggle buttons, so their suffixes never show. Which
// controls the glitch switch hides is the editor's child table's to say.
const std::array<HelpControlRow, kHelpControlCount> kHelpControlTable{{
    // helpTitle                                             componentName           tooltipKey unitSuffix   decimals
    {"Device / Cassette / Quality -", "Qualty Knob", "QLTY Tooltip", L"%", 1},                                //  0
    {"Device / Cassette / Quality Enable -", "Qualty Enable", "QLTY Enable Tooltip", L"", 1},                 //  1
    {"Device / Cassette / Distortion -", "Distortion Knob", "DIST Tooltip", L" \u00fc", 1},                   //  2
    {"Device / Cassette / Short -", "Short Knob", "SHORT Tooltip", L"%", 1},                                  //  3
    {"Device / Cassette / Noise -", "Noise Knob", "NOISE Tooltip", L" dB", 1},                                //  4
    {"Device / Desync / Low_Band -", "Desync Low Slider", "LOW Tooltip", L"\u00b0", 1},                       //  5
    {"Device / Desync / Mid_Band -", "Desync Mid Slider", "MID Tooltip", L"\u00b0", 1},                       //  6
    {"Device / Desync / High_Band -", "Desync High Slider", "HIGH Tooltip", L"\u00b0", 1},                    //  7
    {"Device / Desync / Rate -", "Rate Knob", "RATE Tooltip", L" Hz", 1},                                     //  8
    {"Device / Desync / Delta -", "DLTA Knob", "DELTA Tooltip", L" \u0394", 1},                               //  9
    {"Parasite / Data / Glitch / Maybe -", "Glitch Maybe Button", "GLITCH_MAYBE Tooltip", L"", 1},            // 10
    {"Parasite / Data / Glitch / Length -", "Glitch Length Slider", "GLITCH_LENGTH Tooltip", L" ms", 1},      // 11
    {"Parasite / Data / Glitch / Reset_Probability -", "Glitch Prob Slider", "GLITCH_PROB Tooltip", L"%", 1}, // 12
    {"Parasite / Data / Glitch / Band_Center -", "Glitch Center Slider", "GLITCH_CENTER Tooltip", L" Hz", 0}, // 13
    {"Parasite / Data / Glitch / Band_Width -", "Glitch Width Slider", "GLITCH_WIDTH Tooltip", L" Hz", 0},    // 14
    {"Parasite / Data / Decode -", "Decode Knob", "DECODE Tooltip", L" \u2264", 1},                           // 15
    {"Parasite / Consciousness.bat / Self-Care -", "Self Care Slider", "SELFCARE Tooltip", L"%", 1},          // 16
    {"Parasite / Consciousness.bat / Self-Care Style -", "Self Care Style", "SELFCARE Style Tooltip", L"\u00b0",
     1}, // 17
}};

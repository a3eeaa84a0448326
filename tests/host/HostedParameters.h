#pragma once

// The 18 parameters as a host lists them, in index order (the VST2 parameter
// index): display name, plain default, range and the text shown at the default.
struct HostedParameter
{
    const char* name;
    float defaultValue; // plain value
    float minimum;
    float maximum;
    const char* defaultText;
};

inline constexpr HostedParameter kHostedParameters[] = {
    {"Quality Enable", 0, 0, 1, "On"},
    {"Quality", 75, 0, 100, "75.00"},
    {"Distortion", 4.53f, 0, 12, "4.53"},
    {"Short", 1, 0, 100, "1.00"},
    {"Noise", -38, -90, -6, "-38.00"},
    {"Desync Rate", 0.2f, 0.05f, 4.8541f, "0.20"},
    {"Desync Delta", 15.26f, 0, 48.88f, "15.26"},
    {"Desync Low", 0, 0, 180, "0.00"},
    {"Desync Mid", 0, 0, 180, "0.00"},
    {"Desync High", 0, 0, 180, "0.00"},
    {"Self-Care Style", 0, 0, 1, "Nap"},
    {"Self-Care", 100, 0, 100, "100.00"},
    {"Decode", 0, 0, 100, "0.00"},
    {"Glitch Enable", 0, 0, 1, "No"},
    {"Glitch Length", 185, 10, 300, "185.00"},
    {"Glitch Reset Probability", 10, 0, 100, "10.00"},
    {"Glitch Center", 1200, 50, 10000, "1200.00"},
    {"Glitch Width", 3000, 5, 20000, "3000.00"},
};

#pragma once

// <windows.h> without its min and max macros (which break std::min) and its
// rarely used parts, for the few editor files that call the system directly.
// Windows builds only.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

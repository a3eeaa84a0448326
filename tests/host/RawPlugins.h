#pragma once

// Both built deliverables through raw hosts of our own, for typed tests that
// run once per wrapper (named Vst3 and Vst2, as the host test filters expect).
#include "RawVst2Effect.h"
#include "RawVst3Effect.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

using RawPlugins = ::testing::Types<RawVst3Effect, RawVst2Effect>;

class RawPluginNames
{
  public:
    template <typename T> static std::string GetName(int) { return std::is_same_v<T, RawVst3Effect> ? "Vst3" : "Vst2"; }
};

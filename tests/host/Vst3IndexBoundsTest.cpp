// Index-taking calls of the VST3 component and controller with indexes
// outside their lists, as a careless or hostile host makes them: each answers
// with an error, nothing is thrown out of the call.
#include "HostedPlugin.h"
#include "RawVst3Host.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wshadow", "-Wnon-virtual-dtor", "-Wunused-parameter")
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace
{
using namespace Steinberg;

// 18 parameters and the wrapper's bypass.
constexpr int32 kNumParameters = 19;
const int32 kBadIndexes[] = {-1, kNumParameters, 1000, INT_MAX, INT_MIN};

class Vst3RawIndexBounds : public ::testing::Test
{
  protected:
    Vst3Module module{gVst3Binary};
    std::unique_ptr<RawVst3Plugin> plugin;

    void SetUp() override
    {
        ASSERT_NE(module.factory, nullptr) << gVst3Binary.getFullPathName();
        plugin = std::make_unique<RawVst3Plugin>(*module.factory);
        ASSERT_TRUE(plugin->isComplete());
    }

    void TearDown() override { plugin.reset(); }
};

// Runs a call that must not throw and returns its answer.
tresult answerOf(const std::function<tresult()>& call)
{
    try
    {
        return call();
    }
    catch (const std::exception& e)
    {
        ADD_FAILURE() << "threw " << e.what();
    }
    catch (...)
    {
        ADD_FAILURE() << "threw";
    }
    return kResultOk;
}
} // namespace

TEST_F(Vst3RawIndexBounds, ParameterInfoOutsideTheListIsAnInvalidArgument)
{
    auto& controller = *plugin->controller;
    ASSERT_EQ(controller.getParameterCount(), kNumParameters);
    for (int32 index : {0, kNumParameters - 1})
    {
        Vst::ParameterInfo info{};
        EXPECT_EQ(controller.getParameterInfo(index, info), kResultOk) << index;
    }
    for (int32 index : kBadIndexes)
    {
        Vst::ParameterInfo info{};
        EXPECT_EQ(answerOf([&] { return controller.getParameterInfo(index, info); }), kInvalidArgument) << index;
    }
}

// The other lists a host walks by index: units, program lists and programs,
// buses and their arrangements. An index outside any of them is an error.
TEST_F(Vst3RawIndexBounds, EveryOtherIndexOutsideItsListIsRefused)
{
    Vst::IUnitInfo* units = nullptr;
    ASSERT_EQ(plugin->controller->queryInterface(Vst::IUnitInfo::iid, reinterpret_cast<void**>(&units)), kResultOk);
    auto& component = *plugin->component;
    auto& processor = *plugin->processor;
    // The single program list, so that only the program index is wrong.
    Vst::ProgramListInfo list{};
    ASSERT_EQ(units->getProgramListInfo(0, list), kResultOk);

    // clang-format off
    const std::pair<const char*, std::function<tresult(int32)>> calls[] = {
        {"getUnitInfo",        [&](int32 i) { Vst::UnitInfo info{}; return units->getUnitInfo(i, info); }},
        {"getProgramListInfo", [&](int32 i) { Vst::ProgramListInfo info{}; return units->getProgramListInfo(i, info); }},
        {"getProgramName",     [&](int32 i) { Vst::String128 name{}; return units->getProgramName(list.id, i, name); }},
        {"getBusInfo input",   [&](int32 i) { Vst::BusInfo info{}; return component.getBusInfo(Vst::kAudio, Vst::kInput, i, info); }},
        {"getBusInfo output",  [&](int32 i) { Vst::BusInfo info{}; return component.getBusInfo(Vst::kAudio, Vst::kOutput, i, info); }},
        {"getBusInfo event",   [&](int32 i) { Vst::BusInfo info{}; return component.getBusInfo(Vst::kEvent, Vst::kInput, i, info); }},
        {"activateBus",        [&](int32 i) { return component.activateBus(Vst::kAudio, Vst::kInput, i, true); }},
        {"getBusArrangement",  [&](int32 i) { Vst::SpeakerArrangement a = 0; return processor.getBusArrangement(Vst::kOutput, i, a); }},
    };
    // clang-format on
    for (const auto& [name, call] : calls)
        for (int32 index : kBadIndexes)
        {
            const auto answer = answerOf([&] { return call(index); });
            EXPECT_NE(answer, kResultOk) << name << " " << index;
        }
    units->release();
}

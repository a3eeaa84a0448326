// IComponent::setState through host streams that behave as IBStream allows
// (reads shorter than asked, a size that is only a hint) and as it does not
// (byte counts that are negative or larger than asked), and with states the
// plug-in refuses: the state is applied and setState answers kResultOk, or it
// answers kResultFalse and nothing changed. Nothing is thrown out of the call.
#include "HostedPlugin.h"
#include "RawVst3Host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace
{
using namespace Steinberg;

// What a read reports as its byte count, from read number badFrom on.
enum class Count
{
    delivered,
    negative,
    beyondAsked,
};

struct StreamCase
{
    const char* what;
    int chunk; // the most bytes one read delivers; 0: all that is asked for; -1: 1 to 97 at random
    std::optional<int64> reportedSize; // what getStreamSize says; none: the true size
    bool sizeable;                     // offers ISizeableStream at all
    Count count;
    int badFrom;
    bool applied;
};

class HostileStream : public MemoryStream
{
  public:
    HostileStream(const juce::MemoryBlock& bytes, const StreamCase& c) : MemoryStream(bytes), behaviour(c) {}

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (!behaviour.sizeable && FUnknownPrivate::iidEqual(iid, ISizeableStream::iid))
        {
            *obj = nullptr;
            return kNoInterface;
        }
        return MemoryStream::queryInterface(iid, obj);
    }

    tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        const int32 most = behaviour.chunk == 0  ? numBytes
                           : behaviour.chunk > 0 ? behaviour.chunk
                                                 : 1 + random.nextInt(97);
        const auto delivered = copyOut(buffer, std::min(numBytes, most));
        const bool misreported = reads++ >= behaviour.badFrom;
        auto reported = delivered;
        if (misreported && behaviour.count == Count::negative)
            reported = -512;
        else if (misreported && behaviour.count == Count::beyondAsked)
            reported = numBytes + 100;
        if (numBytesRead != nullptr)
            *numBytesRead = reported;
        return kResultOk;
    }

    tresult PLUGIN_API getStreamSize(int64& size) override
    {
        size = behaviour.reportedSize.value_or(static_cast<int64>(data.getSize()));
        return kResultOk;
    }

  private:
    StreamCase behaviour;
    juce::Random random{1234};
    int reads = 0;
};

// clang-format off
const StreamCase kStreamCases[] = {
    // what                                  chunk size       sizeable count               from applied
    {"all in one read",                          0, std::nullopt, true, Count::delivered,   0, true},
    {"one byte a read",                          1, std::nullopt, true, Count::delivered,   0, true},
    {"reads of random length",                  -1, std::nullopt, true, Count::delivered,   0, true},
    {"size reported as 1",                       0, 1,            true, Count::delivered,   0, true},
    {"size reported as 50",                      0, 50,           true, Count::delivered,   0, true},
    {"size reported as 50, reads of 7",          7, 50,           true, Count::delivered,   0, true},
    {"size reported far too large",              0, 1 << 20,      true, Count::delivered,   0, true},
    {"size reported negative",                   0, -50,          true, Count::delivered,   0, true},
    {"no size at all",                          33, std::nullopt, false, Count::delivered,  0, true},
    {"negative count at once",                   0, std::nullopt, true, Count::negative,    0, false},
    {"negative count after three reads",       100, std::nullopt, true, Count::negative,    3, false},
    {"more than asked at once",                  0, std::nullopt, true, Count::beyondAsked, 0, false},
    {"more than asked after three reads",      100, std::nullopt, true, Count::beyondAsked, 3, false},
};
// clang-format on

class Vst3RawStateStreams : public ::testing::Test
{
  protected:
    Vst3Module module{gVst3Binary};
    juce::MemoryBlock saved; // a state with every parameter moved from its default

    void SetUp() override
    {
        ASSERT_NE(module.factory, nullptr) << gVst3Binary.getFullPathName();
        RawVst3Plugin source(*module.factory);
        ASSERT_TRUE(source.isComplete());
        for (int32 i = 0; i < 18; ++i)
        {
            Vst::ParameterInfo info{};
            ASSERT_EQ(source.controller->getParameterInfo(i, info), kResultOk);
            source.controller->setParamNormalized(info.id, 0.1 + 0.04 * i);
        }
        saved = componentState(source);
        ASSERT_GT(saved.getSize(), 200u);
    }

    // Hands the stream to a fresh instance's setState: its answer and the
    // state the instance holds before and after.
    struct Outcome
    {
        tresult answer = kInternalError;
        juce::MemoryBlock before, after;
    };

    Outcome setStateThrough(MemoryStream& stream)
    {
        Outcome outcome;
        RawVst3Plugin target(*module.factory);
        EXPECT_TRUE(target.isComplete());
        if (!target.isComplete())
            return outcome;
        outcome.before = componentState(target);
        try
        {
            outcome.answer = target.component->setState(&stream);
        }
        catch (const std::exception& e)
        {
            ADD_FAILURE() << "threw " << e.what();
        }
        catch (...)
        {
            ADD_FAILURE() << "threw";
        }
        outcome.after = componentState(target);
        return outcome;
    }

    void expectAppliedOrRefused(const Outcome& outcome, bool applied)
    {
        if (applied)
        {
            EXPECT_EQ(outcome.answer, kResultOk);
            EXPECT_TRUE(outcome.after == saved) << "the state was not applied";
        }
        else
        {
            EXPECT_EQ(outcome.answer, kResultFalse);
            EXPECT_TRUE(outcome.after == outcome.before) << "a refused state changed the plug-in";
        }
    }
};
} // namespace

TEST_F(Vst3RawStateStreams, EveryStreamGivesTheWholeStateOrARefusal)
{
    ASSERT_FALSE(saved == componentState(*std::make_unique<RawVst3Plugin>(*module.factory)));
    for (const auto& c : kStreamCases)
    {
        SCOPED_TRACE(c.what);
        HostileStream stream(saved, c);
        expectAppliedOrRefused(setStateThrough(stream), c.applied);
    }
}

TEST_F(Vst3RawStateStreams, StatesThePlugInRefusesAnswerFalse)
{
    const auto withBytesAt = [this](const char* marker, const char* replacement)
    {
        juce::MemoryBlock damaged(saved);
        auto* bytes = static_cast<char*>(damaged.getData());
        auto* at = std::search(bytes, bytes + damaged.getSize(), marker, marker + std::strlen(marker));
        EXPECT_NE(at, bytes + damaged.getSize()) << marker;
        if (at != bytes + damaged.getSize())
            std::memcpy(at, replacement, std::strlen(replacement));
        return damaged;
    };
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        {"bytes that are no state", juce::MemoryBlock(64, true)},
        {"our block's marker damaged inside a whole frame", withBytesAt("VC2!", "VC1!")},
        {"another element inside a whole frame", withBytesAt("VARNOK_XML", "OTHERS_XML")},
        {"cut short", juce::MemoryBlock(saved.getData(), saved.getSize() / 2)},
    };
    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE(what);
        MemoryStream stream(bytes);
        expectAppliedOrRefused(setStateThrough(stream), false);
    }
}

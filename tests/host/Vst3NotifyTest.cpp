// Messages a host hands the VST3 component through IConnectionPoint::notify.
// JUCE's controller, when it cannot reach the component directly (a host
// that connects the two through proxies), sends its own address in a message;
// the component takes an address only from a live controller of the module.
// Any other message, before connect, after disconnect or while connected, is
// refused and leaves the component as it was.
#include "HostedPlugin.h"
#include "RawVst3Host.h"

// The SDK header is wrapped in this pair so that these three GCC-like warnings are silenced for it
// alone and stay on for the test code that follows.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wshadow", "-Wnon-virtual-dtor", "-Wunused-parameter")
#include <pluginterfaces/vst/ivsthostapplication.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>

using namespace Steinberg;

namespace
{
// Serves twice: as the message ID and as the name of the integer attribute that carries the
// address, and Message::carrying uses it for both unless given another ID.
constexpr const char* kControllerTag = "JuceVST3EditController";

// The test owns every object below: reference counting never deletes one.
#define VARNOK_TEST_UNKNOWN(Interface)                                                                                 \
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override                                             \
    {                                                                                                                  \
        if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Interface::iid))           \
        {                                                                                                              \
            *obj = static_cast<Interface*>(this);                                                                      \
            return kResultOk;                                                                                          \
        }                                                                                                              \
        *obj = nullptr;                                                                                                \
        return kNoInterface;                                                                                           \
    }                                                                                                                  \
    uint32 PLUGIN_API addRef() override                                                                                \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }                                                                                                                  \
    uint32 PLUGIN_API release() override                                                                               \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }

// An attribute list that holds integers only, keyed by a std::string copy of the attribute name;
// every float, string and binary call answers kResultFalse and stores nothing.
class Attributes : public Vst::IAttributeList
{
  public:
    tresult PLUGIN_API setInt(AttrID id, int64 value) override
    {
        // A second setInt under the same name overwrites the first value.
        ints[id] = value;
        return kResultOk;
    }
    tresult PLUGIN_API getInt(AttrID id, int64& value) override
    {
        // find rather than operator[], so a lookup of a missing name inserts nothing and leaves
        // the caller's value untouched; the Recorder below relies on that to keep its address at
        // 0.
        const auto found = ints.find(id);
        if (found == ints.end())
            return kResultFalse;
        value = found->second;
        return kResultTrue;
    }
    tresult PLUGIN_API setFloat(AttrID, double) override { return kResultFalse; }
    tresult PLUGIN_API getFloat(AttrID, double&) override { return kResultFalse; }
    tresult PLUGIN_API setString(AttrID, const Vst::TChar*) override { return kResultFalse; }
    tresult PLUGIN_API getString(AttrID, Vst::TChar*, uint32) override { return kResultFalse; }
    tresult PLUGIN_API setBinary(AttrID, const void*, uint32) override { return kResultFalse; }
    tresult PLUGIN_API getBinary(AttrID, const void*&, uint32&) override { return kResultFalse; }
    VARNOK_TEST_UNKNOWN(Vst::IAttributeList)

  private:
    std::map<std::string, int64> ints;
};

class Message : public Vst::IMessage
{
  public:
    // With withAttributes false, getAttributes returns null, which is how expectGarbageRefused
    // builds a message whose attribute list is missing.
    explicit Message(bool withAttributes = true) : attributes(withAttributes ? std::make_unique<Attributes>() : nullptr)
    {
    }

    FIDString PLUGIN_API getMessageID() override { return id.c_str(); }
    // A null ID is stored as the empty string, so getMessageID always returns a valid C string
    // owned by this message.
    void PLUGIN_API setMessageID(FIDString newId) override { id = newId != nullptr ? newId : ""; }
    Vst::IAttributeList* PLUGIN_API getAttributes() override { return attributes.get(); }
    VARNOK_TEST_UNKNOWN(Vst::IMessage)

    // The message JUCE's controller sends, carrying `value` as its address.
    static std::unique_ptr<Message> carrying(int64 value, const char* messageId = kControllerTag)
    {
        // Built with attributes, so the setInt two lines down never runs on a null list.
        auto message = std::make_unique<Message>();
        message->setMessageID(messageId);
        // The value goes under kControllerTag whatever messageId is, so a foreign ID with a
        // plausible attribute can be tested.
        message->attributes->setInt(kControllerTag, value);
        return message;
    }

  private:
    std::string id;
    std::unique_ptr<Attributes> attributes;
};

// A host that makes messages for the plug-in, as the SDK's hosting classes do.
class HostApplication : public Vst::IHostApplication
{
  public:
    tresult PLUGIN_API getName(Vst::String128 name) override
    {
        // Writes an empty, terminated name.
        name[0] = 0;
        return kResultOk;
    }
    tresult PLUGIN_API createInstance(TUID, TUID iid, void** obj) override
    {
        // Only IMessage can be made; any other iid gets a null object and kResultFalse.
        if (!FUnknownPrivate::iidEqual(iid, Vst::IMessage::iid))
        {
            *obj = nullptr;
            return kResultFalse;
        }
        // Every message made is kept until the host is destroyed; since release is a no-op,
        // pointers the plug-in holds stay valid for the host's lifetime.
        made.push_back(std::make_unique<Message>());
        *obj = static_cast<Vst::IMessage*>(made.back().get());
        return kResultOk;
    }
    VARNOK_TEST_UNKNOWN(Vst::IHostApplication)

  private:
    std::deque<std::unique_ptr<Message>> made;
};

// A host's proxy between the two connection points: it forwards messages and
// keeps the last answer; neither side can reach the other directly through it.
class Proxy : public Vst::IConnectionPoint
{
  public:
    // The target is not owned and must outlive the proxy.
    explicit Proxy(Vst::IConnectionPoint* targetIn) : target(targetIn) {}

    // connect and disconnect do nothing, so neither side ever receives the other's pointer and
    // messages are the only way through.
    tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
    // Stores and returns the target's answer; the test reads lastAnswer on the proxy in front of
    // the component to see whether the address was taken.
    tresult PLUGIN_API notify(Vst::IMessage* message) override { return lastAnswer = target->notify(message); }
    VARNOK_TEST_UNKNOWN(Vst::IConnectionPoint)

    tresult lastAnswer = kNotImplemented;

  private:
    Vst::IConnectionPoint* target;
};

// The component alone, initialised and not connected, and on request an edit
// controller of the same module.
class Vst3Notify : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_NE(module.factory, nullptr);
        // Stops at the first audio effect class whose createInstance yields a component; a failed
        // creation just moves on to the next class.
        for (int32 i = 0; i < module.factory->countClasses() && component == nullptr; ++i)
        {
            PClassInfo info{};
            if (module.factory->getClassInfo(i, &info) == kResultOk &&
                std::strcmp(info.category, kVstAudioEffectClass) == 0)
                module.factory->createInstance(info.cid, Vst::IComponent::iid, reinterpret_cast<void**>(&component));
        }
        ASSERT_NE(component, nullptr);
        // The host is passed so that the component can make messages through
        // HostApplication::createInstance.
        ASSERT_EQ(component->initialize(&host), kResultOk);
        component->queryInterface(Vst::IConnectionPoint::iid, reinterpret_cast<void**>(&componentPoint));
        ASSERT_NE(componentPoint, nullptr);
    }

    // Both pointers are null-checked because an ASSERT in SetUp can return before either is set;
    // the connection point reference is released first, then the component is terminated and
    // released.
    void TearDown() override
    {
        if (componentPoint != nullptr)
            componentPoint->release();
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
    }

    // Creates the controller class the component names, from the same factory, and initialises it
    // with the same host; returns null if the class ID or creation fails, and an initialize
    // failure is ignored.
    Vst::IEditController* makeController()
    {
        TUID id{};
        Vst::IEditController* controller = nullptr;
        if (component->getControllerClassId(id) == kResultOk &&
            module.factory->createInstance(id, Vst::IEditController::iid, reinterpret_cast<void**>(&controller)) ==
                kResultOk)
            controller->initialize(&host);
        return controller;
    }

    static void releaseController(Vst::IEditController* controller)
    {
        // terminate comes before release, mirroring TearDown for the component.
        controller->terminate();
        controller->release();
    }

    // Messages no live controller sent: a null attribute list, none of the
    // attribute, another message, addresses that are no controller (the
    // component itself is a live object of the module, but no controller).
    void expectGarbageRefused(const char* when)
    {
        // A null message must be refused, not dereferenced.
        EXPECT_EQ(componentPoint->notify(nullptr), kResultFalse) << when;
        // Right ID, but getAttributes returns null.
        Message noAttributes(false);
        noAttributes.setMessageID(kControllerTag);
        EXPECT_EQ(componentPoint->notify(&noAttributes), kResultFalse) << when;
        // Right ID and an attribute list, but no address attribute in it.
        Message empty;
        empty.setMessageID(kControllerTag);
        EXPECT_EQ(componentPoint->notify(&empty), kResultFalse) << when;
        // Carries the attribute under a message ID that is not the controller's.
        auto foreign = Message::carrying(0, "SomeHostsMeterMessage");
        EXPECT_EQ(componentPoint->notify(foreign.get()), kResultFalse) << when;
        // Null, small, all-ones and large values, plus the component's own address: a live object
        // of the module that is still no controller.
        for (const int64 fake : {int64(0), int64(1), int64(0x10), int64(-1), int64(0x7fffffffffffLL),
                                 static_cast<int64>(reinterpret_cast<juce::pointer_sized_int>(component))})
        {
            auto message = Message::carrying(fake);
            EXPECT_EQ(componentPoint->notify(message.get()), kResultFalse) << when << ", address " << fake;
        }
    }

    // Declared first so it is destroyed last, after the module and after TearDown has released the
    // plug-in's objects.
    HostApplication host;
    Vst3Module module{gVst3Binary};
    Vst::IComponent* component = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
};
} // namespace

TEST_F(Vst3Notify, GarbageBeforeConnectIsRefused)
{
    // No controller exists yet, so every message here has no live sender.
    expectGarbageRefused("before connect");
}

TEST_F(Vst3Notify, ControllerConnectsThroughAProxyAndGarbageIsRefusedAroundIt)
{
    auto* controller = makeController();
    ASSERT_NE(controller, nullptr);
    Vst::IConnectionPoint* controllerPoint = nullptr;
    controller->queryInterface(Vst::IConnectionPoint::iid, reinterpret_cast<void**>(&controllerPoint));
    ASSERT_NE(controllerPoint, nullptr);
    // Without a processor the controller exposes no parameters, which gives a baseline for the
    // check after connecting.
    EXPECT_EQ(controller->getParameterCount(), 0); // no processor yet

    // JUCE's own mechanism: the controller sends its address, the component takes it.
    Proxy toController(controllerPoint), toComponent(componentPoint);
    // The component is connected first, so it is already listening when the controller's connect
    // sends its address through toComponent.
    componentPoint->connect(&toController);
    controllerPoint->connect(&toComponent);
    EXPECT_EQ(toComponent.lastAnswer, kResultTrue);
    // At least 18 parameters shows the component took the address and the controller reached the
    // processor.
    EXPECT_GE(controller->getParameterCount(), 18) << "the controller never got the processor";

    expectGarbageRefused("while connected");
    // Garbage while connected must not detach the controller from the processor.
    EXPECT_GE(controller->getParameterCount(), 18);

    // Disconnects in the reverse order of connecting.
    controllerPoint->disconnect(&toComponent);
    componentPoint->disconnect(&toController);
    expectGarbageRefused("after disconnect");

    // The interface reference from queryInterface is dropped before the controller itself is
    // terminated and released.
    controllerPoint->release();
    releaseController(controller);
}

TEST_F(Vst3Notify, AddressOfAReleasedControllerIsRefused)
{
    // The address the controller sends, recorded by a proxy that forwards nowhere.
    class Recorder : public Vst::IConnectionPoint
    {
      public:
        tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
        tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
        tresult PLUGIN_API notify(Vst::IMessage* message) override
        {
            // Guards against a null message or list; getInt leaves address at 0 when the attribute
            // is absent.
            if (message != nullptr && message->getAttributes() != nullptr)
                message->getAttributes()->getInt(kControllerTag, address);
            // Answers kResultOk whatever arrived, forwarding nothing.
            return kResultOk;
        }
        VARNOK_TEST_UNKNOWN(Vst::IConnectionPoint)

        int64 address = 0;
    } recorder;

    auto* controller = makeController();
    ASSERT_NE(controller, nullptr);
    Vst::IConnectionPoint* controllerPoint = nullptr;
    controller->queryInterface(Vst::IConnectionPoint::iid, reinterpret_cast<void**>(&controllerPoint));
    ASSERT_NE(controllerPoint, nullptr);
    // Connecting is what makes the controller send its address, here into the recorder.
    controllerPoint->connect(&recorder);
    // A nonzero address proves the controller's message arrived with the attribute.
    ASSERT_NE(recorder.address, 0);
    controllerPoint->disconnect(&recorder);
    controllerPoint->release();
    // After this the recorded address no longer belongs to any live controller.
    releaseController(controller);

    auto message = Message::carrying(recorder.address);
    // The exact address a real controller once sent is refused once that controller is gone.
    EXPECT_EQ(componentPoint->notify(message.get()), kResultFalse);
}

#pragma once

// The built VST3 module entered through the SDK's interfaces directly, as a
// host of our own would: for what JUCE's hosting classes do not hand out (the
// factory's identity fields, the edit controller's view, the thread the
// plug-in calls the host back on).
#include "CurrentThreadId.h"
#include "HostedPlugin.h"
#include "RawVst3Host.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wshadow", "-Wnon-virtual-dtor", "-Wunused-parameter")
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <atomic>
#include <cstring>
#include <string>

// One instance of the module's plug-in: its component and edit controller,
// connected to each other, with a component handler of ours that notes which
// thread reported a latency change.
class RawVst3Effect
{
  public:
    RawVst3Effect() : module(gVst3Binary)
    {
        using namespace Steinberg;
        if (module.factory == nullptr)
            return;
        for (int32 i = 0; i < module.factory->countClasses(); ++i)
        {
            PClassInfo info{};
            if (module.factory->getClassInfo(i, &info) == kResultOk &&
                std::strcmp(info.category, kVstAudioEffectClass) == 0)
                module.factory->createInstance(info.cid, Vst::IComponent::iid, reinterpret_cast<void**>(&component));
        }
        if (component == nullptr || component->initialize(nullptr) != kResultOk)
            return;
        TUID controllerId{};
        if (component->getControllerClassId(controllerId) != kResultOk ||
            module.factory->createInstance(controllerId, Vst::IEditController::iid,
                                           reinterpret_cast<void**>(&controller)) != kResultOk ||
            controller->initialize(nullptr) != kResultOk)
            return;
        component->queryInterface(Vst::IConnectionPoint::iid, reinterpret_cast<void**>(&componentPoint));
        controller->queryInterface(Vst::IConnectionPoint::iid, reinterpret_cast<void**>(&controllerPoint));
        component->queryInterface(Vst::IAudioProcessor::iid, reinterpret_cast<void**>(&processor));
        if (componentPoint == nullptr || controllerPoint == nullptr || processor == nullptr)
            return;
        componentPoint->connect(controllerPoint);
        controllerPoint->connect(componentPoint);
        controller->setComponentHandler(&handler);
        ready = true;
    }

    ~RawVst3Effect()
    {
        if (view != nullptr)
            view->release();
        if (active)
            component->setActive(false);
        if (ready)
        {
            controller->setComponentHandler(nullptr);
            componentPoint->disconnect(controllerPoint);
            controllerPoint->disconnect(componentPoint);
        }
        for (Steinberg::FUnknown* i :
             {static_cast<Steinberg::FUnknown*>(componentPoint), static_cast<Steinberg::FUnknown*>(controllerPoint),
              static_cast<Steinberg::FUnknown*>(processor)})
            if (i != nullptr)
                i->release();
        if (controller != nullptr)
        {
            controller->terminate();
            controller->release();
        }
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
    }

    RawVst3Effect(const RawVst3Effect&) = delete;
    RawVst3Effect& operator=(const RawVst3Effect&) = delete;

    bool isReady() const { return ready; }

    // Announces the rate and block size and activates, as a host does before playing.
    bool prepare(double rate = 48000.0, int block = 512)
    {
        using namespace Steinberg;
        Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, block, rate};
        active = processor->setupProcessing(setup) == kResultOk && component->setActive(true) == kResultOk;
        return active;
    }

    // The thread that told the host of a latency change, 0 while none has.
    long latencyReportThread() const { return handler.latencyThread.load(); }

    // The controller's editor view, created on first use; null when there is none.
    Steinberg::IPlugView* editorView()
    {
        if (view == nullptr && ready)
            view = controller->createView(Steinberg::Vst::ViewType::kEditor);
        return view;
    }

    // A new editor view of the controller's, which the caller releases; null when there is none.
    Steinberg::IPlugView* createEditorView()
    {
        return ready ? controller->createView(Steinberg::Vst::ViewType::kEditor) : nullptr;
    }

    // The size the editor view reports, as "width x height"; empty without a view.
    std::string editorSize()
    {
        Steinberg::ViewRect rect{};
        if (editorView() == nullptr || view->getSize(&rect) != Steinberg::kResultTrue)
            return {};
        return std::to_string(rect.getWidth()) + " x " + std::to_string(rect.getHeight());
    }

    // Hands the view the host's content scale factor, as a host does when the window's screen changes.
    void setContentScale(float factor)
    {
        Steinberg::IPlugViewContentScaleSupport* scaling = nullptr;
        if (editorView() != nullptr && view->queryInterface(Steinberg::IPlugViewContentScaleSupport::iid,
                                                            reinterpret_cast<void**>(&scaling)) == Steinberg::kResultOk)
        {
            scaling->setContentScaleFactor(factor);
            scaling->release();
        }
    }

  private:
    struct ComponentHandler : Steinberg::Vst::IComponentHandler
    {
        std::atomic<long> latencyThread{0};

        Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
        Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override
        {
            return Steinberg::kResultOk;
        }
        Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
        Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override
        {
            if ((flags & Steinberg::Vst::kLatencyChanged) != 0)
                latencyThread = currentThreadId();
            return Steinberg::kResultOk;
        }
        Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
        {
            if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid) ||
                Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Vst::IComponentHandler::iid))
            {
                *obj = this;
                return Steinberg::kResultOk;
            }
            *obj = nullptr;
            return Steinberg::kNoInterface;
        }
        // Lives as long as the plug-in that holds it.
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }
    };

    Vst3Module module;
    ComponentHandler handler;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IConnectionPoint* componentPoint = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerPoint = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::IPlugView* view = nullptr;
    bool ready = false;
    bool active = false;
};

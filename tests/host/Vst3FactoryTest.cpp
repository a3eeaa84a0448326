// Reads the VST3 factory of the built bundle directly, as a host's scanner
// does, for the identity fields JUCE's hosting classes do not expose.
#include "HostedPlugin.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wshadow", "-Wnon-virtual-dtor", "-Wunused-parameter")
#include <pluginterfaces/base/ipluginbase.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>

namespace
{
using namespace Steinberg;

std::string toHex(const TUID id)
{
    std::string hex;
    char byte[3];
    for (int i = 0; i < 16; ++i)
    {
        std::snprintf(byte, sizeof(byte), "%02X", static_cast<unsigned char>(id[i]));
        hex += byte;
    }
    return hex;
}

struct Module
{
    void* handle = nullptr;
    IPluginFactory* factory = nullptr;

    explicit Module(const juce::File& binary)
    {
        handle = dlopen(binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return;
        using InitFn = bool (*)(void*);
        if (auto init = reinterpret_cast<InitFn>(dlsym(handle, "ModuleEntry")))
            init(handle);
        using FactoryFn = IPluginFactory* (*)();
        if (auto get = reinterpret_cast<FactoryFn>(dlsym(handle, "GetPluginFactory")))
            factory = get();
    }

    ~Module()
    {
        if (factory != nullptr)
            factory->release();
        if (handle != nullptr)
        {
            using ExitFn = bool (*)();
            if (auto exit = reinterpret_cast<ExitFn>(dlsym(handle, "ModuleExit")))
                exit();
            dlclose(handle);
        }
    }
};
} // namespace

TEST(Vst3Factory, FactoryAndBothClassesCarryTheIdentity)
{
    Module module(gVst3Binary);
    ASSERT_NE(module.handle, nullptr) << dlerror();
    ASSERT_NE(module.factory, nullptr);

    PFactoryInfo info{};
    ASSERT_EQ(module.factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Quillon Works");
    EXPECT_EQ(info.flags, 16); // Unicode strings
    EXPECT_NE(std::strlen(info.url), 0u);
    EXPECT_NE(std::strlen(info.email), 0u);

    IPluginFactory2* factory2 = nullptr;
    ASSERT_EQ(module.factory->queryInterface(IPluginFactory2::iid, reinterpret_cast<void**>(&factory2)), kResultOk);

    // Class IDs derived for "can replace VST2": "VST" or "VSE", 'VRNK', "varnok".
    const struct
    {
        const char* category;
        const char* cid;
    } expected[] = {
        {"Audio Module Class", "5653545652" "4E4B" "7661726E6F6B000000"},
        {"Component Controller Class", "5653455652" "4E4B" "7661726E6F6B000000"},
    };

    ASSERT_EQ(factory2->countClasses(), 2);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        PClassInfo2 c{};
        ASSERT_EQ(factory2->getClassInfo2(i, &c), kResultOk);
        EXPECT_STREQ(c.name, "VARNOK");
        EXPECT_STREQ(c.category, expected[i].category);
        EXPECT_EQ(toHex(c.cid), expected[i].cid);
        EXPECT_STREQ(c.subCategories, "Fx");
        EXPECT_STREQ(c.vendor, "Quillon Works");
        EXPECT_STREQ(c.version, "1.0.2");
        EXPECT_STREQ(c.sdkVersion, "VST 3.7.2");
        EXPECT_EQ(c.classFlags, 0u);
    }
    factory2->release();
}

// Reads the VST3 factory of the built bundle directly, as a host's scanner
// does, for the identity fields JUCE's hosting classes do not expose.
#include "HostedPlugin.h"
#include "RawVst3Host.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using namespace Steinberg;

// The class ID in its logical byte order. Windows keeps a TUID in COM's GUID
// layout, whose first three fields are stored little-endian.
std::string toHex(const TUID id)
{
    int order[16];
    for (int i = 0; i < 16; ++i)
        order[i] = i;
#if COM_COMPATIBLE
    const int com[8] = {3, 2, 1, 0, 5, 4, 7, 6};
    for (int i = 0; i < 8; ++i)
        order[i] = com[i];
#endif
    std::string hex;
    char byte[3];
    for (int i = 0; i < 16; ++i)
    {
        std::snprintf(byte, sizeof(byte), "%02X", static_cast<unsigned char>(id[order[i]]));
        hex += byte;
    }
    return hex;
}
} // namespace

TEST(Vst3Factory, FactoryAndBothClassesCarryTheIdentity)
{
    Vst3Module module(gVst3Binary);
    ASSERT_TRUE(module.loaded) << gVst3Binary.getFullPathName();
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
        {"Audio Module Class", "5653545652"
                               "4E4B"
                               "7661726E6F6B000000"},
        {"Component Controller Class", "5653455652"
                                       "4E4B"
                                       "7661726E6F6B000000"},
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

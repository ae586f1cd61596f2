/*
 * Checks two ways of obtaining a settings object: ConfigGetter loads one by folder and name, while
 * AssetSingleton finds or creates one shared instance. The fixture registers both probe types, so
 * JSON written to a temporary resources folder can fill their value field. The shared ProbeAsset
 * outlives a test body, so it is cleared before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/debug_log.h"
#include "platform/engine/resources.h"
#include "platform/runtime/type_registry.h"
#include "services/config/asset_singleton.h"
#include "services/config/config_getter.h"
#include "services/services_types.h"
#include "temp_resources.h"

namespace Quorim::Tests {

class ProbeConfig : public engine::ScriptableObject {
public:
    int value = 1;
};

class ProbeAsset : public AssetSingleton<ProbeAsset> {
public:
    int value = 1;
    int inits = 0;
    void OnInit() override { ++inits; }
};

}  // namespace Quorim::Tests

namespace {

using Quorim::ConfigGetter;
using Quorim::Tests::ProbeAsset;
using Quorim::Tests::ProbeConfig;

class ConfigTest : public testing::Test {
protected:
    void SetUp() override {
        Quorim::RegisterServicesTypes();
        rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Services.Tests");
        RT_CLASS(m, ProbeConfig, "Quorim.Tests.ProbeConfig") RT_BASE(engine::ScriptableObject) RT_FIELD(value) RT_END();
        // inits is left out of the registered fields: it counts OnInit calls on the object and is
        // not part of its JSON.
        RT_CLASS(m, ProbeAsset, "Quorim.Tests.ProbeAsset") RT_BASE(engine::ScriptableObject) RT_FIELD(value) RT_END();
        ProbeAsset::SetInstance(nullptr);
    }
    void TearDown() override { ProbeAsset::SetInstance(nullptr); }

    services_test::TempResources resources;
    engine::LogCapture capture;
};

// A miss is not remembered. Two asks give two equal error lines, and once the file exists a third
// ask finds it without adding another.
TEST_F(ConfigTest, MissingConfigIsReportedAtEachAsk) {
    EXPECT_FALSE((ConfigGetter::GetConfigOrCreateInEditor<ProbeConfig>("QuorimServices/Core", "Probe")));
    EXPECT_FALSE((ConfigGetter::GetConfigOrCreateInEditor<ProbeConfig>("QuorimServices/Core", "Probe")));
    const std::string line = "Config not found at QuorimServices/Core/Probe. Please create one.";
    EXPECT_EQ(capture.Messages(engine::LogType::Error), (std::vector<std::string>{line, line}));

    resources.Write("QuorimServices/Core/Probe", R"({"value":7})");
    auto found = ConfigGetter::GetConfigOrCreateInEditor<ProbeConfig>("QuorimServices/Core", "Probe");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->value, 7);
    EXPECT_EQ(capture.Count(engine::LogType::Error), 2u);
}

TEST_F(ConfigTest, AssetSingletonSearchOrder) {
    struct Case {
        const char* name;
        const char* file;  // written before the first fetch, or null
        int value;
    };
    const Case cases[] = {
        {"by its simple name", "ProbeAsset", 2},
        {"under ShellData", "ShellData/ProbeAsset", 3},
        {"a new object with defaults", nullptr, 1},
    };
    EXPECT_EQ(ProbeAsset::AssetName(), "ProbeAsset");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services_test::TempResources fresh;
        // Without this the instance kept from the case before would be returned and no search
        // would run.
        ProbeAsset::SetInstance(nullptr);
        // The file values 2 and 3 differ from the default 1, so the result tells which source was
        // used.
        if (c.file) fresh.Write(c.file, R"({"value":)" + std::to_string(c.value) + "}");
        ProbeAsset& asset = ProbeAsset::Instance();
        EXPECT_EQ(asset.value, c.value);
        EXPECT_EQ(asset.inits, 1);
        EXPECT_EQ(&ProbeAsset::Instance(), &asset);  // kept
        EXPECT_EQ(asset.inits, 1);
    }
    EXPECT_EQ(capture.Count(engine::LogType::Error), 0u);
}

// The path matches neither searched name, so the singleton can get this object just by finding it
// in memory. The local pointer keeps it alive meanwhile.
TEST_F(ConfigTest, AssetSingletonTakesAnAlreadyLoadedObject) {
    resources.Write("Elsewhere/Probe", R"({"value":5})");
    auto loaded = ConfigGetter::LoadResource<ProbeAsset>("Elsewhere/Probe");
    ASSERT_TRUE(loaded);
    ProbeAsset::CreateCurrentInstance();
    EXPECT_EQ(&ProbeAsset::Instance(), loaded.get());
    auto replacement = std::make_shared<ProbeAsset>();
    ProbeAsset::SetInstance(replacement);
    EXPECT_EQ(&ProbeAsset::Instance(), replacement.get());
}

}  // namespace

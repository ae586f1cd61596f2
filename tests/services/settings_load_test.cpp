/*
 * Writes JSON into temporary resources, loads it as settings objects and checks what each field
 * holds afterwards. Fields are matched by name, private ones included, and a field the text leaves
 * out keeps its default.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/debug_log.h"
#include "services/config/config_getter.h"
#include "services/logging/drav_logger_settings.h"
#include "services/services_types.h"
#include "services/shell_log/console_tag_enabler_object.h"
#include "temp_resources.h"

namespace {

using namespace Quorim::Logging;

// The log capture spans the whole test, so an error logged while loading is counted too.
class SettingsLoadTest : public testing::Test {
protected:
    void SetUp() override { Quorim::RegisterServicesTypes(); }

    services_test::TempResources resources;
    engine::LogCapture capture;
};

TEST_F(SettingsLoadTest, LoggerSettingsReadByFieldName) {
    // The path must match the folder and file name constants passed below. Enum fields are written
    // as numbers: 5 is read as EXCEPTION and 3 as WARNING.
    resources.Write("QuorimServices/DebugTools/DravLogger", R"({"enableLogs":false,"productionOverrideLevel":5,
        "useStacktrace":true,"_logEmitterSettings":[{"logEmitterId":"Ads","minimumLogSeverity":3,
        "logColor":{"r":1.0,"g":0.0,"b":0.0,"a":1.0}}]})");
    auto s = Quorim::ConfigGetter::GetConfigOrCreateInEditor<DravLoggerSettings>(DravLoggerSettings::kFolderPath,
                                                                                  DravLoggerSettings::kFileName);
    ASSERT_TRUE(s) << engine::Resources::LastError();
    EXPECT_FALSE(s->enableLogs);
    EXPECT_TRUE(s->isColorSupportEnabled);  // absent: the default stays
    EXPECT_EQ(s->productionOverrideLevel, ProdLogSeverityWithEmitterLevel::EXCEPTION);
    EXPECT_TRUE(s->useStacktrace);
    ASSERT_EQ(s->LogEmitterSettings().size(), 1u);
    EXPECT_EQ(s->LogEmitterSettings()[0].logEmitterId, "Ads");
    EXPECT_EQ(s->LogEmitterSettings()[0].minimumLogSeverity, LogSeverity::WARNING);
    EXPECT_EQ(s->LogEmitterSettings()[0].logColor, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(capture.Count(engine::LogType::Error), 0u);
}

TEST_F(SettingsLoadTest, LoadedTagSettingsKeepTheirList) {
    // The list names one source by number, 12, which is read as Shop. Ads is absent and must
    // therefore read as off, without an entry being added for it.
    resources.Write("Console/ConsoleTagEnablerObject",
                    R"({"TagsEnabled":[{"source":12,"enabled":true}],"CustomTagsEnabled":false})");
    auto loaded = Quorim::ConfigGetter::LoadResource<Quorim::ConsoleTagEnablerObject>("Console/ConsoleTagEnablerObject");
    ASSERT_TRUE(loaded) << engine::Resources::LastError();
    EXPECT_TRUE(loaded->HasTagsList());
    EXPECT_TRUE(loaded->IsTagEnabled(Quorim::LogSource::Shop));
    EXPECT_FALSE(loaded->IsTagEnabled(Quorim::LogSource::Ads));  // a loaded list is not filled in
    EXPECT_EQ(loaded->TagsEnabled.size(), 1u);
    EXPECT_FALSE(loaded->AreCustomTagsEnabled());
}

}  // namespace

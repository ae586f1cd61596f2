/*
 * Runs ShellLog with different tag settings and compares the captured log lines, type and text,
 * with the expected ones. The settings sit in the static ShellLog::consoleTagEnablerObject, which
 * a test either sets itself or leaves empty for the first log call to fill. Because that pointer
 * outlives a test, the fixture resets it after each one. A separate test checks the settings
 * object alone, without logging.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/debug_log.h"
#include "services/services_types.h"
#include "temp_resources.h"
#include "services/shell_log/shell_log.h"

namespace {

using Quorim::ConsoleTagEnablerObject;
using Quorim::LogSource;
using Quorim::ShellLog;
using engine::LogType;

struct Line {
    LogType type;
    std::string message;
    // Equality and PrintTo let EXPECT_EQ compare whole vectors of lines and print them readably on
    // a mismatch.
    bool operator==(const Line&) const = default;
    friend void PrintTo(const Line& l, std::ostream* os) { *os << static_cast<int>(l.type) << ":" << l.message; }
};

class ShellLogTest : public testing::Test {
protected:
    void SetUp() override { Quorim::RegisterServicesTypes(); }
    void TearDown() override { ShellLog::consoleTagEnablerObject.reset(); }
    // Keeps the recorded order and only the type and message, so a comparison also fails on extra,
    // missing or reordered lines.
    std::vector<Line> Lines() const {
        std::vector<Line> out;
        for (const auto& e : capture.Entries()) out.push_back({e.type, e.message});
        return out;
    }

    services_test::TempResources resources;
    engine::LogCapture capture;
};

TEST_F(ShellLogTest, LinesByTagAndKind) {
    struct Case {
        const char* name;
        std::function<void(ConsoleTagEnablerObject&)> tags;  // applied to a new in-memory object
        std::function<void()> log;
        std::vector<Line> expected;
    };
    const auto none = [](ConsoleTagEnablerObject&) {};
    const auto shop = [](ConsoleTagEnablerObject& t) { t.EnableTag(LogSource::Shop, true); };
    // Clears the flag after CreateDictionary, so that false is the last value written before the
    // case logs.
    const auto noCustom = [](ConsoleTagEnablerObject& t) {
        t.CreateDictionary();
        t.CustomTagsEnabled = false;
    };
    // An empty expected list means that nothing may be logged. Arguments after the tag are joined
    // by single spaces and a bool prints capitalised: Log("Pay", "x", 1.5, true) gives "[Pay]: x
    // 1.5 True". Without a usable tag the line goes to shell, so LogError(7, 8) gives "[shell]: 7
    // 8". Switched-off tags silence Log but not LogWarning or LogError.
    const std::vector<Case> cases = {
        {"enabled fixed tag", shop, [] { ShellLog::Log(LogSource::Shop, "Open", 3); }, {{LogType::Log, "[shop]: Open 3"}}},
        {"disabled fixed tag", none, [] { ShellLog::Log(LogSource::Shop, "Open", 3); }, {}},
        {"disabled tag still warns", none, [] { ShellLog::LogWarning(LogSource::ChestRoom, "w"); },
         {{LogType::Warning, "[chestroom]: w"}}},
        {"disabled tag still errs", none, [] { ShellLog::LogError(LogSource::Shop, "Open", 3); },
         {{LogType::Error, "[shop]: Open 3"}}},
        {"custom tag on by default", none, [] { ShellLog::Log("Pay", "x", 1.5, true); },
         {{LogType::Log, "[Pay]: x 1.5 True"}}},
        {"custom tag off", noCustom, [] { ShellLog::Log("Pay", "x"); }, {}},
        {"custom tag error regardless", noCustom, [] { ShellLog::LogError("Pay", "x"); }, {{LogType::Error, "[Pay]: x"}}},
        {"custom tag warning regardless", noCustom, [] { ShellLog::LogWarning(std::string("Pay"), "x"); },
         {{LogType::Warning, "[Pay]: x"}}},
        {"empty custom tag falls back to shell", none, [] { ShellLog::LogError("", "x"); }, {{LogType::Error, "[shell]: x"}}},
        {"untagged plain line is shell", [](auto& t) { t.EnableTag(LogSource::Shell, true); },
         [] { ShellLog::Log("alone"); }, {{LogType::Log, "[shell]: alone"}}},
        {"untagged plain line while shell off", none, [] { ShellLog::Log(42); }, {}},
        {"untagged error", none, [] { ShellLog::LogError(7, 8); }, {{LogType::Error, "[shell]: 7 8"}}},
        {"exception error", none, [] { ShellLog::LogError(std::runtime_error("bad")); }, {{LogType::Error, "[shell]: bad"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case keeps tags enabled by one case out of the next.
        auto tags = std::make_shared<ConsoleTagEnablerObject>();
        c.tags(*tags);
        ShellLog::consoleTagEnablerObject = tags;
        capture.Clear();
        c.log();
        EXPECT_EQ(Lines(), c.expected);
    }
}

// Covers both origins of the settings: with no resource the first log call makes an object, and
// with one it loads the file. The two halves expect opposite results for the same pair of calls.
TEST_F(ShellLogTest, SettingsFromResourcesOrMadeInMemory) {
    // Nothing in the resources: a new object blocks fixed tags and passes custom ones.
    ShellLog::Log(LogSource::ChestRoom, "hidden");
    ShellLog::Log("Free", "shown");
    EXPECT_EQ(Lines(), (std::vector<Line>{{LogType::Log, "[Free]: shown"}}));
    // Nothing in this test has set the pointer, so the log calls above must have filled it.
    ASSERT_TRUE(ShellLog::consoleTagEnablerObject);
    EXPECT_EQ(ShellLog::consoleTagEnablerObject->TagsEnabled.size(), 14u);

    // Source 3 is ChestRoom, as the line expected below shows; the file enables it and turns
    // custom tags off.
    resources.Write("Console/ConsoleTagEnablerObject",
                    R"({"TagsEnabled":[{"source":3,"enabled":true}],"CustomTagsEnabled":false})");
    // Without this reset the object made in memory would stay in use and the file would not be
    // read.
    ShellLog::consoleTagEnablerObject.reset();
    capture.Clear();
    ShellLog::Log(LogSource::ChestRoom, "shown");
    ShellLog::Log("Free", "hidden");
    EXPECT_EQ(Lines(), (std::vector<Line>{{LogType::Log, "[chestroom]: shown"}}));
}

TEST(ConsoleTagEnablerObjectTest, TagQueries) {
    ConsoleTagEnablerObject t;
    // Ads is listed twice on purpose, with opposite values, to pin down which entry each query
    // uses.
    t.SetTagsEnabled({{LogSource::Ads, true}, {LogSource::Ads, false}});
    EXPECT_TRUE(t.IsTagEnabled(LogSource::Ads));    // first entry
    EXPECT_FALSE(t.GetTags().at(LogSource::Ads));   // last entry
    EXPECT_FALSE(t.IsTagEnabled(LogSource::Web));   // no entry
    EXPECT_EQ(t.GetTag(LogSource::Web), nullptr);
    // Web has no entry yet, so SetTag has to add one.
    t.SetTag(LogSource::Web, true);
    ASSERT_NE(t.GetTag(LogSource::Web), nullptr);
    EXPECT_TRUE(t.IsTagEnabled(LogSource::Web));
    // Ads already has entries, so SetTag changes the first one, which IsTagEnabled reads, and adds
    // none. The count below is therefore two for Ads plus one for Web.
    t.SetTag(LogSource::Ads, false);
    EXPECT_FALSE(t.IsTagEnabled(LogSource::Ads));
    EXPECT_EQ(t.TagsEnabled.size(), 3u);

    ConsoleTagEnablerObject fresh;
    fresh.SetAllTags(true);
    EXPECT_EQ(fresh.TagsEnabled.size(), 14u);
    const auto tags = fresh.GetTags();
    // As many tags as entries: no tag is listed twice.
    EXPECT_EQ(tags.size(), 14u);
    for (const auto& [tag, on] : tags) EXPECT_TRUE(on) << Quorim::LogSourceName(tag);
    EXPECT_EQ(Quorim::LogSourceTag(LogSource::CrossPromotion), "crosspromotion");
    EXPECT_EQ(fresh.CustomFlagKey, "CUSTOM_FLAGS_ENABLED");
}

}  // namespace

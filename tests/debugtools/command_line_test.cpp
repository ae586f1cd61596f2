// The command line: completion that cycles through matches, the persisted history, the open-key
// table, parameter parsing and launching typed commands; secrets stay out of the history.
#include <gtest/gtest.h>

#include "debugtools/commands/auto_completer.h"
#include "editor_sample.h"
#include "platform/engine/game_object.h"
#include "platform/engine/preferences.h"
#include "platform/runtime/type_registry.h"
#include "support/culture_guard.h"
#include "support/engine_world.h"
#include "support/temp_data_folder.h"

namespace Quorim::Tests {
namespace {

using namespace InGame::Editor;

// Typed commands have three parts split by colons; the middle one is the object's name, Panel, and
// the last a member with its values in parentheses. Members are destroyed in reverse order, so the
// data folder outlives the line and the world.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSampleTypes();
        panel = env.world().CreateGameObject("Panel")->AddComponent<SamplePanel>();
        line.SetupCommands({&rt::TypeOf<SamplePanel>()});
    }
    // Enters the text as if typed and asks for one completion; without a match the text comes back
    // unchanged.
    std::string Complete(std::string typed) {
        line.OnInputFieldChanged(typed);
        line.TryAutoComplete();
        return line.fieldText;
    }
    test_support::TempDataFolder folder;
    testsupport::EngineWorld env;
    test_support::CultureGuard culture{rt::Culture::Invariant()};
    SamplePanel* panel = nullptr;
    CommandLine line;
};

TEST_F(CommandLineTest, CompletionCyclesThroughMatches) {
    EXPECT_EQ(Complete("samp"), "SamplePanel:Panel:") << "a single instance is taken at once";
    line.OnInputFieldChanged("");
    EXPECT_EQ(Complete("lab"), "Labels:Panel:");
    EXPECT_EQ(Complete("nothing"), "nothing");

    // The text is entered once and completion then asked for repeatedly, since Complete would
    // enter it anew on each call. The o is found anywhere in a member's name, as in ratio, token
    // and mode, not just at its start.
    line.OnInputFieldChanged("SamplePanel:Panel:o");
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        line.TryAutoComplete();
        seen.push_back(line.fieldText);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"SamplePanel:Panel:count(0)", "SamplePanel:Panel:ratio(1.5)",
                                              "SamplePanel:Panel:on(False)", "SamplePanel:Panel:token()",
                                              "SamplePanel:Panel:mode(Off)"}));
    line.TryAutoComplete();
    EXPECT_EQ(line.fieldText, "SamplePanel:Panel:count(0)") << "after the last, the first again";
    // The unfinished 7 takes no part in the match; the member's present value, still 1.5, replaces
    // it.
    EXPECT_EQ(Complete("SamplePanel:Panel:ratio(7"), "SamplePanel:Panel:ratio(1.5)") << "a value being typed is ignored";
}

TEST_F(CommandLineTest, LaunchesTypedCommandsWithConvertedValues) {
    line.OnInputFieldChanged("SamplePanel:Panel:count(5)");
    line.TryLaunchCommand();
    EXPECT_EQ(panel->count, 5) << "taken from the typed text, without an earlier completion";
    EXPECT_EQ(line.fieldText, "");

    // The quotes are stripped and 42 becomes the second argument; the 9 after it doesn't stop the
    // call.
    line.OnInputFieldChanged("SamplePanel:Panel:Name(\"hello\",42,9)");
    line.TryLaunchCommand();
    EXPECT_EQ(panel->lastCall, "hello/42") << "extra values are ignored";
    line.OnInputFieldChanged("SamplePanel:Panel:Scale(2.5)");
    line.TryLaunchCommand();
    EXPECT_EQ(panel->lastCall, "2.500000");
    line.OnInputFieldChanged("SamplePanel:Panel:on(true)");
    line.TryLaunchCommand();
    EXPECT_TRUE(panel->on);

    // Text that can't be converted makes the launch throw, leaving both the field's value and the
    // history as they were.
    line.OnInputFieldChanged("SamplePanel:Panel:count(abc)");
    EXPECT_THROW(line.TryLaunchCommand(), rt::FormatException);
    EXPECT_EQ(panel->count, 5);
    EXPECT_EQ(line.history.Commands().size(), 5u) << "the empty command of a fresh store, four launches; not the failed one";

    // In the first text the closing parenthesis comes before the opening one, in the second there
    // are none. Both are refused through the return value, not by an exception.
    std::vector<rt::Value> values{rt::Value(1)};
    EXPECT_FALSE(CommandLine::TryParseParameters("count)5(", values));
    EXPECT_FALSE(CommandLine::TryParseParameters("count", values));
}

TEST_F(CommandLineTest, SecretsStayOutOfTheHistoryAndItsLogLine) {
    // The old value must stay out of the log too, so it is set first and looked for at the end.
    panel->token = "s3cr3t";
    line.OnInputFieldChanged("SamplePanel:Panel:token(n3wt0k3n)");
    line.TryLaunchCommand();
    EXPECT_EQ(panel->token, "n3wt0k3n");
    // The history keeps the member but masks the value, so a recalled command doesn't carry what
    // was typed.
    EXPECT_EQ(line.history.Commands().back(), "SamplePanel:Panel:token(***)");
    EXPECT_EQ(engine::Preferences::GetString(CommandHistory::PREFS_KEY).find("n3wt0k3n"), std::string::npos);
    EXPECT_FALSE(env.log().Contains("n3wt0k3n"));
    EXPECT_FALSE(env.log().Contains("s3cr3t"));
}

TEST_F(CommandLineTest, HistoryRecallAndPersistence) {
    CommandHistory empty(30);
    empty.LoadCommands();
    EXPECT_EQ(empty.GetPreviousCommand(), "") << "nothing stored: one empty command";

    engine::Preferences::SetString(CommandHistory::PREFS_KEY, "only");
    CommandHistory one(30);
    one.LoadCommands();
    EXPECT_EQ(one.GetPreviousCommand(), "only");
    EXPECT_EQ(one.GetPreviousCommand(), "only") << "wraps";
    EXPECT_EQ(one.GetNextCommand(), "");

    CommandHistory full(30);
    full.ClearCommandsHistory();
    // One more than the limit of 30: adding c31 pushes out the oldest, c1, and leaves c2 to c31.
    for (int i = 1; i <= 31; ++i) full.AddCommand("c" + std::to_string(i));
    EXPECT_EQ(full.Commands().size(), 30u);
    EXPECT_EQ(full.Commands().front(), "c2");
    // A second object finds the list without any save call here, so AddCommand has to write the
    // store itself. Recall starts past the newest entry: back gives c31, then c30, and forward
    // returns to c31.
    CommandHistory reloaded(30);
    reloaded.LoadCommands();
    EXPECT_EQ(reloaded.Commands(), full.Commands());
    EXPECT_EQ(reloaded.GetPreviousCommand(), "c31");
    EXPECT_EQ(reloaded.GetPreviousCommand(), "c30");
    EXPECT_EQ(reloaded.GetNextCommand(), "c31");
    EXPECT_TRUE(env.log().Contains("historic of commands : c2|c3|"));
}

TEST(InputCommandHelperTest, CharacterToKey) {
    using K = engine::KeyCode;
    EXPECT_EQ(InputCommandHelper::ChartoKeycode(u'a'), K::A);
    EXPECT_EQ(InputCommandHelper::ChartoKeycode(u'1'), K::Keypad1) << "the keypad's digit, not the main row";
    EXPECT_EQ(InputCommandHelper::ChartoKeycode(u'\u00b2'), static_cast<K>(39));
    EXPECT_EQ(InputCommandHelper::ChartoKeycode(u'!'), static_cast<K>(33));
    EXPECT_FALSE(InputCommandHelper::ChartoKeycode(u'%').has_value());
    // The lookup is case-sensitive: a has a key, A has none. A character without a key gives an
    // empty result, not a default key.
    EXPECT_FALSE(InputCommandHelper::ChartoKeycode(u'A').has_value());
    EXPECT_TRUE(InputCommandHelper::ContainsString("ShowFPS", "fps"));
    EXPECT_FALSE(InputCommandHelper::ContainsString(std::nullopt, "x"));
}

}  // namespace
}  // namespace Quorim::Tests

// The log console: capture from several threads, drains, type and text filters, counters, row
// shading, details, clearing, pausing and the export texts; and the toasts offered each line.
#include <gtest/gtest.h>

#include <thread>

#include "debugtools/console/log_system.h"
#include "debugtools/console/notification_view.h"
#include "debugtools/editor/in_game_editor.h"
#include "editor_sample.h"
#include "platform/engine/application.h"
#include "platform/engine/clipboard.h"
#include "platform/engine/game_object.h"
#include "platform/runtime/type_registry.h"
#include "platform/engine/preferences.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "support/engine_world.h"
#include "support/temp_data_folder.h"

namespace Quorim::Tests {
namespace {

using namespace InGame::Editor;

// Runs a LogSystem in a small world with only the texts and images the tests read. Lines enter
// through engine::Debug or directly through Capture, wait in a queue, and become entries and rows
// when a drain moves them.
class ConsoleTest : public ::testing::Test {
protected:
    // The editor's shared state is reset before the console is created, so one test doesn't
    // inherit it from another. The references are filled in before the first frame runs, and the
    // console is opened after it.
    void SetUp() override {
        RegisterSampleTypes();
        InGame::Editor::InGameEditor::ResetForTests();
        auto* go = env.world().CreateGameObject("Console");
        auto text = [&](const char* n) { return env.world().CreateGameObject(n, go->transform())->AddComponent<engine::Text>(); };
        info = text("Info");
        warn = text("Warning");
        err = text("Error");
        filter = text("Filter");
        console = go->AddComponent<LogSystem>();
        console->templatesRefs.infoLogsCount = info;
        console->templatesRefs.warningLogsCount = warn;
        console->templatesRefs.errorLogsCount = err;
        console->templatesRefs.filterText = filter;
        // The row checks compare bare descriptions, so the time display is off. Entries still
        // carry their time, which ToString prints.
        console->showTime = false;
        auto image = [&](const char* n) { return env.world().CreateGameObject(n, go->transform())->AddComponent<engine::Image>(); };
        infoIcon = image("InfoIcon");
        warningIcon = image("WarningIcon");
        errorIcon = image("ErrorIcon");
        errorBackground = image("ErrorBackground");
        console->templatesRefs.infoLogsSprite = infoIcon;
        console->templatesRefs.warningLogsSprite = warningIcon;
        console->templatesRefs.errorLogs = errorBackground;
        console->templatesRefs.errorLogsSprite = errorIcon;
        env.Frame();
        console->SetClosed(false);
    }
    // Past one drain interval.
    void Drain() { env.Frames(1, 1.01); }
    // Reads the rows handed to the scroller, that is, what is left after the filters; Logs() holds
    // the filtered-out entries as well.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (const auto& r : console->recyclableScroller().records) out.push_back(r.description);
        return out;
    }

    test_support::TempDataFolder folder;
    testsupport::EngineWorld env;
    LogSystem* console = nullptr;
    engine::Text *info = nullptr, *warn = nullptr, *err = nullptr, *filter = nullptr;
    engine::Image *infoIcon = nullptr, *warningIcon = nullptr, *errorIcon = nullptr, *errorBackground = nullptr;
};

// Four threads write 250 lines each: thread 1 warnings, thread 2 errors, threads 0 and 3 plain
// lines. That gives the counters 250, 250 and 500. The threads may interleave in any way, so only
// the order within each thread is checked.
TEST_F(ConsoleTest, LinesFromSeveralThreadsKeepTheirOrderAndAreCounted) {
    constexpr int kThreads = 4, kEach = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                const std::string text = "t" + std::to_string(t) + " " + std::to_string(i);
                if (t == 1) engine::Debug::LogWarning(text);
                else if (t == 2) engine::Debug::LogError(text);
                else engine::Debug::Log(text);
            }
        });
    // Once all threads are joined, the 1000 lines have been logged, and one drain has to bring
    // them all over.
    for (auto& th : threads) th.join();
    Drain();
    ASSERT_EQ(console->Logs().size(), std::size_t(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    for (std::size_t i = 0; i < console->Logs().size(); ++i) {
        const LogEntry& e = *console->Logs()[i];
        EXPECT_EQ(e.Index(), static_cast<int>(i));
        // Takes the single digit after the t, so this works for at most ten threads.
        const int t = e.LogDescription()[1] - '0';
        EXPECT_EQ(e.LogDescription(), "t" + std::to_string(t) + " " + std::to_string(next[t]++)) << "per-thread order";
    }
    EXPECT_EQ(info->text, "500");
    EXPECT_EQ(warn->text, "250");
    EXPECT_EQ(err->text, "250");
    EXPECT_EQ(console->GetDisplayedLogsIntCount(), 1000u);
}

TEST(ConsoleActivation, TheConsoleTellsItsAvailabilityOnceAtCreation) {
    RegisterSampleTypes();
    test_support::TempDataFolder folder;
    testsupport::EngineWorld env;
    auto* go = env.world().CreateGameObject("Console");
    // The object is switched off before the component is added, which leaves time to attach the
    // listener ahead of the first activation. The second activation must add nothing to the list.
    go->SetActive(false);
    auto* console = go->AddComponent<LogSystem>();
    std::vector<bool> told;
    console->onActivateConsoleEvent.AddListener([&](bool available) { told.push_back(available); });
    go->SetActive(true);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(told, std::vector<bool>{true});
}

TEST_F(ConsoleTest, ALineLoggedDuringADrainWaitsForTheNext) {
    engine::Debug::Log("first");
    console->Capture("from the drain", "", 3);  // queued together with "first"
    Drain();
    ASSERT_EQ(console->Logs().size(), 2u);
    console->templatesRefs.notificationView = nullptr;
    // Lines captured while a batch is being moved land in the fresh queue.
    engine::Debug::Log("second");
    EXPECT_EQ(console->QueuedCount(), 1u);
    // Moves the queue at once, whereas the fixture's Drain lets time pass until the console's own
    // routine does it.
    console->Drain();
    EXPECT_EQ(console->QueuedCount(), 0u);
    ASSERT_EQ(console->Logs().size(), 3u);
    EXPECT_EQ(console->Logs()[2]->LogDescription(), "second");
}

// A trace counts only if it has a line feed: "no feed" is dropped from the text. The row text
// joins message and trace while the whole is shorter than 60 characters; from 60 on it is the
// message alone. The full description has the trace in both cases.
TEST_F(ConsoleTest, EntryTextsFromMessageAndStackTrace) {
    const std::string m30(30, 'm');
    console->Capture("plain", "", 3);
    console->Capture("plain2", "no feed", 3);
    console->Capture(m30, std::string(27, 's') + "\n", 3);  // joined: 30 + 1 + 28 = 59
    console->Capture(m30, std::string(28, 's') + "\n", 3);  // 60
    console->Drain();
    const auto& logs = console->Logs();
    EXPECT_EQ(logs[0]->LogShortDescription(), "plain");
    EXPECT_EQ(logs[1]->LogDescription(), "plain2");
    EXPECT_EQ(logs[2]->LogShortDescription(), m30 + "\n" + std::string(27, 's') + "\n");
    EXPECT_EQ(logs[2]->LogDescription(), m30 + "\n" + std::string(27, 's')) << "the trace less its last character";
    EXPECT_EQ(logs[3]->LogShortDescription(), m30);
    EXPECT_EQ(logs[0]->Time().front(), '[');
    EXPECT_EQ(logs[0]->Time().back(), ']');
}

TEST_F(ConsoleTest, FiltersCountersAndShading) {
    console->Capture("alpha", "", 3);
    console->Capture("beta warning", "", 2);
    // Message, line feed and trace make 5 + 1 + 67 = 73 characters, so the row shows just "gamma".
    // The word BETA is then found only in the full text, which the text filter below relies on.
    console->Capture("gamma", "A trace line long enough to pass sixty characters\nWith BETA inside\n", 0);
    console->Capture("odd type", "", 7);
    console->Capture("delta", "", 3);
    console->Drain();
    EXPECT_EQ(err->text, "2") << "an unknown type counts as an error";
    EXPECT_EQ(console->Containers()[3]->logType, "7");
    EXPECT_EQ(console->Logs()[3]->ToString().substr(console->Logs()[3]->Time().size()), " - [3] - Type: 7\nodd type");

    // Each call flips the switch of one group, so the calls below depend on the state left by
    // those before them. Here warnings go off and four of five rows remain.
    console->FilterLogType("Warning");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"alpha", "gamma", "odd type", "delta"}));
    // The entries shown have the indexes 0, 2, 3 and 4. Shading by index would give two equal rows
    // at the top, so it has to follow the position among the shown rows.
    std::vector<bool> shading;
    for (const auto& r : console->recyclableScroller().records) shading.push_back(r.backgroundActive);
    EXPECT_EQ(shading, (std::vector<bool>{true, false, true, false})) << "shown rows alternate from the top";
    // Takes out "gamma", type 0, and "odd type", type 7, since both belong to the error group.
    console->FilterLogType("Exception");  // the error switch
    EXPECT_EQ(Shown(), (std::vector<std::string>{"alpha", "delta"}));
    // The switched-off groups' buttons are greyed; the one still on keeps its colours.
    const engine::Color grey{102 / 255.f, 102 / 255.f, 102 / 255.f, 1}, greyText{125 / 255.f, 123 / 255.f, 123 / 255.f, 1};
    EXPECT_EQ(warningIcon->color, grey);
    EXPECT_EQ(errorBackground->color, (engine::Color{45 / 255.f, 46 / 255.f, 50 / 255.f, 1}));
    EXPECT_EQ(err->color, greyText);
    // Off and on again: the second call has to bring back the normal colours, not just the rows.
    console->FilterLogType("Log");
    console->FilterLogType("Log");
    EXPECT_EQ(infoIcon->color, (engine::Color{235 / 255.f, 235 / 255.f, 235 / 255.f, 1}));
    EXPECT_EQ(info->color, (engine::Color{1, 1, 1, 1}));
    console->FilterLogType("Error");
    EXPECT_EQ(errorBackground->color, (engine::Color{33 / 255.f, 34 / 255.f, 37 / 255.f, 1}));
    EXPECT_EQ(errorIcon->color, (engine::Color{1, 1 / 255.f, 62 / 255.f, 1}));
    // Two flips leave errors on, and the next call turns warnings back on, so all groups are shown
    // when the text filter is tried.
    console->FilterLogType("Error");
    console->FilterLogType("Error");
    console->FilterLogType("Warning");

    filter->text = "BETA";
    console->FilterText();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"beta warning", "gamma"})) << "case-insensitive, in the full text";
    filter->text.clear();
    console->FilterText();
    EXPECT_EQ(Shown().size(), 5u);
}

// The limit is on the text, not on the entries: 999 is still written out, and the thousandth
// warning turns it into "999+".
TEST_F(ConsoleTest, CountersStopAt999) {
    for (int i = 0; i < 999; ++i) console->Capture("w", "", 2);
    console->Drain();
    EXPECT_EQ(warn->text, "999");
    console->Capture("w", "", 2);
    console->Drain();
    EXPECT_EQ(warn->text, "999+");
}

TEST_F(ConsoleTest, PauseClearAndExport) {
    console->Capture("kept", "", 3);
    console->Drain();
    // The same call stops the draining and, further down, starts it again. Capturing goes on
    // meanwhile, so lines logged during the pause are late but not lost.
    console->StopRestartRoutine();
    EXPECT_FALSE(console->IsDraining());
    for (const char* s : {"one", "two", "three"}) engine::Debug::Log(s);
    env.Frames(3, 1.01);
    EXPECT_EQ(console->Logs().size(), 1u) << "paused: the lines wait in the queue";
    // Clearing removes the entries but leaves the queue alone. The three waiting lines arrive
    // after the restart and are numbered from 0, because the numbering starts over with the list.
    console->ClearLogs();
    EXPECT_TRUE(console->Logs().empty());
    EXPECT_EQ(info->text, "0");
    EXPECT_EQ(console->logsList().ToString(), "");
    console->StopRestartRoutine();
    env.Frames(2, 1.01);
    ASSERT_EQ(console->Logs().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(console->Logs()[i]->Index(), i) << "numbered from 0 again";

    const LogEntry& one = *console->Logs()[0];
    EXPECT_EQ(one.ToString(), one.Time() + " - [0] - Type: Info\none");
    const std::string all = console->logsList().ToString();
    // The length compared is the entry, the two line feeds after it, and 38 for the dashes with
    // their own line feed.
    EXPECT_EQ(all.substr(0, one.ToString().size() + 2 + 38), one.ToString() + "\n\n-------------------------------------\n");

    console->Capture("multi", "line a\nline b\n", 0);
    console->Drain();
    // The three earlier lines have the indexes 0 to 2, so 3 is the new one. Its description has
    // lost the last line feed, so splitting it gives three lines and no empty fourth.
    console->ShowLogDetails(3);
    EXPECT_EQ(console->DetailLines(), (std::vector<std::string>{"multi", "line a", "line b"}));
    console->CopyToClipboard();
    EXPECT_EQ(engine::Clipboard::Get(), "multi\nline a\nline b");
    // Leaving the details also empties the text kept for copying.
    console->BackToConsole();
    EXPECT_FALSE(console->IsLogDetail());
    EXPECT_EQ(console->LogDetailToCopy(), "");
}

TEST_F(ConsoleTest, DetailLinesAreViewsSizedByTheirWrappedText) {
    // The line template: 400 x 50, its text 200 px wide in 10 px characters (twenty to a line,
    // 24 px lines, 36 px at the detail view's spacing of 1.5).
    auto* root = env.world().CreateGameObject("Detail");
    root->AddComponent<engine::RectTransform>();
    auto* line = env.world().CreateGameObject("LogDetail", root->transform());
    line->AddComponent<engine::RectTransform>()->set_sizeDelta({400, 50});
    auto* view = line->AddComponent<LogTemplate>();
    auto part = [&](const char* n, engine::Vector2 size) {
        auto* go = env.world().CreateGameObject(n, line->transform());
        go->AddComponent<engine::RectTransform>()->set_sizeDelta(size);
        return go;
    };
    view->background = part("Background", {400, 50})->AddComponent<engine::Image>();
    view->typeImage = part("Type", {20, 20})->AddComponent<engine::Image>();
    view->description = part("Description", {200, 50})->AddComponent<engine::Text>();
    view->description->fontSize = 20;
    // The template itself stays hidden; the lines shown are copies placed under the content
    // object.
    line->SetActive(false);
    auto* content = env.world().CreateGameObject("Content", root->transform())->AddComponent<engine::RectTransform>();
    auto* detailType = env.world().CreateGameObject("DetailType", root->transform())->AddComponent<engine::Image>();
    console->consoleRefs.logDetail = view;
    console->consoleRefs.logDetailContent = content;
    console->templatesRefs.detailedLogType = detailType;

    // Three lines: the first wraps ("abcdefghij " | "klmnopqrst uvwxy"), the other two fit in one.
    console->Capture("abcdefghij klmnopqrst uvwxy", "short\nend\n", 2);
    console->Drain();
    console->ShowLogDetails(0);
    const auto& views = console->DetailViews();
    ASSERT_EQ(views.size(), 3u);
    struct Expected {
        float height, y;
        engine::Color background;
        const char* text;
    };
    // A height is 36 for each wrapped line plus 120, so two lines give 192 and one gives 156; the
    // last view gets 20 more, 176. The first view sits at 50 and each next one lower by the height
    // before it: 50, 242, 398. Backgrounds alternate.
    const Expected expected[] = {
        {2 * 36 + 120, 50, {33 / 255.f, 34 / 255.f, 37 / 255.f, 1}, "abcdefghij klmnopqrst uvwxy"},
        {36 + 120, 50 + 192, {20 / 255.f, 21 / 255.f, 23 / 255.f, 1}, "short"},
        {36 + 120 + 20, 50 + 192 + 156, {33 / 255.f, 34 / 255.f, 37 / 255.f, 1}, "end"},  // the last line: 20 more
    };
    for (std::size_t k = 0; k < views.size(); ++k) {
        SCOPED_TRACE(k);
        auto* rect = views[k]->gameObject()->GetComponent<engine::RectTransform>();
        EXPECT_FLOAT_EQ(rect->rect().height, expected[k].height);
        EXPECT_FLOAT_EQ(rect->anchoredPosition().y, expected[k].y);
        EXPECT_EQ(views[k]->background->color, expected[k].background);
        EXPECT_EQ(views[k]->description->text, expected[k].text);
        EXPECT_FLOAT_EQ(views[k]->description->lineSpacing, 1.5f);
        // The extra 20 of the last view belongs to the view alone; its text stays at 156.
        EXPECT_FLOAT_EQ(views[k]->description->rectTransform()->rect().height, expected[k].height - (k == 2 ? 20 : 0));
        // The line copies hide their type image with zero alpha; the type is shown once, by the
        // colour of detailedLogType.
        EXPECT_EQ(views[k]->typeImage->color.a, 0);
        EXPECT_EQ(views[k]->transform()->parent(), content);
        EXPECT_NE(views[k], view) << "copies of the template";
    }
    EXPECT_EQ(detailType->color, (engine::Color{1, 199 / 255.f, 0, 1})) << "a warning";
    console->BackToConsole();
    // The children are counted only after a frame has passed since the details were left.
    env.Frame();
    EXPECT_TRUE(console->DetailViews().empty());
    EXPECT_EQ(content->childCount(), 0) << "the line views are destroyed";
}

// Needs no console: entries are built by hand and offered straight to the view. The settings
// belong to the fixture, so a test can change them while the view is using them.
class ToastTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSampleTypes();
        InGame::Editor::InGameEditor::ResetForTests();
        view = env.world().CreateGameObject("Toasts")->AddComponent<NotificationView>();
        view->settings = &settings;
    }
    test_support::TempDataFolder folder;
    testsupport::EngineWorld env;
    NotificationSettings settings;
    NotificationView* view = nullptr;
};

TEST_F(ToastTest, ByLogTypeOnADeviceAndInTheEditor) {
    struct Case {
        int type;
        bool device, editor;
    };
    // Types 0 and 4 show in both places and type 2 on a device only. Types 1, 3 and 7 show in
    // neither, so here an unknown type isn't treated as an error, unlike in the console's
    // counters.
    const Case cases[] = {{0, true, true}, {1, false, false}, {2, true, false}, {3, false, false}, {4, true, true}, {7, false, false}};
    for (const Case& c : cases) {
        for (bool inEditor : {false, true}) {
            engine::Application::SetIsEditor(inEditor);
            // Created less idle is the number of toasts in use. The created count alone would miss
            // a toast that is taken from the idle stack.
            const std::size_t before = view->CreatedCount() - view->IdleCount();
            view->TryShowNotification(LogEntry(c.type, "x", "x", "[t]"));
            const bool shown = view->CreatedCount() - view->IdleCount() > before;
            EXPECT_EQ(shown, inEditor ? c.editor : c.device) << "type " << c.type << (inEditor ? " in the editor" : "");
        }
    }
    // The flag is static and would otherwise stay set for the tests that run after this one.
    engine::Application::SetIsEditor(false);
}

TEST_F(ToastTest, PooledTextsRiseAndTheVignetteFades) {
    for (int i = 0; i < 10; ++i) view->TryShowNotification(LogEntry(0, "boom", "boom", "[t]"));
    EXPECT_EQ(view->CreatedCount(), 10u);
    EXPECT_EQ(view->IdleCount(), 0u);
    EXPECT_FLOAT_EQ(view->VignetteOpacity(), 1);
    // Half a second takes the vignette from 1 to 0.5, so it fades in one second. The toasts are at
    // a quarter of their life, which is therefore two seconds.
    env.Frame(0.5);
    EXPECT_NEAR(view->VignetteOpacity(), 0.5f, 1e-4);
    EXPECT_NEAR(view->Created()[0]->Position().y, 50.f, 1e-3) << "a quarter of its life: 200 x 0.25";
    EXPECT_EQ(view->Created()[0]->ShownText(), "boom");
    // At 1.1 seconds the fade is over, and the opacity stops at 0 instead of going below.
    env.Frame(0.6);
    EXPECT_FLOAT_EQ(view->VignetteOpacity(), 0);
    // At 2.1 seconds the two-second life has run out for all ten toasts.
    env.Frame(1.0);
    EXPECT_EQ(view->IdleCount(), 10u) << "every toast back on the idle stack";
    for (int i = 0; i < 10; ++i) view->TryShowNotification(LogEntry(0, "again", "again", "[t]"));
    EXPECT_EQ(view->CreatedCount(), 10u) << "reused, none created";

    settings._error.messageOnScreenTime = 0;
    // Ten seconds pass, 200 x 0.05, so the second ten toasts are idle again and their vignette has
    // faded. An opacity of 1 afterwards can come only from the quiet line.
    env.Frames(200, 0.05);
    view->TryShowNotification(LogEntry(0, "quiet", "quiet", "[t]"));
    EXPECT_EQ(view->IdleCount(), 10u) << "no text: the toast goes straight back";
    EXPECT_FLOAT_EQ(view->VignetteOpacity(), 1) << "the vignette still flashes";
}

TEST_F(ToastTest, SwitchesApplyWhenSaved) {
    // Stored before the component is created, so that it finds the choice when it reads its
    // switches. The other switches have nothing stored and come from the settings.
    engine::Preferences::SetInt("InGameEditor.ErrorNotifications.Error", 0);
    auto* commands = env.world().CreateGameObject("Commands")->AddComponent<NotificationCommands>();
    commands->settings = &settings;
    EXPECT_FALSE(commands->errorEnabled) << "the stored choice";
    EXPECT_TRUE(commands->warningEnabled) << "the asset's device switch";
    EXPECT_TRUE(settings._error.enabledOnDevice) << "toasts follow the settings until Save";
    // Changes the component's own switch only. The view reads the settings, so the same line gives
    // no toast before Save and one after it.
    commands->logEnabled = true;
    view->TryShowNotification(LogEntry(3, "l", "l", "[t]"));
    EXPECT_EQ(view->CreatedCount(), 0u);
    // Save writes the switches to the preferences and to the settings. The error choice that was
    // merely loaded is applied here as well, which turns enabledOnDevice off.
    commands->Save();
    view->TryShowNotification(LogEntry(3, "l", "l", "[t]"));
    EXPECT_EQ(view->CreatedCount(), 1u);
    EXPECT_EQ(engine::Preferences::GetInt("InGameEditor.ErrorNotifications.Log"), 1);
    EXPECT_FALSE(settings._error.enabledOnDevice);
}

}  // namespace
}  // namespace Quorim::Tests

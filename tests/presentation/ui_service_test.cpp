// The UI service through its sample scene and through small views made here: pages, stacked and
// queued popups with their background layer, HUDs, the hide completions and the callback forms.
#include <gtest/gtest.h>

#include "platform/engine/time.h"
#include "platform/engine/ui/selectable.h"
#include "platform/runtime/type_registry.h"
#include "presentation/ui/generic_views.h"
#include "presentation/ui/progress_bar_view.h"
#include "ui_fixture.h"

namespace {

using presentationtest::UITest;
using namespace Quorim;

// A HUD and a page made for these tests: a fade of `duration` seconds each way.
class TestHudConfig : public AAssetConfig {
public:
    std::string TemplateAddress() const override { return address; }
    bool IsReusable() const override { return reusable; }
    std::string address = "Hud";
    bool reusable = false;
};
class TestHud : public DefaultAnimatedHUDView<TestHudConfig> {};

void RegisterTestViews() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Tests.Presentation");
    RT_CLASS(m, TestHud, "Tests.TestHud") RT_BASE(AUIView) RT_END();
}

nlohmann::json AnimatedView(const std::string& type, float duration) {
    auto fade = [&](float a, float b) {
        return nlohmann::json{{"method", 0},
                              {"tweenDatas", {{{"AnimationType", 3}, {"Duration", duration}, {"From", {{"x", a}, {"y", 0}, {"z", 0}}}, {"To", {{"x", b}, {"y", 0}, {"z", 0}}}}}}};
    };
    return {{"name", type},
            {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
            {"components",
             {{{"type", "Engine.CanvasGroup"}},
              {{"type", "Quorim.UIService.ViewAnimationInfo"}, {"fields", {{"ShowSequence", fade(0, 1)}, {"HideSequence", fade(1, 0)}}}},
              {{"type", type}}}}};
}

class UIServiceTest : public UITest {
protected:
    void SetUp() override { RegisterTestViews(); }
    void Press(const std::string& button) {
        auto* go = engine::GameObject::Find(button);
        ASSERT_NE(go, nullptr) << button;
        ASSERT_TRUE(go->GetComponent<engine::Button>()->Press()) << button;
    }
};

TEST_F(UIServiceTest, TheSampleSceneDrivesPagesAndPopupsThroughTheService) {
    BuildSampleScene();
    auto* openPopup1 = engine::GameObject::Find("OpenPopup1")->GetComponent<engine::Button>();
    EXPECT_FALSE(openPopup1->interactable) << "until the services are up";
    StartUI();
    ServicesInitialized();
    EXPECT_TRUE(openPopup1->interactable);

    Press("SetMenuPage");
    Frames(40);
    auto* menu = dynamic_cast<TestMenuPage*>(ui->GetCurrentPage());
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(menu->GetComponent<engine::CanvasGroup>()->alpha(), 1);
    Press("SetMenuPage");  // the current reusable page: no hide, no show
    Frames(2);
    EXPECT_EQ(ui->GetCurrentPage(), menu);
    EXPECT_TRUE(menu->IsShown);

    Press("SetGamePage");
    Frames(10);
    EXPECT_EQ(ui->GetCurrentPage(), nullptr) << "the old page hides first";
    Frames(60);
    auto* game = dynamic_cast<TestGamePage*>(ui->GetCurrentPage());
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(menu->IsShown);
    EXPECT_TRUE(engine::Object::IsAlive(menu)) << "reusable: kept hidden";

    // Stack: push A, push C, C's hide ends: [C, B, A] (B the background layer).
    Press("OpenPopup1");
    Frames(30);
    EXPECT_EQ(PopupChildren(), (std::vector<std::string>{"Background", "TestPopupStack"}));
    EXPECT_TRUE(BackgroundOn());
    Press("OpenPopup3");
    Frames(30);
    EXPECT_EQ(PopupChildren(), (std::vector<std::string>{"TestPopupStack", "Background", "TestPopupStack2"}));
    EXPECT_EQ(ui->PopupCount(), 2);
    auto* second = engine::GameObject::Find("TestPopupStack2")->GetComponent<TestPopupStack2>();
    second->_okButton->Click();
    Frames(30);
    EXPECT_EQ(PopupChildren(), (std::vector<std::string>{"TestPopupStack2", "Background", "TestPopupStack"}));
    EXPECT_EQ(ui->PopupCount(), 1);
    engine::GameObject::Find("TestPopupStack")->GetComponent<TestPopupStack>()->_closeButton->Click();
    Frames(30);
    EXPECT_EQ(ui->PopupCount(), 0);
    EXPECT_FALSE(BackgroundOn()) << "the last popup closed";

    // Queue: the second queued popup waits hidden, first among the children, until the first ends.
    Press("OpenPopup2");
    Frames(30);
    Press("OpenPopup2");  // already queued: returned unchanged
    Press("OpenPopup4");
    Frames(30);
    EXPECT_EQ(ui->PopupCount(), 2);
    auto* queued2 = engine::GameObject::Find("TestPopupQueue2");
    ASSERT_NE(queued2, nullptr);
    EXPECT_EQ(queued2->transform()->GetSiblingIndex(), 0);
    EXPECT_FALSE(queued2->GetComponent<TestPopupQueue2>()->IsShown);
    engine::GameObject::Find("TestPopupQueue")->GetComponent<TestPopupQueue>()->_okButton->Click();
    Frames(45);
    EXPECT_TRUE(queued2->GetComponent<TestPopupQueue2>()->IsShown);
    auto children = PopupChildren();
    EXPECT_EQ(children.back(), "TestPopupQueue2");
    EXPECT_EQ(children[children.size() - 2], "Background");

    const std::vector<std::string> lines = SampleLines();
    const std::vector<std::string> expected = {
        "Services Initialized", "Setting Menu Page", "Test Menu Page loaded! Success? True", "Setting Menu Page",
        "Test Menu Page loaded! Success? True", "Setting Game Page", "Test Game Page loaded! Success? True",
        // popup 1
        "OnShowStarted", "TestPopupStack loaded! Success? True", "OnShowEnded",
        // popup 3, then its hide, then popup 1's hide
        "OnShowStarted", "TestPopupStack2 loaded! Success? True", "OnShowEnded", "OnHideStarted", "OnHideEnded",
        "OnHideStarted", "OnHideEnded",
        // popup 2 twice (one show), popup 4 queued
        "OnShowStarted", "TestPopupQueue loaded! Success? True", "OnShowEnded", "TestPopupQueue loaded! Success? True",
        "TestPopupQueue2 loaded! Success? True",
        // the first queued popup's hide shows the next one before its own hide-end callbacks run
        "OnHideStarted", "OnShowStarted", "OnHideEnded", "OnShowEnded"};
    EXPECT_EQ(lines, expected);

    // The page's close button hides it and logs the page's name.
    engine::GameObject::Find("TestGamePage")->GetComponent<TestGamePage>()->_closeButton->Click();
    Frames(40);
    EXPECT_EQ(SampleLines().back(), "TestGamePage hidden");
    EXPECT_EQ(ui->GetCurrentPage(), nullptr);
}

TEST_F(UIServiceTest, ButtonsAndPopupsPlayTheirSoundsThroughTheAudioService) {
    BuildSampleScene();
    StartUI();
    ServicesInitialized();
    Press("OpenPopup1");
    Frames(3);
    auto* popup = engine::GameObject::Find("TestPopupStack")->GetComponent<TestPopupStack>();
    auto playing = [&](const std::string& clip) {
        int n = 0;
        for (size_t i = 0; i < audioService->Sfx()->HandlerCount(); ++i) {
            auto* h = audioService->Sfx()->GetAudioClipHandlerById(static_cast<int>(i));
            n += h->IsAlive && h->Data && h->Data->ClipId == clip;
        }
        return n;
    };
    EXPECT_EQ(playing("popup_open"), 1);
    Frames(30);
    popup->_okButton->Click();
    Frames(2);
    EXPECT_EQ(playing("button_click"), 1);
    EXPECT_EQ(playing("popup_close"), 1);
    Frames(30);

    // A button under a transparent canvas group ignores clicks (from the next frame on).
    Press("OpenPopup1");
    Frames(30);
    int clicks = 0;
    popup->_okButton->OnClick.AddListener([&] { ++clicks; });
    popup->GetComponent<engine::CanvasGroup>()->set_alpha(0);
    Frame();
    popup->_okButton->Click();
    EXPECT_EQ(clicks, 0);
    popup->GetComponent<engine::CanvasGroup>()->set_alpha(1);
    Frame();
    popup->_okButton->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIServiceTest, HidesAlwaysEndAndReleaseWhatIsNotKept) {
    AddTemplate("Hud", AnimatedView("Tests.TestHud", 0.5f));
    AddTemplate("Hud2", AnimatedView("Tests.TestHud", 0.5f));
    StartUI();
    auto cfg = std::make_shared<TestHudConfig>();
    auto cfg2 = std::make_shared<TestHudConfig>();
    cfg2->address = "Hud2";
    auto a = ui->ShowHUDAsync<TestHud>(cfg);
    auto b = ui->ShowHUDAsync<TestHud>(cfg2);
    RunUntil(b);
    Frames(40);
    TestHud* hudA = a.Result();
    engine::Ref<TestHud> hudARef(hudA);
    TestHud* hudB = b.Result();
    ASSERT_NE(hudA, nullptr);
    ASSERT_NE(hudB, nullptr);

    // Two HUDs hidden together each end; hiding one again while its hide runs waits for that end.
    auto h1 = ui->HideHUDAsync(hudA);
    auto h2 = ui->HideHUDAsync(hudB);
    auto h1again = ui->HideHUDAsync(hudA);
    Frames(10);
    EXPECT_FALSE(h1.IsCompleted());
    Frames(30);
    EXPECT_TRUE(h1.IsCompleted());
    EXPECT_TRUE(h2.IsCompleted());
    EXPECT_TRUE(h1again.IsCompleted());
    Frame();
    EXPECT_FALSE(hudARef) << "not reusable: released";
    EXPECT_EQ(engine::Addressables::TrackedInstanceCount(), 1u) << "only the UI root is left";

    // A HUD that is not shown, no HUD, and no page: at once.
    cfg->reusable = true;
    auto c = ui->ShowHUDAsync<TestHud>(cfg);
    RunUntil(c);
    Frames(40);
    c.Result()->Hide();
    Frames(40);
    EXPECT_TRUE(ui->HideHUDAsync(c.Result()).IsCompleted());
    EXPECT_TRUE(engine::Object::IsAlive(c.Result())) << "reusable: kept";
    EXPECT_TRUE(ui->HideHUDAsync(nullptr).IsCompleted());
    EXPECT_TRUE(ui->HidePageAsync().IsCompleted());
}

TEST_F(UIServiceTest, FailuresFailTheTaskAndSkipTheCallback) {
    AddTemplate("GenericPageView", AnimatedView("Quorim.UIService.GenericPageView", 0.2f));
    StartUI();
    // A missing template: a null-reference failure, nothing recorded.
    auto missing = std::make_shared<TestHudConfig>();
    missing->address = "Nowhere";
    auto t = ui->SetPageAsync<AUIView>(missing);
    RunUntil(t);
    EXPECT_TRUE(t.IsFaulted());
    EXPECT_EQ(ui->GetCurrentPage(), nullptr);
    int called = 0;
    ui->PushPopup<AUIView>(missing, [&](AUIView*) { ++called; });
    Frames(5);
    DrainBackground();
    EXPECT_EQ(called, 0);
    EXPECT_GE(env.log().Count(engine::LogType::Exception), 1u);

    // The wrong type: the page is shown and recorded, then the task fails with an invalid cast.
    auto wrong = ui->SetPageAsync<TestMenuPage>(std::make_shared<GenericPageViewConfig>());
    RunUntil(wrong);
    ASSERT_TRUE(wrong.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(wrong.Exception()), rt::InvalidCastException);
    EXPECT_NE(dynamic_cast<GenericPageView*>(ui->GetCurrentPage()), nullptr);

    // A non-reusable page of the same type is a second instance; the first goes once hidden.
    engine::Ref<AUIView> first(ui->GetCurrentPage());
    auto next = ui->SetPageAsync<GenericPageView>(std::make_shared<GenericPageViewConfig>());
    Frames(5);
    EXPECT_FALSE(next.IsCompleted()) << "waits for the old page's hide";
    RunUntil(next);
    ASSERT_NE(next.Result(), nullptr);
    EXPECT_NE(static_cast<AUIView*>(next.Result()), first.Get());
    Frame();
    EXPECT_FALSE(first);
}

TEST_F(UIServiceTest, ProgressBarsFillAtOnceOrOverRealTimeWhilePaused) {
    auto* go = engine::GameObject::Create("bar");
    auto* fill = go->AddComponent<engine::Image>();
    auto* text = go->AddComponent<engine::Text>();
    auto* bar = go->AddComponent<PercentProgressBarView>();
    bar->_progressBarFill = fill;
    bar->_progressBarText = text;
    struct Case {
        float progress;
        const char* shown;
    } cases[] = {{0, "0%"}, {0.5f, "50%"}, {1, "100%"}, {0.125f, "12%"}, {0.135f, "14%"}};
    for (auto& c : cases) {
        bar->SetProgress(c.progress, 0, false);
        EXPECT_FLOAT_EQ(fill->fillAmount(), c.progress);
        EXPECT_EQ(text->text, c.shown);
    }
    bar->SetProgress(0, 0, false);
    engine::Time::set_timeScale(0);
    bar->SetProgress(1, 2, true);
    auto end = bar->WaitForAnimationEnd();
    Frames(60);
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.02f);
    bar->SetProgress(0.25f, 0, false);  // cancels the running fill
    EXPECT_TRUE(end.IsCompleted());
    Frames(5);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
    engine::Time::set_timeScale(1);
}

}  // namespace

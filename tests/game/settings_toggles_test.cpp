/*
 * Drives the settings panel and its buttons by direct calls and checks what each leaves behind:
 * the sprite shown, the listener volume, the remembered flag, the analytics sent and the selected
 * language. Toggles are built on inactive objects, wired to a panel, then activated. Tests of
 * remembered flags start the store first and act out a new run with RestartStore() and a fresh
 * panel. Listener, language, service events and analytics state are shared by the whole process,
 * so the fixture resets them.
 */
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "analytics/center/analytics_service.h"
#include "game/settings/change_langage.h"
#include "game/settings/settings_controller.h"
#include "game/settings/settings_flag_toggle.h"
#include "game/settings/ui_flow_gdpr_button.h"
#include "game_fixture.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/animation/animator_controller.h"
#include "platform/engine/scriptable_object.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/localization/localization_settings.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/selectable.h"
#include "services/core/services_manager_events.h"

namespace gametests {
namespace {

using Quorim::ChangeLangage;
using Quorim::SettingsController;
using Quorim::SettingsFlagToggle;
using Quorim::UIFlowHapticToggle;
using Quorim::UIFlowSoundToggle;
using Quorim::Analytics::AnalyticsService;
using engine::LocalizationSettings;

class SettingsTogglesTest : public GameTest {
protected:
    // Listener volume and language selection are static: a value left by an earlier test in the
    // same process would otherwise reach the first checks here.
    SettingsTogglesTest() {
        engine::AudioListener::Reset();
        LocalizationSettings::ResetForTests();
    }
    ~SettingsTogglesTest() override {
        engine::AudioListener::Reset();
        LocalizationSettings::ResetForTests();
        // The hub was given a raw pointer to the inherited store_. This body runs before the base
        // destructor, so the fixture lets go of the hub while the store still exists. In tests
        // that never call StartHub() the pointer is null and the reset does nothing.
        hub_.reset();
        Quorim::ServicesManagerEvents::ClearForTests();
        AnalyticsService::ResetProcessStateForTests();
    }

    // Each call adds another object and leaves earlier panels in place, which is how the restart
    // tests get a second panel in one world.
    SettingsController& NewPanel() {
        return *world().CreateGameObject("Settings")->AddComponent<SettingsController>();
    }
    // A toggle wired to the panel, enabled once its fields are set as the scene file would.
    template <class T>
    T& NewToggle(SettingsController& panel) {
        engine::GameObject* g = world().CreateGameObject("Toggle");
        // Held inactive so that enabling waits for the wiring: the panel, image and both sprites
        // are set before SetActive(true).
        g->SetActive(false);
        auto* toggle = g->AddComponent<T>();
        toggle->settingsController = &panel;
        toggle->image = g->AddComponent<engine::Image>();
        toggle->on = on_;
        toggle->off = off_;
        g->SetActive(true);
        return *toggle;
    }
    // The analytics hub in the registry, past the registry's start-up, recording what it delivers.
    void StartHub() {
        hub_ = std::make_shared<AnalyticsService>();
        // The pointer is taken once, at this call, so a test that wants the hub calls StartStore()
        // first.
        hub_->UseDataCache(store_.get());
        // Events are flattened to "key=value" with the value cut to an int, so switching the sound
        // off reads as "sound_toggled=0".
        hub_->OnEvent.Add([this](const auto& e) { events_.push_back(e->Key + "=" + std::to_string(int(e->EventValue))); });
        hub_->OnUserProperty.Add([this](const auto& p) { last_properties_ = p; });
        testsupport::RegisterService(hub_);
        // Set before the event is raised, so a listener that looks at the status during the event
        // already finds INITIALIZED.
        Quorim::ServicesManager::Instance().Status = Quorim::ServicesLocatorStatus::INITIALIZED;
        Quorim::ServicesManagerEvents::InvokeOnServicesInitialized();
        time_.Pump();
        // Drops whatever start-up delivered, so events_ holds only what the test causes.
        // last_properties_ is not cleared.
        events_.clear();
    }
    // Pumps first so that pending deliveries arrive, then reads the latest property set. No set at
    // all and a set without the key both give "<absent>", which makes a failed comparison
    // readable.
    std::string Property(const std::string& key) {
        time_.Pump();
        if (last_properties_)
            for (const auto& a : last_properties_->Parameters)
                if (a.Key == key) return a.Value;
        return "<absent>";
    }

    // Checks compare sprites by address, so a match means this very object and not another one of
    // the same name.
    std::shared_ptr<engine::Sprite> on_ = engine::Sprite::Create("on");
    std::shared_ptr<engine::Sprite> off_ = engine::Sprite::Create("off");
    std::shared_ptr<AnalyticsService> hub_;
    std::vector<std::string> events_;
    std::shared_ptr<const Quorim::Analytics::UserProperties> last_properties_;
};


// Starts with nothing stored, then walks both flags through a chain of restarts.
TEST_F(SettingsTogglesTest, FlagsStartOnAndAreRememberedAcrossARestart) {
    StartStore();
    SettingsController& panel = NewPanel();
    UIFlowSoundToggle& sound = NewToggle<UIFlowSoundToggle>(panel);
    UIFlowHapticToggle& haptic = NewToggle<UIFlowHapticToggle>(panel);
    EXPECT_TRUE(SettingsController::IsSoundEnabled());
    EXPECT_TRUE(SettingsController::IsHapticEnabled());
    EXPECT_EQ(sound.image->sprite, on_);
    EXPECT_EQ(haptic.image->sprite, on_);

    // Leaves sound off and haptics on, which is the state the first step below starts from.
    sound.OnClick();
    EXPECT_EQ(sound.image->sprite, off_);
    EXPECT_EQ(haptic.image->sprite, on_);

    // Each state, after a restart, is what was stored before it, and each toggle flips on its own.
    struct Step {
        // The clicks to make in this run, followed by the flags expected after them.
        bool clickSound, clickHaptic;
        bool sound, haptic;
    };
    // The steps build on each other. From sound off and haptics on: a haptic click gives off/off,
    // a sound click gives on/off, no click keeps on/off, and a last haptic click gives on/on.
    // Reordering the rows breaks the expected values.
    const Step steps[] = {{false, true, false, false}, {true, false, true, false}, {false, false, true, false},
                          {false, true, true, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.sound << s.haptic);
        RestartStore();
        SettingsController& again = NewPanel();
        auto& soundAgain = NewToggle<UIFlowSoundToggle>(again);
        auto& hapticAgain = NewToggle<UIFlowHapticToggle>(again);
        if (s.clickSound) soundAgain.OnClick();
        if (s.clickHaptic) hapticAgain.OnClick();
        EXPECT_EQ(SettingsController::IsSoundEnabled(), s.sound);
        EXPECT_EQ(SettingsController::IsHapticEnabled(), s.haptic);
        EXPECT_EQ(soundAgain.image->sprite, s.sound ? on_ : off_);
        EXPECT_EQ(hapticAgain.image->sprite, s.haptic ? on_ : off_);
        // This second restart is followed by no new panel, so the flags must read correctly
        // without one being built to load them.
        RestartStore();
        EXPECT_EQ(SettingsController::IsSoundEnabled(), s.sound);
        EXPECT_EQ(SettingsController::IsHapticEnabled(), s.haptic);
    }
}

// StartStore() is deliberately absent. The click has nowhere to keep its change, the flag still
// reads on, and the sprite follows the flag instead of counting clicks.
TEST_F(SettingsTogglesTest, WithoutAStoreFlagsReadOnAndClicksStoreNothing) {
    SettingsController& panel = NewPanel();
    UIFlowSoundToggle& sound = NewToggle<UIFlowSoundToggle>(panel);
    sound.OnClick();
    EXPECT_TRUE(SettingsController::IsSoundEnabled());
    EXPECT_EQ(sound.image->sprite, on_);
}

TEST_F(SettingsTogglesTest, SoundFlagDrivesTheListenerVolume) {
    StartStore();
    SettingsController& panel = NewPanel();
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    panel.ToggleSound();
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    panel.ToggleHaptic();  // haptics leave the sound alone
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);

    // A new run starts silent when the sound was off.
    RestartStore();
    // Wipes the silence left by the first panel, so the 0 read below has to come from the new
    // panel applying the stored flag.
    engine::AudioListener::Reset();
    SettingsController& again = NewPanel();
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    again.ToggleSound();
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_F(SettingsTogglesTest, TogglesReportTheirFlagToAnalytics) {
    StartStore();
    StartHub();
    SettingsController& panel = NewPanel();
    UIFlowSoundToggle& sound = NewToggle<UIFlowSoundToggle>(panel);
    UIFlowHapticToggle& haptic = NewToggle<UIFlowHapticToggle>(panel);
    // No click has happened yet, so the flags are reported without waiting for one.
    EXPECT_EQ(Property("sound_enabled"), "True");
    EXPECT_EQ(Property("haptic_enabled"), "True");

    sound.OnClick();
    EXPECT_EQ(Property("sound_enabled"), "False");
    sound.OnClick();
    haptic.OnClick();
    time_.Pump();
    // Each event carries the state after its click: sound goes off then on, haptics go off, giving
    // 0, 1, 0. The order is that of the clicks.
    EXPECT_EQ(events_, (std::vector<std::string>{"sound_toggled=0", "sound_toggled=1", "haptic_toggled=0"}));
    EXPECT_EQ(Property("sound_enabled"), "True");
    EXPECT_EQ(Property("haptic_enabled"), "False");
}

TEST_F(SettingsTogglesTest, PanelSlidesThroughItsStatusAndRestartsShutWhenEnabled) {
    // "Shut" and "Open", moved between by the bool "status".
    auto controller = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
    controller->defaultState = "Shut";
    for (const char* name : {"Shut", "Open"}) {
        engine::AnimatorState state;
        state.name = name;
        controller->states.push_back(state);
    }
    engine::AnimatorControllerParameter status;
    status.name = "status";
    status.type = engine::AnimatorControllerParameterType::Bool;
    controller->parameters.push_back(status);
    // If passes while "status" is true and IfNot while it is false, so the bool alone decides
    // which way the panel moves.
    for (const auto& [from, to, mode] : {std::tuple{"Shut", "Open", engine::AnimatorConditionMode::If},
                                         std::tuple{"Open", "Shut", engine::AnimatorConditionMode::IfNot}}) {
        engine::AnimatorStateTransition transition;
        transition.from = from;
        transition.to = to;
        transition.conditions.push_back({mode, "status", 0});
        controller->transitions.push_back(transition);
    }
    engine::GameObject* g = world().CreateGameObject("Settings");
    g->SetActive(false);
    auto* animator = g->AddComponent<engine::Animator>();
    // The animator is handed a raw pointer; the local shared_ptr keeps the controller alive for
    // all the frames below.
    animator->set_runtimeAnimatorController(controller.get());
    auto* panel = g->AddComponent<SettingsController>();
    panel->settingsAnimator = animator;
    g->SetActive(true);
    EXPECT_EQ(SettingsController::Instance(), panel);
    // Runs one frame before looking, because a changed bool moves the animator only when a frame
    // is played. Every state other than "Open" is reported as "Shut".
    const auto state = [&] {
        Frame();
        return animator->GetCurrentAnimatorStateInfo().IsName("Open") ? "Open" : "Shut";
    };
    EXPECT_STREQ(state(), "Shut");
    panel->ToggleSettings();
    EXPECT_STREQ(state(), "Open");
    panel->ToggleSettings();
    EXPECT_STREQ(state(), "Shut");
    panel->ToggleSettings();
    EXPECT_STREQ(state(), "Open");
    // Switched off and on while open. The bool is read before any frame runs, so the re-enabling
    // itself has cleared it; the frame inside state() then carries the animator back to "Shut".
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_FALSE(animator->GetBool(SettingsController::settingsStatusHash()));
    EXPECT_STREQ(state(), "Shut");

    SettingsController& later = NewPanel();
    // The newest panel takes over as the instance, although the first one still exists.
    EXPECT_EQ(SettingsController::Instance(), &later);
}

TEST_F(SettingsTogglesTest, ConsentButtonReopensThePopUpForSettings) {
    gamefakes::FakeGDPRManager consent;
    // Declared after the fake, so it is destroyed first and the slot does not outlive what it
    // points to.
    gamefakes::ScopedNeighbour<Quorim::IGDPRManager> slot(&consent);
    engine::GameObject* g = world().CreateGameObject("Consent");
    g->SetActive(false);
    auto* button = g->AddComponent<engine::Button>();
    g->AddComponent<Quorim::UIFlowGDPRButton>();
    g->SetActive(true);
    // Exactly one listener: a second one would open the popup twice for each click.
    EXPECT_EQ(button->onClick.GetListenerCount(), 1u);

    button->onClick.Invoke();
    consent.fail = true;  // a failing popup is logged, not thrown at the button
    button->onClick.Invoke();
    time_.Pump();
    // Both clicks reached the popup, the failing one included.
    EXPECT_EQ(consent.locations, (std::vector<std::string>{"settings", "settings"}));
    rt::Pool().WaitIdle();  // the fault is logged from the pool
    EXPECT_TRUE(log_.Contains("consent popup failed"));
}

TEST_F(SettingsTogglesTest, LanguageCyclesThroughTheListAndIsKept) {
    const std::vector<std::string> langs = {"English", "French", "German"};
    struct Case {
        std::vector<std::string> list;
        std::string selected;
        // Position of the selected language in the list, or -1 when it is not there.
        int startIndex;
        std::vector<std::string> afterClicks;  // the selection after each click
    };
    // A click moves to the next index and wraps at the end: German at 2 goes to 0 (English), then
    // 1 (French). From -1 the next index is 0, so Spanish also leads to English.
    const Case cases[] = {
        {langs, "German", 2, {"English", "French"}},
        {langs, "French", 1, {"German", "English"}},
        {langs, "Spanish", -1, {"English", "French"}},  // not in the list: the first click selects the first
        {{}, "French", -1, {"French"}},                // nothing to cycle through
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        // Spanish is available here but missing from the button's own list, which is what makes
        // the -1 case possible.
        LocalizationSettings::SetAvailableLanguages({"English", "French", "German", "Spanish"});
        ASSERT_TRUE(LocalizationSettings::SetSelectedLanguage(c.selected));
        std::vector<std::string> changes;
        LocalizationSettings::SelectedLanguageChanged().AddListener([&](const std::string& l) { changes.push_back(l); });
        engine::GameObject* g = world().CreateGameObject("Language");
        g->SetActive(false);
        auto* cycle = g->AddComponent<ChangeLangage>();
        cycle->_langageStrings = c.list;
        g->SetActive(true);
        EXPECT_EQ(cycle->CurrentLangageIndex(), c.startIndex);
        for (const std::string& expected : c.afterClicks) {
            cycle->NextLangage();
            EXPECT_EQ(LocalizationSettings::SelectedLanguage(), expected);
        }
        // One notification for each click that changes the language. With the empty list the click
        // changes nothing, so none is expected.
        EXPECT_EQ(changes.size(), c.list.empty() ? 0u : c.afterClicks.size());

        // Kept across a restart.
        const std::string chosen = LocalizationSettings::SelectedLanguage();
        RestartStore();
        // Forgets the selection held in memory, so the value read back must have been saved.
        // English is also what an untouched selection gives, so the cases ending on French are the
        // ones that would reveal a loss.
        LocalizationSettings::ResetForTests();
        LocalizationSettings::SetAvailableLanguages({"English", "French", "German", "Spanish"});
        EXPECT_EQ(LocalizationSettings::SelectedLanguage(), chosen);
    }
}

TEST_F(SettingsTogglesTest, LanguageOutsideTheOfferedListIsRefused) {
    LocalizationSettings::SetAvailableLanguages({"English", "French"});
    // English is selected without any choice being made; the two refused calls below must leave it
    // so.
    EXPECT_EQ(LocalizationSettings::SelectedLanguage(), "English");
    EXPECT_FALSE(LocalizationSettings::SetSelectedLanguage("Klingon"));
    EXPECT_FALSE(LocalizationSettings::SetSelectedLanguage(""));
    EXPECT_EQ(LocalizationSettings::SelectedLanguage(), "English");
}

}  // namespace
}  // namespace gametests

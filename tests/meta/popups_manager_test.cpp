// The popups manager: its start-up with the configured popups, the cooldown counted in popup
// requests, forced popups by priority, the weighted draw (seeded), the interstitial block, and
// the lookups.
#include <gtest/gtest.h>

#include <map>

#include "chest_fixture.h"
#include "meta/popups/popup_new_skin.h"
#include "meta/popups/popups_controller.h"
#include "analytics/session/session_tracker_service.h"
#include "data/game_timer/game_timer_service.h"
#include "services/events/event_dispatcher.h"

namespace metatests {
namespace {

using Quorim::Tavo::PopupsManager::Popup;
using Quorim::Tavo::PopupsManager::PopupConfig;
using Quorim::Tavo::PopupsManager::PopupDisplayMode;
using Quorim::Tavo::PopupsManager::PopupsController;

// Drives the popups controller through small tables of popups. Build turns each entry into a
// prefab with a plain Popup, starts the controller, and has each created popup add its id to
// shown_. Tests then call ShowPopup, with an id to ask for that popup or an empty string to let
// the controller choose, and compare shown_, CanBeShown or the open_menu events. The controller's
// state is shared between tests, so the fixture resets it before each one.
struct PopupEntry {
    std::string id;
    int weight = 1;
    int priority = 0;
    int cooldown = 0;
    bool forced = false;
    bool blockAfterAd = false;
};

// The pacing is read from a public field on each call, so a test can change it while the fake sits
// in its slot.
class FakePacing : public gamefakes::FakeServiceBase, public Quorim::IAdsPacing {
public:
    int seconds = 60;
    int timeBetweenAds() const override { return seconds; }
};

class PopupsTest : public MetaTest {
protected:
    PopupsTest() { PopupsController::ResetForTests(); }

    // A controller with one plain popup per entry; Init runs at the scene's start.
    PopupsController& Build(const std::vector<PopupEntry>& entries) {
        engine::GameObject* holder = engine::GameObject::Create("Popups");
        // The holder is inactive while the controller is added and configured, so start-up does
        // not run on an empty popup list. Activating it and running one frame then starts the
        // controller with every entry in place.
        holder->SetActive(false);
        controller_ = holder->AddComponent<Quorim::Tavo::PopupsManager::SubPopupsController>();
        controller_->popupsRootTransform = holder->transform();
        for (const PopupEntry& entry : entries) {
            nlohmann::json node = nlohmann::json::parse(R"({"name": "P", "components": [{"type": "Quorim.Tavo.PopupsManager.Popup"}]})");
            node["name"] = entry.id;
            // The keys must match the popup's serialized field names. For displayMode, 1 is a
            // forced popup and 0 one that takes part in the weighted draw.
            node["components"][0]["fields"] = {{"randomWeight", entry.weight},
                                               {"showPriority", entry.priority},
                                               {"callFrequencyCooldown", entry.cooldown},
                                               {"displayMode", entry.forced ? 1 : 0},
                                               {"blockPopupAfterAd", entry.blockAfterAd}};
            PopupConfig config;
            config.id = entry.id;
            config.template_ = std::make_shared<engine::Prefab>(entry.id, node);
            controller_->popupsConfig.push_back(config);
        }
        holder->SetActive(true);
        Frame();
        // The instances exist only after start-up, so listeners are added here. An entry that
        // start-up did not reach, such as one after a duplicate id, has no popup and is skipped.
        for (const PopupConfig& config : controller_->popupsConfig)
            if (config.popup) config.popup->OnPopupShow.AddListener([this, id = config.id] { shown_.push_back(id); });
        return *controller_;
    }

    PopupsController* controller_ = nullptr;
    std::vector<std::string> shown_;
};

TEST_F(PopupsTest, APopupShownAtRequestFourWaitsItsCooldownOfTwoRequests) {
    // Entries are filled by position: weight 1, priority 0, cooldown 2.
    Build({{"c", 1, 0, 2}});
    // A request counts even when its id is unknown, so these three make the next one number four.
    for (int i = 0; i < 3; ++i) controller_->ShowPopup("not-configured", false);
    controller_->ShowPopup("c", false);
    EXPECT_EQ(shown_, (std::vector<std::string>{"c"}));
    std::vector<bool> displayable;
    for (int request = 5; request <= 7; ++request) {
        // At request 5 one request has passed since the show, at 6 two, at 7 three. The popup
        // returns only when more requests than its cooldown have passed, so 2 is still too few.
        controller_->ShowPopup("not-configured", false);
        displayable.push_back(controller_->GetPopupById("c")->CanBeShown());
    }
    EXPECT_EQ(displayable, (std::vector<bool>{false, false, true}));
    // A forced show ignores the cooldown.
    controller_->ShowPopup("c", false);
    // The line before is request 8, four after the first show, so it passes normally. This one is
    // request 9, only one later, and shows only because it is forced.
    controller_->ShowPopup("c", true);
    EXPECT_EQ(shown_.size(), 3u);
}

TEST_F(PopupsTest, ForcedPopupsGoFirstByPriorityThenByConfigurationOrder) {
    StartHub();
    // The weight of 5 does not help the first entry, as forced popups are taken before the draw.
    // Two of them tie at priority 5, and the one configured earlier wins.
    Build({{"weighted", 5}, {"first", 1, 5, 0, true}, {"second", 1, 5, 0, true}, {"low", 1, 1, 0, true}});
    controller_->ShowPopup("", false);
    EXPECT_EQ(shown_, (std::vector<std::string>{"first"}));
    EXPECT_EQ(TakeEvents("open_menu"), (std::vector<std::string>{"open_menu [{menu:first}]"}));
}

TEST_F(PopupsTest, TheWeightedDrawFollowsTheWeightsAndReportsThePopupShown) {
    StartHub();
    Build({{"a", 1}, {"b", 3}, {"none", 0}});
    // A fixed seed makes the counts repeatable.
    Quorim::SeedMetaRandom(11);
    std::map<std::string, int> counts;
    for (int i = 0; i < 400; ++i) {
        shown_.clear();
        controller_->ShowPopup("", false);
        ASSERT_EQ(shown_.size(), 1u);
        ++counts[shown_[0]];
        EXPECT_EQ(TakeEvents("open_menu"), (std::vector<std::string>{"open_menu [{menu:" + shown_[0] + "}]"}));
    }
    EXPECT_EQ(counts.count("none"), 0u);
    // The weights are 1, 3 and 0, so b is expected in 3 of 4 draws, 300 of 400. The standard
    // deviation is about 8.7, so the margin of 40 is more than four times that.
    EXPECT_NEAR(counts["b"], 300, 40);
    EXPECT_EQ(controller_->showPopupCounter, 400);
    // A direct random request counts no request: the popup just shown is not displayable again.
    shown_.clear();
    // The counter stays at 400 for both calls. The popup shown by request 400 is still waiting, so
    // the first call can only show the other of a and b. The second finds both waiting and only
    // the zero weight left.
    controller_->ShowRandomPopup();
    controller_->ShowRandomPopup();
    EXPECT_EQ(shown_.size(), 1u);
}

TEST_F(PopupsTest, OnlyZeroWeightCandidatesShowNothing) {
    Build({{"none", 0}});
    // The total weight is 0, so the draw has to end without picking the only candidate.
    controller_->ShowPopup("", false);
    EXPECT_TRUE(shown_.empty());
}

TEST_F(PopupsTest, TheInterstitialBlockStopsPopupsOnceTheSessionOutlastsTheAdPacing) {
    FakePacing pacing;
    // The last value, true, sets blockAfterAd on the first popup only.
    Build({{"blocked", 1, 0, 0, false, true}, {"free", 1}});
    // No session tracker here: the session has lasted 0 seconds.
    pacing.seconds = 0;
    {
        gamefakes::ScopedNeighbour<Quorim::IAdsPacing> slot(&pacing);
        EXPECT_TRUE(controller_->GetPopupById("blocked")->CanBeShown());
        // The block needs a session strictly longer than the pacing: 0 is not above 0, so the
        // popup passed, but 0 is above -1.
        pacing.seconds = -1;
        EXPECT_FALSE(controller_->GetPopupById("blocked")->CanBeShown());
        EXPECT_TRUE(controller_->GetPopupById("free")->CanBeShown());
        EXPECT_EQ(controller_->GetDisplayablePopups().size(), 1u);
    }
    // The slot is empty again, and without a pacing service the flag blocks nothing, although the
    // fake still holds -1.
    EXPECT_TRUE(controller_->GetPopupById("blocked")->CanBeShown());
}

// The session's play time in virtual time against the ad pacing of 30 seconds.
TEST_F(PopupsTest, TheInterstitialBlockFollowsTheSessionsPlayTime) {
    StartHub();
    auto timer = std::make_shared<Quorim::GameTimer::GameTimerService>();
    timer->AsyncInit();
    auto sessions = std::make_shared<Quorim::Analytics::SessionTrackerService>();
    sessions->UseDependencies({hub_.get(), nullptr, store_.get(), nullptr, timer.get()});
    testsupport::RegisterService(sessions);
    time_.Pump();
    FakePacing pacing;
    pacing.seconds = 30;
    gamefakes::ScopedNeighbour<Quorim::IAdsPacing> slot(&pacing);
    Build({{"blocked", 1, 0, 0, false, true}});
    Popup* popup = controller_->GetPopupById("blocked");
    // At exactly 30 seconds the popup is still allowed; the extra second below makes 31, which is
    // over the limit.
    time_.Advance(30);
    EXPECT_TRUE(popup->CanBeShown());
    time_.Advance(1);
    EXPECT_FALSE(popup->CanBeShown());
    controller_->ShowPopup("", false);
    EXPECT_TRUE(shown_.empty());
    // The session tracker holds raw pointers, one of them to the local timer, so the services are
    // reset while the timer is still alive.
    Quorim::ServicesManager::Instance().ResetForTests();
}

TEST_F(PopupsTest, ADuplicateIdStopsTheStartUpWithItsMessageAndTheSceneGoesOn) {
    Build({{"a"}, {"a"}, {"late"}});
    EXPECT_TRUE(log_.Contains("Popups can't have duplicate ids. Popup with Id \"a\" already exists."));
    EXPECT_EQ(controller_->GetPopupById("late"), nullptr);
    // Start-up stopped at the second entry, so the first popup with this id stays usable and the
    // entry after the duplicate was never created.
    controller_->ShowPopup("a", true);
    EXPECT_EQ(shown_, (std::vector<std::string>{"a"}));
    Frame();
}

// The holder is never activated, so start-up never runs. Requests must still be harmless, and both
// are counted.
TEST_F(PopupsTest, WithoutStartUpAndWithoutPopupsTheLookupsAnswerNothing) {
    engine::GameObject* holder = engine::GameObject::Create("Popups");
    holder->SetActive(false);
    auto* controller = holder->AddComponent<PopupsController>();
    controller->ShowPopup("any", false);
    controller->ShowPopup("", false);
    EXPECT_EQ(controller->GetPopupById("any"), nullptr);
    EXPECT_TRUE(controller->GetAllPopupsOfType<Popup>().empty());
    EXPECT_EQ(controller->GetPopupOfType<Popup>(), nullptr);
    EXPECT_EQ(controller->showPopupCounter, 2);
}

TEST_F(PopupsTest, TheConsentEntryReopensTheConsentPopupAtItsLocation) {
    gamefakes::FakeGDPRManager consent;
    gamefakes::ScopedNeighbour<Quorim::IGDPRManager> slot(&consent);
    // No popups are configured: the consent popup is asked of the manager in the neighbour slot,
    // not looked up by id.
    Build({});
    controller_->ShowGDPRPopup("settings");
    EXPECT_EQ(consent.locations, (std::vector<std::string>{"settings"}));
}

}  // namespace
}  // namespace metatests

/*
 * Gives tests in-memory neighbours that they steer through public fields set before a call, such
 * as ready, answer or fail, and inspect afterwards through vectors and counters. The four service
 * fakes share a base that completes initialization with success, and RegisterFakeTypes describes
 * them to the type registry. The chest room and popups are plain fakes with no registry entry. The
 * task methods await nothing, so no test depends on a real ad, popup or delay.
 */
#pragma once
// Recording stand-ins for the game's neighbours (ads, consent, notifications, rating prompt, shop
// selection, chest room, popups). Each records its calls; the services can go into the registry
// (testsupport::RegisterService) and every fake can be set into its slot with ScopedNeighbour.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/neighbours/ads_service.h"
#include "game/neighbours/chest_room.h"
#include "game/neighbours/consent.h"
#include "game/neighbours/notifications.h"
#include "game/neighbours/popups.h"
#include "platform/runtime/object.h"
#include "platform/runtime/type_registry.h"
#include "services/core/i_service.h"

namespace gamefakes {

// Sets a fake into its slot for the life of the guard.
template <class I>
class ScopedNeighbour {
public:
    // The guard keeps no ownership, so the fake must outlive it.
    explicit ScopedNeighbour(I* instance) { Quorim::NeighbourSlot<I>::Set(instance); }
    // The slot is set to null, not to its earlier value. With two overlapping guards for one
    // interface, the first to end empties the slot for both.
    ~ScopedNeighbour() { Quorim::NeighbourSlot<I>::Set(nullptr); }
    // A copy would clear the slot when it ended, while the first guard was still in use.
    ScopedNeighbour(const ScopedNeighbour&) = delete;
    ScopedNeighbour& operator=(const ScopedNeighbour&) = delete;
};

// A service that starts at once with success.
class FakeServiceBase : public rt::Object, public Quorim::IService {
public:
    rt::Task<Quorim::ServiceInitializationResponse::Ptr> AsyncInit() override {
        co_return Quorim::ServiceInitializationResponse::Success();
    }
    void ResetService() override {}
};

class FakeAdsService : public FakeServiceBase, public Quorim::IAdsService {
public:
    std::vector<std::string> calls;  // "ShowBanner", "HideBanner", "ShowInterstitial:<location>", ...
    bool ready = true;
    // One answer serves interstitial, rewarded and banner calls alike.
    Quorim::AD_STATUS answer = Quorim::AD_STATUS::SUCCESS;

    bool IsAdReady(Quorim::AD_TYPE) override { return ready; }
    rt::Task<Quorim::AD_STATUS> ShowInterstitial(const std::string& location, const std::string&,
                                                 const Quorim::AdContext*, const Quorim::AdRules*) override {
        calls.push_back("ShowInterstitial:" + location);
        co_return answer;
    }
    rt::Task<Quorim::AD_STATUS> ShowRewarded(Quorim::AdData& adData, std::function<void()> onReward,
                                             const Quorim::AdRules*) override {
        calls.push_back("ShowRewarded:" + adData.location);
        // The reward is paid only for SUCCESS_REWARD. With the default SUCCESS the call is
        // recorded but the callback does not run, so a test of a reward must change the answer
        // first.
        if (answer == Quorim::AD_STATUS::SUCCESS_REWARD && onReward) onReward();
        co_return answer;
    }
    rt::Task<Quorim::AD_STATUS> ShowBanner(const std::string&, const std::string&, const Quorim::AdContext*,
                                           const Quorim::AdRules*) override {
        calls.push_back("ShowBanner");
        co_return answer;
    }
    rt::Task<Quorim::AD_STATUS> HideBanner() override {
        calls.push_back("HideBanner");
        co_return answer;
    }
};

class FakeGDPRManager : public FakeServiceBase, public Quorim::IGDPRManager {
public:
    std::vector<std::string> locations;
    bool fail = false;
    rt::Task<void> ShowPopUp(const std::string& location) override {
        // The location is recorded before the throw, so a failing popup still leaves its trace.
        locations.push_back(location);
        if (fail) throw std::runtime_error("consent popup failed");
        co_return;
    }
};

class FakeLocalNotificationsService : public FakeServiceBase, public Quorim::ILocalNotificationsService {
public:
    std::vector<Scheduler> schedulers;
    // An ask without a location is kept as an empty optional, so it still counts.
    std::vector<std::optional<std::string>> asks;
    void AddNotificationScheduler(Scheduler scheduler) override { schedulers.push_back(std::move(scheduler)); }
    void AskForNotifications(std::optional<std::string> location) override { asks.push_back(std::move(location)); }
    // What the service does on a loss of focus.
    std::vector<Quorim::Notif> Schedule() {
        std::vector<Quorim::Notif> list;
        // The schedulers run in the order they were added and fill one shared list. Each Schedule
        // call starts with an empty list, so results do not pile up.
        for (auto& s : schedulers) s(list);
        return list;
    }
};

class FakeRatingPopUpService : public FakeServiceBase, public Quorim::IRatingPopUpService {
public:
    std::vector<std::pair<std::string, Quorim::AndroidPopUpOptions>> shown;
    rt::Task<Quorim::MESSAGE_STATE> ShowRatePopUp(const std::string& location,
                                                  const Quorim::AndroidPopUpOptions& options) override {
        shown.emplace_back(location, options);
        // The prompt is never reported as shown; the task is already complete when it is returned.
        return rt::Task<Quorim::MESSAGE_STATE>::FromResult(Quorim::MESSAGE_STATE::NOT_SHOWN);
    }
};

class FakeChestRoom : public Quorim::IChestRoomWrapper {
public:
    int keysNeeded = 5;
    int keys = 0;
    std::vector<int> coinAmounts;
    void WinKey() override { ++keys; }
    int KeysCount() const override { return keys; }
    // With the default of 5, the fifth WinKey unlocks the room. Keys are not capped or spent, so
    // it stays unlocked unless a test changes the fields.
    bool ChestRoomUnlocked() const override { return keys >= keysNeeded; }
    // New amounts replace the earlier ones.
    void SetCoinAmounts(std::vector<int> amounts) override { coinAmounts = std::move(amounts); }
};

class FakePopupDailyRace : public Quorim::ISubPopupDailyRace {
public:
    std::vector<std::string> calls;
    void Show() override { calls.push_back("Show"); }
    // The two ways of hiding are recorded under different names, so a test can tell whether the
    // daily race was to be opened.
    void Hide(bool openDaily) override { calls.push_back(openDaily ? "Hide:open" : "Hide"); }
};

class FakePopupFreeSkin : public Quorim::ISubPopupFreeSkin {
public:
    int shows = 0;
    void Show() override { ++shows; }
};

// Must run before a test looks these fakes up by their registered names. Each entry lists only
// IService as implemented, not the narrower interface such as IAdsService.
inline void RegisterFakeTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Game.Tests");
    RT_CLASS(m, FakeAdsService, "Quorim.GameTests.FakeAdsService") RT_IMPLEMENTS(Quorim::IService) RT_END();
    RT_CLASS(m, FakeGDPRManager, "Quorim.GameTests.FakeGDPRManager") RT_IMPLEMENTS(Quorim::IService) RT_END();
    RT_CLASS(m, FakeLocalNotificationsService, "Quorim.GameTests.FakeLocalNotificationsService")
        RT_IMPLEMENTS(Quorim::IService)
    RT_END();
    RT_CLASS(m, FakeRatingPopUpService, "Quorim.GameTests.FakeRatingPopUpService") RT_IMPLEMENTS(Quorim::IService) RT_END();
}

}  // namespace gamefakes

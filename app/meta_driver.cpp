#include "app/meta_driver.h"

#include "ads/core/ads_events.h"
#include "game/neighbours/ads_service.h"
#include "meta/chest_room/sub_chest_room.h"
#include "meta/popups/end_of_race_popups.h"
#include "platform/engine/game_object.h"
#include "platform/engine/load_faults.h"
#include "platform/engine/prefab.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/world.h"
#include "platform/sdk/nativepopup/native_rate_popup.h"

namespace app {

namespace {

constexpr const char* kTemplate = "Meta/MetaGame";

// Frames a screen stays before each press, as a player takes a moment to look.
constexpr int kPause = 20;
// Checks (one a pause) an asked-for ad may take to come on screen, and its reward to arrive after.
constexpr int kAdStartChecks = 3;

// Presses the button of a shown object; false when it is not on screen.
bool Press(engine::GameObject* object) {
    if (!engine::Object::IsAlive(object) || !object->activeInHierarchy()) return false;
    engine::Button* button = object->GetComponent<engine::Button>();
    return button && button->Press();
}

engine::GameObject* Child(engine::Component* owner, const char* name) {
    if (!engine::Object::IsAlive(owner)) return nullptr;
    for (int i = 0; i < owner->transform()->childCount(); ++i) {
        engine::Transform* child = owner->transform()->GetChild(i);
        if (child && child->gameObject()->name() == name) return child->gameObject();
    }
    return nullptr;
}

}  // namespace

engine::SceneEntry GameSceneEntry() {
    return {"Game", "Scenes/Game", [](engine::World& world) {
                const std::string file = engine::Resources::Root() + "/Scenes/Game.json";
                engine::LoadFaults::Scope loading;
                const nlohmann::json scene = engine::loader::ReadJsonFile(file);
                engine::loader::CheckScene(scene, file);
                engine::loader::BuildScene(world, scene, file);
                const std::shared_ptr<engine::Prefab> meta = engine::Resources::LoadPrefab(kTemplate);
                if (!meta) throw engine::LoadError(engine::Resources::LastError());
                meta->Instantiate();
            }};
}

MetaPlayer::~MetaPlayer() {
    Quorim::Ads::AdsEvents::OnRewardedStarted().Remove(adStarted_);
    Quorim::Ads::AdsEvents::OnRewardedClosed().Remove(adClosed_);
}

void MetaPlayer::InstallRatingDialog() {
    sdk::NativeRatePopup::Install();
    sdk::NativeRatePopup::SetScript({sdk::NativeRatePopup::Mode::Answer, sdk::NativeRatePopup::LATER});
}

void MetaPlayer::AfterFrame() {
    engine::World* world = engine::World::Current();
    if (!world) return;
    PlayChestRoom();
    AnswerPopups();
    const int dialogs = sdk::NativeRatePopup::DialogsShown();
    for (; dialogsSeen_ < dialogs; ++dialogsSeen_) print_("rating: later");
}

void MetaPlayer::PlayChestRoom() {
    engine::World* world = engine::World::Current();
    auto* controller = world->FindObjectOfType<Quorim::SubChestRoomController>(true);
    if (!controller) return;
    if (!subscribed_) {
        subscribed_ = true;
        adStarted_ = Quorim::Ads::AdsEvents::OnRewardedStarted().Add([this](const std::string&) { adOnScreen_ = true; });
        adClosed_ = Quorim::Ads::AdsEvents::OnRewardedClosed().Add(
            [this](const std::string&, const Quorim::Ads::AdResponse&) {
                adOnScreen_ = false;
                keysAdChecks_ = 0;
            });
        Print print = print_;
        controller->OnChestOpen.AddListener([print](const Quorim::ChestRoomItemPtr& reward) {
            if (!reward) return;
            print(reward->linkedShopItem || reward->isUnique
                      ? "chest: opened " + reward->id
                      : "chest: opened " + std::to_string(reward->numberOfUnits) + " coins");
        });
    }
    Quorim::Tavo::ChestRoom::ChestRoomUI* room = controller->chestRoomUI;
    if (!engine::Object::IsAlive(room) || !room->gameObject()->activeInHierarchy() || !controller->state()) return;
    if (++waited_ < kPause) return;
    waited_ = 0;
    if (controller->state()->remainingKeys > 0) {
        for (auto* chest : room->chests) {
            if (engine::Object::IsAlive(chest) && chest->item && !chest->item->hasBeenDiscovered) {
                Press(chest->gameObject());
                return;
            }
        }
    }
    // No key or no chest left: a new set of keys when the ad is offered and one is ready (an ad
    // service without a provider refuses every ad, so pressing again would never end), else the
    // way out. An ad asked for is waited for: its loading screen, the ad, the keys it gives.
    if (keysAdAsked_) {
        const bool waitMore = adOnScreen_ || ++keysAdChecks_ <= kAdStartChecks;
        if (controller->state()->remainingKeys == 0 && waitMore) return;
        keysAdAsked_ = false;
        if (controller->state()->remainingKeys > 0) return;  // chests again at the next check
    }
    Quorim::IAdsService* ads = Quorim::FindNeighbourService<Quorim::IAdsService>();
    if (ads && ads->IsAdReady(Quorim::AD_TYPE::REWARDED) && Press(room->rewardedButton)) {
        keysAdAsked_ = true;
        keysAdChecks_ = 0;
        return;
    }
    if (!Press(room->closeButton)) Press(room->noThanksButton);
}

void MetaPlayer::AnswerPopups() {
    engine::World* world = engine::World::Current();
    auto* daily = world->FindObjectOfType<Quorim::SubPopupDailyRace>();
    auto* freeSkin = world->FindObjectOfType<Quorim::SubPopupFreeSkin>();
    if (!daily && !freeSkin) {
        if (triedAd_) {
            triedAd_ = false;
            print_("popup: FreeSkin watched");
        }
        return;
    }
    if (++waited_ < kPause) return;
    waited_ = 0;
    if (daily && Press(Child(daily, "CloseButton"))) print_("popup: DailyRace closed");
    if (freeSkin) {
        // The ad first when there is one; a popup still open after it is closed.
        const bool ads = Quorim::FindNeighbourService<Quorim::IAdsService>() != nullptr;
        if (ads && !triedAd_ && Press(Child(freeSkin, "RewardedButton"))) {
            triedAd_ = true;
            popupAdChecks_ = 0;
            return;
        }
        // The ad asked for is waited for (its loading, the ad, the reward that closes the popup).
        if (triedAd_ && (adOnScreen_ || ++popupAdChecks_ <= kAdStartChecks)) return;
        triedAd_ = false;
        if (Press(Child(freeSkin, "CloseButton"))) print_("popup: FreeSkin closed");
    }
}

}  // namespace app

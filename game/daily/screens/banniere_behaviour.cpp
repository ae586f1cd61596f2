/*
 * Keeps a banner in step with the daily race controller: its city logo, its reward previews and
 * its click. The banner may wake before the controller exists or before a race is placed, so
 * registration is tried in Awake, OnEnable and Start, and OnRacePlaced catches up on the previews.
 * _rendered records whether they were requested with a race in place.
 */
#include "game/daily/screens/banniere_behaviour.h"

#include "game/daily/daily_race_controller.h"
#include "game/neighbours/shop.h"
#include "game/race/controller/game_controller.h"
#include "platform/engine/ui/image.h"

namespace Quorim {

// Returns false while there is no controller, leaving _registered unset so that a later callback
// tries again.
bool BanniereBehaviour::Register() {
    DailyRaceController* controller = DailyRaceController::Instance();
    if (!controller) return false;
    controller->AddBanniere(this);
    _registered = true;
    return true;
}

void BanniereBehaviour::SetLogo() {
    if (!Logo) return;
    DailyRaceController* controller = DailyRaceController::Instance();
    Logo->sprite = controller ? controller->GetCurrentLogo() : nullptr;
}

void BanniereBehaviour::SetCoinImage(int index, std::shared_ptr<engine::Sprite> sprite) {
    if (index < 0 || index >= static_cast<int>(PreviewRefs.size()) || !PreviewRefs[index]) return;
    PreviewRef& slot = *PreviewRefs[index];
    if (slot.Image) {
        slot.Image->sprite = std::move(sprite);
        // Full white removes any tint left on the slot, so the sprite shows in its own colours.
        slot.Image->color = engine::Color{1, 1, 1, 1};
    }
    if (slot.RawImage) slot.RawImage->set_enabled(false);
}

// Outside the daily mode, or without a game controller, a click toggles to the daily race. Inside
// it, the click only closes the shop if that is showing.
void BanniereBehaviour::ClickOnBanniere() {
    GameController* game = GameController::Instance();
    if (!game || !game->IsDailyModeActive()) {
        if (DailyRaceController* controller = DailyRaceController::Instance())
            controller->ClickOnDailyRaces();
        return;
    }
    ISubShopController* shop = SubShop();
    if (shop && shop->shopViewCanvas() && shop->shopViewCanvas()->activeInHierarchy()) shop->CloseShop();
}

void BanniereBehaviour::Awake() {
    SetLogo();
    Register();
}

// The controller may wake after the banner: try again once it runs.
void BanniereBehaviour::Start() {
    // Registration comes first: the logo set in Awake was empty if no controller existed then.
    if (!_registered && Register()) SetLogo();
}

void BanniereBehaviour::DisplayItemRender() {
    DailyRaceController* controller = DailyRaceController::Instance();
    if (!controller) return;
    controller->DisplayItemRender(this);
    // Before the race of the day is placed there is nothing to preview: the controller calls
    // OnRacePlaced once it is.
    _rendered = controller->HasRaceOfTheDay();
}

void BanniereBehaviour::OnRacePlaced() {
    SetLogo();
    // A disabled banner is skipped here because OnEnable requests its previews; the logo is
    // refreshed either way.
    if (!_rendered && isActiveAndEnabled()) DisplayItemRender();
}

void BanniereBehaviour::OnEnable() {
    if (!_registered) Register();
    if (Logo && !Logo->sprite) SetLogo();
    DisplayItemRender();
}

void BanniereBehaviour::OnDisable() {
    if (Logo && !Logo->sprite) SetLogo();
    // Cleared so that the flag does not outlast the previews stopped below.
    _rendered = false;
    if (DailyRaceController* controller = DailyRaceController::Instance()) controller->StopItemRender(this);
}

void BanniereBehaviour::OnDestroy() {
    if (DailyRaceController* controller = DailyRaceController::Instance()) controller->RemoveBanniere(this);
    _registered = false;
}

}  // namespace Quorim

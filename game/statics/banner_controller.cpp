/*
 * Passes show and hide requests to the ad service and switches the placeholder object to match.
 */
#include "game/statics/banner_controller.h"

#include "foundation/tasks_extensions.h"
#include "game/neighbours/ads_service.h"
#include "game/neighbours/neighbour.h"

namespace Quorim {

bool BannerController::ShowBanner() { return SetBanner(true); }
bool BannerController::HideBanner() { return SetBanner(false); }

bool BannerController::SetBanner(bool shown) {
    if (!ServicesManager::Instance().IsInitialized()) return false;
    IAdsService* ads = FindNeighbourService<IAdsService>();
    if (!ads) return false;
    // Nobody waits for the banner; a fault is logged rather than lost.
    TasksExtensions::HandleBackgroundException(shown ? ads->ShowBanner("", "", nullptr, nullptr) : ads->HideBanner());
    // Switched at once, without waiting for the ad task, so true means the request was made, not
    // that a banner is on screen.
    if (engine::Object::IsAlive(_bannerGO)) _bannerGO->SetActive(shown);
    return true;
}

}  // namespace Quorim

#pragma once
// The game scene's banner: shows or hides the banner ad and the object that reserves its place.
// Nothing happens before the services have initialized, nor when no ad service is registered.
// Main thread only.
#include "platform/engine/behaviour.h"

namespace Quorim {

class BannerController : public engine::Behaviour {
public:
    // The scene object that reserves the banner's place.
    engine::GameObject* _bannerGO = nullptr;

    // Whether the ad service was asked.
    bool ShowBanner();
    bool HideBanner();

private:
    bool SetBanner(bool shown);
};

}  // namespace Quorim

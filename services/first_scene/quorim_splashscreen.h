#pragma once
// The first scene's splash screen: shown for at least 1.2 s of game time, then, as soon as the
// services have finished starting, it hands over to the next scene in build order. A start-up that
// ends FAILED is logged as an error and hands over too, so the game never stays on the splash.
// Main thread only.
#include "platform/engine/behaviour.h"

namespace Quorim {

class QuorimSplashscreen : public engine::Behaviour {
public:
    static constexpr float kMinimumSeconds = 1.2f;

    // Starts the wait (a routine on this object); called by the data converter.
    void StartToWaitForServicesManager();
    // Loads, asynchronously and in place of this scene, the scene after the active one.
    void SkipScene();

    void OnDestroy() override;

private:
    engine::Routine WaitForServicesManager();
    void OnServicesInitialized();
    void OnServicesInitializationFailed();
    void Unsubscribe();

    bool subscribed_ = false;
    bool skipped_ = false;
};

}  // namespace Quorim

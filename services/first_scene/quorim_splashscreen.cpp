/*
 * Holds the first scene for a minimum time, then loads the next one once the services have
 * finished initializing, whether they succeeded or failed. If the outcome is known after the wait
 * it acts directly; otherwise it subscribes to both outcome events. Either way ends in SkipScene,
 * which drops the subscriptions and starts the load.
 */
#include "services/first_scene/quorim_splashscreen.h"

#include "platform/engine/debug_log.h"
#include "platform/engine/scene_manager.h"
#include "services/core/service_event.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"
#include "services/initializer/services_initializer.h"

namespace Quorim {

void QuorimSplashscreen::StartToWaitForServicesManager() { StartCoroutine(WaitForServicesManager()); }

engine::Routine QuorimSplashscreen::WaitForServicesManager() {
    co_await engine::WaitForSeconds{kMinimumSeconds};
    // The status is read before subscribing because initialization may have ended during the wait,
    // and an event already raised would not be seen. Nothing is awaited between this read and the
    // Add calls.
    const ServicesLocatorStatus status = ServicesManager::Instance().Status;
    if (status == ServicesLocatorStatus::INITIALIZED) {
        SkipScene();
    } else if (status == ServicesLocatorStatus::FAILED) {
        OnServicesInitializationFailed();
    } else {
        subscribed_ = true;
        ServicesManagerEvents::OnServicesInitialized().Add(
            ServiceEventHandler::Of(this, &QuorimSplashscreen::OnServicesInitialized));
        ServicesManagerEvents::OnServicesInitializationFailed().Add(
            ServiceEventHandler::Of(this, &QuorimSplashscreen::OnServicesInitializationFailed));
    }
}

void QuorimSplashscreen::OnServicesInitialized() { SkipScene(); }

// Reached from the event or directly from the wait; a failure is logged but does not hold the
// player on this scene.
void QuorimSplashscreen::OnServicesInitializationFailed() {
    engine::Debug::LogError("[QuorimSplashscreen] Services initialization failed, going on to the next scene. " +
                                ServicesInitializer::GetInitializationError(),
                            this);
    SkipScene();
}

void QuorimSplashscreen::SkipScene() {
    // Once only: the two events, or a second run, must not queue a second load.
    if (skipped_) return;
    skipped_ = true;
    Unsubscribe();
    engine::Debug::Log("SkipScene", this);
    // Scenes follow build order: from index 0 this loads index 1, so a scene must come after this
    // one in the build.
    engine::SceneManager::LoadSceneAsync(engine::SceneManager::GetActiveScene().buildIndex + 1);
}

// If the component is destroyed while still waiting, its handlers must go, since they point at
// this object.
void QuorimSplashscreen::OnDestroy() { Unsubscribe(); }

void QuorimSplashscreen::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    // The handlers are built anew here, so removal relies on their matching the added ones by
    // object and method.
    ServicesManagerEvents::OnServicesInitialized().Remove(ServiceEventHandler::Of(this, &QuorimSplashscreen::OnServicesInitialized));
    ServicesManagerEvents::OnServicesInitializationFailed().Remove(
        ServiceEventHandler::Of(this, &QuorimSplashscreen::OnServicesInitializationFailed));
}

}  // namespace Quorim

/*
 * Flips the stored sound and haptics flags and passes the result on to the audio listener and the
 * haptics service. Reads and flips share one default, so a flag never stored counts as on.
 */
#include "game/settings/settings_controller.h"

#include "game/neighbours/haptics.h"
#include "game/neighbours/neighbour.h"
#include "data/local/data_cache_local.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/audio/audio_source.h"
#include "services/core/services_manager.h"

namespace Quorim {
namespace {

using DataCacheLocalNS::DataCacheLocal;

DataCacheLocal* Store() { return ServicesManager::Instance().GetService<DataCacheLocal>(true); }

bool ReadFlag(const char* key) {
    DataCacheLocal* store = Store();
    return store ? store->GetBool(key, true) : true;
}

void FlipFlag(const char* key) {
    // The first flip of an absent flag stores false, because the missing value reads as true.
    if (DataCacheLocal* store = Store()) store->SetBool(key, !store->GetBool(key, true));
}

}  // namespace

int SettingsController::settingsStatusHash() {
    static const int hash = engine::Animator::StringToHash("status");
    return hash;
}

void SettingsController::OnEnable() {
    instance_ = this;
    if (settingsAnimator) settingsAnimator->Rebind();
    ApplySound();
}

void SettingsController::ToggleSettings() {
    if (!settingsAnimator) return;
    // The animator's own bool is the only record of open or shut, so no second copy can drift from
    // it.
    settingsAnimator->SetBool(settingsStatusHash(), !settingsAnimator->GetBool(settingsStatusHash()));
}

void SettingsController::ToggleSound() {
    FlipFlag(soundEnabledKey);
    ApplySound();
}

void SettingsController::ToggleHaptic() {
    FlipFlag(hapticEnabledKey);
    // Reads the flag back after the flip, so the service gets what the store really holds.
    if (auto* haptics = FindNeighbourService<IHapticFeedback>()) haptics->SetHapticEnabled(IsHapticEnabled());
}

bool SettingsController::IsSoundEnabled() { return ReadFlag(soundEnabledKey); }

bool SettingsController::IsHapticEnabled() { return ReadFlag(hapticEnabledKey); }

void SettingsController::ApplySound() { engine::AudioListener::set_volume(IsSoundEnabled() ? 1.0f : 0.0f); }

}  // namespace Quorim

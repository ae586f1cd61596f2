/*
 * Runs both toggles through one shared class, with a constant Kind supplying the names and
 * functions that differ.
 */
#include "game/settings/settings_flag_toggle.h"

#include "analytics/center/analytics_service.h"
#include "game/settings/settings_controller.h"
#include "platform/engine/ui/image.h"
#include "services/core/services_manager.h"

namespace Quorim {
namespace {

using Analytics::AnalyticsService;

// The hub queues what it gets before the registry has started, so it is taken unchecked.
AnalyticsService* Hub() { return ServicesManager::Instance().GetService<AnalyticsService>(true); }

// SettingsFlagToggle keeps only a reference to its Kind, so these must have static storage; a
// temporary would leave kind_ dangling.
constexpr SettingsFlagToggle::Kind kSound{"sound enabled", "sound toggled", &SettingsController::IsSoundEnabled,
                                      &SettingsController::ToggleSound};
constexpr SettingsFlagToggle::Kind kHaptic{"haptic enabled", "haptic toggled", &SettingsController::IsHapticEnabled,
                                       &SettingsController::ToggleHaptic};

}  // namespace

UIFlowSoundToggle::UIFlowSoundToggle() : SettingsFlagToggle(kSound) {}
UIFlowHapticToggle::UIFlowHapticToggle() : SettingsFlagToggle(kHaptic) {}

void SettingsFlagToggle::OnEnable() {
    UpdateUI();
    SetUserProperty();
}

void SettingsFlagToggle::UpdateUI() {
    if (image) image->sprite = kind_.isEnabled() ? on : off;
}

void SettingsFlagToggle::SetUserProperty() {
    if (AnalyticsService* hub = Hub()) hub->SetUserProperty(kind_.userProperty, rt::Value(kind_.isEnabled()));
}

void SettingsFlagToggle::OnClick() {
    // The flip comes first because the event, the property and the sprite below each read the flag
    // again. Without a panel they repeat the unchanged value: a flag that is on still sends 1.
    if (settingsController) (settingsController->*kind_.toggle)();
    if (AnalyticsService* hub = Hub()) hub->SendEvent(kind_.toggledEvent, kind_.isEnabled() ? 1.0f : 0.0f, nullptr);
    SetUserProperty();
    UpdateUI();
}

}  // namespace Quorim

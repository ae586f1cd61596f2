#pragma once
// The settings panel's sound and haptics toggles: each shows its flag with the on or off sprite,
// reports it as an analytics user property when enabled, and on a click flips the flag through
// the panel, sends its "toggled" event (1 when now on, else 0) and reports the property again.
// Without a panel nothing is flipped; without the analytics hub nothing is reported. Main thread only.
#include <memory>

#include "platform/engine/behaviour.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace Quorim {

class SettingsController;

class SettingsFlagToggle : public engine::Behaviour {
public:
    void OnEnable() override;
    void UpdateUI();
    void SetUserProperty();
    void OnClick();

    SettingsController* settingsController = nullptr;
    engine::Image* image = nullptr;
    std::shared_ptr<engine::Sprite> on;
    std::shared_ptr<engine::Sprite> off;

    // What a toggle stands for: its property and event names, its flag and the panel's flip.
    struct Kind {
        const char* userProperty;
        const char* toggledEvent;
        bool (*isEnabled)();
        void (SettingsController::*toggle)();
    };

protected:
    explicit SettingsFlagToggle(const Kind& kind) : kind_(kind) {}

private:
    const Kind& kind_;
};

class UIFlowSoundToggle : public SettingsFlagToggle {
public:
    UIFlowSoundToggle();
};

class UIFlowHapticToggle : public SettingsFlagToggle {
public:
    UIFlowHapticToggle();
};

}  // namespace Quorim

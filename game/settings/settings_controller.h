#pragma once
// SettingsController: the settings panel of the game scene. It slides open and shut through its
// animator's bool "status" and keeps the sound and haptics flags in the local store
// ("SoundEnabled", "HapticEnabled"; both true when absent). The last panel enabled is the instance.
//
// The sound flag drives the audio listener's volume (full when on, silent when off), applied when
// the panel is enabled and at every toggle. The local store is looked up in the registry at each
// use (without waiting for its start), so a store replaced by a restart is never used stale;
// without one the flags read true and toggles store nothing. Main thread only.
#include "platform/engine/behaviour.h"

namespace engine {
class Animator;
}

namespace Quorim {

class SettingsController : public engine::Behaviour {
public:
    static constexpr const char* soundEnabledKey = "SoundEnabled";
    static constexpr const char* hapticEnabledKey = "HapticEnabled";
    static int settingsStatusHash();  // the animator parameter "status" (open when true)

    static SettingsController* Instance() { return instance_.Get(); }

    // The panel slides to the other side.
    virtual void ToggleSettings();
    void ToggleSound();
    void ToggleHaptic();
    static bool IsSoundEnabled();
    static bool IsHapticEnabled();

    void OnEnable() override;

    engine::Animator* settingsAnimator = nullptr;

private:
    static void ApplySound();

    static inline engine::Ref<SettingsController> instance_;
};

}  // namespace Quorim

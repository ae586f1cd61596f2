/*
 * Describes the settings components to the type registry by name, so that scene data can refer to
 * their fields and methods.
 */
#include "game/settings/settings_types.h"

#include "game/settings/change_langage.h"
#include "game/settings/settings_controller.h"
#include "game/settings/settings_flag_toggle.h"
#include "game/settings/ui_flow_gdpr_button.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/ui/image.h"
#include "platform/runtime/type_registry.h"

namespace Quorim {

void RegisterSettingsTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Game.Settings");
    // The methods are what the settings panel's buttons call.
    RT_CLASS(m, SettingsController, "Quorim.SettingsController")
        RT_BASE(engine::Behaviour) RT_FIELD(settingsAnimator)
        RT_METHOD(ToggleSettings) RT_METHOD(ToggleSound) RT_METHOD(ToggleHaptic)
    RT_END();
    // Abstract, in line with its protected constructor: a Kind has to come from a subclass. The
    // fields and OnClick are listed once here, and both toggles below name this type as their
    // base.
    RT_CLASS(m, SettingsFlagToggle, "Quorim.SettingsFlagToggle")
        RT_BASE(engine::Behaviour) RT_ABSTRACT() RT_FIELD(settingsController) RT_FIELD(image) RT_FIELD(on) RT_FIELD(off)
        RT_METHOD(OnClick)
    RT_END();
    RT_CLASS(m, UIFlowSoundToggle, "Quorim.UIFlowSoundToggle") RT_BASE(SettingsFlagToggle) RT_END();
    RT_CLASS(m, UIFlowHapticToggle, "Quorim.UIFlowHapticToggle") RT_BASE(SettingsFlagToggle) RT_END();
    // No method is listed because Awake attaches the click action in code.
    RT_CLASS(m, UIFlowGDPRButton, "Quorim.UIFlowGDPRButton") RT_BASE(engine::Behaviour) RT_END();
    // The current index is left out, since Awake works it out from the list.
    RT_CLASS(m, ChangeLangage, "Quorim.ChangeLangage")
        RT_BASE(engine::Behaviour) RT_FIELD(_langageStrings) RT_METHOD(NextLangage)
    RT_END();
}

}  // namespace Quorim

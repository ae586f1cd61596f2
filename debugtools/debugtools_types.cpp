#include "debugtools/debugtools_types.h"

#include <memory>

#include "debugtools/commands/applovin_command.h"
#include "debugtools/console/log_system.h"
#include "debugtools/console/notification_view.h"
#include "debugtools/editor/in_game_editor.h"
#include "game/neighbours/neighbour.h"
#include "platform/runtime/type_registry.h"
#include "services/editor_flags/expose_attributes.h"

namespace Quorim {

void ApplovinCommand::ShowMediationDebugger() {
    if (auto* debugger = FindNeighbourService<IMediationDebugger>()) debugger->ShowMediationDebugger();
}

void RegisterDebugToolsTypes() {
    using namespace InGame::Editor;
    RegisterEditorSettingsTypes();
    RegisterNotificationTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.InGameEditor");
    RT_CLASS(m, LogSystem, "Quorim.InGame.Editor.LogSystem") RT_BASE(engine::Behaviour) RT_FIELD(showTime) RT_END();
    RT_CLASS(m, LogButton, "Quorim.InGame.Editor.LogButton") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, CellScript, "Quorim.InGame.Editor.CellScript") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, ApplovinCommand, "Quorim.ApplovinCommand")
        RT_BASE(engine::Behaviour) RT_ATTRIBUTE(std::make_shared<ExposeClassAttribute>())
        RT_METHOD(ShowMediationDebugger) RT_ATTRIBUTE([] {
            auto a = std::make_shared<ExposeMethodAttribute>();
            a->GroupName = "Applovin";
            return a;
        }())
    RT_END();
}

}  // namespace Quorim

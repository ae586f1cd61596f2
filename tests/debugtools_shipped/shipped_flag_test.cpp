// The shipped build: the executable links the services library's default availability, and the
// build option that would link the editor into it is off. With the editor unavailable its
// components remove their own objects and nothing is captured.
#include <gtest/gtest.h>

#include "debugtools/console/log_system.h"
#include "debugtools/debugtools_types.h"
#include "debugtools/editor/in_game_editor_ui.h"
#include "debugtools/editor/utility_functions.h"
#include "foundation/foundation_types.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/widget_types.h"
#include "services/editor_flags/in_game_editor.h"
#include "support/engine_world.h"

namespace {

using namespace Quorim::InGame::Editor;

TEST(ShippedBuild, TheDebugEditorIsUnavailable) {
    EXPECT_FALSE(Quorim::InGameEditor::IsAvailable);
    EXPECT_EQ(QR_APP_IN_GAME_EDITOR, 0) << "the executable is configured with the debug editor linked in";
}

TEST(ShippedBuild, EditorObjectsRemoveThemselvesAndNothingIsCaptured) {
    engine::RegisterEngineTypes();
    engine::RegisterWidgetTypes();
    Quorim::RegisterFoundationTypes();
    Quorim::RegisterDebugToolsTypes();
    testsupport::EngineWorld env;
    auto* console = env.world().CreateGameObject("Console");
    console->AddComponent<LogSystem>();
    auto* overlay = env.world().CreateGameObject("Overlay");
    overlay->AddComponent<InGameEditorUI>();
    auto* button = env.world().CreateGameObject("LogButton");
    button->AddComponent<LogButton>();
    auto* fps = env.world().CreateGameObject("FPS");
    fps->AddComponent<FPSCounter>();
    const engine::Ref<engine::GameObject> consoleRef = console, overlayRef = overlay, buttonRef = button;
    engine::Debug::Log("a line");
    env.Frames(3, 1.1);
    EXPECT_EQ(consoleRef.Get(), nullptr);
    EXPECT_EQ(overlayRef.Get(), nullptr);
    EXPECT_EQ(buttonRef.Get(), nullptr);
    EXPECT_FALSE(fps->activeSelf()) << "the counter deactivates itself";
    EXPECT_EQ(LogSystem::GetInstance(), nullptr);
}

}  // namespace

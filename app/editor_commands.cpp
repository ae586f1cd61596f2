/*
 * Gives the same four functions two bodies, chosen at compile time: calls into the debug tools, or
 * stubs, so callers need no #if of their own.
 */
#include "app/editor_commands.h"

#ifndef QR_APP_IN_GAME_EDITOR
// Left undefined, the switch counts as 0, and the debug tools' headers are then not needed to
// compile.
#define QR_APP_IN_GAME_EDITOR 0
#endif

#if QR_APP_IN_GAME_EDITOR
#include "debugtools/commands/command_session.h"
#include "debugtools/console/notification_view.h"
#include "debugtools/debugtools_types.h"
#include "debugtools/editor/in_game_editor.h"
#include "debugtools/editor/in_game_editor_ui.h"
#include "debugtools/editor/utility_functions.h"
#include "platform/engine/game_object.h"
#endif

namespace app {

#if QR_APP_IN_GAME_EDITOR
bool EditorCommandsAvailable() { return true; }
void RegisterEditorTypes() { Quorim::RegisterDebugToolsTypes(); }
// Makes a new overlay on each call, so main calls it once, before the first command.
void PrepareEditor() {
    using namespace Quorim::InGame::Editor;
    // The overlay as its template holds it: the tree, the utility switches and the toasts' switches.
    engine::GameObject* overlay = engine::GameObject::Create("InGameEditor");
    overlay->AddComponent<InGameEditorUI>();
    overlay->AddComponent<UtilityFunctions>();
    overlay->AddComponent<NotificationCommands>();
    InGameEditor::Instance()->OnGameStart();
}
std::string RunEditorCommand(const std::string& command) { return Quorim::InGame::Editor::CommandSession::Run(command); }
#else
// False makes the option check refuse --editor-command with exit code 2, before start-up.
bool EditorCommandsAvailable() { return false; }
void RegisterEditorTypes() {}
void PrepareEditor() {}
std::string RunEditorCommand(const std::string&) { return "the debug editor is not in this build"; }
#endif

}  // namespace app

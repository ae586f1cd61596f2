#pragma once
// The debug editor's command line fed from the executable's own (--editor-command), in an internal
// build made with the editor linked in (QR_IN_GAME_EDITOR=ON); the shipped build has none of it.
#include <string>

namespace app {

// Whether this executable was built with the debug editor.
bool EditorCommandsAvailable();
// Registers the editor's own types (its utility switches and toasts are commands too).
void RegisterEditorTypes();
// Puts the editor's overlay in the running game, once start-up has ended.
void PrepareEditor();
// Runs one command as the overlay's command line does and gives its outcome.
std::string RunEditorCommand(const std::string& command);

}  // namespace app

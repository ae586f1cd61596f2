/*
 * Runs one typed command through the overlay's own CommandLine: the text is completed, its
 * argument part is replaced by the typed one, and the command is launched. The representation and
 * instance come from the completer, and the result text is built from them after the launch.
 */
#include "debugtools/commands/command_session.h"

#include <exception>

#include "debugtools/commands/auto_completer.h"
#include "debugtools/editor/in_game_editor.h"

namespace Quorim::InGame::Editor {

std::string CommandSession::Run(const std::string& command) {
    CommandLine line;
    line.SetupCommands(InGameEditor::FindExposedClasses());
    const std::string::size_type typedOpen = command.rfind('(');
    line.OnInputFieldChanged(command);
    if (!line.TryAutoComplete() || !line.completer.HasPendingCommand()) return "no such command";
    const ParentExposedRepresentation* r = line.completer.PrevRepresentation();
    // A static member has no instance, so PrevInstance is dereferenced only for the others.
    rt::Object* instance = r->isStatic ? nullptr : *line.completer.PrevInstance();
    // The tester edits the completed text's values to the typed ones before launching.
    if (typedOpen != std::string::npos) {
        std::string edited = line.fieldText;
        // Typed "showFPS(False)" completed to "showFPS(True)" is cut to "showFPS", then gets
        // "(False)" back.
        if (const auto open = edited.rfind('('); open != std::string::npos) edited.resize(open);
        line.OnInputFieldChanged(edited + command.substr(typedOpen));
    }
    const auto* property = dynamic_cast<const ExposedPropertyRepresentation*>(r);
    const bool method = dynamic_cast<const ExposedMethodRepresentation*>(r) != nullptr;
    try {
        if (property && !property->property->CanWrite()) {
            line.ClearInput();
            return r->GetCommandKey(instance);
        }
        line.TryLaunchCommand();
        // The key is read after the launch, so a field or property reports its new value.
        return method ? "invoked" : r->GetCommandKey(instance);
    } catch (const std::exception& e) {
        return std::string("failed: ") + e.what();
    }
}

}  // namespace Quorim::InGame::Editor

#pragma once
// The debug editor's command line: groups to search (InputCommand), completion of
// "group:instance:member" texts that cycles through matches (AutoCompleter), the persisted history
// of launched commands (CommandHistory), the character-to-key table of the open key, and the
// overlay's parameter parsing and launch (CommandLine). Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "debugtools/editor/in_game_editor.h"
#include "platform/engine/input.h"

namespace Quorim::InGame::Editor {

struct InputCommand {
    std::string GroupName;
    Representations ExposedRepresentations;
    std::vector<rt::Object*> Instances;
};

class AutoCompleter {
public:
    static constexpr char COMMAND_SEPARATOR = ':';

    void InitCommands(std::vector<InputCommand> commands) { _inputCommands = std::move(commands); }
    bool TryAutoComplete(std::string& text);
    void ClearCommands(const std::string& currentText);
    bool HasPendingCommand() const { return _prevInputCommand && _prevInstance && _prevCommandRepresentation; }
    std::vector<rt::Value> GetCommandParameters() const;
    void LaunchCommand(const std::vector<rt::Value>& parameters) const;
    const InputCommand* PrevInputCommand() const { return _prevInputCommand; }
    std::optional<rt::Object*> PrevInstance() const { return _prevInstance; }
    const ParentExposedRepresentation* PrevRepresentation() const { return _prevCommandRepresentation; }
    static std::string GetInstanceName(rt::Object* instance);

private:
    bool FindGroup(std::string& group, std::string& instance, std::string& member);
    void FindInstance(const InputCommand& command, std::string& instance, std::string& member);
    void FindMember(const InputCommand& command, rt::Object* instance, std::string& member);

    std::vector<InputCommand> _inputCommands;
    const InputCommand* _prevInputCommand = nullptr;
    int _prevInputCommandIndex = -1;
    std::optional<rt::Object*> _prevInstance;  // a chosen static "instance" is a null pointer
    int _prevInstanceIndex = -1;
    const ParentExposedRepresentation* _prevCommandRepresentation = nullptr;
    std::string _prevCommandKey;
    int _prevCommandRepresentationIndex = -1;
};

class CommandHistory {
public:
    static constexpr const char* PREFS_KEY = "ingame_editor_commands_history";
    static constexpr char COMMANDS_SEPARATOR = '|';
    enum class CommandType { NONE = 0, PREV = 1, NEXT = 2 };

    explicit CommandHistory(int bufferSize) : _bufferSize(bufferSize) {}
    void LoadCommands();
    void SaveCommands();
    void AddCommand(const std::string& command);
    std::string GetPreviousCommand();
    std::string GetNextCommand();
    void ClearCommandsHistory();
    const std::vector<std::string>& Commands() const { return _commandsList; }

private:
    std::vector<std::string> _commandsList;
    int _bufferSize;
    int _previousBufferIndex = 0;
    CommandType _lastCommandType = CommandType::NONE;
};

class InputCommandHelper {
public:
    // The key a character names: letters and punctuation their ASCII key, digits the keypad's,
    // '²' the quote key; none for anything else.
    static std::optional<engine::KeyCode> ChartoKeycode(char16_t c);
    static bool ContainsString(const std::optional<std::string>& reference, const std::optional<std::string>& typed);
};

// Typed commands as the overlay runs them: completion, parsing of the parenthesised values, the
// history and the launch.
class CommandLine {
public:
    CommandLine() : history(30) {}
    AutoCompleter completer;
    CommandHistory history;
    std::string _currentCommandString, _autoCompletedCommandString;
    std::string fieldText;  // what the command field shows

    // One group per exposed class and group name, classes in the given order; loads the history.
    void SetupCommands(const std::vector<const rt::TypeInfo*>& classes);
    void OnInputFieldChanged(const std::string& text);
    bool TryAutoComplete();
    // Completes first when nothing is pending; true when a command was launched.
    bool TryLaunchCommand();
    void ClearInput();
    void UpdateToPreviousCommand();
    void UpdateToNextCommand();
    // Replaces each value by the matching comma-separated part between the last "(" and the last
    // ")", converted from invariant text to the value's type. False when there is no such part.
    static bool TryParseParameters(const std::string& text, std::vector<rt::Value>& values);
};

}  // namespace Quorim::InGame::Editor

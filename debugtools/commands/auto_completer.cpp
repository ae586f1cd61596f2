/*
 * Turns a partly typed "group:instance:member(values)" text into a chosen object member and runs
 * it. Classes are first gathered into searchable groups; completion then narrows the text level by
 * level, remembering the choice at each level so that a repeated request moves on to the next
 * match. A launch needs all three choices: it reads the member's present values, overwrites those
 * given in parentheses, records the text in the history and sets the member. Editing the text
 * forgets only the levels left empty, while a launch forgets them all.
 */
#include "debugtools/commands/auto_completer.h"

#include <algorithm>
#include <cctype>

#include "foundation/secret_masking.h"
#include "foundation/type_reflection.h"
#include "platform/engine/component.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/preferences.h"
#include "platform/runtime/culture.h"
#include "platform/runtime/number_parse.h"
#include "platform/runtime/type_registry.h"

namespace Quorim::InGame::Editor {
namespace {

// The result has at least one part, so callers may read parts[0] unchecked. Empty parts are kept:
// "a::b" gives "a", "" and "b", and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// ContainsString finds an empty text in any candidate, so the empty check is what stops an untyped
// level from selecting the first entry.
bool Matches(const std::string& candidate, const std::string& typed) {
    return !typed.empty() && InputCommandHelper::ContainsString(candidate, typed);
}

// Overflow and malformed text raise different exceptions: for std::int8_t, "300" is out of range
// while "abc" is a format error. Thousands separators are accepted for floating-point types only.
template <class T> rt::Value ParseInvariant(const std::string& text) {
    T out{};
    rt::ParseStatus status;
    if constexpr (std::is_floating_point_v<T>)
        status = rt::ParseNumber(text, out, rt::NumberStyles::Float | rt::NumberStyles::AllowThousands, rt::Culture::Invariant());
    else
        status = rt::ParseNumber(text, out, rt::NumberStyles::Integer, rt::Culture::Invariant());
    if (status == rt::ParseStatus::Overflow) throw rt::OverflowException("Value was either too large or too small.");
    if (status != rt::ParseStatus::Ok) throw rt::FormatException("Input string was not in a correct format.");
    return rt::Value(out);
}

// The standard converter of the value's current type, reading invariant text.
rt::Value ConvertInvariant(const std::string& text, const rt::Value& like) {
    using K = rt::Value::Kind;
    // The kind of the value already held picks the parser, so the typed text needs no type marks
    // of its own.
    switch (like.GetKind()) {
        case K::String: return rt::Value(text);
        case K::Bool: {
            std::string t = text;
            std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
            if (t == "true") return rt::Value(true);
            if (t == "false") return rt::Value(false);
            throw rt::FormatException("String '" + text + "' was not recognized as a valid Boolean.");
        }
        case K::Int8: return ParseInvariant<std::int8_t>(text);
        case K::UInt8: return ParseInvariant<std::uint8_t>(text);
        case K::Int16: return ParseInvariant<std::int16_t>(text);
        case K::UInt16: return ParseInvariant<std::uint16_t>(text);
        case K::Int32: return ParseInvariant<std::int32_t>(text);
        case K::UInt32: return ParseInvariant<std::uint32_t>(text);
        case K::Int64: return ParseInvariant<std::int64_t>(text);
        case K::UInt64: return ParseInvariant<std::uint64_t>(text);
        case K::Float: return ParseInvariant<float>(text);
        case K::Double: return ParseInvariant<double>(text);
        // Enum names must match exactly, including case, unlike the booleans above. Names and
        // values are parallel lists, so the index of the name selects the value.
        case K::Enum: {
            const rt::TypeInfo* t = like.AsEnum().type;
            const auto& names = t->GetEnumNames();
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == text) return rt::Value(rt::EnumValue{t, t->GetEnumValues()[i]});
            throw rt::ArgumentException("Requested value '" + text + "' was not found.");
        }
        default: throw rt::InvalidCastException("No converter for " + rt::DescribeValueType(like) + ".");
    }
}

// The command text as it may be kept and logged: a secret member's values masked.
std::string Kept(const std::string& text, const ParentExposedRepresentation* r) {
    // With a secret member, "Set(abc)" keeps "Set(" and ")" around the mask. Text without a
    // parenthesised part, or with nothing between the parentheses, is returned as typed.
    if (!r || !r->IsSecret()) return text;
    auto open = text.rfind('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open || close == open + 1) return text;
    return text.substr(0, open + 1) + SecretMasking::Mask + text.substr(close);
}

}  // namespace

// ---- AutoCompleter ------------------------------------------------------------------------------

std::string AutoCompleter::GetInstanceName(rt::Object* instance) {
    // A null instance stands for the static side of a class and gets a name of its own, so it can
    // be typed and matched like a real object.
    if (!instance) return "STATIC";
    if (auto* o = dynamic_cast<engine::Object*>(instance)) return o->name();
    return "NO_NAME";
}

// Missing parts count as empty, and text is rewritten only when a group was found. The member is
// appended only after a non-empty instance, so "Sh" can become "Shop:Main:" when Shop has the
// single instance Main.
bool AutoCompleter::TryAutoComplete(std::string& text) {
    if (text.empty()) return false;
    auto parts = Split(text, COMMAND_SEPARATOR);
    std::string group = parts[0];
    std::string instance = parts.size() > 1 ? parts[1] : "";
    std::string member = parts.size() > 2 ? parts[2] : "";
    if (!FindGroup(group, instance, member)) return false;
    text = group + ":" + instance;
    if (!instance.empty()) text += ":" + member;
    return true;
}

bool AutoCompleter::FindGroup(std::string& group, std::string& instance, std::string& member) {
    // Once an instance is typed under the group chosen before, the group stays fixed; searching
    // again would cycle to another group while the user is completing a lower level.
    if (!instance.empty() && _prevInputCommand && _prevInputCommand->GroupName == group) {
        group = _prevInputCommand->GroupName;
        FindInstance(*_prevInputCommand, instance, member);
        return true;
    }
    const int n = static_cast<int>(_inputCommands.size());
    for (int i = 0; i < n; ++i) {
        const InputCommand& c = _inputCommands[i];
        if (!Matches(c.GroupName, group)) continue;
        // Skips the previous choice and all entries up to it, which makes a repeated request
        // advance.
        if (_prevInputCommand && (c.GroupName == _prevInputCommand->GroupName || i <= _prevInputCommandIndex)) continue;
        bool later = false;
        for (int j = i + 1; j < n && !later; ++j) later = Matches(_inputCommands[j].GroupName, group);
        // With matches at 0, 1 and 2, successive requests store 0, 1 and then -1. The -1 lets the
        // next search start from the top again, and the name check above still prevents choosing
        // the same group twice running.
        _prevInputCommandIndex = later ? i : -1;
        group = c.GroupName;
        // This points into _inputCommands, so it is valid only while that vector keeps its
        // elements in place.
        _prevInputCommand = &c;
        FindInstance(c, instance, member);
        return true;
    }
    return false;
}

void AutoCompleter::FindInstance(const InputCommand& command, std::string& instance, std::string& member) {
    // A typed member under the remembered instance moves the cycling down to the members, as
    // FindGroup does for instances.
    if (!member.empty() && _prevInstance && GetInstanceName(*_prevInstance) == instance) {
        instance = GetInstanceName(*_prevInstance);
        FindMember(command, *_prevInstance, member);
        return;
    }
    const auto& list = command.Instances;
    // A sole instance is taken without comparing it with the typed text, as there is nothing to
    // choose between. If it is already the remembered one, the search below runs instead.
    if (list.size() == 1 && (!_prevInstance || GetInstanceName(*_prevInstance) != GetInstanceName(list[0]))) {
        _prevInstanceIndex = -1;
        instance = GetInstanceName(list[0]);
        _prevInstance = list[0];
        FindMember(command, list[0], member);
        return;
    }
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
        const std::string name = GetInstanceName(list[i]);
        if (!Matches(name, instance)) continue;
        if (_prevInstance && (name == GetInstanceName(*_prevInstance) || i <= _prevInstanceIndex)) continue;
        bool later = false;
        for (int j = i + 1; j < n && !later; ++j) later = Matches(GetInstanceName(list[j]), instance);
        _prevInstanceIndex = later ? i : -1;
        instance = name;
        _prevInstance = list[i];
        FindMember(command, list[i], member);
        return;
    }
}

void AutoCompleter::FindMember(const InputCommand& command, rt::Object* instance, std::string& member) {
    // Typed values are not part of the name: "gold(5)" is searched as "gold".
    if (auto p = member.find('('); p != std::string::npos) member.resize(p);
    const auto& reps = command.ExposedRepresentations;
    std::vector<std::string> keys;
    keys.reserve(reps.size());
    // Static members get a null instance here, as they do in GetCommandParameters and
    // LaunchCommand.
    for (const auto& r : reps) keys.push_back(r->GetCommandKey(r->isStatic ? nullptr : instance));
    const int n = static_cast<int>(keys.size());
    std::string lastMatch;
    bool anyMatch = false;
    for (int i = 0; i < n; ++i) {
        if (!Matches(keys[i], member)) continue;
        anyMatch = true;
        lastMatch = keys[i];
        if (_prevCommandRepresentation && (keys[i] == _prevCommandKey || i <= _prevCommandRepresentationIndex)) continue;
        bool later = false;
        for (int j = i + 1; j < n && !later; ++j) later = Matches(keys[j], member);
        _prevCommandRepresentationIndex = later ? i : -1;
        member = keys[i];
        _prevCommandRepresentation = reps[i].get();
        _prevCommandKey = keys[i];
        return;
    }
    // Reached when every match was skipped, typically because the only one is already chosen. The
    // full key is still written back, so "gold" shows as "AddGold" on a second request too, and
    // the remembered member stays.
    if (anyMatch) member = lastMatch;
}

// An absent part differs from an empty one: "Shop" forgets nothing, "Shop:" forgets the instance,
// and "Shop::" forgets instance and member. Each choice is dropped together with its cycling
// index, so the next search starts from the top.
void AutoCompleter::ClearCommands(const std::string& currentText) {
    auto forgetGroup = [&] { _prevInputCommand = nullptr, _prevInputCommandIndex = -1; };
    auto forgetInstance = [&] { _prevInstance.reset(), _prevInstanceIndex = -1; };
    auto forgetMember = [&] { _prevCommandRepresentation = nullptr, _prevCommandKey.clear(), _prevCommandRepresentationIndex = -1; };
    if (currentText.empty()) {
        forgetGroup(), forgetInstance(), forgetMember();
        return;
    }
    auto parts = Split(currentText, COMMAND_SEPARATOR);
    if (parts[0].empty()) forgetGroup();
    if (parts.size() >= 2 && parts[1].empty()) forgetInstance();
    if (parts.size() >= 3 && parts[2].empty()) forgetMember();
}

std::vector<rt::Value> AutoCompleter::GetCommandParameters() const {
    // This check also guarantees that _prevInstance holds a value before it is dereferenced; the
    // held pointer may itself be null.
    if (!HasPendingCommand()) return {};
    auto* r = _prevCommandRepresentation;
    return r->Get(r->isStatic ? nullptr : *_prevInstance);
}

void AutoCompleter::LaunchCommand(const std::vector<rt::Value>& parameters) const {
    if (!HasPendingCommand()) return;
    auto* r = _prevCommandRepresentation;
    r->Set(r->isStatic ? nullptr : *_prevInstance, &parameters);
}

// ---- CommandHistory -----------------------------------------------------------------------------

void CommandHistory::LoadCommands() {
    // An empty stored text loads as one empty entry, because Split returns at least one part.
    _commandsList = Split(engine::Preferences::GetString(PREFS_KEY, ""), COMMANDS_SEPARATOR);
    _previousBufferIndex = std::max(0, static_cast<int>(_commandsList.size()) - 1);
}

// Entries are stored and logged as they are, so secret values have to be masked before they reach
// AddCommand; TryLaunchCommand does this through Kept.
void CommandHistory::SaveCommands() {
    std::string text;
    for (std::size_t i = 0; i < _commandsList.size(); ++i) {
        if (i) text += COMMANDS_SEPARATOR;
        text += _commandsList[i];
    }
    engine::Preferences::SetString(PREFS_KEY, text);
    engine::Debug::Log("historic of commands : " + text);
}

void CommandHistory::AddCommand(const std::string& command) {
    _commandsList.push_back(command);
    // With room for 30 entries, the 31st pushes out the oldest. The index is set afterwards, so it
    // points at the newest entry of the shortened list.
    if (static_cast<int>(_commandsList.size()) > _bufferSize) _commandsList.erase(_commandsList.begin());
    _previousBufferIndex = static_cast<int>(_commandsList.size()) - 1;
    _lastCommandType = CommandType::NONE;
    SaveCommands();
}

// After a step back the index lies one below the entry shown; after a step forward it is on that
// entry, hence the extra decrement. With a, b, c and index 2, two calls return c and b and leave
// 0; stepping back past a wraps to c.
std::string CommandHistory::GetPreviousCommand() {
    if (_commandsList.empty()) return "";
    const int n = static_cast<int>(_commandsList.size());
    int i = _previousBufferIndex;
    if (_lastCommandType == CommandType::NEXT) --i;
    if (i < 0) i = n - 1;
    if (i >= n) i = n - 1;
    _previousBufferIndex = i - 1;
    _lastCommandType = CommandType::PREV;
    return _commandsList[i];
}

std::string CommandHistory::GetNextCommand() {
    if (_commandsList.empty()) return "";
    const int n = static_cast<int>(_commandsList.size());
    // Adding 2 makes up for the index lying one below the entry shown: after c and b it is 0, so
    // the next entry is 2, which is c.
    _previousBufferIndex += _lastCommandType == CommandType::PREV ? 2 : 1;
    if (_previousBufferIndex >= 0 && _previousBufferIndex < n) {
        _lastCommandType = CommandType::NEXT;
        return _commandsList[_previousBufferIndex];
    }
    // Past the newest entry the result is an empty text, and the index returns to the end so that
    // a step back gives the newest entry again.
    _previousBufferIndex = n - 1;
    _lastCommandType = CommandType::NONE;
    return "";
}

void CommandHistory::ClearCommandsHistory() {
    _commandsList.clear();
    _previousBufferIndex = 0;
    SaveCommands();
}

// ---- InputCommandHelper -------------------------------------------------------------------------

std::optional<engine::KeyCode> InputCommandHelper::ChartoKeycode(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<engine::KeyCode>(c);
    // Codes left out of these ranges, such as '%' (37) and the capitals, give no key; digits are
    // handled below.
    if ((c >= 33 && c <= 36) || (c >= 38 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96))
        return static_cast<engine::KeyCode>(c);
    if (c >= u'0' && c <= u'9') return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Keypad0) + (c - u'0'));
    if (c == 178) return static_cast<engine::KeyCode>(39);
    return std::nullopt;
}

bool InputCommandHelper::ContainsString(const std::optional<std::string>& reference, const std::optional<std::string>& typed) {
    if (!reference || !typed) return false;
    auto lower = [](std::string s) {
        // The cast matters: std::tolower is undefined for negative values, which a plain char can
        // hold for non-ASCII bytes.
        for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    return lower(*reference).find(lower(*typed)) != std::string::npos;
}

// ---- CommandLine --------------------------------------------------------------------------------

void CommandLine::SetupCommands(const std::vector<const rt::TypeInfo*>& classes) {
    std::vector<InputCommand> commands;
    for (const rt::TypeInfo* c : classes) {
        Representations members = InGameEditor::FindExposedFields(*c);
        for (auto& p : InGameEditor::FindExposedProperties(*c)) members.push_back(p);
        for (auto& m : InGameEditor::FindExposedMethods(*c)) members.push_back(m);
        // A snapshot taken at setup and copied into each group of the class; objects created later
        // are not in it.
        const auto instances = InGameEditor::GetInstancesOfType(*c);
        std::vector<InputCommand> groups;
        for (auto& m : members) {
            const auto& g = m->exposeAttribute->GroupName;
            std::string name = g && !g->empty() ? *g : TypeReflection::GetSimpleName(*c);
            auto it = std::find_if(groups.begin(), groups.end(), [&](const InputCommand& x) { return x.GroupName == name; });
            if (it == groups.end()) {
                groups.push_back({name, {}, instances});
                // push_back may move the elements, so the iterator has to be taken anew.
                it = groups.end() - 1;
            }
            it->ExposedRepresentations.push_back(m);
        }
        for (auto& g : groups) commands.push_back(std::move(g));
    }
    completer.InitCommands(std::move(commands));
    history.LoadCommands();
}

void CommandLine::OnInputFieldChanged(const std::string& text) {
    fieldText = text;
    _currentCommandString = _autoCompletedCommandString = text;
    completer.ClearCommands(text);
}

bool CommandLine::TryAutoComplete() {
    // Each request starts from the typed text, not from the last completion. Typing "Sh" thus
    // keeps matching every group containing "sh", whereas the completed name would narrow the
    // search to itself.
    _autoCompletedCommandString = _currentCommandString;
    if (!completer.TryAutoComplete(_autoCompletedCommandString)) return false;
    engine::Debug::Log("found type for " + Kept(_currentCommandString, completer.PrevRepresentation()));
    fieldText = _autoCompletedCommandString;
    return true;
}

bool CommandLine::TryLaunchCommand() {
    bool completedNow = false;
    // Completion may fill in only part of the text; then the field has changed although the launch
    // returns false.
    if (!completer.HasPendingCommand()) completedNow = TryAutoComplete();
    if (!completer.HasPendingCommand()) return false;
    // Completion replaces the typed member with its key and so loses the typed values. When it has
    // just run, the values must come from the text as typed.
    const std::string text = completedNow ? _currentCommandString : _autoCompletedCommandString;
    std::vector<rt::Value> values = completer.GetCommandParameters();
    // The result is ignored on purpose: without parentheses the member is set with the values just
    // read from it. A failed conversion throws here, before anything is recorded or launched.
    TryParseParameters(text, values);
    history.AddCommand(Kept(text, completer.PrevRepresentation()));
    completer.LaunchCommand(values);
    // Both texts must be empty before ClearInput, which passes the current one to ClearCommands;
    // only an empty text forgets all three levels.
    _currentCommandString.clear();
    _autoCompletedCommandString.clear();
    ClearInput();
    return true;
}

void CommandLine::ClearInput() {
    completer.ClearCommands(_currentCommandString);
    fieldText.clear();
}

void CommandLine::UpdateToPreviousCommand() { fieldText = _currentCommandString = history.GetPreviousCommand(); }
void CommandLine::UpdateToNextCommand() { fieldText = _currentCommandString = history.GetNextCommand(); }

bool CommandLine::TryParseParameters(const std::string& text, std::vector<rt::Value>& values) {
    const auto open = text.rfind('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    // For "Set(3,true)" the parts are "3" and "true". Surplus parts are ignored, and values
    // without a part stay as they were. Quotes are removed after splitting, so a comma inside
    // quotes still separates.
    auto parts = Split(text.substr(open + 1, close - open - 1), ',');
    for (std::size_t i = 0; i < parts.size() && i < values.size(); ++i) {
        std::string part;
        for (char c : parts[i])
            if (c != '"') part += c;
        values[i] = ConvertInvariant(part, values[i]);
    }
    return true;
}

}  // namespace Quorim::InGame::Editor

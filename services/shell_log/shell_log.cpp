/*
 * Filters tagged lines and passes them on to U, one channel per kind. The settings object is
 * shared static state, made when a plain line first needs it; warnings and errors do not touch it.
 */
#include "services/shell_log/shell_log.h"

#include "services/config/config_getter.h"
#include "services/shell_log/u.h"

namespace Quorim {

std::shared_ptr<ConsoleTagEnablerObject> ShellLog::consoleTagEnablerObject;

void ShellLog::CreateTagSettingsObject() {
    consoleTagEnablerObject = ConfigGetter::LoadResource<ConsoleTagEnablerObject>(ConsoleTagEnablerObject::kResourcePath);
    // Without a stored resource, a new object stands in, so the pointer is set for the callers.
    if (!consoleTagEnablerObject) consoleTagEnablerObject = std::make_shared<ConsoleTagEnablerObject>();
}

bool ShellLog::CheckIfTagIsEnabled(LogSource tag, bool isCustomTag) {
    if (!consoleTagEnablerObject) CreateTagSettingsObject();
    return isCustomTag ? consoleTagEnablerObject->AreCustomTagsEnabled() : consoleTagEnablerObject->IsTagEnabled(tag);
}

void ShellLog::SubLog(const std::optional<std::string>& customTag, LogSource tag, LogType kind, const std::string& line) {
    // A plain line of a disabled tag is dropped before its tag text is made.
    if (kind == LogType::Log && !CheckIfTagIsEnabled(tag, customTag.has_value())) return;
    // With an empty custom tag, Log("", "hi") is filtered as custom but written under "shell", the
    // tag Dispatch supplies.
    const std::string tagText = customTag && !customTag->empty() ? *customTag : LogSourceTag(tag);
    switch (kind) {
        case LogType::Error: U::LogError(line, tagText); break;
        case LogType::Warning: U::LogWarning(line, tagText); break;
        case LogType::Log: U::Log(line, tagText); break;
    }
}

}  // namespace Quorim

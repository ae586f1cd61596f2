#pragma once
// Tagged log front of the shell modules. Every line carries a tag, a fixed LogSource (written in
// lower case) or a free text; plain lines pass only for tags switched on in the tag settings,
// warnings and errors always pass. Texts and extra values are written in their text form, joined
// by single spaces.
//
// Call shapes: Log(LogSource, text, values...), Log("tag", text, values...), Log(text, values...).
// A first argument that is a text followed by at least one more argument is the free-text tag.
//
// Main thread only (the tag settings are read and filled without a lock).
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/runtime/type_registry.h"
#include "services/shell_log/console_tag_enabler_object.h"
#include "services/shell_log/log_source.h"

namespace Quorim {

class ShellLog {
public:
    using LogSource = Quorim::LogSource;
    using LogType = ShellLogType;

    // The tag settings; loaded (or made in memory) on first use of a plain line. Replaceable.
    static std::shared_ptr<ConsoleTagEnablerObject> consoleTagEnablerObject;

    template <class T, class... V> static void Log(LogSource tag, const T& text, const V&... values) {
        SubLog(std::nullopt, tag, LogType::Log, Join(text, values...));
    }
    template <class A, class... V> static void Log(const A& first, const V&... rest) {
        Dispatch(LogType::Log, first, rest...);
    }
    template <class T, class... V> static void LogWarning(LogSource tag, const T& text, const V&... values) {
        SubLog(std::nullopt, tag, LogType::Warning, Join(text, values...));
    }
    template <class A, class... V> static void LogWarning(const A& first, const V&... rest) {
        Dispatch(LogType::Warning, first, rest...);
    }
    template <class T, class... V> static void LogError(LogSource tag, const T& text, const V&... values) {
        SubLog(std::nullopt, tag, LogType::Error, Join(text, values...));
    }
    template <class A, class... V> static void LogError(const A& first, const V&... rest) {
        Dispatch(LogType::Error, first, rest...);
    }

    static bool CheckIfTagIsEnabled(LogSource tag, bool isCustomTag);
    static void CreateTagSettingsObject();

    // The text form of one value.
    template <class T> static std::string Text(const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else if constexpr (std::is_base_of_v<std::exception, T>) {
            return value.what();  // LogError(exception) writes the exception's message
        } else if constexpr (std::is_base_of_v<rt::Object, T>) {
            return value.ToString();
        } else {
            return rt::ToValue(value).ToString();
        }
    }

private:
    template <class T, class... V> static std::string Join(const T& text, const V&... values) {
        std::string line = Text(text);
        ((line += ' ', line += Text(values)), ...);
        return line;
    }
    template <class A, class... V> static void Dispatch(LogType kind, const A& first, const V&... rest) {
        if constexpr (std::is_convertible_v<const A&, std::string_view> && sizeof...(V) >= 1) {
            SubLog(std::string(std::string_view(first)), LogSource::Shell, kind, Join(rest...));
        } else {
            SubLog(std::nullopt, LogSource::Shell, kind, Join(first, rest...));
        }
    }
    static void SubLog(const std::optional<std::string>& customTag, LogSource tag, LogType kind, const std::string& line);
};

}  // namespace Quorim

/*
 * Writes log lines to the engine's debug log in three severities. Each severity has the same four
 * overloads, with or without a tag and a context object; they differ only in the channel given to
 * Write and in whether Tagged adds the prefix first.
 */
#include "services/shell_log/u.h"

#include <string>

#include "platform/engine/debug_log.h"

namespace Quorim {
namespace {

using Channel = void (*)(const std::string&, const engine::Object*);

// Tagged("ready", "shop") gives "[shop]: ready"; an empty tag still leaves its brackets.
std::string Tagged(std::string_view message, std::string_view tag) {
    std::string line = "[";
    line += tag;
    line += "]: ";
    line += message;
    return line;
}

// The channels take a std::string, so the view is copied into a temporary that lives only until
// the channel returns.
void Write(Channel channel, std::string_view message, const engine::Object* context) {
    channel(std::string(message), context);
}

}  // namespace

// The string from Tagged lasts until the end of the full expression, so the view passed to Write
// stays valid throughout the call.
void U::Log(std::string_view m, std::string_view tag) { Write(engine::Debug::Log, Tagged(m, tag), nullptr); }
void U::Log(std::string_view m) { Write(engine::Debug::Log, m, nullptr); }
void U::Log(std::string_view m, const engine::Object* c) { Write(engine::Debug::Log, m, c); }
void U::Log(std::string_view m, const engine::Object* c, std::string_view tag) { Write(engine::Debug::Log, Tagged(m, tag), c); }

void U::LogWarning(std::string_view m, std::string_view tag) { Write(engine::Debug::LogWarning, Tagged(m, tag), nullptr); }
void U::LogWarning(std::string_view m) { Write(engine::Debug::LogWarning, m, nullptr); }
void U::LogWarning(std::string_view m, const engine::Object* c) { Write(engine::Debug::LogWarning, m, c); }
void U::LogWarning(std::string_view m, const engine::Object* c, std::string_view tag) {
    Write(engine::Debug::LogWarning, Tagged(m, tag), c);
}

void U::LogError(std::string_view m, std::string_view tag) { Write(engine::Debug::LogError, Tagged(m, tag), nullptr); }
void U::LogError(std::string_view m) { Write(engine::Debug::LogError, m, nullptr); }
void U::LogError(std::string_view m, const engine::Object* c) { Write(engine::Debug::LogError, m, c); }
void U::LogError(std::string_view m, const engine::Object* c, std::string_view tag) {
    Write(engine::Debug::LogError, Tagged(m, tag), c);
}

}  // namespace Quorim

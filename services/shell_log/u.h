#pragma once
// The tagged log facade's sink: "[tag]: text" (or the text alone) to the engine's plain, warning
// or error log. Callable from any thread (the engine log is thread-safe).
#include <string_view>

namespace engine {
class Object;
}

namespace Quorim {

class U {
public:
    static void Log(std::string_view message, std::string_view tag);
    static void Log(std::string_view message);
    static void Log(std::string_view message, const engine::Object* context);
    static void Log(std::string_view message, const engine::Object* context, std::string_view tag);

    static void LogWarning(std::string_view message, std::string_view tag);
    static void LogWarning(std::string_view message);
    static void LogWarning(std::string_view message, const engine::Object* context);
    static void LogWarning(std::string_view message, const engine::Object* context, std::string_view tag);

    static void LogError(std::string_view message, std::string_view tag);
    static void LogError(std::string_view message);
    static void LogError(std::string_view message, const engine::Object* context);
    static void LogError(std::string_view message, const engine::Object* context, std::string_view tag);
};

}  // namespace Quorim

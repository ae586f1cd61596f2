#pragma once
// The logger core shared by every front: filters a line by the settings object, decorates it with
// the emitter id and colour, and hands it to the engine's log.
//
// Threading: callable from any thread (services log from background tasks too). The settings slot
// and the emitter-id cache are guarded; the engine log is thread-safe.
#include <optional>
#include "platform/runtime/source_location.h"
#include <string>
#include <string_view>

#include "platform/runtime/object.h"
#include "services/core/i_service.h"
#include "services/logging/log_severity.h"

namespace engine {
class Object;
}

namespace Quorim::Logging {

class DravLoggerSettings;

// The logger as a registered service; the core itself is static and needs no initialization.
class DravLogger : public rt::Object, public IService {
public:
    // Succeeds at once with the shared success response.
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override {}

    // Which core runs: the development builds' or the store builds'. Defaults to how this program
    // was built; tests may switch it.
    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuild(bool development);

    // The core. `emitterId` missing (not empty) lets the settings infer it from the caller.
    static void LogWithSeverity(const std::optional<std::string>& emitterId, LogSeverity severity, std::string_view message,
                                const engine::Object* context = nullptr,
                                const rt::SourceLocation& caller = rt::SourceLocation::current());

    // "<color=#RRGGBB>text</color>" decoration rules, exposed for the fronts that share them.
    static bool IsWhite(float r, float g, float b, float a);
    static std::string HexRgb(float r, float g, float b);

    void LogVerbose(const std::string& emitterId, std::string_view message);
    void LogInfo(const std::string& emitterId, std::string_view message);
    void LogDebug(const std::string& emitterId, std::string_view message);
    void LogWarning(const std::string& emitterId, std::string_view message);
    void LogError(const std::string& emitterId, std::string_view message);
    void LogException(const std::string& emitterId, std::string_view message);

    // The emitter's minimum, or ERROR when the settings have no entry (or there are no settings).
    LogSeverity GetEmitterSeverity(const std::optional<std::string>& emitterId) const;
};

}  // namespace Quorim::Logging

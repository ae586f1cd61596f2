#pragma once
// The logger's settings object ("QuorimServices/DebugTools" / "DravLogger"): on/off switch, the
// builds' minimum severities and each emitter's own minimum and colour.
//
// Threading: Instance() may be called from any thread (the slot is guarded); its first call, which
// loads the object, belongs on the main thread (start-up logs early, so it is). The object is set up
// before it is published and only read afterwards; AddLogEmitter is for setting up (main thread,
// before other threads log).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/scriptable_object.h"
#include "services/logging/log_emitter_settings.h"
#include "services/logging/log_severity.h"

namespace Quorim::Logging {

class DravLoggerSettings : public engine::ScriptableObject {
public:
    static constexpr const char* kFolderPath = "QuorimServices/DebugTools";
    static constexpr const char* kFileName = "DravLogger";

    // Loaded on first use and kept; while nothing is found every call looks again (and the loader
    // reports it each time).
    static std::shared_ptr<const DravLoggerSettings> Instance();
    // Replaces the shared instance; null makes the next Instance() load again.
    static void SetInstance(std::shared_ptr<const DravLoggerSettings> settings);

    // Fields in their serialized order, with the defaults of a new object.
    bool enableLogs = true;
    bool isColorSupportEnabled = true;
    bool forceCompilerConfigToDebugInDev = true;
    LogSeverityWithEmitterLevel developmentOverrideLevel = LogSeverityWithEmitterLevel::USE_EMITTER_LEVEL;
    bool useStackframe = true;
    bool fallbackOnTypeName = true;
    bool forceCompilerConfigToMasterInProd = true;
    ProdLogSeverityWithEmitterLevel productionOverrideLevel = ProdLogSeverityWithEmitterLevel::ERROR;
    bool useStacktrace = false;
    std::vector<Logging::LogEmitterSettings> _logEmitterSettings;

    bool EnableLogs() const { return enableLogs; }
    bool IsColorSupportEnabled() const { return isColorSupportEnabled; }
    bool ForceCompilerConfigToDebugInDevelopment() const { return forceCompilerConfigToDebugInDev; }
    bool InferEmitterIdFromStackframe() const { return useStackframe; }
    bool FallbackOnTypeName() const { return fallbackOnTypeName; }
    bool ForceCompilerConfigToMasterInProduction() const { return forceCompilerConfigToMasterInProd; }
    bool InferEmitterIdFromStacktrace() const { return useStacktrace; }
    const std::vector<Logging::LogEmitterSettings>& LogEmitterSettings() const { return _logEmitterSettings; }

    // First entry with that id (ordinal); a missing id matches an entry without id.
    const Logging::LogEmitterSettings* GetLogEmitterSettingFromId(const std::optional<std::string>& id) const;
    // The entry's minimum, or ERROR when there is no entry.
    LogSeverity GetEmitterSeverity(const std::optional<std::string>& id) const;
    static bool ShouldLog(const Logging::LogEmitterSettings* emitter, LogSeverity severity);
    bool ShouldLog(const std::optional<std::string>& id, LogSeverity severity) const;
    bool DoesEnvironmentSupportLoggingSeverity(LogSeverity severity) const;
    void AddLogEmitter(Logging::LogEmitterSettings emitter);
};

}  // namespace Quorim::Logging

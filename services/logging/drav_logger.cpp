/*
 * Decides whether a log line is written and how it looks. LogWithSeverity holds the whole path:
 * the on/off switch, the build's minimum severity, an emitter id inferred from the caller if none
 * was given, that emitter's own minimum, then prefix, colour and the engine's log. The instance
 * methods forward to it with a fixed severity. One process-wide development flag selects which
 * minimum and which way of inferring the id apply.
 */
#include "services/logging/drav_logger.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/engine/debug_log.h"
#include "platform/engine/object.h"
#include "services/logging/drav_log.h"
#include "services/logging/drav_logger_settings.h"
#include "services/logging/drav_logger_utils.h"

namespace Quorim::Logging {
namespace {

// Starts from the build's macro. Relaxed access is enough, as the flag publishes no other data.
std::atomic<bool>& DevelopmentFlag() {
    static std::atomic<bool> flag{QR_DRAVLOG_DEVELOPMENT != 0};
    return flag;
}

// While the settings object is missing the loader has reported it; lines are still judged by the
// defaults of a new settings object, so errors are not lost.
const DravLoggerSettings& SettingsOrDefaults(const std::shared_ptr<const DravLoggerSettings>& loaded) {
    static const DravLoggerSettings defaults;
    return loaded ? *loaded : defaults;
}

void Output(LogSeverity severity, const std::string& text, const engine::Object* given) {
    // A destroyed context no longer points the line anywhere.
    const engine::Object* context = engine::Object::IsAlive(given) ? given : nullptr;
    switch (severity) {
        case LogSeverity::WARNING: engine::Debug::LogWarning(text, context); break;
        case LogSeverity::ERROR: engine::Debug::LogError(text, context); break;
        // The engine call takes an exception object, so the finished text is wrapped in one.
        // Severities without a case of their own go to the plain log.
        case LogSeverity::EXCEPTION: engine::Debug::LogException(std::runtime_error(text), context); break;
        default: engine::Debug::Log(text, context); break;
    }
}

}  // namespace

rt::Task<ServiceInitializationResponse::Ptr> DravLogger::AsyncInit() {
    return rt::Task<ServiceInitializationResponse::Ptr>::FromResult(ServiceInitializationResponse::Success());
}

bool DravLogger::IsDevelopmentBuild() { return DevelopmentFlag().load(std::memory_order_relaxed); }

void DravLogger::SetDevelopmentBuild(bool development) { DevelopmentFlag().store(development, std::memory_order_relaxed); }

bool DravLogger::IsWhite(float r, float g, float b, float a) {
    const float dr = r - 1.0f, dg = g - 1.0f, db = b - 1.0f, da = a - 1.0f;
    // Squared distance from opaque white, so each channel may be off by about 0.00001 at most. A
    // channel of 254/255 gives roughly 0.000015 and is not white.
    return dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f;
}

std::string DravLogger::HexRgb(float r, float g, float b) {
    // Clamping keeps each channel within two hex digits, which with the terminator fill the seven
    // chars. For example (1, 0.5, 0) becomes FF8000, since 127.5 rounds up to 128.
    auto byte = [](float c) { return static_cast<unsigned>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    char out[7];
    std::snprintf(out, sizeof out, "%02X%02X%02X", byte(r), byte(g), byte(b));
    return out;
}

void DravLogger::LogWithSeverity(const std::optional<std::string>& emitterId, LogSeverity severity, std::string_view message,
                                 const engine::Object* context, const rt::SourceLocation& caller) {
    // Holding the shared pointer keeps the settings, and the entry pointer taken from them below,
    // alive even if another thread replaces the instance meanwhile.
    const auto loaded = DravLoggerSettings::Instance();
    const DravLoggerSettings& settings = SettingsOrDefaults(loaded);
    if (!settings.enableLogs) return;

    const bool development = IsDevelopmentBuild();
    const int devMinimum = static_cast<int>(settings.developmentOverrideLevel);
    // In development -1 means no overall minimum, leaving the decision to the emitter's entry; the
    // other branch applies productionOverrideLevel the same way.
    if (development ? devMinimum != -1 && static_cast<int>(severity) < devMinimum
                    : !settings.DoesEnvironmentSupportLoggingSeverity(severity)) {
        return;
    }

    // Only a missing id is inferred; an empty one counts as given and stays empty.
    std::optional<std::string> id = emitterId;
    if (!id) {
        if (development && settings.useStackframe) {
            DravLoggerUtils::TryGetLogEmitterIdFromStackFrame(caller, id, settings.fallbackOnTypeName);
        } else if (!development && settings.useStacktrace) {
            DravLoggerUtils::TryGetLogEmitterIdFromStacktrace(caller, id);
        }
    }

    const LogEmitterSettings* entry = settings.GetLogEmitterSettingFromId(id);
    // Without an entry the line passes here, whatever its severity.
    if (!DravLoggerSettings::ShouldLog(entry, severity)) return;

    std::string text = id && !id->empty() ? "[" + *id + "] " : std::string();
    text += message;
    const auto& c = entry ? entry->logColor : engine::Color::white();
    // White counts as no colour, so such lines stay free of markup. Otherwise the tag encloses the
    // id prefix too.
    if (entry && settings.isColorSupportEnabled && !IsWhite(c.r, c.g, c.b, c.a)) {
        text = "<color=#" + HexRgb(c.r, c.g, c.b) + ">" + text + "</color>";
    }
    Output(severity, text, context);
}

// The id is always given here, so the defaulted caller location, which would point at this
// function, is never used for inference.
void DravLogger::LogVerbose(const std::string& emitterId, std::string_view message) {
    LogWithSeverity(emitterId, LogSeverity::VERBOSE, message);
}
void DravLogger::LogInfo(const std::string& emitterId, std::string_view message) {
    LogWithSeverity(emitterId, LogSeverity::INFO, message);
}
void DravLogger::LogDebug(const std::string& emitterId, std::string_view message) {
    LogWithSeverity(emitterId, LogSeverity::DEBUG, message);
}
void DravLogger::LogWarning(const std::string& emitterId, std::string_view message) {
    LogWithSeverity(emitterId, LogSeverity::WARNING, message);
}
void DravLogger::LogError(const std::string& emitterId, std::string_view message) {
    LogWithSeverity(emitterId, LogSeverity::ERROR, message);
}
void DravLogger::LogException(const std::string& emitterId, std::string_view message) {
    LogWithSeverity(emitterId, LogSeverity::EXCEPTION, message);
}

// Reports ERROR for an emitter without an entry, although LogWithSeverity sets no emitter minimum
// in that case.
LogSeverity DravLogger::GetEmitterSeverity(const std::optional<std::string>& emitterId) const {
    const auto settings = DravLoggerSettings::Instance();
    return settings ? settings->GetEmitterSeverity(emitterId) : LogSeverity::ERROR;
}

}  // namespace Quorim::Logging

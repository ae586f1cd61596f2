#pragma once
// One emitter's entry in the logger settings: its minimum severity and the colour of its lines.
// A plain value; safe to read from any thread once the settings object is published.
#include <string>
#include <utility>

#include "platform/engine/math.h"
#include "services/logging/log_severity.h"

namespace Quorim::Logging {

struct LogEmitterSettings {
    std::string logEmitterId;
    LogSeverity minimumLogSeverity = LogSeverity::VERBOSE;
    engine::Color logColor = engine::Color::white();

    LogEmitterSettings() = default;
    LogEmitterSettings(std::string id, LogSeverity minimum) : logEmitterId(std::move(id)), minimumLogSeverity(minimum) {}

    const std::string& LogEmitterId() const { return logEmitterId; }
    LogSeverity MinimumLogSeverity() const { return minimumLogSeverity; }
    const engine::Color& LogColor() const { return logColor; }
};

}  // namespace Quorim::Logging

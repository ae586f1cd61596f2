#include "services/logging/drav_logger_settings.h"

#include <mutex>
#include <string_view>

#include "platform/runtime/main_thread_queue.h"
#include "services/config/config_getter.h"

namespace Quorim::Logging {
namespace {

std::mutex& InstanceMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<const DravLoggerSettings>& InstanceSlot() {
    static std::shared_ptr<const DravLoggerSettings> slot;
    return slot;
}

}  // namespace

std::shared_ptr<const DravLoggerSettings> DravLoggerSettings::Instance() {
    {
        std::lock_guard lock(InstanceMutex());
        if (InstanceSlot()) return InstanceSlot();
    }
    // The resources belong to the main thread; elsewhere the caller uses the defaults until the
    // main thread has loaded the object. Loaded outside the lock: the loader logs, and a log line
    // reads the settings again.
    if (!rt::MainQueue().IsMainThread()) return nullptr;
    std::shared_ptr<const DravLoggerSettings> loaded =
        ConfigGetter::GetConfigOrCreateInEditor<DravLoggerSettings>(kFolderPath, kFileName);
    if (!loaded) return nullptr;
    std::lock_guard lock(InstanceMutex());
    if (!InstanceSlot()) InstanceSlot() = std::move(loaded);
    return InstanceSlot();
}

void DravLoggerSettings::SetInstance(std::shared_ptr<const DravLoggerSettings> settings) {
    std::lock_guard lock(InstanceMutex());
    InstanceSlot() = std::move(settings);
}

const Logging::LogEmitterSettings* DravLoggerSettings::GetLogEmitterSettingFromId(const std::optional<std::string>& id) const {
    // A view: no copy of the id for each line logged.
    const std::string_view wanted = id ? std::string_view(*id) : std::string_view();
    for (const auto& entry : _logEmitterSettings) {
        if (entry.logEmitterId == wanted) return &entry;
    }
    return nullptr;
}

LogSeverity DravLoggerSettings::GetEmitterSeverity(const std::optional<std::string>& id) const {
    const auto* entry = GetLogEmitterSettingFromId(id);
    return entry ? entry->minimumLogSeverity : LogSeverity::ERROR;
}

bool DravLoggerSettings::ShouldLog(const Logging::LogEmitterSettings* emitter, LogSeverity severity) {
    return !emitter || severity >= emitter->minimumLogSeverity;
}

bool DravLoggerSettings::ShouldLog(const std::optional<std::string>& id, LogSeverity severity) const {
    return !id || ShouldLog(GetLogEmitterSettingFromId(id), severity);
}

bool DravLoggerSettings::DoesEnvironmentSupportLoggingSeverity(LogSeverity severity) const {
    const int level = static_cast<int>(productionOverrideLevel);
    return level == -1 || static_cast<int>(severity) >= level;
}

void DravLoggerSettings::AddLogEmitter(Logging::LogEmitterSettings emitter) {
    _logEmitterSettings.push_back(std::move(emitter));
}

}  // namespace Quorim::Logging

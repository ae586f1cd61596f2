#pragma once
// CrashDetectorService: tells analytics ("previous_session_crashed") when the previous run ended
// in the foreground without quitting normally. Two records survive the run: "session_info" in the
// local store (the session id and whether the application lost focus since it last came back) and
// a marker file written atomically at start and removed at a normal quit. At the next start a
// marker still there means the run did not quit normally; it crashed (or was killed) in the
// foreground unless its record says it had gone to the background. The report is made once: the
// start writes a fresh record and marker for the new run.
//
// Threading: main thread only (start, focus events, quit and reset all run there).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/runtime/object.h"
#include "services/core/service_contracts.h"

namespace Quorim::DataCacheLocalNS {
class DataCacheLocal;
}

namespace Quorim::Analytics {

class AnalyticsService;
class SessionTrackerService;

struct Crash_detectorVersion {
    static constexpr const char* Version = "1.0.4";
};

class SessionInfo : public rt::Object {
public:
    SessionInfo() = default;
    explicit SessionInfo(std::string id) : sessionId(std::move(id)) {}
    void ResetSession(const std::string& id) { sessionId = id, hadNaturalOutOfFocus = false; }
    void SetHadNaturalOutOfFocus(bool value) { hadNaturalOutOfFocus = value; }
    const std::string& SessionId() const { return sessionId; }
    bool HadNaturalOutOfFocus() const { return hadNaturalOutOfFocus; }

    std::string sessionId;
    bool hadNaturalOutOfFocus = false;
};

class CrashDetectorService;

// Removes the run's marker when the application quits normally.
class CrashDetectorQuitWatcher : public engine::Behaviour {
public:
    std::weak_ptr<CrashDetectorService> detector;
    void OnApplicationQuit() override;
};

class CrashDetectorService : public rt::Object,
                             public IServiceWithDependencies,
                             public std::enable_shared_from_this<CrashDetectorService> {
public:
    static constexpr const char* SESSION_INFO_KEY = "session_info";
    static constexpr const char* MARKER_FILE = "crash_detector.marker";
    static constexpr const char* EVENT_NAME = "previous_session_crashed";

    ~CrashDetectorService() override;
    void UseDependencies(SessionTrackerService* sessionTracker, AnalyticsService* analytics,
                         DataCacheLocalNS::DataCacheLocal* dataCache) {
        _sessionTracker = sessionTracker, _analytics = analytics, _dataCache = dataCache, depsGiven_ = true;
    }

    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;
    void Save();

    void OnFocusChanged(bool hasFocus);
    // The normal end of the run: the marker goes.
    void OnApplicationQuit();
    static std::string MarkerPath();

private:
    std::shared_ptr<SessionInfo> Stored();
    std::string CurrentSessionId() const;

    SessionTrackerService* _sessionTracker = nullptr;
    AnalyticsService* _analytics = nullptr;
    DataCacheLocalNS::DataCacheLocal* _dataCache = nullptr;
    bool depsGiven_ = false;
    std::uint64_t focusHandler_ = 0;
    engine::GameObject* watcher_ = nullptr;
};

}  // namespace Quorim::Analytics

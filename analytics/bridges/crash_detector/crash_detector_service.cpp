/*
 * Decides at start whether the previous run crashed, then keeps the evidence for the next start up
 * to date. AsyncInit reads the old marker and the old record first, sends the event if they call
 * for it, and only then overwrites both with this run's session id. After that, focus changes
 * rewrite the record, and the quit watcher's call deletes the marker. The service and the watcher
 * meet only through a weak pointer, so either may go first.
 */
#include "analytics/bridges/crash_detector/crash_detector_service.h"

#include <filesystem>

#include "analytics/center/analytics_service.h"
#include "analytics/session/session_events.h"
#include "analytics/session/session_tracker_service.h"
#include "data/local/data_cache_local.h"
#include "platform/engine/application.h"
#include "platform/engine/atomic_file.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/runtime/type_registry.h"
#include "services/core/services_manager.h"

namespace Quorim::Analytics {

void CrashDetectorQuitWatcher::OnApplicationQuit() {
    if (auto d = detector.lock()) d->OnApplicationQuit();
}

CrashDetectorService::~CrashDetectorService() {
    // The focus handler captures a bare this, so it must be gone before the object is.
    if (focusHandler_) SessionEvents::OnFocusChanged().Remove(focusHandler_);
}

std::vector<const rt::TypeInfo*> CrashDetectorService::GetDependencyClasses() {
    return {&rt::TypeOf<SessionTrackerService>(), &rt::TypeOf<AnalyticsService>(), &rt::TypeOf<DataCacheLocalNS::DataCacheLocal>()};
}

std::string CrashDetectorService::MarkerPath() { return engine::Application::persistentDataPath() + "/" + MARKER_FILE; }

std::string CrashDetectorService::CurrentSessionId() const { return _sessionTracker ? _sessionTracker->SessionId() : std::string(); }

std::shared_ptr<SessionInfo> CrashDetectorService::Stored() {
    // Null both without a cache and without a stored record, so callers check the result before
    // using it.
    return _dataCache ? _dataCache->GetObject<std::shared_ptr<SessionInfo>>(SESSION_INFO_KEY, nullptr) : nullptr;
}

rt::Task<ServiceInitializationResponse::Ptr> CrashDetectorService::AsyncInit() {
    if (!depsGiven_) {
        auto& registry = ServicesManager::Instance();
        _sessionTracker = registry.GetService<SessionTrackerService>();
        _analytics = registry.GetService<AnalyticsService>();
        _dataCache = registry.GetService<DataCacheLocalNS::DataCacheLocal>();
    }
    // A non-zero id means already subscribed; a repeated start keeps the one handler, and a start
    // after ResetService adds it again.
    if (!focusHandler_) focusHandler_ = SessionEvents::OnFocusChanged().Add([this](bool focus) { OnFocusChanged(focus); });

    std::optional<std::string> marker;
    try {
        // A failed read is logged and leaves the marker empty, which counts as a normal quit: no
        // event is sent.
        marker = engine::AtomicFile::Read(MarkerPath());
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    }
    // Has to be read before SetObject below replaces it. Marker present with the flag false sends
    // the event; marker present with the flag true, or no marker, sends nothing.
    const std::shared_ptr<SessionInfo> previous = Stored();
    // A run that quit normally took its marker away; one sent to the background has its flag set.
    if (marker && !(previous && previous->HadNaturalOutOfFocus()) && _analytics) {
        // The marker's text is the session id written at the previous start, so it can stand in
        // when the record is absent.
        const std::string sessionId = previous ? previous->SessionId() : *marker;
        auto p = AnalyticsService::ParamDictPool().GetOne();
        p->insert_or_assign("item_id", sessionId);
        _analytics->SendEvent(EVENT_NAME, 1, p.get());
        AnalyticsService::ParamDictPool().ReturnOne(std::move(p));
    }

    const std::string current = CurrentSessionId();
    if (_dataCache) {
        _dataCache->SetObject(SESSION_INFO_KEY, std::make_shared<SessionInfo>(current));
        // On disk now: a crash in the next moments must still find this run's record.
        _dataCache->Save();
    }
    try {
        engine::AtomicFile::Write(MarkerPath(), current);
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    }
    if (!watcher_ && engine::World::Current()) {
        watcher_ = engine::GameObject::Create("CrashDetector");
        engine::Object::DontDestroyOnLoad(watcher_);
        // weak_from_this gives a lockable pointer only while a shared_ptr owns the service;
        // otherwise the watcher's quit call does nothing.
        watcher_->AddComponent<CrashDetectorQuitWatcher>()->detector = weak_from_this();
    }
    co_return ServiceInitializationResponse::Success();
}

void CrashDetectorService::OnFocusChanged(bool hasFocus) {
    auto info = Stored();
    if (!info) return;
    // Changes are made on a copy, so the object obtained from the cache stays as it was until
    // SetObject replaces it.
    auto updated = std::make_shared<SessionInfo>(*info);
    // Coming back also takes over the current session id: a record {A, true} becomes {B, false} if
    // the session is B by then.
    if (hasFocus)
        updated->ResetSession(CurrentSessionId());
    else
        updated->SetHadNaturalOutOfFocus(true);
    if (!_dataCache) return;
    _dataCache->SetObject(SESSION_INFO_KEY, updated);
    // At once: the process may go away at any moment now, and the record must tell how.
    _dataCache->Save();
}

void CrashDetectorService::Save() {
    if (auto info = Stored(); info && _dataCache) _dataCache->SetObject(SESSION_INFO_KEY, info);
}

void CrashDetectorService::OnApplicationQuit() {
    // With the error_code overload, a marker that is absent or cannot be deleted raises no
    // exception during quit.
    std::error_code ec;
    std::filesystem::remove(MarkerPath(), ec);
}

void CrashDetectorService::ResetService() {
    // Unsubscribing comes first, so a later focus gain cannot clear the flag set below. The marker
    // stays on disk; the flag alone keeps the next start silent.
    if (focusHandler_) SessionEvents::OnFocusChanged().Remove(focusHandler_);
    focusHandler_ = 0;
    // A reset never reads as a crash.
    if (auto info = Stored(); info && _dataCache) {
        auto updated = std::make_shared<SessionInfo>(*info);
        updated->SetHadNaturalOutOfFocus(true);
        _dataCache->SetObject(SESSION_INFO_KEY, updated);
        _dataCache->Save();
    }
}

}  // namespace Quorim::Analytics

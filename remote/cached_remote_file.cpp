/*
 * GetData reads the stored copy, asks the connectivity checker, and then either races a download
 * against the time limit or leaves a handler to download once the device is online. Send does one
 * transfer, stores a non-empty result under the cache key and reports through the shared issue
 * list. GetRemoteData decides whether the caller gets that result or the stored copy. All of them
 * work on one State held by shared pointer, so a running download does not depend on the getter
 * object.
 */
#include "remote/cached_remote_file.h"

#include "backend/connectivity/online_checker_service.h"
#include "data/local/data_cache_local.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/web_request.h"
#include "platform/runtime/date_time_offset.h"
#include "platform/runtime/task_combinators.h"
#include "platform/runtime/task_delay.h"
#include "services/logging/drav_log.h"

namespace Quorim {

// Shared by the getter and its running downloads. The cache and checker pointers are borrowed, so
// both objects must outlive every download that uses this state.
struct CachedRemoteFileGetter::State {
    std::string cacheKey;
    std::string url;
    std::string fallbackUrl;
    int downloadTimeoutSeconds = 2;
    DataCacheLocalNS::DataCacheLocal* dataCacheLocal = nullptr;
    OnlineCheckerService* onlineChecker = nullptr;
    std::optional<ServiceEventHandler> offlineRemoteGetter;
};

namespace {

using State = CachedRemoteFileGetter::State;
using FileAnswer = std::optional<CachedRemoteFile>;

FileAnswer LocalCopy(State& state) {
    if (!state.dataCacheLocal || !state.dataCacheLocal->HasDataKey(state.cacheKey)) return std::nullopt;
    CachedRemoteFile copy = state.dataCacheLocal->GetObject<CachedRemoteFile>(state.cacheKey, CachedRemoteFile{}, true);
    if (copy.data.empty()) return std::nullopt;  // unreadable (logged by the store) or empty
    // A copy answered from the store carries NONE, which tells it apart from one that Send
    // produced.
    copy._source = REMOTE_FILE_SOURCE::NONE;
    // Without a tag the next request carries no condition, so the server answers with the whole
    // file.
    if (!CachedRemoteFileGetter::IsSafeEtag(copy.etag)) copy.etag.clear();
    return copy;
}

std::shared_ptr<engine::WebRequest> GetWebRequest(const std::string& url, const FileAnswer& local) {
    engine::WebRequest::ClearCookieCache();
    auto request = engine::WebRequest::Get(url);
    // The condition is sent only with a local copy at hand: a 304 brings no body, and the text
    // must then come from that copy.
    if (local && !local->etag.empty()) request->SetRequestHeader("If-None-Match", local->etag);
    request->SetRequestHeader("Accept", "application/json");
    return request;
}

// The parameters are taken by value because the coroutine can outlive the call that started it, as
// happens after a timeout.
rt::Task<FileAnswer> Send(std::shared_ptr<State> state, std::string url, std::string fileId, IssueList issues,
                          FileAnswer local) {
    std::shared_ptr<engine::WebRequest> request;
    std::string sendError;
    try {
        request = GetWebRequest(url, local);
        // The transfer gets a longer limit than the caller's wait: with 2 seconds and a factor of
        // 5 it may run for 10.
        request->SetTimeout(state->downloadTimeoutSeconds * CachedRemoteFileGetter::LATE_TRANSFER_FACTOR);
        co_await request->SendAsync();
    } catch (const std::exception& e) {
        sendError = e.what();
    }
    if (!sendError.empty() || !request) {
        if (request) request->Dispose();
        issues->push_back("FAILED_DOWNLOADING_" + fileId + "_" + sendError);
        co_return std::nullopt;
    }
    // Everything needed from the request is copied out here, before Dispose.
    const std::string requestUrl = request->url();
    const engine::WebRequestResult result = request->result();
    const std::string error = request->error();
    const long status = request->responseCode();
    const std::string body = request->downloadText();
    std::string etag = request->GetResponseHeader("etag");
    request->Dispose();

    if (result == engine::WebRequestResult::Success) {
        std::string text;
        REMOTE_FILE_SOURCE source;
        // Not modified: text and tag come from the local copy. The file is then stored again,
        // which renews its download time.
        if (status == 304) {
            text = local ? local->data : std::string();
            etag = local ? local->etag : std::string();
            issues->push_back(fileId + "_NOT_MODIFIED");
            source = REMOTE_FILE_SOURCE::DATA_CACHE_UNCHANGED;
        } else {
            text = body;
            issues->push_back(fileId + "_MODIFIED");
            source = REMOTE_FILE_SOURCE::INTERNET;
        }
        if (!CachedRemoteFileGetter::IsSafeEtag(etag)) {
            Logging::DravLog::Warning("[CachedRemoteFileGetter] Dropped an ETag holding a line break");
            etag.clear();
        }
        CachedRemoteFile file(std::move(text), std::move(etag), source);
        // An empty file is returned but not stored, so a good earlier copy stays in place.
        // GetRemoteData then answers with that copy.
        if (file.data.empty()) {
            issues->push_back(fileId + "_IS_EMPTY");
            co_return file;
        }
        if (state->dataCacheLocal) state->dataCacheLocal->SetObject(state->cacheKey, file, true);
        co_return file;
    }
    // Comparing with the main URL limits the fallback to a refusal of the main file. A 403 from a
    // different fallback address ends below as a failed download.
    if (status == 403 && requestUrl == state->url && !state->fallbackUrl.empty()) {
        // A refused production file falls back to the development one: worth an error line.
        Logging::DravLog::Error("[CachedRemoteFileGetter] " + state->url + " refused (403); falling back on " +
                                state->fallbackUrl);
        issues->push_back("FALLBACK_TO_DEV_URL");
        co_return co_await Send(state, state->fallbackUrl, fileId, issues, local);
    }
    issues->push_back("FAILED_DOWNLOADING_" + fileId + "_" + error);
    co_return std::nullopt;
}

rt::Task<FileAnswer> GetRemoteData(std::shared_ptr<State> state, std::string fileId, IssueList issues, FileAnswer local) {
    rt::Task<FileAnswer> download = Send(state, state->url, fileId, issues, local);
    // The limit is in seconds and the delay in milliseconds, so 2 becomes 2000.
    rt::Task<void> limit = rt::Delay(state->downloadTimeoutSeconds * 1000);
    // A download that has already finished skips the wait.
    if (!download.IsCompleted()) co_await rt::WhenAny(download, limit);
    if (!download.IsCompleted()) {
        // The transfer goes on; what it stores is found by the next fetch.
        TasksExtensions::HandleBackgroundException(download);
        // The caller gets the stored copy as it was before the download began, or none if there
        // was none.
        co_return local;
    }
    FileAnswer file = co_await download;
    // A failed or empty download is replaced by the stored copy. The issue list is then what tells
    // the caller that the refresh did not work.
    if (!file || file->data.empty()) co_return local;
    co_return file;
}

}  // namespace

const char* RemoteFileSourceName(REMOTE_FILE_SOURCE source) {
    switch (source) {
        case REMOTE_FILE_SOURCE::NONE: return "NONE";
        case REMOTE_FILE_SOURCE::DATA_CACHE_LOCAL_FALLBACK: return "DATA_CACHE_LOCAL_FALLBACK";
        case REMOTE_FILE_SOURCE::DATA_CACHE_UNCHANGED: return "DATA_CACHE_UNCHANGED";
        case REMOTE_FILE_SOURCE::DATA_CACHE_REFRESH_TIMED_OUT: return "DATA_CACHE_REFRESH_TIMED_OUT";
        case REMOTE_FILE_SOURCE::DATA_CACHE_REFRESH_FAILED: return "DATA_CACHE_REFRESH_FAILED";
        case REMOTE_FILE_SOURCE::INTERNET: return "INTERNET";
        case REMOTE_FILE_SOURCE::SETTINGS_ASSET: return "SETTINGS_ASSET";
        case REMOTE_FILE_SOURCE::FAILED: return "FAILED";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "NONE";
}

CachedRemoteFile::CachedRemoteFile(std::string text, std::string tag, REMOTE_FILE_SOURCE source)
    : data(std::move(text)),
      etag(std::move(tag)),
      downloadedAt(rt::DateTimeOffset::UtcNow().ToUnixTimeMilliseconds()),
      _source(source) {}

CachedRemoteFileGetter::CachedRemoteFileGetter(std::string url, std::string fallbackUrl, std::string cacheKey,
                                               int downloadTimeoutSeconds,
                                               DataCacheLocalNS::DataCacheLocal* dataCacheLocal,
                                               OnlineCheckerService* onlineChecker)
    : state_(std::make_shared<State>()) {
    state_->url = std::move(url);
    state_->fallbackUrl = std::move(fallbackUrl);
    state_->cacheKey = std::move(cacheKey);
    state_->downloadTimeoutSeconds = downloadTimeoutSeconds;
    state_->dataCacheLocal = dataCacheLocal;
    state_->onlineChecker = onlineChecker;
}

// An empty tag passes; GetWebRequest leaves the header out for it.
bool CachedRemoteFileGetter::IsSafeEtag(const std::string& etag) {
    return etag.find_first_of("\r\n") == std::string::npos;
}

rt::Task<std::optional<CachedRemoteFile>> CachedRemoteFileGetter::GetData(std::string fileId, IssueList issues) {
    // This local reference keeps the state alive across the awaits below, even if the getter is
    // destroyed meanwhile.
    std::shared_ptr<State> state = state_;
    FileAnswer local = LocalCopy(*state);
    // With no checker the device counts as online and the download is simply tried.
    const bool online = state->onlineChecker ? co_await state->onlineChecker->IsOnline() : true;
    if (online) co_return co_await GetRemoteData(state, fileId, issues, local);

    // The handler is kept inside the state itself, so a strong reference in its capture would form
    // a cycle and the state would never be freed.
    std::weak_ptr<State> weak = state;
    ServiceEventHandler later(state.get(), "CachedRemoteFileGetter.GetRemoteData", [weak, fileId, issues, local] {
        // Nobody waits for this result. The download matters for the file it stores, and its
        // issues still go to the list of the original call.
        if (auto alive = weak.lock()) TasksExtensions::HandleBackgroundException(GetRemoteData(alive, fileId, issues, local));
    });
    // Kept so that CancelOnlineRemoteGetterHandler can pass the same handler to the checker.
    state->offlineRemoteGetter = later;
    if (state->onlineChecker) state->onlineChecker->DoWhenOnline(later);
    issues->push_back(local ? "NO_CONNECTION" : "NO_CONNECTION_AND_NO_CACHE");
    co_return local;
}

void CachedRemoteFileGetter::CancelOnlineRemoteGetterHandler() {
    if (state_->onlineChecker && state_->offlineRemoteGetter)
        state_->onlineChecker->CancelDoWhenOnline(*state_->offlineRemoteGetter);
}

void CachedRemoteFileGetter::ClearLocalData() {
    if (state_->dataCacheLocal) state_->dataCacheLocal->DeleteKey(state_->cacheKey);
}

}  // namespace Quorim

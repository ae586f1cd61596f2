#pragma once
// CachedRemoteFileGetter fetches one remote JSON file with ETag revalidation, keeps a copy in the
// local store and never fails: it answers the freshest file it can get within the time limit,
// else the stored copy, else none, and writes what happened into the caller's issue list.
//
// A download that misses the time limit keeps running (its own transfer limit is longer, so a late
// file is still stored for the next start) and appends its issues to the same list when it ends.
// An ETag holding CR or LF is never stored nor sent.
//
// Main thread only. The getter may go before its downloads end; they keep what they use.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/task.h"
#include "services/core/service_event.h"

namespace Quorim {

class OnlineCheckerService;
namespace DataCacheLocalNS {
class DataCacheLocal;
}

enum class REMOTE_FILE_SOURCE : int {
    NONE = 0,
    DATA_CACHE_LOCAL_FALLBACK = 1,
    DATA_CACHE_UNCHANGED = 2,
    DATA_CACHE_REFRESH_TIMED_OUT = 3,
    DATA_CACHE_REFRESH_FAILED = 4,
    INTERNET = 5,
    SETTINGS_ASSET = 6,
    FAILED = 7,
};
const char* RemoteFileSourceName(REMOTE_FILE_SOURCE source);

using IssueList = std::shared_ptr<std::vector<std::string>>;

struct CachedRemoteFile {
    std::string data;
    std::string etag;
    std::int64_t downloadedAt = 0;
    REMOTE_FILE_SOURCE _source = REMOTE_FILE_SOURCE::NONE;  // not stored

    CachedRemoteFile() = default;
    CachedRemoteFile(std::string text, std::string tag, REMOTE_FILE_SOURCE source);

    const std::string& Data() const { return data; }
    const std::string& Etag() const { return etag; }
    std::int64_t DownloadedAt() const { return downloadedAt; }
    REMOTE_FILE_SOURCE Source() const { return _source; }
};

class CachedRemoteFileGetter {
public:
    // A transfer may run this many times the time limit, so that a late file is still stored.
    static constexpr int LATE_TRANSFER_FACTOR = 5;

    CachedRemoteFileGetter(std::string url, std::string fallbackUrl, std::string cacheKey, int downloadTimeoutSeconds,
                           DataCacheLocalNS::DataCacheLocal* dataCacheLocal, OnlineCheckerService* onlineChecker);
    CachedRemoteFileGetter(std::string url, std::string cacheKey, int downloadTimeoutSeconds,
                           DataCacheLocalNS::DataCacheLocal* dataCacheLocal, OnlineCheckerService* onlineChecker)
        : CachedRemoteFileGetter(std::move(url), "", std::move(cacheKey), downloadTimeoutSeconds, dataCacheLocal,
                                 onlineChecker) {}

    rt::Task<std::optional<CachedRemoteFile>> GetData(std::string fileId, IssueList issues);
    void CancelOnlineRemoteGetterHandler();
    void ClearLocalData();

    // Whether an ETag may be kept and sent as a header.
    static bool IsSafeEtag(const std::string& etag);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace Quorim

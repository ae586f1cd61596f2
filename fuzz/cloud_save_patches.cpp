// The server patches as the fetch leaves them in the local store, read and applied: any stored
// text applies what it can and skips the rest, never a crash. The login and the cloud save's own
// bookkeeping keys stay as they were, a refused patch never reaches the applied list, and a second
// pass over the same text applies nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/local/data_cache_local.h"
#include "data/online/cloud/data_cache_controller.h"
#include "data/online/cloud/data_cache_patcher.h"
#include "data/online/online_data_types.h"
#include "platform/engine/application.h"
#include "platform/engine/debug_log.h"
#include "platform/runtime/thread_pool.h"

namespace {

using Quorim::DataCacheLocalNS::DataCacheLocal;
using Quorim::DataCachePatcher;

// A local store over a temporary data folder, removed at exit.
struct Bench {
    std::filesystem::path folder;
    std::unique_ptr<DataCacheLocal> local;

    Bench() {
        Quorim::RegisterOnlineDataTypes();
        engine::Debug::SetConsoleOutput(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "qr-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        engine::Application::SetPersistentDataPath(folder.string());
        local = std::make_unique<DataCacheLocal>();
        if (!local->AsyncInit().IsCompletedSuccessfully()) std::abort();
    }
    ~Bench() {
        local->Save();
        local.reset();
        rt::Pool().WaitIdle();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// The ids of the records that carry a data list: the only ones that may count as applied.
std::vector<std::string> WellFormedIds(const std::string& text) {
    std::vector<std::string> ids;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("value") || !doc["value"].is_array()) return ids;
    for (const auto& record : doc["value"])
        if (record.is_object() && record.contains("patchId") && record["patchId"].is_string() && record.contains("data") &&
            record["data"].is_array())
            ids.push_back(record["patchId"].get<std::string>());
    return ids;
}

std::vector<std::string> Listed(DataCacheLocal& local, const char* key) {
    return local.GetObject<std::vector<std::string>>(key, {}, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Bench bench;
    DataCacheLocal& local = *bench.local;
    const std::string text(reinterpret_cast<const char*>(data), size);
    local.DeleteDataCache();
    local.SetString("QuorimAuthToken", "token");
    local.SetStringInFile("QuorimAuthUser", R"({"value":{"authToken":"token","authId":"me","savedAliases":[]}})");
    local.SetStringInFile(Quorim::DataCacheController::DIRTY_KEYS_CACHE_KEY, R"({"value":[]})");
    local.SetStringInFile(DataCachePatcher::SERVER_PATCHES_CACHE_KEY, text);

    DataCachePatcher patcher(&local, nullptr);
    patcher.ApplyPatches();
    if (local.GetString("QuorimAuthToken", "") != "token") std::abort();
    if (local.GetStringFromFile("QuorimAuthUser", "").find("\"authId\":\"me\"") == std::string::npos) std::abort();
    if (local.GetStringFromFile(Quorim::DataCacheController::DIRTY_KEYS_CACHE_KEY, "") != R"({"value":[]})") std::abort();
    if (local.GetStringFromFile(DataCachePatcher::SERVER_PATCHES_CACHE_KEY, "") != text) std::abort();
    const auto applied = Listed(local, DataCachePatcher::CLIENT_APPLIED_PATCHES_CACHE_KEY);
    const auto wellFormed = WellFormedIds(text);
    for (const std::string& id : applied)
        if (std::find(wellFormed.begin(), wellFormed.end(), id) == wellFormed.end()) std::abort();
    // A refused id is applied only when a well-formed record of the same text carries it too (two
    // records under one id, one of them malformed).
    for (const std::string& id : Listed(local, DataCachePatcher::CLIENT_REFUSED_PATCHES_CACHE_KEY))
        if (std::find(applied.begin(), applied.end(), id) != applied.end() &&
            std::find(wellFormed.begin(), wellFormed.end(), id) == wellFormed.end())
            std::abort();
    if (patcher.ApplyPatches() != 0) std::abort();
    patcher.GetNonAcknowledgedPatches();
    return 0;
}

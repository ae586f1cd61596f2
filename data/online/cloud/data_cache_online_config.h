#pragma once
// The cloud save's settings: settings object "OnlineDataCache" in
// "QuorimServices/AccountProgression". Its base URL is ProdUrl or the stored "data_cache" override.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "backend/remote_urls/overridable_remote_asset.h"

namespace Quorim {

enum class OnlineDataAuthorityType : int { CLIENT_AUTHORITY = 0, SERVER_AUTHORITY = 1 };
enum class OverrideAuthorityType : int { CLIENT_AUTHORITY = 0, SERVER_AUTHORITY = 1, CUSTOM_AUTHORITY = 2 };

// Decides a merge for one key; the game supplies concrete comparers as data.
class AKeyComparer : public engine::ScriptableObject {
public:
    virtual bool ShouldKeepRemote(const std::string& localValue, const std::string& remoteValue) = 0;
};

struct KeyComparerEntry {
    std::string Key;
    OverrideAuthorityType AuthorityOverride = OverrideAuthorityType::CLIENT_AUTHORITY;
    std::shared_ptr<AKeyComparer> Comparer;
    bool IsReadOnly = false;

    KeyComparerEntry() = default;
    KeyComparerEntry(std::string key, OverrideAuthorityType authority, std::shared_ptr<AKeyComparer> comparer, bool isReadOnly)
        : Key(std::move(key)), AuthorityOverride(authority), Comparer(std::move(comparer)), IsReadOnly(isReadOnly) {}
    bool IsSame(const KeyComparerEntry& other) const {
        return AuthorityOverride == other.AuthorityOverride && Comparer == other.Comparer;
    }
};

class DataCacheOnlineConfig : public OverridableRemoteAsset {
public:
    static constexpr const char* kFolderPath = "QuorimServices/AccountProgression";
    static constexpr const char* kFileName = "OnlineDataCache";

    // Loaded once and kept; null when absent.
    static std::shared_ptr<DataCacheOnlineConfig> Instance();
    static void SetInstance(std::shared_ptr<DataCacheOnlineConfig> config);

    bool OfflineMode = false;
    bool FetchOnlineDataAtStart = true;
    bool UploadDataAfterUnfocus = true;
    int DebounceWindowMs = 15000;
    int DebounceMaxDelayMs = 30000;
    bool IgnoreInventory = false;
    OnlineDataAuthorityType AuthorityType = OnlineDataAuthorityType::CLIENT_AUTHORITY;
    std::vector<KeyComparerEntry> GameKeyComparers;

protected:
    std::string OverridableUrl() const override { return ModuleUrlsInUse.data_cache; }
};

// Makes the server's patch list win the merge whatever the authority.
class ADataCacheReadOnlyKeySpecifier {
public:
    virtual ~ADataCacheReadOnlyKeySpecifier() = default;
    virtual KeyComparerEntry GetReadOnlyKey() = 0;
};
class ServerPatchKeyAuthority : public ADataCacheReadOnlyKeySpecifier {
public:
    KeyComparerEntry GetReadOnlyKey() override {
        return KeyComparerEntry("OnlineDataCache.ServerPatches", OverrideAuthorityType::SERVER_AUTHORITY, nullptr, true);
    }
};

}  // namespace Quorim

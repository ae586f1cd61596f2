#pragma once
// The keys under which the player-account service keeps the login (the account record, the token
// and the older id form). Stores that copy or replace many keys at once (snapshots, server
// patches) leave these to that service.
#include <algorithm>
#include <iterator>
#include <string>

namespace Quorim::DataCacheLocalNS {

inline constexpr const char* kLoginStoreKeys[] = {"QuorimAuthToken", "QuorimAuthUser", "QuorimAuthID"};

inline bool IsLoginStoreKey(const std::string& key) {
    return std::any_of(std::begin(kLoginStoreKeys), std::end(kLoginStoreKeys), [&](const char* k) { return key == k; });
}

}  // namespace Quorim::DataCacheLocalNS

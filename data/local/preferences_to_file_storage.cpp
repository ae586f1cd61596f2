#include "data/local/preferences_to_file_storage.h"

#include <string>
#include <vector>

#include "data/local/cache_wrappers.h"
#include "data/local/file_storage.h"
#include "platform/engine/preferences.h"
#include "platform/runtime/json_utility.h"

namespace Quorim::DataCacheLocalNS {

void PreferencesToFileStorage::Patch(FileStorage& fileStorage) {
    using engine::Preferences;
    if (Preferences::GetInt(PATCH_KEY, 0) > 0) return;
    bool copied = false;
    if (Preferences::HasKey(OLD_REGISTRY_KEY)) {
        const std::string text = Preferences::GetString(OLD_REGISTRY_KEY, "");
        if (!text.empty()) {
            const auto keys = rt::JsonUtility::FromJson<Cache<std::vector<std::string>>>(text).value;
            for (const std::string& key : keys) {
                if (!Preferences::HasKey(key) || fileStorage.HasKey(key)) continue;
                const std::string value = Preferences::GetString(key, "");
                if (value.empty()) continue;
                fileStorage.SetString(key, value);
                copied = true;
            }
            if (!keys.empty()) fileStorage.Flush();
        }
    }
    if (copied) return;
    Preferences::SetInt(PATCH_KEY, 1);
}

}  // namespace Quorim::DataCacheLocalNS

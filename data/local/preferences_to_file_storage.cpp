#include "data/local/preferences_to_file_storage.h"

#include <exception>
#include <string>
#include <vector>

#include "data/local/cache_wrappers.h"
#include "data/local/file_storage.h"
#include "platform/engine/debug_log.h"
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
            std::vector<std::string> keys;
            try {
                keys = rt::JsonUtility::FromJson<Cache<std::vector<std::string>>>(text).value;
            } catch (const std::exception& e) {  // a damaged key list copies nothing
                engine::Debug::LogWarning(std::string("The old key list could not be read: ") + e.what());
            }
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

#pragma once
// The progression's store until the cloud save exists: the local store alone, so the upload flags
// have no effect and SaveAndUpload only saves. Main thread, like the store's other callers here.
#include <exception>
#include <string>

#include "data/local/data_cache_local.h"
#include "data/progression/i_progression_store.h"

namespace Quorim::Data {

class LocalProgressionStore final : public IProgressionStore {
public:
    // The store must outlive this object.
    explicit LocalProgressionStore(DataCacheLocalNS::DataCacheLocal& local) : local_(local) {}

    std::string GetStringFromFile(const std::string& key, const std::string& defaultValue) override {
        return local_.GetStringFromFile(key, defaultValue);
    }
    void SetStringInFile(const std::string& key, const std::string& value, bool, bool) override {
        local_.SetStringInFile(key, value);
    }
    void DeleteKey(const std::string& key, bool, bool) override { local_.DeleteKey(key); }
    // A failed save faults the task, as a failed upload would.
    rt::Task<void> SaveAndUpload() override {
        try {
            local_.Save();
        } catch (...) {
            return rt::Task<void>::FromException(std::current_exception());
        }
        return rt::Task<void>::FromResult();
    }

private:
    DataCacheLocalNS::DataCacheLocal& local_;
};

}  // namespace Quorim::Data

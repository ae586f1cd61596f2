#pragma once
// The backend of editor runs: the shared values live in the local store under "SharedData_" +
// key. Without a store (before Init, after Reset) it behaves like the device backend.
#include "services/stored/i_shared_data_controller.h"

namespace Quorim {

class EditorController : public ISharedDataController {
public:
    static constexpr const char* KeyPrefix = "SharedData_";

    void Init(DataCacheLocalNS::DataCacheLocal* localStore) override { _dataCacheLocal = localStore; }
    void SetString(const std::string& key, const std::string& value) override;
    // The stored text, or the empty text.
    std::string GetString(const std::string& key) override;
    void SetInt(const std::string& key, int value) override;
    // The stored value or 0: always a value while there is a store.
    std::optional<int> GetInt(const std::string& key) override;
    void SetFloat(const std::string& key, float value) override;
    std::optional<float> GetFloat(const std::string& key) override;
    bool CanShareData() override { return true; }
    void Reset() override { _dataCacheLocal = nullptr; }

private:
    static std::string StoreKey(const std::string& key) { return KeyPrefix + key; }

    DataCacheLocalNS::DataCacheLocal* _dataCacheLocal = nullptr;
};

}  // namespace Quorim

#pragma once
// The storage backend of the data shared between the maker's applications on one device.
// Implementations are used from the main thread, like the service that holds them.
#include <optional>
#include <string>

namespace Quorim {

namespace DataCacheLocalNS {
class DataCacheLocal;
}

class ISharedDataController {
public:
    virtual ~ISharedDataController() = default;
    // `localStore` is owned by the service registry and outlives the backend (may be null).
    virtual void Init(DataCacheLocalNS::DataCacheLocal* localStore) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual std::string GetString(const std::string& key) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual std::optional<int> GetInt(const std::string& key) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual std::optional<float> GetFloat(const std::string& key) = 0;
    virtual bool CanShareData() = 0;
    virtual void Reset() = 0;
};

}  // namespace Quorim

#pragma once
// The backend used on the device. Sharing between applications is not available there, so it
// stores nothing and answers as if nothing were shared.
#include "services/stored/i_shared_data_controller.h"

namespace Quorim {

class AndroidController : public ISharedDataController {
public:
    void Init(DataCacheLocalNS::DataCacheLocal*) override {}
    void SetString(const std::string&, const std::string&) override {}
    std::string GetString(const std::string&) override { return {}; }
    void SetInt(const std::string&, int) override {}
    std::optional<int> GetInt(const std::string&) override { return std::nullopt; }
    void SetFloat(const std::string&, float) override {}
    std::optional<float> GetFloat(const std::string&) override { return std::nullopt; }
    bool CanShareData() override { return false; }
    void Reset() override {}
};

}  // namespace Quorim

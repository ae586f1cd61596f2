#pragma once
// SharedDataService: the program's interface to data shared between the maker's applications on
// one device, over a storage backend (ISharedDataController). On the device the backend is inert;
// editor runs keep the values in the local store. At start-up it records the application's version
// and build under "<slug>[.ota]_version" and "<slug>[.ota]_build".
//
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/object.h"
#include "services/core/service_contracts.h"
#include "services/stored/i_shared_data_controller.h"

namespace Quorim {

struct ShareddataVersion {
    static constexpr const char* Version = "3.2.0";
};

class SharedDataService : public rt::Object, public IServiceWithDependencies {
public:
    static constexpr const char* OtaSuffix = ".ota";

    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    // Makes the backend (the editor one in editor runs, else the device one) and stores the
    // version entries. Completes at once; fails without the application identity settings.
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    // Resets the backend and drops it.
    void ResetService() override;

    // Without a backend: the setters do nothing, the getters give no value, CanShareData false.
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    std::optional<std::string> GetString(const std::string& key);
    std::optional<int> GetInt(const std::string& key);
    std::optional<float> GetFloat(const std::string& key);
    bool CanShareData();

    // The prefix of the version entries: the slug, plus ".ota" when the package identifier ends so.
    static std::string VersionKeyPrefix(const std::string& appSlug, const std::string& packageIdentifier);

private:
    std::unique_ptr<ISharedDataController> _controller;
};

}  // namespace Quorim

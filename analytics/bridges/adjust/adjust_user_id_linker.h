#pragma once
// AdjustUserIdLinker: runs after the login and the identifier services; keeps copies of the
// identifiers in the local store for the attribution bridge's next start and refreshes its global
// callback parameter. Main thread only.
#include <vector>

#include "platform/runtime/object.h"
#include "services/core/service_contracts.h"

namespace Quorim::DataCacheLocalNS {
class DataCacheLocal;
}

namespace Quorim::Analytics {

class AdjustProvider;

class AdjustUserIdLinker : public rt::Object, public IServiceWithDependencies {
public:
    void UseDependencies(AdjustProvider* provider, DataCacheLocalNS::DataCacheLocal* dataCacheLocal) {
        provider_ = provider, dataCacheLocal_ = dataCacheLocal, depsGiven_ = true;
    }
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override {}

private:
    AdjustProvider* provider_ = nullptr;
    DataCacheLocalNS::DataCacheLocal* dataCacheLocal_ = nullptr;
    bool depsGiven_ = false;
};

}  // namespace Quorim::Analytics

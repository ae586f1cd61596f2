#pragma once
// AnalyticsUserIdService: settles the analytics user id once per install and keeps it in the
// cloud-saved file string "AnalyticsUserId", so a reinstall whose cloud copy came back keeps it.
// The first start takes the first non-empty of the legacy "QuorimUserId", the login's account id
// and the device identifier. The id is a user property and a field of every event.
//
// Main thread only.
#include <string>
#include <vector>

#include "platform/runtime/object.h"
#include "services/core/service_contracts.h"

namespace Quorim::Analytics {

class AnalyticsUserIdService : public rt::Object, public IServiceWithDependencies {
public:
    static constexpr const char* USER_ID_KEY = "AnalyticsUserId";
    static constexpr const char* LEGACY_USER_ID_KEY = "QuorimUserId";
    static constexpr const char* CONTEXT_SETTER_KEY = "AnalyticsUserIdService";

    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override {}

    std::string UserId;
};

}  // namespace Quorim::Analytics

#pragma once
// ApplicationIdService: the application identity for other services, read from the settings
// object at every call. At initialization it publishes the identity to analytics, as user
// properties and as fields added to every analytics event.
//
// It depends on the analytics hub (declared by the hub's type, see analytics_bridge.h): the
// initializer starts it only once the hub has initialized with success, and fails it when there is
// no hub. Without the settings object every property read throws, so the initialization fails with
// that message. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/object.h"
#include "services/analytics_bridge/analytics_attribute.h"
#include "services/application_id/dotted_version.h"
#include "services/core/service_contracts.h"

namespace Quorim {

class ApplicationIdSettings;

class ApplicationIdService : public rt::Object, public IServiceWithDependencies {
public:
    static constexpr const char* ANALYTICS_ATTRIBUTE_APP_SLUG = "app_slug";
    static constexpr const char* ANALYTICS_ATTRIBUTE_ENTITY_ID = "entity_id";
    static constexpr const char* ANALYTICS_ATTRIBUTE_APP_VERSION = "app_version";
    static constexpr const char* ANALYTICS_ATTRIBUTE_APP_BUILD = "app_build";
    static constexpr const char* ContextSetterKey = "ApplicationIdService";

    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override {}

    // rt::InvalidOperationException when the settings object is missing.
    std::string OrgSlug() const;
    std::string AppSlug() const;
    std::string EntityId() const;
    std::string Version() const;
    DottedVersion VersionAsObject() const;
    int BuildNumber() const;
    int VersionCode() const;

    // What the event-context setter adds to each analytics event (keep-new mode).
    static void AddIdentityParameters(AnalyticsAttributeList& parameters);

private:
    static const ApplicationIdSettings& Settings();

    IService* _analyticsService = nullptr;
};

}  // namespace Quorim

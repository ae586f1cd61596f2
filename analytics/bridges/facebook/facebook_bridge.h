#pragma once
// FacebookBridge: starts the Facebook SDK in the background, retrying every 5 s until it starts or
// fails for good, so that the SDK's own app-event reporting runs. Once started, the SDK's
// advertiser-id collection and automatic app-event logging follow the player's consent to
// third-party analytics (off while no consent is known), now and at every consent change.
//
// Threading: main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/object.h"
#include "services/backoff/exponential_back_off.h"
#include "services/core/service_contracts.h"

namespace Quorim {
class MainThreadExecutor;
}

namespace Quorim::Analytics {

class AnalyticsService;
class IConsentReader;

struct AnalyticsBridgeFacebookVersion {
    static constexpr const char* Version = "3.2.0-preview-null-parameters.4";
};

class FacebookBridge : public rt::Object, public IServiceWithDependencies {
public:
    static constexpr const char* LOG_EMITTER = "FacebookBridge";
    static constexpr const char* ALREADY_CALLED = "FB.Init() has already been called";

    ~FacebookBridge() override;
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;

    rt::Task<bool> Initialize();
    rt::Task<ExpBackOff::AsyncResult> SdkInit(const std::string& loopId, int attempt);
    const rt::Task<bool>& InitTask() const { return _initTask; }

private:
    void ApplyConsent();

    AnalyticsService* _analytics = nullptr;  // declared for the bridge family, never set
    MainThreadExecutor* _mainThreadExecutor = nullptr;
    std::unique_ptr<ExpBackOff::ExponentialBackOffAsync> _initBackoff;
    rt::Task<bool> _initTask;
    IConsentReader* consent_ = nullptr;
    std::uint64_t consentHandler_ = 0;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

}  // namespace Quorim::Analytics

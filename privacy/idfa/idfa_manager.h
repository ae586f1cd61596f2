#pragma once
// IdfaManager: the device's advertising id, read through the maker's native class, reported to
// analytics at start and added to every event. The id reaches analytics only while tracking is
// allowed (PrivacyService::IsUserLat false). The last real id is kept in the local store and
// serves only when the plugin answers nothing; an all-zero (limited) id is reported as it is, and
// an error marker never replaces the stored id.
// Main thread; the native call is synchronous.
#include <memory>
#include <string>
#include <vector>

#include "ads/neighbours/privacy_steps.h"
#include "platform/runtime/object.h"
#include "privacy/privacy_service/privacy_service.h"
#include "services/core/service_contracts.h"

namespace Quorim {
namespace Analytics {
class AnalyticsService;
class AnalyticsObject;
}  // namespace Analytics
namespace DataCacheLocalNS {
class DataCacheLocal;
}
}  // namespace Quorim

namespace Quorim::Idfa {

struct Idfa_managerVersion {
    static constexpr const char* Version = "7.1.0";
};

using USER_CONSENT = Privacy::PrivacyUserConsent;

class AbstractIdfaBridge {
public:
    static constexpr const char* ENGINE_ERROR_IDFA = "ENGINE_ERROR";
    static constexpr const char* NATIVE_ERROR_IDFA = "NATIVE_ERROR";
    virtual ~AbstractIdfaBridge() = default;
    virtual std::string GetIdfa() = 0;
    virtual bool IsDefaultIdfa(const std::string& idfa) = 0;
    static bool IsErrorMarker(const std::string& idfa) { return idfa == ENGINE_ERROR_IDFA || idfa == NATIVE_ERROR_IDFA; }
};

class IdfaAndroidBridge : public AbstractIdfaBridge {
public:
    static constexpr const char* ClassName = "com.quorim.idfanative.IdfaRetriever";
    static constexpr const char* DEFAULT_IDFA = "00000000-0000-0000-0000-000000000000";
    std::string GetIdfa() override;
    bool IsDefaultIdfa(const std::string& idfa) override { return idfa.empty() || idfa == DEFAULT_IDFA; }
    // Forgets the process-wide cached id (tests).
    static void ResetCacheForTests();

private:
    static std::string Fetch();
};

class IdfaManager : public rt::Object,
                    public IServiceWithDependencies,
                    public IServiceTimeoutOverride,
                    public Ads::IAdsAdvertisingId {
public:
    static constexpr const char* IDFA_CONSENT_ANSWERED_CACHE_KEY = "IDFA_CONSENT_ANSWERED";
    static constexpr const char* IDFA_CACHE_KEY = "IDFA_VALUE";
    static constexpr const char* ANALYTICS_EVENT_SHOW_CONSENT = "idfa consent shown";
    static constexpr const char* ANALYTICS_EVENT_IDFA_CONSENT_RESPONSE = "idfa consent response";
    static constexpr const char* ANALYTICS_ATTRIBUTE_IDFA = "idfa";
    static constexpr const char* ANALYTICS_ATTRIBUTE_IDFA_CONSENT = "idfa consent";
    static constexpr const char* ANALYTICS_ATTRIBUTE_CONSENT = "consent";
    static constexpr const char* ContextSetterKey = "IdfaManager";

    IdfaManager() : _bridge(std::make_unique<IdfaAndroidBridge>()) {}

    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override {}
    int InitTimeoutDelay() override { return -1; }
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;

    // The advertising id (see the header's note on what is kept).
    std::string GetIdfa();
    bool IsDefaultIdfa(const std::string& idfa) { return _bridge->IsDefaultIdfa(idfa); }
    USER_CONSENT GetUserConsent();
    bool IsUserLat();
    // The ad provider's view: the id while tracking is allowed, empty otherwise or on an error.
    std::string AdvertisingId() override;
    void SetEventContext(Analytics::AnalyticsObject& record);

private:
    Privacy::PrivacyService* Privacy();

    Analytics::AnalyticsService* _analytics = nullptr;
    DataCacheLocalNS::DataCacheLocal* _dataCache = nullptr;
    Privacy::PrivacyService* _privacy = nullptr;
    std::unique_ptr<AbstractIdfaBridge> _bridge;
};

}  // namespace Quorim::Idfa

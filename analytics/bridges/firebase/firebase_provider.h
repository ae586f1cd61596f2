#pragma once
// FirebaseProvider: forwards the hub's plain events, ad revenue and conversion events to Firebase
// Analytics once the dependency check says Firebase is ready. Records that arrive before that are
// held (see held_records.h) and sent in order when it is; when Firebase is not available each is
// dropped with an error line.
//
// Threading: main thread only (the hub delivers there; the status wait resumes there).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analytics/bridges/held_records.h"
#include "analytics/center/analytics_records.h"
#include "platform/runtime/object.h"
#include "platform/sdk/firebase/firebase.h"
#include "services/core/service_contracts.h"

namespace Quorim::Analytics {

class AnalyticsService;
class FirebaseInitializerService;

struct AnalyticsBridgeFirebaseVersion {
    static constexpr const char* Version = "5.2.0-preview-develop.3";
};

class FirebaseProvider : public rt::Object, public IServiceWithDependencies {
public:
    static constexpr const char* SDK_NAME = "Firebase";
    static constexpr int ParametersLimit = 25;
    static constexpr const char* AD_IMPRESSION_EVENT = "custom_ad_impression";

    FirebaseProvider();
    ~FirebaseProvider() override;

    // Taken from the registry at start unless given beforehand.
    void UseDependencies(AnalyticsService* analytics, FirebaseInitializerService* initializer) {
        _analytics = analytics, initializer_ = initializer, depsGiven_ = true;
    }

    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    // Starts InitializeFirebase in the background and succeeds at once.
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;

    void SendEvent(const std::shared_ptr<const UserEvent>& record);
    void SendAdRevenue(const std::shared_ptr<const AdRevenueEvent>& record);
    void SendConversionEvent(const std::shared_ptr<const ConversionEvent>& record);

    static std::vector<sdk::Parameter> ConvertIntoFirebaseParameters(const AnalyticsParameters& parameters, float eventValue);
    // Every non-word character becomes "_"; a leading decimal digit gets "event_" in front.
    static std::string CleanEventName(const std::string& name);

    std::size_t HeldCount() const { return held_.HeldCount(); }

private:
    rt::Task<void> InitializeFirebase();
    void Unsubscribe();
    void Log(const std::string& name, const std::vector<sdk::Parameter>& parameters, int kind);

    AnalyticsService* _analytics = nullptr;
    FirebaseInitializerService* initializer_ = nullptr;
    bool depsGiven_ = false;
    HeldRecords held_;
    std::uint64_t eventHandler_ = 0, revenueHandler_ = 0, conversionHandler_ = 0;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

}  // namespace Quorim::Analytics

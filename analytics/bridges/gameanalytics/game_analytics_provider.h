#pragma once
// GameAnalyticsProvider: forwards the hub's plain events to the GameAnalytics SDK as design events
// and switches the SDK's event submission with the player's consent. GameAnalyticsWrapper runs
// every SDK call on the main thread in the next frame and starts the SDK once per process.
//
// Threading: main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analytics/center/analytics_records.h"
#include "platform/runtime/object.h"
#include "services/core/service_contracts.h"

namespace Quorim {
class MainThreadExecutor;
}

namespace Quorim::Analytics {

class AnalyticsService;
class IConsentReader;

struct AnalyticsBridgeGameanalyticsVersion {
    static constexpr const char* Version = "5.1.0";
};

class GameAnalyticsWrapper {
public:
    static constexpr const char* SDK_NAME = "GameAnalytics";
    explicit GameAnalyticsWrapper(MainThreadExecutor* mainThreadExecutor) : _mainThreadExecutor(mainThreadExecutor) {}
    void Initialize();
    void NewDesignEvent(const std::string& eventKey, float eventValue);
    void SetEnabledEventSubmission(bool enabled);
    static void ResetProcessStateForTests();

private:
    void Queue(std::function<void()> step);
    MainThreadExecutor* _mainThreadExecutor;
};

class GameAnalyticsProvider : public rt::Object, public IServiceWithDependencies {
public:
    static constexpr const char* TEMPLATE_ID = "bQTbuxnTb";

    ~GameAnalyticsProvider() override;
    void UseDependencies(AnalyticsService* analytics, MainThreadExecutor* mainThreadExecutor) {
        _analytics = analytics, _mainThreadExecutor = mainThreadExecutor, depsGiven_ = true;
    }
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;

    void SendEvent(const std::shared_ptr<const UserEvent>& record);
    void UpdateUserConsent();

private:
    void InitializeGameAnalytics();

    AnalyticsService* _analytics = nullptr;
    IConsentReader* _consentStorage = nullptr;
    MainThreadExecutor* _mainThreadExecutor = nullptr;
    bool depsGiven_ = false;
    std::unique_ptr<GameAnalyticsWrapper> _gameAnalyticsWrapper;
    std::uint64_t eventHandler_ = 0, consentHandler_ = 0;
};

}  // namespace Quorim::Analytics

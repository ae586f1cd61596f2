#pragma once
// GDPRManager: the consent flow. At start it picks one provider (the own popup by default, the
// consent platform when the remote "gdpr" section says so, with the own popup as fallback, or a
// test-flow provider), lets it start and, when the provider says so, shows the first-open popup
// while the start waits (the registry's time-out clock stands still meanwhile). Later it shows
// the popup again on request and posts every answer to the consent API without waiting.
//
// It serves the race's consent neighbour (ShowPopUp), the notifications' consent gate and the ad
// provider's IAdsConsentSettled (the provider starts after this service, so after the consent).
//
// The test flow that grants every consent without asking comes from remote data, so it applies
// only in builds with the internal tools on; elsewhere it is logged and the regular flow runs.
// An answer given before the login has a token is held and posted once the login has one.
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/neighbours/privacy_steps.h"
#include "game/neighbours/consent.h"
#include "platform/runtime/object.h"
#include "presentation/notifications/local_notifications_service.h"
#include "privacy/consent/gdpr_consent_client.h"
#include "privacy/consent/gdpr_provider.h"
#include "services/core/service_contracts.h"
#include "services/core/service_event.h"

namespace Quorim {
class ApplicationIdService;
}

namespace Quorim::GDPR {

struct GdprManagerVersion {
    static constexpr const char* Version = "8.8.1-preview-develop.1";
};

class GDPRManager : public rt::Object,
                    public IServiceWithDependencies,
                    public IServiceTimeoutOverride,
                    public IUserInteractiveService,
                    public IGDPRManager,
                    public Notifications::INotificationsConsentGate,
                    public Ads::IAdsConsentSettled {
public:
    // The notifications reach the gate while this service is still starting (the registry's
    // lookup answers only once it has started), so it takes the neighbour slot from creation.
    GDPRManager();
    ~GDPRManager() override;

    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override {}
    void AddOnUserInteractionStart(ServiceEventHandler h) override { OnUserInteractionStart.Add(std::move(h)); }
    void RemoveOnUserInteractionStart(const ServiceEventHandler& h) override { OnUserInteractionStart.Remove(h); }
    void AddOnUserInteractionEnd(ServiceEventHandler h) override { OnUserInteractionEnd.Add(std::move(h)); }
    void RemoveOnUserInteractionEnd(const ServiceEventHandler& h) override { OnUserInteractionEnd.Remove(h); }
    int InitTimeoutDelay() override { return -1; }
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;

    rt::Task<void> ShowPopUp(const std::string& location) override { return ShowPopUp(location, false); }
    rt::Task<void> ShowPopUp(std::string location, bool firstOpen);
    // Posts the current answer (not awaited) and raises OnUserConsentChanged.
    void SendUserConsent(const std::string& language);

    // Completes once the start-up's consent flow has ended, whatever its outcome (the first-open
    // answer stored, nothing to ask, or a failed start).
    rt::Task<void> WaitUntilConsentSettled() override { return _settled.GetTask(); }
    bool IsConsentSettled() const override { return _settled.GetTask().IsCompleted(); }
    // Whether this run's start-up showed the first-open popup.
    bool FirstOpenPopupShown() const { return _firstOpenShown; }

    AGdprProvider* Provider() const { return _provider.get(); }
    ConsentStorage* Storage() const { return _consentStorage; }
    bool IsFallbackMode() const { return _isFallbackMode; }

    ServiceEvent OnUserInteractionStart;
    ServiceEvent OnUserInteractionEnd;
    ServiceEvent OnUserConsentChanged;

    // Whether the remote test flow that grants every consent may apply (the internal-tools build
    // option; tests switch it).
    static bool& InternalToolsAvailable();

private:
    template <class P, class... A> void UseProvider(A&&... args);
    rt::Task<void> PostConsent(std::shared_ptr<GdprConsentClient> client, std::string json, std::string provider,
                               std::string noticeId, std::string noticeVersion, std::string language,
                               std::optional<std::string> tcString);
    rt::Task<void> PostHeldAfterLogin();
    void Settle();

    Analytics::AnalyticsService* _analytics = nullptr;
    ApplicationIdService* _applicationId = nullptr;
    ConsentStorage* _consentStorage = nullptr;
    DataCacheLocalNS::DataCacheLocal* _dataCache = nullptr;
    OnlineCheckerService* _onlineChecker = nullptr;
    std::unique_ptr<GdprAnalytics> _gdprAnalytics;
    std::shared_ptr<GdprConsentClient> _client;
    std::unique_ptr<AGdprProvider> _provider;
    std::unique_ptr<AGdprProvider> _failedProvider;
    bool _isFallbackMode = false;
    bool _firstOpenShown = false;
    rt::TaskCompletionSource<bool> _settled;

    struct HeldPost {
        std::string json, provider, noticeId, noticeVersion, language;
        std::optional<std::string> tcString;
    };
    std::optional<HeldPost> _held;
    bool _waitingForLogin = false;
};

}  // namespace Quorim::GDPR

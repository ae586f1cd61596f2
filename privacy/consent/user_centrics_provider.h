#pragma once
// UserCentricsProvider: consent collected by the consent-management platform (its first layer at
// first start, its second layer on request), stored by service template id in the TcfV2 mode
// with the platform's TC string. A platform that cannot start (offline, an error, or no answer
// within InitTimeoutMilliseconds) keeps a stored TC string in force without a popup; with none,
// Init answers false and the manager falls back to the own popup.
// Main thread only: the platform's callbacks arrive there.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/usercentrics/usercentrics.h"
#include "privacy/consent/gdpr_provider.h"

namespace Quorim::GDPR {

class UserCentricsPopupUI {
public:
    // Left to this system: the maker's content server's default header image.
    static constexpr const char* DefaultHeaderImageUrl = "https://cdn.quorim.com/cmp/header_default.png";
    static sdk::UsercentricsBannerSettings GetBannerSettings(const GdprRemoteConfig& config);
    static sdk::UsercentricsFirstLayerStyleSettings GetFirstLayerStyleSettings(const GdprRemoteConfig& config);
};

class UserCentricsProvider : public AGdprProvider {
public:
    static constexpr int InitTimeoutMilliseconds = 5000;

    UserCentricsProvider(GDPRManager* manager, ConsentStorage* storage, OnlineCheckerService* onlineChecker)
        : AGdprProvider(manager, storage, onlineChecker) {}
    ~UserCentricsProvider() override { *_alive = false; }

    std::string ProviderName() const override { return "UserCentrics"; }
    ConsentModeType ConsentMode() const override { return ConsentModeType::TcfV2; }
    rt::Task<bool> Init() override;
    rt::Task<void> ShowFirstOpenPopup() override;
    rt::Task<void> ShowPopup(const std::string& location) override;
    rt::Task<bool> NeedsFirstPopup() override { return rt::Task<bool>::FromResult(_shouldShowFirstOpenPopup); }
    void AppendClosePopupAnalyticsParameters(ParamDict& parameters,
                                             const std::function<void(ParamDict&)>& emit) override;

    void SetUserConsent(const std::string& tcString, const std::vector<sdk::UsercentricsServiceConsent>& consents);
    void EnsureConsentErrorCase(const std::string& message);

    // The platform's last answer, shared by every instance.
    static std::optional<sdk::UsercentricsConsentUserResponse>& LastResponse();

private:
    rt::Task<bool> RunInit();
    rt::Task<void> ShowLayer(bool firstLayer);

    rt::TaskCompletionSource<bool> _init;
    bool _initStarted = false;
    GdprRemoteConfig _config;
    bool _shouldShowFirstOpenPopup = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Quorim::GDPR

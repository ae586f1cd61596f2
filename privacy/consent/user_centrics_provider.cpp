/*
 * Turns the platform's callbacks into tasks the consent manager can await. Init sets the platform
 * up once, and the ready callback, the error callback, the offline case and the time-out all
 * compete to complete the same _init source, where the first result stands. When a layer is
 * dismissed, the answer goes to LastResponse, then the TC data is fetched, both are written to the
 * storage, the manager is told to send them, and only then does the popup's task complete. The
 * close analytics are built later from LastResponse.
 */
#include "privacy/consent/user_centrics_provider.h"

#include "backend/connectivity/online_checker_service.h"
#include "platform/engine/debug_log.h"
#include "privacy/consent/gdpr_manager.h"
#include "services/logging/drav_log.h"

namespace Quorim::GDPR {

std::optional<sdk::UsercentricsConsentUserResponse>& UserCentricsProvider::LastResponse() {
    static std::optional<sdk::UsercentricsConsentUserResponse> last;
    return last;
}

rt::Task<bool> UserCentricsProvider::Init() {
    // Later calls get the same task, so the platform is configured only once. The task RunInit
    // returns is dropped here because its outcome arrives through _init.
    if (!_initStarted) {
        _initStarted = true;
        RunInit();
    }
    return _init.GetTask();
}

rt::Task<bool> UserCentricsProvider::RunInit() {
    _config = RemoteSettingsHandler::GetConfig();
    SetNoticeId(_config.userCentricsNoticeId);
    sdk::Usercentrics::SetSettingsId(_config.userCentricsNoticeId);
    sdk::UsercentricsOptions options;
    options.timeoutMillis = 5000;
    options.debugMode = false;
    options.consentMediation = false;
    options.androidDisableSystemBackButton = true;
    options.androidStatusBarColor = "#009EFB";
    options.networkMode = sdk::UsercentricsNetworkMode::World;
    sdk::Usercentrics::SetOptions(options);

    // The manager drops a provider whose start failed, so late callbacks check it is still there.
    auto init = _init;
    // A shared copy of the flag, still readable after the provider is destroyed; the destructor
    // sets it to false. Every step that resumes later must test it before touching a member.
    auto alive = _alive;
    // Without a checker the client counts as offline, and the platform is not initialized.
    const bool online = OnlineChecker ? co_await OnlineChecker->IsOnline() : false;
    if (!*alive) co_return false;
    if (!online) {
        EnsureConsentErrorCase("Client is offline and no consent data found.");
    } else {
        sdk::Usercentrics::Initialize(
            [this, init, alive](const sdk::UsercentricsReadyStatus& status) {
                // A ready answer that comes after the time-out is ignored, so the popup flag and
                // the notice version don't change once Init has given its result.
                if (!*alive || init.GetTask().IsCompleted()) return;
                _shouldShowFirstOpenPopup = status.shouldCollectConsent;
                SetNoticeVersion(sdk::Usercentrics::Options().version);
                // Completed last, so whoever awaits Init finds the popup flag and the notice
                // version already set.
                init.TrySetResult(true);
            },
            [this, init, alive](const std::string& message) {
                if (*alive && !init.GetTask().IsCompleted()) EnsureConsentErrorCase(message);
            });
        // A platform that never answers is given up after its own time-out.
        if (!init.GetTask().IsCompleted()) {
            // The wait starts after the online check, so a slow check doesn't use up the 5000 ms.
            // A platform ready after 3000 ms ends it early; one still silent at 5000 ms leaves the
            // source open and goes to the error case below.
            co_await rt::WhenAny(static_cast<rt::Task<void>>(init.GetTask()), rt::Delay(InitTimeoutMilliseconds));
            if (!*alive) co_return false;
            if (!init.GetTask().IsCompleted())
                EnsureConsentErrorCase("the platform did not start within " + std::to_string(InitTimeoutMilliseconds) + " ms");
        }
    }
    co_return co_await init.GetTask();
}

// Ends a start that failed. With a stored TC string Init still answers true, the message isn't
// logged, and the popup flag keeps its initial false, so no first popup is asked for. Without one,
// or with an empty one, the message is logged and Init answers false.
void UserCentricsProvider::EnsureConsentErrorCase(const std::string& message) {
    const auto& stored = Storage->TcfV2Consent();
    if (stored && !stored->empty()) {
        _init.TrySetResult(true);
        return;
    }
    Logging::DravLog::Error("UserCentricsProvider.Init: " + message);
    _init.TrySetResult(false);
}

// Shows one of the platform's two layers and completes only when the answer has been stored and
// handed to the manager, not at the moment the layer closes.
rt::Task<void> UserCentricsProvider::ShowLayer(bool firstLayer) {
    rt::TaskCompletionSource<bool> display;
    auto onDismiss = [this, display](const sdk::UsercentricsConsentUserResponse& response) {
        LastResponse() = response;
        // The TC string comes from a second asynchronous call, so the consents are copied into its
        // callback to be stored together with the string.
        sdk::Usercentrics::GetTCFData([this, display, consents = response.consents](const sdk::UsercentricsTCFData& data) {
            SetUserConsent(data.tcString, consents);
            display.TrySetResult(true);
        });
    };
    if (firstLayer)
        sdk::Usercentrics::ShowFirstLayer(UserCentricsPopupUI::GetBannerSettings(_config), onDismiss);
    else
        sdk::Usercentrics::ShowSecondLayer(onDismiss);
    co_await display.GetTask();
}

rt::Task<void> UserCentricsProvider::ShowFirstOpenPopup() { return ShowLayer(true); }
rt::Task<void> UserCentricsProvider::ShowPopup(const std::string&) { return ShowLayer(false); }

void UserCentricsProvider::SetUserConsent(const std::string& tcString,
                                          const std::vector<sdk::UsercentricsServiceConsent>& consents) {
    ConsentMap map;
    for (const auto& c : consents) {
        // The first entry for a template id wins; a repeated one is logged and skipped.
        if (map.contains(c.templateId)) {
            engine::Debug::Log("Couldn't add " + c.templateId + " to consentMap");
            continue;
        }
        // Essential is tested before the status, so an essential service with status false is
        // stored as Mandatory, not Declined.
        map.insert_or_assign(c.templateId, c.isEssential ? static_cast<int>(Consent::Mandatory)
                                                         : (c.status ? static_cast<int>(Consent::Accepted)
                                                                     : static_cast<int>(Consent::Declined)));
    }
    Storage->SetTcfV2Consent(tcString);
    Storage->FromDictionary(map);
    // Must follow both storage writes, because the manager posts the current answer.
    GdprManager->SendUserConsent(sdk::Usercentrics::Options().defaultLanguage);
}

void UserCentricsProvider::AppendClosePopupAnalyticsParameters(ParamDict& parameters,
                                                               const std::function<void(ParamDict&)>& emit) {
    if (!LastResponse()) return;
    // Works on a copy, so an emit that led to a new answer could not change the list during the
    // loop.
    const auto response = *LastResponse();
    for (const auto& c : response.consents) {
        // The same dictionary serves every service, so it is emptied and the common parameters are
        // added again before each emit.
        parameters.clear();
        AppendAnalyticsParameters(parameters);
        parameters.insert_or_assign(GdprAnalytics::VENDOR_ID, rt::Value(c.templateId));
        parameters.insert_or_assign(GdprAnalytics::VENDOR_NAME, rt::Value(c.dataProcessor));
        parameters.insert_or_assign(GdprAnalytics::CONSENT_TYPE,
                                    rt::Value(std::string(sdk::UserInteractionName(response.userInteraction))));
        parameters.insert_or_assign(GdprAnalytics::CONSENT_GIVEN, rt::Value(c.status));
        parameters.insert_or_assign(GdprAnalytics::VENDOR_VERSION, rt::Value(c.version));
        parameters.insert_or_assign(GdprAnalytics::VENDOR_ESSENTIAL, rt::Value(c.isEssential));
        emit(parameters);
    }
}

sdk::UsercentricsBannerSettings UserCentricsPopupUI::GetBannerSettings(const GdprRemoteConfig& config) {
    sdk::UsercentricsBannerSettings settings;
    settings.generalStyleSettings.androidDisableSystemBackButton = true;
    settings.generalStyleSettings.androidStatusBarColor = "#009EFB";
    settings.generalStyleSettings.androidWindowFullScreen = true;
    settings.firstLayerStyleSettings = GetFirstLayerStyleSettings(config);
    settings.secondLayerStyleSettings.showCloseButton = false;
    return settings;
}

sdk::UsercentricsFirstLayerStyleSettings UserCentricsPopupUI::GetFirstLayerStyleSettings(const GdprRemoteConfig& config) {
    using namespace sdk;
    UsercentricsFirstLayerStyleSettings s;
    s.layout = UsercentricsLayout::PopupCenter;
    UsercentricsHeaderImage header;
    header.isDefault = false;
    header.url = config.firstLayerImageUrl.empty() ? DefaultHeaderImageUrl : config.firstLayerImageUrl;
    header.alignment = UsercentricsSectionAlignment::Center;
    // The remote scale multiplies a base height of 150: the default 1 gives 150, and 0.5 gives 75.
    header.height = 150 * config.firstLayerImageHeightScale;
    s.headerImage = header;
    s.buttonLayout = {{
        UsercentricsButtonSettings{UsercentricsButtonType::More, 13, "#000000", "#FAFAFA", 12, true},
        UsercentricsButtonSettings{UsercentricsButtonType::AcceptAll, 13, "#000000", "#6ece6b", 12, true},
    }};
    s.title = UsercentricsTitleSettings{UsercentricsSectionAlignment::Center, 20, "#000000"};
    s.message = UsercentricsMessageSettings{12, UsercentricsSectionAlignment::Center, "#000000", "#8A8A8A", true};
    s.backgroundColor = "#ffffff";
    s.cornerRadius = 30;
    s.overlayColor = "#009EFB";
    s.overlayAlpha = 1;
    return s;
}

}  // namespace Quorim::GDPR

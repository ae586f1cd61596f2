/*
 * Picks a consent provider at service start, shows its popup when one is needed and posts the
 * player's answers to the backend. AsyncInit chooses between the test-flow override, the
 * UserCentrics provider and the own popup, which also steps in when UserCentrics does not start.
 * ShowPopUp puts the analytics and interaction events around the provider's popup. SendUserConsent
 * posts at once when a player token exists, else holds the answer until the login's start has
 * ended. AsyncInit completes _settled whether it succeeds or fails.
 */
#include "privacy/consent/gdpr_manager.h"

#include "remote/remote_settings_service.h"

#include <stdexcept>

#include "analytics/bridges/neighbours/neighbour_types.h"
#include "analytics/bridges/neighbours/remote_sections.h"
#include "analytics/center/analytics_service.h"
#include "backend/connectivity/online_checker_service.h"
#include "backend/login/drav_login.h"
#include "data/local/data_cache_local.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/screen.h"
#include "platform/runtime/task_errors.h"
#include "privacy/consent/user_centrics_provider.h"
#include "privacy/popup/quorim_gdpr_provider.h"
#include "services/application_id/application_id_service.h"
#include "services/core/services_manager.h"
#include "services/editor_flags/in_game_editor.h"
#include "services/logging/drav_log.h"

namespace Quorim::GDPR {

GDPRManager::GDPRManager() { NeighbourSlot<Notifications::INotificationsConsentGate>::Set(this); }

GDPRManager::~GDPRManager() {
    // Clears the slot just when it still holds this object, so a manager registered later keeps
    // its place.
    if (NeighbourSlot<Notifications::INotificationsConsentGate>::Get() == this)
        NeighbourSlot<Notifications::INotificationsConsentGate>::Set(nullptr);
}

bool& GDPRManager::InternalToolsAvailable() {
    // Initialised once and returned by reference, so a caller can change the value for the whole
    // process.
    static bool available = InGameEditor::IsAvailable;
    return available;
}

std::vector<const rt::TypeInfo*> GDPRManager::GetDependencyClasses() {
    std::vector<const rt::TypeInfo*> types{
        &rt::TypeOf<Analytics::AnalyticsService>(), &rt::TypeOf<ApplicationIdService>(), &rt::TypeOf<ConsentStorage>(),
        &rt::TypeOf<DataCacheLocalNS::DataCacheLocal>(), &rt::TypeOf<OnlineCheckerService>(),
        &rt::TypeOf<RemoteSettingsService>()};  // the "gdpr" section is read at start
    return types;
}

// Needs _consentStorage to be set. The new provider is built before the assignment destroys the
// previous one, and the storage mode follows it at once, so that the provider's Init already works
// on the matching map.
template <class P, class... A>
void GDPRManager::UseProvider(A&&... args) {
    _provider = std::make_unique<P>(this, _consentStorage, _onlineChecker, std::forward<A>(args)...);
    _consentStorage->SetConsentMode(_provider->ConsentMode());
}

void GDPRManager::Settle() { _settled.TrySetResult(true); }

rt::Task<ServiceInitializationResponse::Ptr> GDPRManager::AsyncInit() {
    try {
        ServicesManager& services = ServicesManager::Instance();
        _analytics = services.GetService<Analytics::AnalyticsService>();
        _applicationId = services.GetService<ApplicationIdService>();
        _consentStorage = services.GetService<ConsentStorage>();
        _dataCache = services.GetService<DataCacheLocalNS::DataCacheLocal>();
        _onlineChecker = services.GetService<OnlineCheckerService>();
        // The storage is checked here because UseProvider and SendUserConsent dereference it
        // without a test.
        if (!_consentStorage) throw std::runtime_error("GDPRManager: the consent storage is not available");
        _client = std::make_shared<GdprConsentClient>(_analytics, _applicationId, _dataCache);
        const GdprRemoteConfig& config = RemoteSettingsHandler::GetConfig();

        ConsentTestFlow flow = config.consentTestFlow;
        // Just the granting flow is turned back to Regular here; NoPopupWithoutConsent stays in
        // force without the internal tools.
        if (flow == ConsentTestFlow::NoPopupWithConsent && !InternalToolsAvailable()) {
            engine::Debug::LogWarning(
                "[GDPRManager] The test flow granting every consent is for internal builds only; the regular consent flow runs.");
            flow = ConsentTestFlow::Regular;
        }
        // A test flow applies while both answer maps are empty; one stored answer, even a refusal,
        // brings back the regular flow. This path creates no popup analytics, which is why
        // ShowPopUp checks for them.
        if (flow != ConsentTestFlow::Regular && !_consentStorage->HasAnyConsent()) {
            UseProvider<OverrideConsentProvider>(flow);
            co_await _provider->Init();
            Settle();
            co_return ServiceInitializationResponse::Success();
        }

        const bool own = config.useQuorimCmp;
        // After a services reset the own popup already in place is kept.
        if (!own) {
            UseProvider<UserCentricsProvider>();
        } else if (!dynamic_cast<QuorimGdprProvider*>(_provider.get())) {
            UseProvider<QuorimGdprProvider>();
        }
        // A popup kept from before a services reset gets Init again here, without passing through
        // UseProvider.
        const bool started = co_await _provider->Init();
        if (!started) {
            // With the own popup configured there is nothing left to fall back to, so the start
            // fails. Otherwise the flag marks later popup events as fallback.
            _isFallbackMode = true;
            if (own) throw std::runtime_error("QuorimGdprProvider failed to init.");
            // Kept, not destroyed: its own completion is still unwinding below this resumption.
            _failedProvider = std::move(_provider);
            // The move above left _provider empty, so this assignment destroys nothing.
            UseProvider<QuorimGdprProvider>();
            co_await _provider->Init();
        }
        // Holds a raw pointer to the provider, so it is created after the final choice; replacing
        // the provider later would require a new one.
        _gdprAnalytics = std::make_unique<GdprAnalytics>(_analytics, _provider.get());
        // Awaited, so a first-open popup holds back the end of this service's start until the
        // player has finished with it.
        co_await ShowPopUp(GdprAnalytics::FIRST_OPEN_LOCATION, true);
    } catch (...) {
        // Settled before the rethrow, so that code waiting on _settled is not left hanging by a
        // failed start.
        Settle();
        throw;
    }
    Settle();
    co_return ServiceInitializationResponse::Success();
}

rt::Task<void> GDPRManager::ShowPopUp(std::string location, bool firstOpen) {
    // After a test-flow start there is no popup to show.
    if (!_gdprAnalytics || !_provider)
        throw rt::InvalidOperationException("GDPRManager: no consent popup in this flow");
    if (firstOpen) {
        // When no first popup is needed, this returns before any analytics or interaction event is
        // raised.
        const bool needed = co_await _provider->NeedsFirstPopup();
        if (!needed) co_return;
        _firstOpenShown = true;
    }
    _gdprAnalytics->DisplayPopup(location, _isFallbackMode);
    OnUserInteractionStart.Invoke();
    if (firstOpen)
        co_await _provider->ShowFirstOpenPopup();
    else
        co_await _provider->ShowPopup(location);
    OnUserInteractionEnd.Invoke();
    _gdprAnalytics->ClosePopup(location, _isFallbackMode);
}

void GDPRManager::SendUserConsent(const std::string& language) {
    std::optional<std::string> tcString;
    // In TcfV2 mode a missing TC string is sent as an empty one; in Boolean mode the field is left
    // out.
    if (_consentStorage->ConsentMode() == ConsentModeType::TcfV2) tcString = _consentStorage->TcfV2Consent().value_or("");
    HeldPost post{_consentStorage->GetJson(), _provider->ProviderName(), _provider->NoticeId(), _provider->NoticeVersion(),
                  language, tcString};
    if (_client && _client->HasPlayerToken()) {
        PostConsent(_client, post.json, post.provider, post.noticeId, post.noticeVersion, post.language, post.tcString);
    } else if (_client) {
        // No token yet (a first install): held until the login's start has ended.
        _held = std::move(post);
        // One waiter is enough, because it reads _held after the wait. Two answers given before
        // the login lead to one post, carrying the second.
        if (!_waitingForLogin) PostHeldAfterLogin();
    }
    // Raised without waiting for the post, so subscribers cannot take it as proof that the backend
    // has the answer.
    OnUserConsentChanged.Invoke();
}

// Takes the client and texts by value: SendUserConsent does not await this task, and its local
// post is gone once it returns.
rt::Task<void> GDPRManager::PostConsent(std::shared_ptr<GdprConsentClient> client, std::string json, std::string provider,
                                        std::string noticeId, std::string noticeVersion, std::string language,
                                        std::optional<std::string> tcString) {
    try {
        co_await client->SendData(std::move(json), std::move(provider), std::move(noticeId), std::move(noticeVersion),
                                  std::move(language), std::move(tcString));
    } catch (const std::exception& e) {
        // Dropped: the answer stays stored locally and the next answer posts the whole map again.
        Logging::DravLog::Info(std::string("[GDPRManager] consent post dropped: ") + e.what());
    }
}

rt::Task<void> GDPRManager::PostHeldAfterLogin() {
    _waitingForLogin = true;
    co_await ServicesManager::Instance().WaitForService<DravLogin>();
    _waitingForLogin = false;
    if (!_held) co_return;
    // Taken out and cleared before the post suspends, so that an answer held in the meantime is
    // not erased afterwards.
    HeldPost post = std::move(*_held);
    _held.reset();
    // Asked again because the end of the login's start does not guarantee a token.
    if (!_client->HasPlayerToken()) {
        Logging::DravLog::Info("[GDPRManager] consent post dropped: the login ended without a token");
        co_return;
    }
    co_await PostConsent(_client, post.json, post.provider, post.noticeId, post.noticeVersion, post.language,
                         post.tcString);
}

// ---- providers' shared parts and the popup analytics ----

bool IsPortraitScreen() {
    const auto o = engine::Screen::orientation();
    return o == engine::ScreenOrientation::Portrait || o == engine::ScreenOrientation::PortraitUpsideDown;
}

bool AGdprProvider::IsPortrait() const { return IsPortraitScreen(); }

void AGdprProvider::AppendAnalyticsParameters(ParamDict& parameters) const {
    parameters.insert_or_assign(GdprAnalytics::CMP_DISPLAY_ID, rt::Value(_cmpDisplayId.ToString("N")));
    parameters.insert_or_assign(GdprAnalytics::CMP_PROVIDER, rt::Value(ProviderName()));
    parameters.insert_or_assign(GdprAnalytics::CMP_VERSION, rt::Value(NoticeVersion()));
}

rt::Task<bool> OverrideConsentProvider::Init() {
    // GetConsent then gives this value for every key, while the maps and the store stay untouched.
    // The Regular flow leaves the override as it is.
    if (_flow == ConsentTestFlow::NoPopupWithConsent) Storage->testFlowHasConsent = true;
    if (_flow == ConsentTestFlow::NoPopupWithoutConsent) Storage->testFlowHasConsent = false;
    return rt::Task<bool>::FromResult(true);
}

void GdprAnalytics::DisplayPopup(const std::string& location, bool isFallbackMode) {
    // Set before the parameters are filled, since AppendAnalyticsParameters writes the display id
    // into them.
    _provider->SetDisplayId();
    auto parameters = Analytics::AnalyticsService::ParamDictPool().GetOne();
    _provider->AppendAnalyticsParameters(*parameters);
    parameters->insert_or_assign(LOCATION, rt::Value(location));
    parameters->insert_or_assign(IS_FALLBACK_MODE, rt::Value(isFallbackMode));
    if (_analytics) _analytics->SendEvent(DISPLAY_EVENT, 1, parameters.get());
    Analytics::AnalyticsService::ParamDictPool().ReturnOne(parameters);
}

void GdprAnalytics::ClosePopup(const std::string& location, bool isFallbackMode) {
    auto parameters = Analytics::AnalyticsService::ParamDictPool().GetOne();
    // The event is sent from inside the callback, once the provider has its parameters ready. The
    // callback captures locals by reference and the dictionary returns to the pool below, so the
    // provider must call it before returning and not keep it.
    _provider->AppendClosePopupAnalyticsParameters(*parameters, [&](ParamDict& filled) {
        filled.insert_or_assign(LOCATION, rt::Value(location));
        filled.insert_or_assign(IS_FALLBACK_MODE, rt::Value(isFallbackMode));
        if (_analytics) _analytics->SendEvent(CLOSE_EVENT, 1, &filled);
    });
    Analytics::AnalyticsService::ParamDictPool().ReturnOne(parameters);
}

}  // namespace Quorim::GDPR

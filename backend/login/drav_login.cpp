#include "backend/login/drav_login.h"

#include "backend/connectivity/online_checker_service.h"
#include "backend/device_id/device_id_service.h"
#include "backend/login/drav_login_api_client.h"
#include "backend/login/drav_login_settings.h"
#include "data/local/data_cache_local.h"
#include "platform/engine/world.h"
#include "platform/runtime/bcrypt.h"
#include "platform/runtime/task_combinators.h"
#include "platform/runtime/task_delay.h"
#include "platform/runtime/task_errors.h"
#include "platform/runtime/type_registry.h"
#include "services/analytics_bridge/analytics_bridge.h"
#include "services/application_id/application_id_service.h"
#include "services/core/services_manager.h"
#include "services/logging/drav_log.h"

namespace Quorim {
namespace {

using DataCacheLocalNS::DataCacheLocal;
using Logging::DravLog;

std::map<std::string, DravLoginProviders::Factory>& ProviderTable() {
    static std::map<std::string, DravLoginProviders::Factory> table;
    return table;
}

bool HasFocus() {
    const engine::World* world = engine::World::Current();
    return !world || world->hasFocus();
}

// Ends once `seconds` of focused time have passed: a counter grows by 0.1 every 100 ms with focus.
rt::Task<void> FocusCountedTimeout(int seconds, rt::CancellationToken token) {
    double counted = 0;
    while (counted < seconds) {
        co_await rt::Delay(100, token);
        if (HasFocus()) counted += 0.1;
    }
}

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ";") + item;
    return out;
}

}  // namespace

void DravLoginProviders::Register(const std::string& typeName, Factory factory) {
    ProviderTable()[typeName] = std::move(factory);
}
void DravLoginProviders::ClearForTests() { ProviderTable().clear(); }
std::shared_ptr<IDravLoginProvider> DravLoginProviders::Create(const std::string& typeName, bool& known) {
    auto it = ProviderTable().find(typeName);
    known = it != ProviderTable().end();
    return known && it->second ? it->second() : nullptr;
}

DravLogin::DravLogin() {
    _settings = DravLoginSettings::Instance();
    if (!_settings) return;
    if (_settings->Providers.empty()) {
        DravLog::Error("There are no providers in the list of registered providers.");
        return;
    }
    for (const std::string& name : _settings->Providers) {
        bool known = false;
        auto provider = DravLoginProviders::Create(name, known);
        if (!known) {
            DravLog::Error("Type missing in providers " + name);
            continue;
        }
        if (provider) _providers.push_back(std::move(provider));
    }
}

DravLogin::~DravLogin() { *alive_ = false; }

std::vector<const rt::TypeInfo*> DravLogin::GetDependencyClasses() {
    std::vector<const rt::TypeInfo*> types;
    if (const rt::TypeInfo* analytics = IAnalyticsBridge::AnalyticsServiceType()) types.push_back(analytics);
    types.push_back(&rt::TypeOf<ApplicationIdService>());
    types.push_back(&rt::TypeOf<DataCacheLocal>());
    types.push_back(&rt::TypeOf<DeviceIdService>());
    types.push_back(&rt::TypeOf<OnlineCheckerService>());
    for (const auto& provider : _providers)
        for (const rt::TypeInfo* type : provider->GetDependencies()) types.push_back(type);
    return types;
}

rt::Task<ServiceInitializationResponse::Ptr> DravLogin::AsyncInit() {
    ServicesManager& services = ServicesManager::Instance();
    _onlineChecker = services.GetService<OnlineCheckerService>();
    const rt::TypeInfo* analyticsType = IAnalyticsBridge::AnalyticsServiceType();
    _analytics = analyticsType ? services.GetService(*analyticsType) : nullptr;
    _applicationId = services.GetService<ApplicationIdService>();
    _dataCacheLocal = services.GetService<DataCacheLocal>();
    _deviceIdService = services.GetService<DeviceIdService>();
    if (!_settings) _settings = DravLoginSettings::Instance();
    if (!_settings) throw rt::InvalidOperationException("DravLogin: the settings object DravLogin is missing");
    if (!_dataCacheLocal) throw rt::InvalidOperationException("DravLogin: the local store is not available");
    if (std::string problem = rt::BcryptSaltProblem(_settings->signatureSalt); !problem.empty())
        throw rt::InvalidOperationException("DravLogin: the signatureSalt setting is not usable: " + problem);
    _apiClient = std::make_unique<DravLoginAPIClient>(_analytics, _applicationId, _dataCacheLocal, _settings->BaseUrl(),
                                                      _settings->signatureSalt);
    _initIssues.clear();
    InitDravUser();
    co_await InitializeAndAuthorizeProviders();
    const ServiceStatus status =
        !IsAuthenticated() && !_settings->OfflineMode() ? ServiceStatus::FAILURE : ServiceStatus::SUCCESS;
    if (IAnalyticsBridge* bridge = IAnalyticsBridge::Instance(); bridge && _analytics) {
        bridge->AddEventContextSetter(*_analytics, ContextSetterKey, [this](AnalyticsAttributeList& parameters) {
            if (!_dravUser.authId.empty())
                ParametersListExtensions::AddParameter(parameters, ANALYTICS_ATTRIBUTE_AUTH_ID, _dravUser.authId,
                                                       MODE::KEEP_NEW);
        });
    }
    co_return std::make_shared<const ServiceInitializationResponse>(status, Join(_initIssues));
}

bool DravLogin::InitDravUser() {
    DravUser user;
    if (_dataCacheLocal->HasDataKey(DataCacheKeys_DravLogin::AUTH_ID)) {
        user.authId = _dataCacheLocal->GetString(DataCacheKeys_DravLogin::AUTH_ID);
        user.authToken = _dataCacheLocal->GetString(DataCacheKeys_DravLogin::AUTH_TOKEN);
        user.savedAliases = _dataCacheLocal->GetObject<std::vector<std::string>>(DataCacheKeys_DravLogin::SAVED_ALIASES);
        _dataCacheLocal->DeleteKey(DataCacheKeys_DravLogin::AUTH_ID);
        _dataCacheLocal->DeleteKey(DataCacheKeys_DravLogin::SAVED_ALIASES);
        _dravUser = std::move(user);
        SaveUser();
    } else {
        _dravUser = _dataCacheLocal->GetObject<DravUser>(DataCacheKeys_DravLogin::AUTH_USER, DravUser{});
    }
    if (!_dravUser.authId.empty()) return true;
    _dravUser.authId = _deviceIdService && _deviceIdService->DeviceIdentifier ? *_deviceIdService->DeviceIdentifier
                                                                               : std::string();
    SaveUser();
    return false;
}

void DravLogin::SaveUser() {
    _dataCacheLocal->SetObject(DataCacheKeys_DravLogin::AUTH_USER, _dravUser);
    _dataCacheLocal->SetString(DataCacheKeys_DravLogin::AUTH_TOKEN, _dravUser.authToken);
    if (IAnalyticsBridge* bridge = IAnalyticsBridge::Instance(); bridge && _analytics)
        bridge->SetUserProperty(*_analytics, ANALYTICS_ATTRIBUTE_AUTH_ID, rt::Value(_dravUser.authId));
}

rt::Task<ServiceStatus> DravLogin::InitializeAndAuthorizeProviders() {
    for (const auto& provider : _providers) co_await provider->Initialize();
    if (_settings->OfflineMode()) co_return ServiceStatus::SUCCESS;
    const bool online = _onlineChecker ? co_await _onlineChecker->IsOnline() : false;
    if (!online) {
        _initIssues.push_back("Client is offline. The service will fail if no auth token found cached.");
        co_return ServiceStatus::SUCCESS;
    }
    const ServiceStatus status = co_await SilentAuthAsync();
    if (status == ServiceStatus::SUCCESS) {
        co_await TryAutoLoginThirdParty();
        co_await AutoAlias();
    }
    co_return status;
}

rt::Task<ServiceStatus> DravLogin::SilentAuthAsync() {
    rt::CancellationTokenSource timer;
    rt::Task<DravAuthResponse> auth = Auth();
    rt::Task<void> limit = rt::Delay(_settings->AuthTimeoutSeconds() * 1000, timer.Token());
    co_await rt::WhenAny(auth, limit);
    timer.Cancel();
    if (!auth.IsCompleted()) {
        _initIssues.push_back("SILENT_AUTH_TIMED_OUT");
        co_return ServiceStatus::FAILURE;
    }
    const DravAuthResponse result = auth.Result();
    if (result.success()) co_return ServiceStatus::SUCCESS;
    _initIssues.push_back(result.error().empty() ? "Failed Silent Auth" : result.error());
    co_return ServiceStatus::FAILURE;
}

rt::Task<DravAuthResponse> DravLogin::Auth() {
    if (IsAuthenticated()) co_return DravAuthResponse(true, _dravUser.authId, _dravUser.authToken, "", false);
    std::shared_ptr<bool> alive = alive_;
    DravAuthResponse result = co_await _apiClient->Auth(_dravUser.authId);
    if (!*alive) co_return result;
    if (result.success()) {
        _dravUser.authToken = result.token().value_or("");
        _dravUser.authId = result.userId().value_or("");
        SaveUser();
    } else {
        DravLog::Error("Auth - Authentication failed, _authID:" + _dravUser.authId + ". Response: " + result.ToString());
    }
    co_return result;
}

rt::Task<void> DravLogin::TryAutoLoginThirdParty() {
    rt::CancellationTokenSource source;
    rt::Task<void> timer = FocusCountedTimeout(_settings->AuthTimeoutSeconds(), source.Token());
    OnUserInteractionStart.Invoke();
    for (const auto& provider : _providers) {
        if (!provider->shouldAutoLogin()) continue;
        try {
            rt::Task<LoginProviderResult> login = provider->Login();
            if (!timer.IsCompleted()) co_await rt::WhenAny(login, timer);
            if (timer.IsCompleted()) _initIssues.push_back(provider->Name() + "_TIMED_OUT");
        } catch (const std::exception& e) {
            _initIssues.push_back(e.what());
        }
    }
    source.Cancel();
    OnUserInteractionEnd.Invoke();
}

rt::Task<void> DravLogin::AutoAlias() {
    for (const auto& provider : _providers) {
        if (!provider->IsLoggedIn()) continue;
        auto user = provider->User();
        if (user) co_await Alias(user->id);
    }
}

rt::Task<bool> DravLogin::Alias(std::string platformUserId) {
    for (const auto& saved : _dravUser.savedAliases)
        if (saved == platformUserId) co_return true;
    try {
        std::shared_ptr<bool> alive = alive_;
        rt::CancellationTokenSource timer;
        rt::Task<DravAuthResponse> call = _apiClient->Alias(platformUserId);
        rt::Task<void> limit = rt::Delay(_settings->AuthTimeoutSeconds() * 1000, timer.Token());
        co_await rt::WhenAny(call, limit);
        timer.Cancel();
        if (!*alive) co_return false;
        if (!call.IsCompleted()) {
            _initIssues.push_back("ALIASING_TIMED_OUT");
            co_return false;
        }
        const DravAuthResponse result = call.Result();
        if (!result.success()) {
            _initIssues.push_back("FAILED_SAVING_ALIAS");
            DravLog::Error("Alias - Alias failed, _authID:" + _dravUser.authId + ". Response: " + result.ToString());
            co_return false;
        }
        const std::string oldId = _dravUser.authId;
        _dravUser.authToken = result.token().value_or("");
        _dravUser.authId = result.userId().value_or("");
        if (result.UserExists()) IsUserReinstall = true;
        if (_dravUser.authId != oldId) {
            _initIssues.push_back("ALIAS_CHANGED_AUTH_ID");
            if (OnAuthIDChangedAfterAlias) OnAuthIDChangedAfterAlias(_dravUser.authId);
        }
        _dravUser.savedAliases.push_back(platformUserId);
        SaveUser();
        co_return true;
    } catch (const std::exception& e) {
        _initIssues.push_back(e.what());
        co_return false;
    }
}

IDravLoginProvider* DravLogin::FindProvider(const std::string& name) const {
    for (const auto& provider : _providers)
        if (provider->Name() == name) return provider.get();
    return nullptr;
}

std::optional<std::string> DravLogin::GetSocialIdThirdParty(const std::string& providerName) const {
    IDravLoginProvider* provider = FindProvider(providerName);
    if (!provider) return std::nullopt;
    auto user = provider->User();
    if (!user) return std::nullopt;
    return user->id;
}

bool DravLogin::IsLoggedThirdParty(const std::string& providerName) const {
    IDravLoginProvider* provider = FindProvider(providerName);
    return provider && provider->IsLoggedIn();
}

std::optional<sdk::SocialUserProfile> SocialUser::userProfile() const {
    if (!nativeSocialUser) return std::nullopt;
    return nativeSocialUser->profile();
}

std::optional<std::vector<sdk::SocialUserProfile>> SocialUser::friends() const {
    if (!nativeSocialUser) return std::nullopt;
    return nativeSocialUser->friends();
}

bool SocialUser::underage() const { return nativeSocialUser && nativeSocialUser->underage(); }

void SocialUser::LoadFriends(std::function<void(bool)> callback) const {
    if (nativeSocialUser) nativeSocialUser->LoadFriends(std::move(callback));
}

std::optional<SocialUser> DravLogin::GetThirdPartyUser(const std::string& providerName) const {
    IDravLoginProvider* provider = FindProvider(providerName);
    if (!provider) {
        DravLog::Error("Missing provider " + providerName);
        return std::nullopt;
    }
    return provider->User();
}

rt::Task<bool> DravLogin::LoginThirdParty(std::string providerName) {
    IDravLoginProvider* provider = FindProvider(providerName);
    if (!provider) {
        DravLog::Error("Missing provider " + providerName);
        co_return false;
    }
    const LoginProviderResult result = co_await provider->Login();
    if (result == LoginProviderResult::AlreadyLoggedIn) co_return true;
    if (result == LoginProviderResult::Success) {
        auto user = provider->User();
        co_return user ? co_await Alias(user->id) : false;
    }
    co_return false;
}

void DravLogin::ClearUser() {
    _dravUser = DravUser{};
    _dataCacheLocal->DeleteKey(DataCacheKeys_DravLogin::AUTH_USER);
    _dataCacheLocal->Save();
}

}  // namespace Quorim

#pragma once
// DravLogin: the player's account. One record per installation (account id, player token, bound
// platform ids) kept in the local store under "QuorimAuthUser" (the token also as the preference
// "QuorimAuthToken"). At start it prepares the record (the device id is the first account id),
// and when online without a token logs in silently with the signed "player/login", raced against
// the settings' time limit; then platform login providers may sign in, and each signed-in platform
// account is bound with "alias/setup". The start fails only when it ends without a token while
// offline mode is off. A salt setting libcrypt would not use as written stops the start with an
// error that does not quote it.
//
// Main thread only: the start, the calls' continuations and the timers resume there.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/login/auth_records.h"
#include "platform/runtime/object.h"
#include "platform/runtime/task.h"
#include "platform/sdk/social/social_platform.h"
#include "services/core/service_contracts.h"
#include "services/core/service_event.h"

namespace Quorim {

class ApplicationIdService;
class DeviceIdService;
class DravLoginAPIClient;
class DravLoginSettings;
class OnlineCheckerService;
namespace DataCacheLocalNS {
class DataCacheLocal;
}

// A signed-in game-platform account, over the platform's local user when there is one.
struct SocialUser {
    bool loggedIn = false;
    std::string id;
    std::string userName;
    std::shared_ptr<sdk::SocialLocalUser> nativeSocialUser;

    // The native user as a profile; none without one.
    std::optional<sdk::SocialUserProfile> userProfile() const;
    // The native user's friends; none without one.
    std::optional<std::vector<sdk::SocialUserProfile>> friends() const;
    // The native user's flag; false without one.
    bool underage() const;
    // Asks the native user to load its friends and hands it the callback; nothing without one.
    void LoadFriends(std::function<void(bool)> callback) const;
};

enum class LoginProviderResult : int { AlreadyLoggedIn = -1, Failed = 0, Success = 1 };

class IDravLoginProvider {
public:
    virtual ~IDravLoginProvider() = default;
    virtual bool shouldAutoLogin() const = 0;
    virtual std::string Name() const = 0;
    virtual std::optional<SocialUser> User() const = 0;
    virtual rt::Task<LoginProviderResult> Login() = 0;
    virtual rt::Task<ServiceInitializationResponse::Ptr> Initialize() = 0;
    virtual std::vector<const rt::TypeInfo*> GetDependencies() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void LogOut() = 0;
    virtual void Reset() = 0;
};

struct DravLoginProviderIds {
    static constexpr const char* GOOGLE_PLAY = "GooglePlay";
    static constexpr const char* GAME_CENTER = "GameCenter";
    static constexpr const char* NATIVE_LOGIN = "GooglePlay";
};

// The provider classes the program knows, by full type name (none ship with the game).
struct DravLoginProviders {
    using Factory = std::function<std::shared_ptr<IDravLoginProvider>()>;
    static void Register(const std::string& typeName, Factory factory);
    static void ClearForTests();
    static std::shared_ptr<IDravLoginProvider> Create(const std::string& typeName, bool& known);
};

struct DataCacheKeys_DravLogin {
    static constexpr const char* AUTH_USER = "QuorimAuthUser";
    static constexpr const char* AUTH_ID = "QuorimAuthID";
    static constexpr const char* AUTH_TOKEN = "QuorimAuthToken";
    static constexpr const char* SAVED_ALIASES = "AuthAliases";
};

class DravLogin : public rt::Object,
                  public IServiceWithDependencies,
                  public IUserInteractiveService,
                  public IServiceTimeoutOverride {
public:
    static constexpr const char* ANALYTICS_ATTRIBUTE_AUTH_ID = "dravlogin_auth_id";
    static constexpr const char* ContextSetterKey = "DravLogin";

    DravLogin();
    ~DravLogin() override;

    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override {}
    void AddOnUserInteractionStart(ServiceEventHandler handler) override { OnUserInteractionStart.Add(std::move(handler)); }
    void RemoveOnUserInteractionStart(const ServiceEventHandler& handler) override { OnUserInteractionStart.Remove(handler); }
    void AddOnUserInteractionEnd(ServiceEventHandler handler) override { OnUserInteractionEnd.Add(std::move(handler)); }
    void RemoveOnUserInteractionEnd(const ServiceEventHandler& handler) override { OnUserInteractionEnd.Remove(handler); }
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    int InitTimeoutDelay() override { return -1; }

    std::string GetAuthID() const { return _dravUser.authId; }
    bool IsAuthenticated() const { return !_dravUser.authToken.empty() && !_dravUser.authId.empty(); }
    std::string GetAuthToken() const { return _dravUser.authToken; }
    std::optional<std::string> GetSocialIdThirdParty(const std::string& providerName) const;
    bool IsLoggedThirdParty(const std::string& providerName) const;
    std::optional<SocialUser> GetThirdPartyUser(const std::string& providerName) const;
    rt::Task<bool> LoginThirdParty(std::string providerName);
    rt::Task<bool> Alias(std::string platformUserId);
    void ClearUser();

    bool IsUserReinstall = false;
    ServiceEvent OnUserInteractionStart;
    ServiceEvent OnUserInteractionEnd;
    std::function<void(const std::string&)> OnAuthIDChangedAfterAlias;

    const std::vector<std::string>& InitIssues() const { return _initIssues; }

private:
    rt::Task<DravAuthResponse> Auth();
    rt::Task<ServiceStatus> InitializeAndAuthorizeProviders();
    rt::Task<ServiceStatus> SilentAuthAsync();
    rt::Task<void> TryAutoLoginThirdParty();
    rt::Task<void> AutoAlias();
    bool InitDravUser();
    void SaveUser();
    IDravLoginProvider* FindProvider(const std::string& name) const;

    std::shared_ptr<DravLoginSettings> _settings;
    IService* _analytics = nullptr;
    ApplicationIdService* _applicationId = nullptr;
    DataCacheLocalNS::DataCacheLocal* _dataCacheLocal = nullptr;
    DeviceIdService* _deviceIdService = nullptr;
    OnlineCheckerService* _onlineChecker = nullptr;
    std::unique_ptr<DravLoginAPIClient> _apiClient;
    std::vector<std::string> _initIssues;
    std::vector<std::shared_ptr<IDravLoginProvider>> _providers;
    DravUser _dravUser;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Quorim

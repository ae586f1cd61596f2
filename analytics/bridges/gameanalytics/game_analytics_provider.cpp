/*
 * Turns hub events into GameAnalytics design events and keeps the SDK's submission switch in line
 * with the player's consent. The provider subscribes to the hub and the consent reader and calls
 * its wrapper, which queues the SDK work as steps for a later frame. A process-wide flag, shared
 * by all wrappers, keeps a later start from creating the SDK object again.
 */
#include "analytics/bridges/gameanalytics/game_analytics_provider.h"

#include <atomic>
#include <stdexcept>

#include "analytics/bridges/in_frame.h"
#include "analytics/bridges/neighbours/consent_reader.h"
#include "analytics/bridges/neighbours/neighbour_types.h"
#include "analytics/bridges/sdk_tally.h"
#include "analytics/center/analytics_service.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/type_registry.h"
#include "platform/sdk/gameanalytics/game_analytics.h"
#include "services/core/services_manager.h"
#include "services/main_thread/main_thread_executor.h"

namespace Quorim::Analytics {
namespace {

std::atomic<bool>& IsInitialized() {
    static std::atomic<bool> flag{false};
    return flag;
}

}  // namespace

void GameAnalyticsWrapper::ResetProcessStateForTests() { IsInitialized() = false; }

// The step runs after the caller has returned, so it must own what it uses. The steps in this
// class capture by value and do not capture the wrapper itself.
void GameAnalyticsWrapper::Queue(std::function<void()> step) { QueueInFrame(_mainThreadExecutor, std::move(step)); }

void GameAnalyticsWrapper::Initialize() {
    Queue([] {
        // Tested when the step runs, not when it is queued: of two Initialize calls made in the
        // same frame, the second finds the flag already set by the first.
        if (IsInitialized()) return;
        engine::GameObject* object = engine::GameObject::Create("GameAnalytics");
        object->AddComponent<sdk::GameAnalytics>();
        object->AddComponent<sdk::GA_SpecialEvents>();
        // The object has to survive scene changes, because the flag below prevents a replacement
        // from being created.
        engine::Object::DontDestroyOnLoad(object);
        sdk::GameAnalytics::Initialize();
        IsInitialized() = true;
    });
}

void GameAnalyticsWrapper::NewDesignEvent(const std::string& eventKey, float eventValue) {
    Queue([eventKey, eventValue] {
        sdk::GameAnalytics::NewDesignEvent(eventKey, eventValue);
        SdkTally::Count(SDK_NAME, SdkTally::Kind::Event);
    });
}

void GameAnalyticsWrapper::SetEnabledEventSubmission(bool enabled) {
    Queue([enabled] { sdk::GameAnalytics::SetEnabledEventSubmission(enabled); });
}

GameAnalyticsProvider::~GameAnalyticsProvider() { ResetService(); }

std::vector<const rt::TypeInfo*> GameAnalyticsProvider::GetDependencyClasses() {
    std::vector<const rt::TypeInfo*> types{&rt::TypeOf<AnalyticsService>()};
    AppendNeighbourTypes<IConsentReader>(types);
    types.push_back(&rt::TypeOf<MainThreadExecutor>());
    return types;
}

rt::Task<ServiceInitializationResponse::Ptr> GameAnalyticsProvider::AsyncInit() {
    InitializeGameAnalytics();
    return rt::Task<ServiceInitializationResponse::Ptr>::FromResult(ServiceInitializationResponse::Success());
}

// The wrapper is created and its start queued before the handlers are added, as both handlers go
// through the wrapper.
void GameAnalyticsProvider::InitializeGameAnalytics() {
    if (!depsGiven_) {
        _analytics = ServicesManager::Instance().GetService<AnalyticsService>();
        _mainThreadExecutor = ServicesManager::Instance().GetService<MainThreadExecutor>();
    }
    // Looked up even when UseDependencies was called, since that method does not supply the
    // consent reader.
    _consentStorage = FindNeighbourService<IConsentReader>();
    _gameAnalyticsWrapper = std::make_unique<GameAnalyticsWrapper>(_mainThreadExecutor);
    _gameAnalyticsWrapper->Initialize();
    if (_analytics) eventHandler_ = _analytics->OnEvent.Add([this](const auto& r) { SendEvent(r); });
    if (_consentStorage) consentHandler_ = _consentStorage->AddOnUserConsentChanged([this] { UpdateUserConsent(); });
    // The handler above reports later changes only, so the consent as it stands now is applied
    // once here.
    UpdateUserConsent();
}

void GameAnalyticsProvider::ResetService() {
    if (_analytics && eventHandler_) _analytics->OnEvent.Remove(eventHandler_);
    if (_consentStorage && consentHandler_) _consentStorage->RemoveOnUserConsentChanged(consentHandler_);
    // Cleared so that the destructor, which calls this again, does not remove the handlers a
    // second time.
    eventHandler_ = consentHandler_ = 0;
}

void GameAnalyticsProvider::UpdateUserConsent() {
    // The change event carries no value, so the consent is read afresh on every call.
    if (_gameAnalyticsWrapper) _gameAnalyticsWrapper->SetEnabledEventSubmission(SdkConsent(_consentStorage, TEMPLATE_ID));
}

void GameAnalyticsProvider::SendEvent(const std::shared_ptr<const UserEvent>& record) {
    if (!record || !_gameAnalyticsWrapper) return;
    if (record->Key.empty()) {
        // An empty key is logged as an exception but not thrown, so the hub's delivery is not
        // interrupted by it.
        engine::Debug::LogException(std::runtime_error("UserEvent key is null or empty."));
        return;
    }
    _gameAnalyticsWrapper->NewDesignEvent(record->Key, record->EventValue);
}

}  // namespace Quorim::Analytics

/*
 * Starts the attribution SDK on demand and passes calls to it through the frame queue. The first
 * caller of Init creates _initTsc and drives the start, later callers wait on it, and
 * WaitForInitialization polls until the SDK is enabled, then completes _initTsc and opens held_.
 * Tracking and parameter removal go through held_, the id getters await Init, and
 * AddSessionCallbackParameter waits for neither. Init and WaitForInitialization test a weak copy
 * of life_ after their waits, because the wrapper can be destroyed meanwhile.
 */
#include "analytics/bridges/adjust/adjust_wrapper.h"

#include <atomic>
#include <utility>

#include "analytics/bridges/in_frame.h"
#include "analytics/bridges/sdk_tally.h"
#include "analytics/center/analytics_service.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/game_object.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/task_delay.h"
#include "services/main_thread/main_thread_executor.h"

namespace Quorim::Analytics {
namespace {

// A wrapper of an earlier start in this process started the SDK.
std::atomic<bool>& WasInitializedOnce() {
    static std::atomic<bool> flag{false};
    return flag;
}

}  // namespace

AdjustWrapper::AdjustWrapper(sdk::AdjustConfig config, MainThreadExecutor* mainThreadExecutor, AnalyticsService* analytics)
    : _config(std::move(config)),
      _mainThreadExecutor(mainThreadExecutor),
      _analytics(analytics),
      held_(SDK_NAME, SdkBridgesConfig::MaxHeldRecords()) {}

AdjustWrapper::~AdjustWrapper() = default;

void AdjustWrapper::ResetProcessStateForTests() { WasInitializedOnce() = false; }

void AdjustWrapper::Queue(std::function<void()> sdkCall) { QueueInFrame(_mainThreadExecutor, std::move(sdkCall)); }

// The action gets a copy of the source tied to the returned task, so it may complete it later,
// from an SDK callback. Until then the task stays pending.
template <class T>
rt::Task<T> AdjustWrapper::ExecuteInFrame(std::function<void(rt::TaskCompletionSource<T>)> action) {
    rt::TaskCompletionSource<T> source;
    Queue([action = std::move(action), source] { action(source); });
    return source.GetTask();
}
// The template body is visible only in this file, so other files can link against just these two
// types; a new T needs its own line here.
template rt::Task<bool> AdjustWrapper::ExecuteInFrame<bool>(std::function<void(rt::TaskCompletionSource<bool>)>);
template rt::Task<std::string> AdjustWrapper::ExecuteInFrame<std::string>(
    std::function<void(rt::TaskCompletionSource<std::string>)>);

rt::Task<void> AdjustWrapper::Init() {
    if (_initTsc) {
        co_await _initTsc->GetTask();
        co_return;
    }
    // Set before the first wait, so a call arriving during the start joins it and doesn't begin a
    // second one.
    _initTsc.emplace();
    const std::weak_ptr<char> alive = life_;
    // The SDK can still be running from an earlier wrapper. If it reports enabled, the start is
    // skipped; otherwise the full start runs again.
    if (WasInitializedOnce()) {
        const bool enabled = co_await IsInitialized();
        if (alive.expired()) co_return;
        if (enabled) {
            _initTsc->TrySetResult(true);
            held_.Open();
            co_return;
        }
    }
    Queue([this, alive] {
        if (!alive.expired()) InitializeOnMainThread();
    });
    co_await WaitForInitialization();
    if (!alive.expired()) WasInitializedOnce() = true;
}

rt::Task<void> AdjustWrapper::WaitForInitialization() {
    const std::weak_ptr<char> alive = life_;
    // No limit: an SDK that never reports itself enabled keeps its records held.
    for (;;) {
        // The delay comes before the check, so even an immediate start is noticed after 250 ms at
        // the earliest. With short frames, an SDK enabled after 600 ms is seen by the third poll,
        // at about 750 ms.
        co_await rt::Delay(POLL_INTERVAL_MS);
        if (alive.expired()) co_return;
        const bool enabled = co_await IsInitialized();
        if (alive.expired()) co_return;
        if (enabled) break;
    }
    if (_initTsc) _initTsc->TrySetResult(true);
    held_.Open();
}

rt::Task<bool> AdjustWrapper::IsInitialized() {
    return ExecuteInFrame<bool>([](rt::TaskCompletionSource<bool> source) {
        sdk::Adjust::IsEnabled([source](bool enabled) { source.TrySetResult(enabled); });
    });
}

void AdjustWrapper::InitializeOnMainThread() {
    engine::GameObject* object = engine::GameObject::Create("Adjust");
    // The object stays inactive while the component is added, so startManually is already true
    // when the component becomes active.
    object->SetActive(false);
    object->AddComponent<sdk::AdjustComponent>()->startManually = true;
    object->SetActive(true);
    engine::Object::DontDestroyOnLoad(object);
    try {
        sdk::Adjust::InitSdk(_config);
    } catch (const std::exception& e) {
        // The SDK stays off; its records stay held.
        engine::Debug::LogException(e);
        return;
    }
    // Reached only if InitSdk returned normally; it marks the start request, not the SDK being
    // enabled.
    if (_analytics) _analytics->SendEvent("triggered_adjust_start", 1, nullptr);
}

rt::Task<std::string> AdjustWrapper::GetAdid() {
    co_await Init();
    co_return co_await ExecuteInFrame<std::string>([](rt::TaskCompletionSource<std::string> source) {
        sdk::Adjust::GetAdid([source](const std::string& id) { source.TrySetResult(id); });
    });
}

rt::Task<std::string> AdjustWrapper::GetGpsAdid() {
    co_await Init();
    co_return co_await ExecuteInFrame<std::string>([](rt::TaskCompletionSource<std::string> source) {
        sdk::Adjust::GetGoogleAdId([source](const std::string& id) { source.TrySetResult(id); });
    });
}

// Neither starts the SDK nor waits for it, so a parameter can be set ahead of InitSdk. The result
// true means the call was made in its frame.
rt::Task<bool> AdjustWrapper::AddSessionCallbackParameter(const std::string& key, const std::string& value) {
    return ExecuteInFrame<bool>([key, value](rt::TaskCompletionSource<bool> source) {
        sdk::Adjust::AddGlobalCallbackParameter(key, value);
        source.TrySetResult(true);
    });
}

void AdjustWrapper::RemoveSessionCallbackParameter(const std::string& key) {
    if (!_initTsc) TasksExtensions::HandleBackgroundException(Init());
    held_.Deliver([this, key] { Queue([key] { sdk::Adjust::RemoveGlobalCallbackParameter(key); }); });
}

void AdjustWrapper::TrackAdRevenue(const sdk::AdjustAdRevenue& adRevenue) {
    if (!_initTsc) TasksExtensions::HandleBackgroundException(Init());
    // The record is captured by value because it may be held long after the caller's object is
    // gone. The tally rises only after the SDK call, so held records aren't counted yet.
    held_.Deliver([this, adRevenue] {
        Queue([adRevenue] {
            sdk::Adjust::TrackAdRevenue(adRevenue);
            SdkTally::Count(SDK_NAME, SdkTally::Kind::Revenue);
        });
    });
}

void AdjustWrapper::TrackEvent(const sdk::AdjustEvent& adjustEvent) {
    if (!_initTsc) TasksExtensions::HandleBackgroundException(Init());
    held_.Deliver([this, adjustEvent] {
        Queue([adjustEvent] {
            sdk::Adjust::TrackEvent(adjustEvent);
            SdkTally::Count(SDK_NAME, SdkTally::Kind::Conversion);
        });
    });
}

}  // namespace Quorim::Analytics

#pragma once
// AdjustWrapper: every call into the attribution SDK goes through here and runs on the main thread
// in the next frame. It starts the SDK once (once per process, too) and holds the tracking calls
// until the SDK reports itself enabled; held calls are kept (see held_records.h) and made once each,
// in order, after the start.
//
// Threading: main thread only; SDK calls are queued with MainThreadExecutor::ExecuteInFrame.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analytics/bridges/held_records.h"
#include "platform/runtime/task.h"
#include "platform/sdk/adjust/adjust.h"

namespace Quorim {
class MainThreadExecutor;
}

namespace Quorim::Analytics {

class AnalyticsService;

class AdjustWrapper {
public:
    static constexpr const char* SDK_NAME = "Adjust";
    static constexpr int POLL_INTERVAL_MS = 250;

    AdjustWrapper(sdk::AdjustConfig config, MainThreadExecutor* mainThreadExecutor, AnalyticsService* analytics);
    ~AdjustWrapper();

    // The start, shared by every caller: all of them complete together once the SDK is enabled.
    rt::Task<void> Init();
    rt::Task<bool> IsInitialized();
    rt::Task<void> WaitForInitialization();
    rt::Task<std::string> GetAdid();
    rt::Task<std::string> GetGpsAdid();
    rt::Task<std::string> GetIdfa() { return rt::Task<std::string>::FromResult(""); }
    rt::Task<bool> AddSessionCallbackParameter(const std::string& key, const std::string& value);
    void RemoveSessionCallbackParameter(const std::string& key);
    void TrackAdRevenue(const sdk::AdjustAdRevenue& adRevenue);
    void TrackEvent(const sdk::AdjustEvent& adjustEvent);
    template <class T>
    rt::Task<T> ExecuteInFrame(std::function<void(rt::TaskCompletionSource<T>)> action);

    std::size_t HeldCount() const { return held_.HeldCount(); }
    // Forgets that a wrapper started the SDK in this process (tests).
    static void ResetProcessStateForTests();

private:
    rt::Task<void> Start();
    void InitializeOnMainThread();
    void Queue(std::function<void()> sdkCall);

    sdk::AdjustConfig _config;
    MainThreadExecutor* _mainThreadExecutor;
    AnalyticsService* _analytics;
    std::optional<rt::TaskCompletionSource<bool>> _initTsc;
    HeldRecords held_;
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

}  // namespace Quorim::Analytics

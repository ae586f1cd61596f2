/*
 * Passes conversion values to the native attribution class and turns its string answer into a task
 * result. Create puts the component on a scene object that outlives scene loads;
 * SetConversionValue opens a request, and SetConversionValue_Callback or OnDestroy closes it. The
 * pending task source is the state they share: while it is set, no second native call goes out.
 */
#include "analytics/bridges/attribution/ios_attribution.h"

#include <algorithm>

#include "analytics/center/analytics_service.h"
#include "platform/engine/game_object.h"
#include "platform/engine/native_bridge.h"
#include "platform/runtime/task_core.h"
#include "services/logging/drav_log.h"

namespace Quorim::Analytics {

iOSAttribution* iOSAttribution::Create() {
    engine::GameObject* object = engine::GameObject::Create(ObjectName);
    engine::Object::DontDestroyOnLoad(object);
    return object->AddComponent<iOSAttribution>();
}

// A call made while a request is open gets that request's task, and its own value is not sent. A
// failing native call answers -1 and frees the slot for the next request.
rt::Task<int> iOSAttribution::SetConversionValue(int value, CoarseConversionValue coarse) {
    if (_pending) return _pending->GetTask();
    _pending.emplace();
    // Taken before the native call, because a callback arriving during that call would already
    // have cleared _pending.
    rt::Task<int> answer = _pending->GetTask();
    try {
        // Values outside 0 to 63 are pulled to the nearest end, so 70 is sent, and later answered,
        // as 63.
        _value = std::clamp(value, 0, 63);
        _coarse = coarse;
        Send("conversion value try update", std::nullopt);
        engine::NativeBridge::CallStatic(NativeClassName, "SetConversionValue",
                                         {std::int32_t{_value}, static_cast<std::int32_t>(_coarse), std::string(ObjectName)});
    } catch (const std::exception& e) {
        Logging::DravLog::Exception(e);
        _pending.reset();
        return rt::FromResult(-1);
    }
    return answer;
}

void iOSAttribution::SetConversionValue_Callback(std::string message) {
    // "<success>|<error text>"; the error text may itself hold "|".
    const size_t bar = message.find('|');
    std::string flag = message.substr(0, bar);
    std::transform(flag.begin(), flag.end(), flag.begin(), [](unsigned char c) { return std::tolower(c); });
    // The flag alone decides the result. "True|late" is logged as an error yet still answers
    // _value, while a message without a bar is all flag.
    const bool success = flag == "true";
    const std::string error = bar == std::string::npos ? std::string() : message.substr(bar + 1);
    if (!error.empty()) {
        Logging::DravLog::Error("Conversion value error: " + error);
        Send("conversion value update failed", error);
    }
    if (!_pending) return;
    auto pending = std::move(*_pending);
    // The slot is emptied before completion, so a waiter that asks again from inside TrySetResult
    // starts a new request.
    _pending.reset();
    pending.TrySetResult(success ? _value : -1);
}

// Answers -1 to an open request, since no callback can reach the component afterwards and its
// waiters would hang.
void iOSAttribution::OnDestroy() {
    if (!_pending) return;
    auto pending = std::move(*_pending);
    _pending.reset();
    pending.TrySetResult(-1);
}

void iOSAttribution::Send(const std::string& name, const std::optional<std::string>& error) {
    if (!_analytics) return;
    auto p = AnalyticsService::ParamDictPool().GetOne();
    if (error) p->insert_or_assign("error", *error);
    p->insert_or_assign("conversion value", _value);
    p->insert_or_assign("coarse conversion value", static_cast<int>(_coarse));
    _analytics->SendEvent(name, 1, p.get());
    AnalyticsService::ParamDictPool().ReturnOne(std::move(p));
}

}  // namespace Quorim::Analytics

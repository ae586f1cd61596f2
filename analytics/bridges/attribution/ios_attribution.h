#pragma once
// iOSAttribution: the attribution layer of the other mobile platform, a scene component over the
// native class "QuorimAttribution". One request is out at a time: a request made while one is
// pending shares its answer. The native side answers "<success>|<error text>" through
// SetConversionValue_Callback. Main thread only.
#include <optional>
#include <string>

#include "analytics/bridges/attribution/native_attribution.h"
#include "platform/engine/behaviour.h"
#include "platform/runtime/task.h"

namespace Quorim::Analytics {

class iOSAttribution : public engine::Behaviour, public INativeAttribution {
public:
    static constexpr const char* NativeClassName = "QuorimAttribution";
    static constexpr const char* ObjectName = "iOSAttribution";
    // The component on its own scene object, kept across scene loads.
    static iOSAttribution* Create();

    bool IsAffected() override { return true; }
    void Init(AnalyticsService* analytics) override { _analytics = analytics; }
    rt::Task<int> SetConversionValue(int value, CoarseConversionValue coarse) override;
    void SetConversionValue_Callback(std::string message);
    void OnDestroy() override;

private:
    void Send(const std::string& name, const std::optional<std::string>& error);

    AnalyticsService* _analytics = nullptr;
    std::optional<rt::TaskCompletionSource<int>> _pending;
    int _value = 0;
    CoarseConversionValue _coarse = CoarseConversionValue::Low;
};

}  // namespace Quorim::Analytics

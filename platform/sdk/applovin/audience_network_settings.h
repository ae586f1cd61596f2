#pragma once
// Stand-in of the audience network's native settings class "com.facebook.ads.AdSettings" on the
// engine's native bridge: setDataProcessingOptions (the options, and optionally a country and a
// state code), each call recorded. Install registers it (the executable does at start; tests too).
// Threading: safe from any thread.
#include "platform/sdk/sdk_call_record.h"

namespace sdk {

class AudienceNetworkSettingsStandIn {
public:
    static constexpr const char* CLASS_NAME = "com.facebook.ads.AdSettings";
    static void Install();
    static CallRecord& Record();
};

}  // namespace sdk

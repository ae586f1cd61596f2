/*
 * Registers a native class whose static method turns its arguments into texts and adds them to a
 * record, answering with an empty native value.
 */
#include "platform/sdk/applovin/audience_network_settings.h"

#include <string>

#include "platform/engine/native_bridge.h"

namespace sdk {

CallRecord& AudienceNetworkSettingsStandIn::Record() {
    static CallRecord record;
    return record;
}

void AudienceNetworkSettingsStandIn::Install() {
    engine::NativeClass cls;
    cls.name = CLASS_NAME;
    cls.staticMethods["setDataProcessingOptions"] = [](engine::NativeObject*, const engine::NativeArgs& args) {
        std::vector<std::string> texts;
        if (!args.empty()) texts = engine::NativeCast<std::vector<std::string>>(args[0]);
        // The first argument is a list of texts, the later ones are 32-bit integers: {"A"}, 1, 2
        // is recorded as "A", "1", "2".
        for (size_t i = 1; i < args.size(); ++i) texts.push_back(std::to_string(engine::NativeCast<std::int32_t>(args[i])));
        Record().Add("setDataProcessingOptions", texts);
        return engine::NativeValue{};
    };
    engine::NativeBridge::RegisterClass(std::move(cls));
}

}  // namespace sdk

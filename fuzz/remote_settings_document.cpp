// The remote settings document is served from outside: any text must split (or not) into sections
// and each typed read must give a value or an error, never a crash. The notification overrides'
// section reads through its own controller.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ads/ads_types.h"
#include "inventory/inventory_types.h"
#include "platform/engine/object.h"
#include "platform/runtime/json_utility.h"
#include "platform/runtime/type_registry.h"
#include "presentation/notifications/local_notifications.h"
#include "privacy/privacy_types.h"
#include "remote/document_sections.h"

namespace {

bool Registered() {
    rt::RegisterRuntimeTypes();
    engine::RegisterEngineTypes();
    Quorim::RegisterInventoryTypes();  // with the remote settings' own
    Quorim::RegisterPrivacyTypes();
    Quorim::RegisterAdsTypes();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = Registered();
    (void)registered;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Quorim::DocumentSections sections(text);
    (void)sections.Find("gdpr");
    for (const char* name : {"Quorim.RemoteSettingsDebugDto", "Quorim.GDPR.RemoteSettingsData", "Quorim.Ads.RemoteAdsConfigDTO"}) {
        const rt::TypeInfo* type = rt::TypeRegistry::Instance().FindByFullName(name);
        if (!type) continue;
        try {
            (void)rt::JsonUtility::FromJson(sections.For(*type), *type);
        } catch (const std::exception&) {
        }
    }
    if (const auto section = sections.Find("local_notifications")) {
        Quorim::Notifications::LocalNotificationsRemoteController overrides;
        overrides.Init(std::string(*section));
    }
    return 0;
}

#include "analytics/pipeline/pub_sub_settings.h"

#include <utility>

#include "services/config/config_getter.h"

namespace Quorim::Zurorororiz {

namespace {
std::shared_ptr<PubSubSettings>& Slot() {
    static std::shared_ptr<PubSubSettings> slot;
    return slot;
}
}  // namespace

std::shared_ptr<PubSubSettings> PubSubSettings::Instance() {
    auto& slot = Slot();
    if (slot) return slot;
    // The defaults are complete settings, so a missing object is no fault; it is looked for again
    // at the next call only while none was found.
    if (auto found = ConfigGetter::LoadResource<PubSubSettings>(std::string(kFolderPath) + "/" + kFileName))
        return slot = std::move(found);
    return std::make_shared<PubSubSettings>();
}

void PubSubSettings::SetInstance(std::shared_ptr<PubSubSettings> settings) { Slot() = std::move(settings); }

}  // namespace Quorim::Zurorororiz

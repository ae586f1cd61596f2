#include "backend/login/drav_login_settings.h"

#include "services/config/config_getter.h"

namespace Quorim {
namespace {

std::shared_ptr<DravLoginSettings>& Slot() {
    static std::shared_ptr<DravLoginSettings> slot;
    return slot;
}

}  // namespace

std::shared_ptr<DravLoginSettings> DravLoginSettings::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot = ConfigGetter::GetConfigOrCreateInEditor<DravLoginSettings>(kFolderPath, kFileName);
        if (slot) {
            // Trailing separators go, as the editor trims them.
            while (!slot->ProdUrl.empty() && slot->ProdUrl.back() == '/') slot->ProdUrl.pop_back();
            slot->OnAssetLoaded();
        }
    }
    return slot;
}

void DravLoginSettings::SetInstance(std::shared_ptr<DravLoginSettings> settings) { Slot() = std::move(settings); }

}  // namespace Quorim

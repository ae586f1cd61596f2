#include "data/progression/game_progression_service_settings.h"

#include "services/config/config_getter.h"

namespace Quorim::Data {

namespace {
std::shared_ptr<GameProgressionServiceSettings>& Slot() {
    static std::shared_ptr<GameProgressionServiceSettings> slot;
    return slot;
}
}  // namespace

std::shared_ptr<GameProgressionServiceSettings> GameProgressionServiceSettings::Instance() {
    if (!Slot())
        Slot() = ConfigGetter::GetConfigOrCreateInEditor<GameProgressionServiceSettings>(FOLDER_PATH, FILE_NAME);
    return Slot();
}

void GameProgressionServiceSettings::SetInstance(std::shared_ptr<GameProgressionServiceSettings> settings) {
    Slot() = std::move(settings);
}

}  // namespace Quorim::Data

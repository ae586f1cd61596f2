/*
 * Sends both calls to the same KeptSettings instantiation, so an object given to SetInstance is
 * the one the next Instance call returns, without a load.
 */
#include "data/progression/game_progression_service_settings.h"

#include <utility>

#include "services/config/kept_settings.h"

namespace Quorim::Data {

std::shared_ptr<GameProgressionServiceSettings> GameProgressionServiceSettings::Instance() {
    return KeptSettings<GameProgressionServiceSettings>::Get(FOLDER_PATH, FILE_NAME);
}

void GameProgressionServiceSettings::SetInstance(std::shared_ptr<GameProgressionServiceSettings> settings) {
    KeptSettings<GameProgressionServiceSettings>::Set(std::move(settings));
}

}  // namespace Quorim::Data

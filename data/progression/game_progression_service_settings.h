#pragma once
// The game progression's settings object ("QuorimServices/Data"/"GameProgressionServiceSettings")
// and the provider of the game's records that it names. Main thread only (settings objects are).
#include <memory>
#include <vector>

#include "data/progression/a_game_progression.h"
#include "platform/engine/scriptable_object.h"

namespace Quorim::Data {

// Supplies the game's progress records; the game defines its own.
class AGameProgressionProvider : public engine::ScriptableObject {
public:
    virtual std::vector<std::shared_ptr<AGameProgression>> GetGameProgressions() = 0;
};

class GameProgressionServiceSettings : public engine::ScriptableObject {
public:
    static constexpr const char* FOLDER_PATH = "QuorimServices/Data";
    static constexpr const char* FILE_NAME = "GameProgressionServiceSettings";

    // Optional: without one there are no records.
    std::shared_ptr<AGameProgressionProvider> progressionProvider;

    // Loaded on first use, and again while none could be loaded (null then, with an error line).
    static std::shared_ptr<GameProgressionServiceSettings> Instance();
    // Replaces the loaded object; null makes the next Instance() load again.
    static void SetInstance(std::shared_ptr<GameProgressionServiceSettings> settings);
};

}  // namespace Quorim::Data

#include "data/progression/a_game_progression.h"

#include <exception>

#include "platform/engine/debug_log.h"
#include "platform/runtime/json_utility.h"

namespace Quorim {

std::string AGameProgression::GetSerializedData() {
    std::string text = rt::JsonUtility::ToJson(*this);
    dirty = false;  // only once the text exists: a failed save stays due
    return text;
}

void AGameProgression::LoadData(const std::string& data) { rt::JsonUtility::FromJsonOverwrite(data, *this); }

void AGameProgression::Load(const std::string& data) {
    ResetData();
    if (data.empty()) {
        dirty = true;
        savesLocked = false;
    } else {
        try {
            LoadData(data);
        } catch (const std::exception& e) {
            // A damaged stored record reads as the default one (kept unsaved, so the stored text
            // stays until the record changes).
            engine::Debug::LogWarning("Progression record " + SaveName() + " could not be read (" + e.what() +
                                      "); it starts from its defaults.");
            ResetData();
        }
    }
}

}  // namespace Quorim

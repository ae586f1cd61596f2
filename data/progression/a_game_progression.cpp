#include "data/progression/a_game_progression.h"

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
        LoadData(data);
    }
}

}  // namespace Quorim

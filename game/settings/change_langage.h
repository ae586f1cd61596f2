#pragma once
// ChangeLangage: the settings button that cycles the interface language through its list (editor
// data), wrapping to the first entry after the last. It starts at the selected language's place
// in the list (-1 when the list lacks it, so the first click selects the first entry); with an
// empty list a click does nothing. Main thread only.
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"

namespace Quorim {

class ChangeLangage : public engine::Behaviour {
public:
    void Awake() override;
    void NextLangage();
    int CurrentLangageIndex() const { return _currentLangageIndex; }

    std::vector<std::string> _langageStrings;

private:
    int _currentLangageIndex = -1;
};

}  // namespace Quorim

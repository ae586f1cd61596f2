/*
 * Keeps an index into the language list in step with the selected language, moving it on at each
 * click.
 */
#include "game/settings/change_langage.h"

#include <algorithm>

#include "platform/engine/localization/localization_settings.h"

namespace Quorim {

void ChangeLangage::Awake() {
    const auto found = std::find(_langageStrings.begin(), _langageStrings.end(),
                                 engine::LocalizationSettings::SelectedLanguage());
    _currentLangageIndex = found == _langageStrings.end() ? -1 : static_cast<int>(found - _langageStrings.begin());
}

void ChangeLangage::NextLangage() {
    if (_langageStrings.empty()) return;
    // With three entries, -1 goes to 0 and 2 wraps to 0; the empty check above prevents a modulo
    // by zero.
    _currentLangageIndex = (_currentLangageIndex + 1) % static_cast<int>(_langageStrings.size());
    engine::LocalizationSettings::SetSelectedLanguage(_langageStrings[static_cast<size_t>(_currentLangageIndex)]);
}

}  // namespace Quorim

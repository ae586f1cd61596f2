/*
 * Works out the selected language on each read from the stored preference and the offered list,
 * without caching it. Replacing the list can therefore change the answer, with no event and no
 * change to what is stored. Only SetSelectedLanguage writes the preference and invokes the event,
 * in that order, so listeners run after the write.
 */
#include "platform/engine/localization/localization_settings.h"

#include <algorithm>

#include "platform/engine/preferences.h"

namespace engine {
namespace {

std::vector<std::string>& Languages() {
    static std::vector<std::string> languages;
    return languages;
}

bool Offered(const std::string& language) {
    const auto& list = Languages();
    // An empty list accepts every name, so a selection works before the list is set.
    return list.empty() || std::find(list.begin(), list.end(), language) != list.end();
}

}  // namespace

const std::vector<std::string>& LocalizationSettings::AvailableLanguages() { return Languages(); }

void LocalizationSettings::SetAvailableLanguages(std::vector<std::string> languages) {
    Languages() = std::move(languages);
}

std::string LocalizationSettings::SelectedLanguage() {
    const std::string stored = Preferences::GetString(kSelectedLanguageKey);
    if (!stored.empty() && Offered(stored)) return stored;
    return Languages().empty() ? std::string() : Languages().front();
}

bool LocalizationSettings::SetSelectedLanguage(const std::string& language) {
    if (language.empty() || !Offered(language)) return false;
    // Measured before the write, against the effective language: with en and de offered and
    // nothing stored, choosing en stores it but raises no event.
    const bool changed = SelectedLanguage() != language;
    Preferences::SetString(kSelectedLanguageKey, language);
    if (changed) SelectedLanguageChanged().Invoke(language);
    return true;
}

UiEvent<const std::string&>& LocalizationSettings::SelectedLanguageChanged() {
    static UiEvent<const std::string&> event;
    return event;
}

void LocalizationSettings::ResetForTests() {
    Languages().clear();
    SelectedLanguageChanged().RemoveAllListeners();
}

}  // namespace engine

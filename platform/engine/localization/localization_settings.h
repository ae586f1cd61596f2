#pragma once
// engine::LocalizationSettings: the interface languages the game offers and the one selected.
// The selection is kept in the preferences store under "SelectedLanguage" (written with the store,
// so it survives a restart); the list of languages is set by the host at start. Main thread only.
#include <string>
#include <vector>

#include "platform/engine/ui/ui_event.h"

namespace engine {

class LocalizationSettings {
public:
    static constexpr const char* kSelectedLanguageKey = "SelectedLanguage";

    static const std::vector<std::string>& AvailableLanguages();
    static void SetAvailableLanguages(std::vector<std::string> languages);

    // The stored selection when it is still offered, else the first language offered (empty when
    // none are).
    static std::string SelectedLanguage();
    // Selects a language; one outside a non-empty list, or an empty name, is refused (false).
    // Raises SelectedLanguageChanged when the selection changes.
    static bool SetSelectedLanguage(const std::string& language);
    static UiEvent<const std::string&>& SelectedLanguageChanged();

    // Forgets the list and the listeners, as a new process would (the stored selection stays).
    static void ResetForTests();
};

}  // namespace engine

#pragma once
// The own consent popup's data: the settings asset "QuorimServices/Core/GDPR" (texts per language,
// custom terms and privacy addresses) and the built-in StaticConfig (the eight purposes, the
// partners with their privacy pages, the CJK fonts). Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/scriptable_object.h"
#include "platform/runtime/culture.h"

namespace Quorim::GDPR {

// A font asset of the popup's resources ("GDPRInternal/Fonts/<name>"): the font its labels take.
class GdprFontAsset : public engine::ScriptableObject {
public:
    std::string fontName;
};

struct PurposeConfig {
    std::string Id;
    bool Mandatory = false;
    std::vector<std::string> NeededFlags;
    std::vector<std::string> Partners;
    std::string TitleKey;
    std::string DescriptionKey;
};

struct PartnerConfig {
    std::string Name;
    std::string Url;
};

class CustomFont {
public:
    CustomFont(std::string isoCode, std::string fontAssetName)
        : isoCode(std::move(isoCode)), fontAssetName(std::move(fontAssetName)) {}
    std::string isoCode;
    std::string fontAssetName;
    // Loads on first use; null when the resource is missing.
    std::shared_ptr<GdprFontAsset> GetFontType();
    void UnloadFontAssets() { _font.reset(); }
    bool IsLoaded() const { return static_cast<bool>(_font); }

private:
    std::shared_ptr<GdprFontAsset> _font;
};

class StaticConfig {
public:
    StaticConfig();
    std::string TermsLink = "https://www.quorim.com/terms-of-use";
    std::string PrivacyPolicyLink = "https://www.quorim.com/privacy-policy";
    std::vector<PurposeConfig> Purposes;

    // The font of the first custom font whose code occurs in the culture name; null for others.
    std::shared_ptr<GdprFontAsset> GetFont(const std::string& cultureName);
    // Matched without regard to case; none without a partner record.
    std::optional<std::string> GetPartnerUrl(const std::string& partnerName) const;
    void UnloadAssets();
    const std::vector<PartnerConfig>& Partners() const { return _partners; }
    const std::vector<CustomFont>& CustomFonts() const { return _customFonts; }

private:
    std::vector<PartnerConfig> _partners;
    std::vector<CustomFont> _customFonts;
};

// A text-to-text dictionary a settings asset can hold: parallel "keys" and "values".
struct SerializableTextDictionary {
    std::vector<std::string> keys;
    std::vector<std::string> values;
    // The value of the first equal key; none when absent (or without a value).
    const std::string* Find(const std::string& key) const;
    void Set(const std::string& key, const std::string& value);
};

class LanguageLocalisation {
public:
    std::string isoCode;
    SerializableTextDictionary localisationMap;
    void AddTranslation(const std::string& key, const std::string& text) { localisationMap.Set(key, text); }
    std::optional<std::string> GetTranslation(const std::string& key) const;
};

class GdprConfig : public engine::ScriptableObject {
public:
    static constexpr const char* kFolderPath = "QuorimServices/Core";
    static constexpr const char* kFileName = "GDPR";

    std::string debugCulture;
    std::string customTermsUrl;
    std::string customPrivacyPolicyUrl;
    bool forceLandscapeInEditor = false;
    std::vector<LanguageLocalisation> LanguageLocalisations;
    int indexPageToUse = 0;
    StaticConfig staticConfig;

    // Loaded once and kept; null (after the loader's error line) when the asset is missing.
    static std::shared_ptr<GdprConfig> Instance();
    static void SetInstance(std::shared_ptr<GdprConfig> config);

    const LanguageLocalisation* GetLanguageLocalisation() const;
    std::optional<std::string> GetTranslation(const std::string& key) const;
    static const rt::Culture& GetCultureInfo() { return rt::Culture::Current(); }
    std::shared_ptr<GdprFontAsset> GetFontAsset();
    std::string GetTermsUrl() const { return customTermsUrl.empty() ? staticConfig.TermsLink : customTermsUrl; }
    std::string GetPrivacyPolicyUrl() const {
        return customPrivacyPolicyUrl.empty() ? staticConfig.PrivacyPolicyLink : customPrivacyPolicyUrl;
    }
    void UnloadAssets() { staticConfig.UnloadAssets(); }
};

}  // namespace Quorim::GDPR

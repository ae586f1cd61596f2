/*
 * Builds the popup's fixed tables of purposes, partners and fonts and looks texts, fonts and
 * partner addresses up for the current culture. A text lookup first picks one LanguageLocalisation
 * by culture name, then searches that language's dictionary for the key. A font lookup goes
 * through StaticConfig to the CustomFont entries, which load their asset on demand and hold it
 * until UnloadAssets. A lookup without a match gives null or nullopt, so callers must test the
 * result before using it.
 */
#include "privacy/popup/gdpr_config.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/resources.h"
#include "services/config/kept_settings.h"

namespace Quorim::GDPR {

namespace {
// Works byte by byte on its own copy. The unsigned char parameter matters: std::tolower has
// undefined behaviour for negative char values, which bytes of non-ASCII names can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
// "pt-BR" -> "pt".
std::string TwoLetterCode(const std::string& cultureName) { return cultureName.substr(0, cultureName.find('-')); }
}  // namespace

std::shared_ptr<GdprFontAsset> CustomFont::GetFontType() {
    // A failed load leaves _font null, so the next call tries the resource again; only a
    // successful load is kept.
    if (!_font) {
        auto loaded = engine::Resources::Load(std::string("GDPRInternal/Fonts/") + fontAssetName, rt::TypeOf<GdprFontAsset>());
        _font = std::dynamic_pointer_cast<GdprFontAsset>(loaded);
    }
    return _font;
}

StaticConfig::StaticConfig() {
    // Names here are looked up in _partners through GetPartnerUrl, which ignores case, so
    // "Applovin" finds the "AppLovin" record. Beyond case, the spelling has to match a record for
    // a partner line to appear.
    const std::vector<std::string> adNetworks = {"AdColony", "Adnet.qq", "Applovin",  "Chartboost", "Pangle",  "Facebook",
                                                 "Fyber",    "Google AdMob", "InMobi", "IronSource", "Mintegral", "MyTarget",
                                                 "Ogury",    "TapJoy",   "KiteAds",   "Vungle",     "Yandex"};
    // Each row gives id, mandatory flag, needed flags, partners, title key and description key, in
    // the order of PurposeConfig's fields. The ids are the keys of the answer map, so a changed id
    // no longer finds its stored answer. Row order does not decide the display order, because
    // MainPage sorts by flag and id.
    Purposes = {
        {"debug_maintain", true, {}, {"Helpshift", "Keywords"}, "PURPOSE_1_TITLE", "PURPOSE_1_DESCRIPTION"},
        {"first_party_analytics", true, {}, {}, "PURPOSE_2_TITLE", "PURPOSE_2_DESCRIPTION"},
        {"third_party_analytics", false, {"ANALYTICS_CENTER"}, {"GameAnalytics"}, "PURPOSE_3_TITLE", "PURPOSE_3_DESCRIPTION"},
        {"in_app_monetisation", false, {"ADS_MANAGER"}, adNetworks, "PURPOSE_4_TITLE", "PURPOSE_4_DESCRIPTION"},
        {"user_acquisition_performance_opti", true, {},
         {"AdColony", "Applovin", "Chartboost", "IronSource", "Mintegral", "TapJoy", "Vungle", "Facebook"},
         "PURPOSE_5_TITLE", "PURPOSE_5_DESCRIPTION"},
        {"revenue_attribution", true, {}, {"Adjust", "Firebase", "Applovin", "Zurorororiz"}, "PURPOSE_6_TITLE",
         "PURPOSE_6_DESCRIPTION"},
        {"install_attribution", true, {}, {"Adjust", "Applovin", "Zurorororiz", "Firebase", "Facebook"}, "PURPOSE_7_TITLE",
         "PURPOSE_7_DESCRIPTION"},
        {"product_functionality", true, {}, {}, "PURPOSE_8_TITLE", "PURPOSE_8_DESCRIPTION"},
    };
    _partners = {
        {"AdColony", "https://www.adcolony.com/privacy-policy/"},
        {"Adjust", "https://www.adjust.com/terms/privacy-policy/"},
        {"Adnet.qq", "https://privacy.qq.com/"},
        {"Appier", "https://www.appier.com/privacy-policy/"},
        {"Apple Search Ads", "https://searchads.apple.com/privacy/"},
        {"AppLovin", "https://www.applovin.com/privacy/"},
        {"Chartboost", "https://answers.chartboost.com/en-us/articles/200780269"},
        {"Digital Turbine", "https://www.digitalturbine.com/privacy-policy/"},
        {"Facebook", "https://www.facebook.com/about/privacy/update"},
        {"Firebase", "https://firebase.google.com/support/privacy/"},
        {"Fyber", "https://www.fyber.com/services-privacy-statement/"},
        {"Google AdMob", "https://policies.google.com/privacy"},
        {"Google Ads", "https://policies.google.com/privacy"},
        {"Helpshift", "https://www.helpshift.com/legal/privacy/"},
        {"HyperMX", "https://www.hyprmx.com/privacy-policy"},
        {"InMobi", "https://www.inmobi.com/privacy-policy/"},
        {"InMobi EEA", "https://www.inmobi.com/privacy-policy-for-eea"},
        {"IronSource", "https://developers.is.com/ironsource-mobile/air/ironsource-mobile-privacy-policy/"},
        {"Jetfuel", "https://jetfuel.it/privacy-policy"},
        {"Keywords", "https://www.keywordsstudios.com/privacy-policy/"},
        {"Liftoff", "https://liftoff.io/privacy-policy/"},
        {"Mintegral", "https://www.mintegral.com/en/privacy/"},
        {"MoPub", "https://www.mopub.com/en/legal/privacy"},
        {"MyTarget", "https://legal.my.com/us/mytarget/privacy/"},
        {"Nativex", "https://www.nativex.com/privacy/"},
        {"Ogury", "https://ogury.com/privacy-policy/"},
        {"Pangle", "https://www.pangleglobal.com/privacy/enduser-en"},
        {"CSJ", "https://www.csjplatform.com/privacy"},
        {"ShareIt", "https://www.ushareit.com/privacypolicy/"},
        {"Smaato", "https://www.smaato.com/privacy/"},
        {"TapJoy", "https://www.tapjoy.com/legal/players/privacy-policy/"},
        {"TikTok", "https://www.tiktok.com/legal/privacy-policy"},
        {"Kite Ads Network", "https://www.kiteads.net/privacy"},
        {"Verizon Media", "https://www.verizonmedia.com/policies/us/en/verizonmedia/privacy/"},
        {"Vungle", "https://vungle.com/privacy/"},
        {"GameAnalytics", "https://gameanalytics.com/privacy/"},
        {"Amazon Web Services", "https://aws.amazon.com/privacy/"},
        {"Google Cloud Platform", "https://cloud.google.com/terms/cloud-privacy-notice"},
    };
    // Only names are set here; no font is loaded until GetFont picks an entry.
    _customFonts = {CustomFont("zh", "NotoSansTC-Regular SDF"), CustomFont("ko", "NotoSansKR-Regular SDF"),
                    CustomFont("ja", "NotoSansJP-Regular SDF")};
}

// The code may occur anywhere in the name and case counts: "zh-TW" contains "zh" and takes the
// first entry. A match whose resource is missing also gives null, without trying the later
// entries.
std::shared_ptr<GdprFontAsset> StaticConfig::GetFont(const std::string& cultureName) {
    for (auto& font : _customFonts)
        if (cultureName.find(font.isoCode) != std::string::npos) return font.GetFontType();
    return nullptr;
}

std::optional<std::string> StaticConfig::GetPartnerUrl(const std::string& partnerName) const {
    // The wanted name is lowered once, the records on each comparison. With equal names the first
    // record wins.
    const std::string wanted = Lower(partnerName);
    for (const auto& p : _partners)
        if (Lower(p.Name) == wanted) return p.Url;
    return std::nullopt;
}

void StaticConfig::UnloadAssets() {
    // Drops the references held here; a font still held elsewhere stays alive, and the next
    // GetFont loads again.
    for (auto& font : _customFonts) font.UnloadFontAssets();
}

const std::string* SerializableTextDictionary::Find(const std::string& key) const {
    // Both sizes bound the loop, since the two lists may differ in length. The returned pointer
    // leads into values, so a later Set can invalidate it.
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i)
        if (keys[i] == key) return &values[i];
    return nullptr;
}

void SerializableTextDictionary::Set(const std::string& key, const std::string& value) {
    // Brings both lists to the same length before any write, so the index of a key is valid in
    // values and the push_backs below stay paired. With keys {a, b} and values {x}, setting c to z
    // gives values {x, "", z}; surplus values are cut off.
    values.resize(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) {
            values[i] = value;
            return;
        }
    keys.push_back(key);
    values.push_back(value);
}

std::optional<std::string> LanguageLocalisation::GetTranslation(const std::string& key) const {
    const std::string* text = localisationMap.Find(key);
    // A missing key gives nullopt, while a stored empty text comes back as an empty string. The
    // popup's SetText leaves the label alone in the first case and blanks it in the second.
    if (!text) return std::nullopt;
    return *text;
}

std::shared_ptr<GdprConfig> GdprConfig::Instance() { return KeptSettings<GdprConfig>::Get(); }
void GdprConfig::SetInstance(std::shared_ptr<GdprConfig> config) { KeptSettings<GdprConfig>::Set(std::move(config)); }

// The pointer leads into LanguageLocalisations, so it must not be kept across changes to that
// list.
const LanguageLocalisation* GdprConfig::GetLanguageLocalisation() const {
    if (LanguageLocalisations.empty()) return nullptr;
    const std::string& name = GetCultureInfo().name;
    const std::string code = TwoLetterCode(name);
    // List order decides, not closeness: for "pt-BR", an entry "pt" listed before "pt-BR" is the
    // one taken.
    for (const auto& l : LanguageLocalisations)
        if (l.isoCode == name || l.isoCode == code) return &l;
    // A culture without an entry gets the first language in the list, which makes that entry the
    // default.
    return &LanguageLocalisations.front();
}

std::optional<std::string> GdprConfig::GetTranslation(const std::string& key) const {
    const LanguageLocalisation* l = GetLanguageLocalisation();
    // Only the chosen language is searched; a key missing there is not looked up in the default
    // language.
    if (!l) return std::nullopt;
    return l->GetTranslation(key);
}

// Follows the culture, not the language chosen for the texts, so a Korean culture takes the "ko"
// font even when its texts fall back to the first entry.
std::shared_ptr<GdprFontAsset> GdprConfig::GetFontAsset() { return staticConfig.GetFont(GetCultureInfo().name); }

}  // namespace Quorim::GDPR

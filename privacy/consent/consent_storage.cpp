/*
 * Loads the stored answers, TC string and mode in AsyncInit, then answers consent lookups from
 * memory and writes changes through to the local store. Both the map and its store key follow the
 * consent mode, so a mode switch changes which answers GetConsent sees without moving any.
 * FromDictionary merges new answers, stores the map and then calls the subscribers, so a handler
 * that reads back finds the new state. A test-flow override, when set, is returned before either
 * map is looked at.
 */
#include "privacy/consent/consent_storage.h"

#include <array>

#include "data/local/data_cache_local.h"
#include "platform/runtime/json_utility.h"
#include "platform/runtime/value.h"
#include "services/core/services_manager.h"
#include "services/logging/drav_log.h"

namespace Quorim::GDPR {

namespace {
// The position is the numeric value of ConsentKeys, which ConvertConsentKeys uses as an index. The
// texts are also keys in the stored maps: after renaming one, answers under the old text would no
// longer pass IsConsentKeys, and SplitOldDictionaries would move them to the template map.
const std::array<const char*, 8> kKeyTexts = {
    "debug_maintain",      "first_party_analytics", "third_party_analytics", "in_app_monetisation",
    "user_acquisition_performance_opti", "revenue_attribution", "install_attribution", "product_functionality",
};
}  // namespace

std::vector<const rt::TypeInfo*> ConsentStorage::GetDependencyClasses() {
    return {&rt::TypeOf<DataCacheLocalNS::DataCacheLocal>()};
}

rt::Task<ServiceInitializationResponse::Ptr> ConsentStorage::AsyncInit() {
    _dataCache = ServicesManager::Instance().GetService<DataCacheLocalNS::DataCacheLocal>();
    try {
        if (!_dataCache) throw std::runtime_error("the local store is not available");
        consentMap = _dataCache->GetDictionary<std::string, int, ConsentMap>(CONSENT_CACHE_KEY, std::make_shared<ConsentMap>());
        consentMapTcfv2 =
            _dataCache->GetDictionary<std::string, int, ConsentMap>(CONSENT_CACHE_KEY_TCFV2, std::make_shared<ConsentMap>());
        // Other methods dereference both maps without a check, so neither may stay null.
        if (!consentMap) consentMap = std::make_shared<ConsentMap>();
        if (!consentMapTcfv2) consentMapTcfv2 = std::make_shared<ConsentMap>();
        if (_dataCache->HasDataKey(TCF_V2_CONSENT_KEY)) tcfv2Consent = _dataCache->GetString(TCF_V2_CONSENT_KEY);
        _consentMode = static_cast<ConsentModeType>(_dataCache->GetInt(PREVIOUS_CONSENT_MODE_KEY, 0));
        SplitOldDictionaries();
    } catch (const std::exception& e) {
        // A failed load does not fail the service: it starts with empty maps in Boolean mode and
        // still reports success.
        Logging::DravLog::Exception(e);
        consentMap = std::make_shared<ConsentMap>();
        consentMapTcfv2 = std::make_shared<ConsentMap>();
        _consentMode = ConsentModeType::Boolean;
    }
    co_return ServiceInitializationResponse::Success();
}

void ConsentStorage::SetConsentMode(ConsentModeType mode) {
    _consentMode = mode;
    if (_dataCache) _dataCache->SetInt(PREVIOUS_CONSENT_MODE_KEY, static_cast<int>(mode));
}

void ConsentStorage::SetTcfV2Consent(const std::string& tcString) {
    tcfv2Consent = tcString;
    if (_dataCache) _dataCache->SetString(TCF_V2_CONSENT_KEY, tcString);
}

bool ConsentStorage::GetConsent(const std::string& key) {
    if (testFlowHasConsent) return *testFlowHasConsent;
    return GetData(&key);
}

bool ConsentStorage::GetConsent(ConsentKeys purpose) {
    if (testFlowHasConsent) return *testFlowHasConsent;
    // A value outside 0 to 7 gives no text, so GetData gets a null pointer and throws instead of
    // reporting a refusal.
    const std::optional<std::string> key = ConvertConsentKeys(purpose);
    return GetData(key ? &*key : nullptr);
}

bool ConsentStorage::GetData(const std::string* key) {
    if (!key) throw rt::ArgumentNullException("key parameter cannot be null.");
    const ConsentMap& map = GetConsentMap();
    auto it = map.find(*key);
    // Accepted (1) and Mandatory (2) count as consent; Declined (0) and a key that was never
    // answered both give false.
    return it != map.end() && it->second > 0;
}

std::optional<std::string> ConsentStorage::ConvertConsentKeys(ConsentKeys purpose) {
    const int n = static_cast<int>(purpose);
    if (n < 0 || n >= static_cast<int>(kKeyTexts.size())) return std::nullopt;
    return std::string(kKeyTexts[static_cast<size_t>(n)]);
}

bool ConsentStorage::IsConsentKeys(const std::string& text) {
    for (const char* key : kKeyTexts)
        if (text == key) return true;
    return false;
}

const std::vector<std::string>& ConsentStorage::AllConsentKeys() {
    static const std::vector<std::string> keys(kKeyTexts.begin(), kKeyTexts.end());
    return keys;
}

// Must test the mode the same way as CurrentMapPtr, or one mode's answers would be saved under the
// other's key.
const char* ConsentStorage::CurrentKey() const {
    return _consentMode == ConsentModeType::Boolean ? CONSENT_CACHE_KEY : CONSENT_CACHE_KEY_TCFV2;
}

std::shared_ptr<ConsentMap>& ConsentStorage::CurrentMapPtr() {
    return _consentMode == ConsentModeType::Boolean ? consentMap : consentMapTcfv2;
}

ConsentMap& ConsentStorage::GetConsentMap() { return *CurrentMapPtr(); }

// Checks both maps whatever the mode. A stored refusal counts too, because the question is whether
// anything was answered.
bool ConsentStorage::HasAnyConsent() const { return !consentMap->empty() || !consentMapTcfv2->empty(); }

void ConsentStorage::FromDictionary(const ConsentMap& answers) {
    const char* key = CurrentKey();
    ConsentMap& map = GetConsentMap();
    // Merges rather than replaces: {a:1, b:1} with the answers {a:0} becomes {a:0, b:1}.
    for (const auto& [k, v] : answers) map.insert_or_assign(k, v);
    if (_dataCache) _dataCache->SetDictionary(key, map);
    // Handlers may subscribe or leave while they run.
    const auto handlers = _onUserConsentChanged;
    // Runs over the copy in id order: a handler removed during this pass is still called if its
    // turn had not come, and one added waits for the next answer.
    for (const auto& [id, handler] : handlers)
        if (handler) handler();
}

std::string ConsentStorage::GetJson() { return rt::JsonUtility::ToJson(Wrapper(GetConsentMap())); }

bool ConsentStorage::NeedsStartPopup() { return !GetFirstDisplay(); }

void ConsentStorage::SetFirstDisplay() {
    if (_dataCache) _dataCache->SetBool(FIRST_DISPLAY_INSTALL, true);
}

bool ConsentStorage::GetFirstDisplay() { return _dataCache && _dataCache->GetBool(FIRST_DISPLAY_INSTALL, false); }

// Moves keys that are not purpose texts out of the Boolean map. For example {debug_maintain:1,
// abc:0} becomes {debug_maintain:1} and {abc:0}. A map holding just purpose texts is left alone,
// and so is the other map.
void ConsentStorage::SplitOldDictionaries() {
    if (consentMap->empty()) return;
    bool mixed = false;
    for (const auto& [k, v] : *consentMap)
        if (!IsConsentKeys(k)) mixed = true;
    if (!mixed) return;
    auto purposes = std::make_shared<ConsentMap>();
    auto templates = std::make_shared<ConsentMap>();
    for (const auto& [k, v] : *consentMap) (IsConsentKeys(k) ? purposes : templates)->insert_or_assign(k, v);
    consentMap = purposes;
    consentMapTcfv2 = templates;
    if (_dataCache) {
        // Stored at once, so the next load finds no mixed keys and returns early.
        _dataCache->SetDictionary(CONSENT_CACHE_KEY, *consentMap);
        _dataCache->SetDictionary(CONSENT_CACHE_KEY_TCFV2, *consentMapTcfv2);
    }
}

std::uint64_t ConsentStorage::AddOnUserConsentChanged(std::function<void()> handler) {
    const std::uint64_t id = _nextHandlerId++;
    _onUserConsentChanged.emplace(id, std::move(handler));
    return id;
}

void ConsentStorage::RemoveOnUserConsentChanged(std::uint64_t id) { _onUserConsentChanged.erase(id); }

}  // namespace Quorim::GDPR

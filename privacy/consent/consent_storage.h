#pragma once
// ConsentStorage: the player's consent answers, durable in the local store. Two independent maps,
// one per mode: the own popup's answers by the eight purpose keys (Boolean) and the consent
// platform's by service template id (TcfV2), plus the platform's TC string. Only the current
// mode's map is read and written. It serves the analytics bridges' consent neighbour.
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/bridges/neighbours/consent_reader.h"
#include "data/local/cache_wrappers.h"
#include "foundation/ordered_dictionary.h"
#include "platform/runtime/object.h"
#include "services/core/service_contracts.h"

namespace Quorim::DataCacheLocalNS {
class DataCacheLocal;
}

namespace Quorim::GDPR {

using ConsentModeType = Analytics::ConsentModeType;
// Answers in insertion order; the store's memory copy is the live map.
using ConsentMap = OrderedDictionary<std::string, int>;

enum class Consent : int { Declined = 0, Accepted = 1, Mandatory = 2 };

enum class ConsentKeys : int {
    DebugMaintain = 0,
    FirstPartyAnalytics = 1,
    ThirdPartyAnalytics = 2,
    InAppMonetisation = 3,
    UserAcquisition = 4,
    RevenueAttribution = 5,
    InstallAttribution = 6,
    ProductFunctionality = 7,
};

// The JSON form of a map: parallel "keys" and "values" (the local store's dictionary form).
using Wrapper = DataCacheLocalNS::DictionaryCache<std::string, int>;

class ConsentStorage : public rt::Object, public IServiceWithDependencies, public Analytics::IConsentReader {
public:
    static constexpr const char* CONSENT_CACHE_KEY = "consent_key_cache";
    static constexpr const char* CONSENT_CACHE_KEY_TCFV2 = "consent_key_cache_TCFV2";
    static constexpr const char* TCF_V2_CONSENT_KEY = "tcf_v2_consent";
    static constexpr const char* PREVIOUS_CONSENT_MODE_KEY = "previous_consent_mode_key";
    static constexpr const char* FIRST_DISPLAY_INSTALL = "consent_first_install";

    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    // Clears the test-flow override only.
    void ResetService() override { testFlowHasConsent.reset(); }
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;

    // The test-flow override, set by the test-flow provider.
    std::optional<bool> testFlowHasConsent;

    ConsentModeType ConsentMode() override { return _consentMode; }
    // Without storing it.
    void SetConsentModeInMemory(ConsentModeType mode) { _consentMode = mode; }
    void SetConsentMode(ConsentModeType mode);
    void SetTcfV2Consent(const std::string& tcString);
    const std::optional<std::string>& TcfV2Consent() const { return tcfv2Consent; }

    bool GetConsent(const std::string& key) override;
    bool GetConsent(ConsentKeys purpose);
    // Throws rt::ArgumentNullException ("key parameter cannot be null.") for a missing key.
    bool GetData(const std::string* key);
    static std::optional<std::string> ConvertConsentKeys(ConsentKeys purpose);
    static bool IsConsentKeys(const std::string& text);
    // The eight key texts, in purpose order.
    static const std::vector<std::string>& AllConsentKeys();

    ConsentMap& GetConsentMap();
    bool HasAnyConsent() const;
    void FromDictionary(const ConsentMap& answers);
    std::string GetJson();

    bool NeedsStartPopup();
    void SetFirstDisplay();
    bool GetFirstDisplay();

    void SplitOldDictionaries();

    std::uint64_t AddOnUserConsentChanged(std::function<void()> handler) override;
    void RemoveOnUserConsentChanged(std::uint64_t id) override;

private:
    const char* CurrentKey() const;
    std::shared_ptr<ConsentMap>& CurrentMapPtr();

    DataCacheLocalNS::DataCacheLocal* _dataCache = nullptr;
    std::shared_ptr<ConsentMap> consentMap = std::make_shared<ConsentMap>();
    std::shared_ptr<ConsentMap> consentMapTcfv2 = std::make_shared<ConsentMap>();
    std::optional<std::string> tcfv2Consent;
    ConsentModeType _consentMode = ConsentModeType::Boolean;
    std::map<std::uint64_t, std::function<void()>> _onUserConsentChanged;
    std::uint64_t _nextHandlerId = 1;
};

}  // namespace Quorim::GDPR

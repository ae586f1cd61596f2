/*
 * Hands out the ad settings and changes them at two points: at load, class names become rule
 * instances, and later the remote section may be laid over the pacing numbers and switches. When
 * no section can be read, the loaded values stay as they are. Instance gives null if either screen
 * template is missing, so callers have to handle that.
 */
#include "ads/settings/ads_config.h"

#include "ads/rules/rules.h"
#include "analytics/bridges/neighbours/remote_sections.h"
#include "platform/runtime/type_registry.h"
#include "services/config/kept_settings.h"
#include "services/logging/drav_log.h"

namespace Quorim::Ads {

std::shared_ptr<AdsConfig> AdsConfig::Instance() {
    auto held = KeptSettings<AdsConfig>::Get();
    if (!held) return nullptr;
    if (held->loadingScreenTemplate && held->rewardWaitingScreenTemplate) return held;
    Logging::DravLog::Error("Missing prefabs for Loading Screen or Reward Waiting Screen on the AdsConfig");
    return nullptr;
}

void AdsConfig::SetInstance(std::shared_ptr<AdsConfig> config) { KeptSettings<AdsConfig>::Set(std::move(config)); }

RemoteAdsFileDTO RemoteAdsFileDTO::Read() {
    RemoteAdsFileDTO file;
    auto section = std::make_shared<RemoteAdsConfigDTO>();
    if (Analytics::TryReadRemoteSection(ADS_REMOTE_SECTION, *section)) file.ads = std::move(section);
    return file;
}

void AdsConfig::InitializeFromRemoteSettings() {
    if (const auto remote = RemoteAdsFileDTO::Read().Ads()) ApplyRemote(*remote);
}

// Overwrites all nine values, even those the section leaves out: with 60 loaded for
// timeBetweenAds, a section holding only timeBeforeFirstAd brings it to the DTO's 30. Writing the
// fields directly bypasses the setters, so -5 stays -5 where SetTimeBetweenAds would store 0.
void AdsConfig::ApplyRemote(const RemoteAdsConfigDTO& remote) {
    timeBeforeFirstAd = remote.timeBeforeFirstAd;
    timeBetweenAds = remote.timeBetweenAds;
    gamesCountBetweenAds = remote.gamesCountBetweenAds;
    wonGamesCountBetweenAds = remote.wonGamesCountBetweenAds;
    lostGamesCountBetweenAds = remote.lostGamesCountBetweenAds;
    onlyPrintAfterLoseWhenMaxLoseReached = remote.onlyPrintAfterLoseWhenMaxLoseReached;
    printWhenTimersAndGamesConditionsAreFulfilled = remote.printWhenTimersAndGamesConditionsAreFulfilled;
    disableAdsForLowTierDevices = remote.disableAdsForLowTierDevices;
    enableFallingToInterstitial = remote.enableFallingToInterstitial;
}

namespace {

// Keeps the order of the names. The first bad entry throws with its position in the text, such as
// AdRules[1] for the second name.
template <class I>
std::vector<std::shared_ptr<I>> Instances(const std::vector<std::string>& names, const std::string& file, const char* field) {
    std::vector<std::shared_ptr<I>> out;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string where = file + ": " + field + "[" + std::to_string(i) + "]: ";
        const rt::TypeInfo* type = rt::TypeRegistry::Instance().FindByFullName(names[i]);
        if (!type || !type->CanCreateInstance()) throw engine::LoadError(where + "unknown class \"" + names[i] + "\"");
        auto instance = std::dynamic_pointer_cast<I>(type->CreateInstance());
        if (!instance) throw engine::LoadError(where + "\"" + names[i] + "\" is not of the expected kind");
        out.push_back(std::move(instance));
    }
    return out;
}

}  // namespace

// Each list is assigned only once complete, so a throw never leaves one half filled.
void AdsConfig::OnLoadValidate(const std::string& file) {
    Rules = Instances<IRule>(AdRules, file, "AdRules");
    RuleGroups = Instances<IRuleGroup>(AdRuleGroups, file, "AdRuleGroups");
}

}  // namespace Quorim::Ads

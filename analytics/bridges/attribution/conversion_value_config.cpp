/*
 * Supplies the settings that choose and feed the conversion value formula, and turns them into log
 * text. ConversionValueControllerRouter::GetConfig asks RemoteSettingsHandler first and falls back
 * to built-in bins. Only a remote section is cached, so the fallback doesn't block one that
 * arrives before a later call. Callers share the cached object, so a change to it reaches them
 * all.
 */
#include "analytics/bridges/attribution/conversion_value_config.h"

#include "analytics/bridges/neighbours/remote_sections.h"
#include "platform/runtime/culture.h"
#include "platform/runtime/number_format.h"

namespace Quorim::Analytics {
namespace {

std::shared_ptr<ConversionValueConfig>& Cached() {
    static std::shared_ptr<ConversionValueConfig> cached;
    return cached;
}

std::string ListText(const std::vector<double>& values) {
    std::string text = "[";
    // The invariant culture keeps the decimal mark a point, so it can't be confused with the comma
    // between values. An empty list gives "[]".
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? ", " : "") + rt::ToText(values[i], rt::Culture::Invariant());
    return text + "]";
}

// The pattern with each "{i}" replaced by the i-th text (texts are not read for marks again).
std::string Fill(const std::string& pattern, const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A mark is one digit between braces, and the length test keeps the look-ahead inside the
        // pattern. With the values "3" and "[]", "v{0} {1}" becomes "v3 []"; "{2}" has no value
        // there and is copied as it stands, as is "{10}".
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
            static_cast<size_t>(pattern[i + 1] - '0') < values.size()) {
            out += values[static_cast<size_t>(pattern[i + 1] - '0')];
            // With the loop's own step this passes the three characters of the mark.
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace

const char* CoarseName(CoarseConversionValue coarse) {
    switch (coarse) {
        case CoarseConversionValue::Low: return "Low";
        case CoarseConversionValue::Medium: return "Medium";
        case CoarseConversionValue::High: return "High";
    }
    // Reached only by a number outside the enum, such as a cast 0. These names are also sent to
    // analytics, so renaming one changes the reported data.
    return "Low";
}

std::string AdIapBinsConfig::ToString() const {
    return Fill("Version: {0}\n ad_bins: {1}", {std::to_string(version), ListText(ad_bins)});
}

std::string LtvBinsConfig::ToString() const {
    return Fill("Version: {0}\n bins: {1}", {std::to_string(version), ListText(bins)});
}

std::string ConversionValueConfig::ToString() const {
    return Fill("Type: {0}\n ad_iap_bins_parameters: {1}\n ltv_bins_parameters: {2}",
                {method_chosen, ad_iap_bins_parameters ? ad_iap_bins_parameters->ToString() : std::string(),
                 ltv_bins_parameters ? ltv_bins_parameters->ToString() : std::string()});
}

std::string RemoteSettingsHandler::RemoteSettingsData::ToString() const {
    return Fill("ConversionValue: {0}", {conversion_value ? conversion_value->ToString() : std::string()});
}

std::shared_ptr<ConversionValueConfig> RemoteSettingsHandler::GetConfig() {
    if (Cached()) return Cached();
    auto config = std::make_shared<ConversionValueConfig>();
    if (!TryReadRemoteSection(SECTION, *config)) return nullptr;
    Cached() = config;
    return config;
}

void RemoteSettingsHandler::ResetForTests() { Cached().reset(); }

std::shared_ptr<ConversionValueConfig> ConversionValueControllerRouter::GetDefaultConfig() {
    auto config = std::make_shared<ConversionValueConfig>();
    config->ad_iap_bins_parameters = std::make_shared<AdIapBinsConfig>();
    config->ad_iap_bins_parameters->version = -1;
    // AdIapBinsController demands exactly 14 bounds, and its search needs them ascending. As the
    // first is 0, a positive total always gets past it: 0.025 stops at 0.03, index 3, and yields
    // value 4. method_chosen stays empty, which GetController also maps to these bins.
    config->ad_iap_bins_parameters->ad_bins = {0, 0.015, 0.02, 0.03, 0.05, 0.08, 0.11, 0.17, 0.22, 0.29, 0.38, 0.49, 0.63, 0.82};
    return config;
}

std::shared_ptr<ConversionValueConfig> ConversionValueControllerRouter::GetConfig() {
    auto config = RemoteSettingsHandler::GetConfig();
    return config ? config : GetDefaultConfig();
}

}  // namespace Quorim::Analytics

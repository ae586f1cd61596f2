#pragma once
// The remote section "conversion_value": which formula computes the attribution conversion value
// and its bins. Read once per process (the first section found is kept). Plain data, main thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/object.h"

namespace Quorim::Analytics {

enum class CoarseConversionValue : int { Low = 1, Medium = 2, High = 3 };
const char* CoarseName(CoarseConversionValue coarse);

class AbstractConfig : public rt::Object {
public:
    int version = 0;
};

class AdIapBinsConfig : public AbstractConfig {
public:
    std::vector<double> ad_bins;
    std::string ToString() const override;
};

class LtvBinsConfig : public AbstractConfig {
public:
    std::vector<double> bins;
    std::string ToString() const override;
};

class ConversionValueConfig : public rt::Object {
public:
    std::string method_chosen;  // empty: none chosen
    std::shared_ptr<AdIapBinsConfig> ad_iap_bins_parameters;
    std::shared_ptr<LtvBinsConfig> ltv_bins_parameters;
    std::string ToString() const override;
};

class RemoteSettingsHandler {
public:
    static constexpr const char* SECTION = "conversion_value";
    // The remote document's part this handler reads, for logs.
    struct RemoteSettingsData {
        std::shared_ptr<ConversionValueConfig> conversion_value;
        std::string ToString() const;
    };
    // The section, or null while the remote settings have none (then read again at the next call).
    static std::shared_ptr<ConversionValueConfig> GetConfig();
    static void ResetForTests();
};

class ConversionValueControllerRouter {
public:
    // Ad-revenue bins, version -1: 0, 0.015, 0.02, 0.03, 0.05, 0.08, 0.11, 0.17, 0.22, 0.29, 0.38,
    // 0.49, 0.63, 0.82.
    static std::shared_ptr<ConversionValueConfig> GetDefaultConfig();
    static std::shared_ptr<ConversionValueConfig> GetConfig();
};

}  // namespace Quorim::Analytics

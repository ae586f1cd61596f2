#pragma once
// The remote "gdpr" section: which consent provider runs and how the platform's first layer
// looks, plus the test flows. Read once per process (RemoteSettingsHandler); absent members keep
// the defaults. Main thread only.
#include <optional>
#include <string>

namespace Quorim::GDPR {

enum class ConsentTestFlow : int { Regular = 0, NoPopupWithConsent = 1, NoPopupWithoutConsent = 2 };

struct GdprRemoteConfig {
    // The maker's consent-platform settings id.
    std::string userCentricsNoticeId = "qK7pX2mLr9TzWv";
    bool useQuorimCmp = true;
    std::string firstLayerImageUrl;
    float firstLayerImageHeightScale = 1;
    ConsentTestFlow consentTestFlow = ConsentTestFlow::Regular;

    std::string ToString() const;
};

// The whole typed document: one member per section.
struct RemoteSettingsData {
    GdprRemoteConfig gdpr;
    std::string ToString() const { return "GDPR: " + gdpr.ToString(); }
};

class RemoteSettingsHandler {
public:
    static constexpr const char* SectionName = "gdpr";
    // The cached section, else the remote section read once (the defaults when there is none).
    static const GdprRemoteConfig& GetConfig();
    // The cached section, else a default one, cached.
    static const GdprRemoteConfig& GetDefaultConfig();
    static void ResetForTests();

private:
    static std::optional<GdprRemoteConfig>& Cached();
};

}  // namespace Quorim::GDPR

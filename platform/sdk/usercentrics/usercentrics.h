#pragma once
// Stand-in of the Usercentrics consent-management platform: the operations the consent-platform
// provider calls (settings id, options, start with a ready or an error callback, first and second
// layer with a dismiss callback, TCF data), each recorded. The platform keeps no state of its own
// across runs; a test scripts its answers.
//
// Quiet default: the start answers at once that consent must be collected; a layer is dismissed
// at once with every scripted service accepted; the TCF data answers the scripted TC string.
// Scripts: the start at once, late (held until CompleteStart), never, or with an error; the
// layers at once, late (held until Dismiss) or never; an answer delay in milliseconds on the
// current clock (the executable's default answers a short while after the call).
//
// Threading: main thread (callbacks run on it: inline, from CompleteStart/Dismiss, or from the
// delay's completion, which the main queue resumes).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/sdk_call_record.h"

namespace sdk {

enum class UsercentricsNetworkMode : int { World = 0, EU = 1 };

struct UsercentricsOptions {
    int timeoutMillis = 10000;
    bool debugMode = false;
    bool consentMediation = false;
    bool androidDisableSystemBackButton = false;
    std::string androidStatusBarColor;
    UsercentricsNetworkMode networkMode = UsercentricsNetworkMode::World;
    // Read back from the platform.
    std::string version;
    std::string defaultLanguage;
};

struct UsercentricsReadyStatus {
    bool shouldCollectConsent = true;
};

struct UsercentricsServiceConsent {
    std::string templateId;
    bool status = false;
    std::string dataProcessor;
    std::string version;
    bool isEssential = false;
};

enum class UsercentricsUserInteraction : int { AcceptAll = 0, DenyAll = 1, Granular = 2, NoInteraction = 3 };
const char* UserInteractionName(UsercentricsUserInteraction value);

struct UsercentricsConsentUserResponse {
    std::vector<UsercentricsServiceConsent> consents;
    UsercentricsUserInteraction userInteraction = UsercentricsUserInteraction::AcceptAll;
};

struct UsercentricsTCFData {
    std::string tcString;
};

// ---- first-layer style, as plain data ----
enum class UsercentricsLayout : int { Full = 0, Sheet = 1, PopupCenter = 2, PopupBottom = 3 };
enum class UsercentricsButtonType : int { AcceptAll = 0, DenyAll = 1, More = 2, Save = 3 };
enum class UsercentricsSectionAlignment : int { Start = 0, Center = 1, End = 2 };

struct UsercentricsButtonSettings {
    UsercentricsButtonType type = UsercentricsButtonType::AcceptAll;
    int textSize = 0;
    std::string textColor;
    std::string backgroundColor;
    int cornerRadius = 0;
    bool isAllCaps = false;
};

struct UsercentricsHeaderImage {
    bool isDefault = true;     // the platform's own image, else `url`
    std::string url;
    UsercentricsSectionAlignment alignment = UsercentricsSectionAlignment::Start;
    float height = 0;
};

struct UsercentricsTitleSettings {
    UsercentricsSectionAlignment alignment = UsercentricsSectionAlignment::Start;
    int textSize = 0;
    std::string textColor;
};

struct UsercentricsMessageSettings {
    int textSize = 0;
    UsercentricsSectionAlignment alignment = UsercentricsSectionAlignment::Start;
    std::string textColor;
    std::string linkTextColor;
    bool linkTextUnderline = false;
};

struct UsercentricsFirstLayerStyleSettings {
    UsercentricsLayout layout = UsercentricsLayout::Sheet;
    std::optional<UsercentricsHeaderImage> headerImage;
    std::vector<std::vector<UsercentricsButtonSettings>> buttonLayout;  // rows of buttons
    std::optional<UsercentricsTitleSettings> title;
    std::optional<UsercentricsMessageSettings> message;
    std::string backgroundColor;
    int cornerRadius = 0;
    std::string overlayColor;
    float overlayAlpha = 0;
};

struct UsercentricsGeneralStyleSettings {
    bool androidDisableSystemBackButton = false;
    std::string androidStatusBarColor;
    bool androidWindowFullScreen = false;
    std::string textColor, layerBackgroundColor, layerBackgroundSecondaryColor, linkColor, tabColor, bordersColor;
    bool hasToggleStyle = false;
    bool hasLogo = false;
};

struct UsercentricsSecondLayerStyleSettings {
    bool showCloseButton = true;
};

struct UsercentricsBannerSettings {
    UsercentricsGeneralStyleSettings generalStyleSettings;
    UsercentricsFirstLayerStyleSettings firstLayerStyleSettings;
    UsercentricsSecondLayerStyleSettings secondLayerStyleSettings;
    std::optional<std::string> variantName;
};

class Usercentrics {
public:
    using ReadyCallback = std::function<void(const UsercentricsReadyStatus&)>;
    using ErrorCallback = std::function<void(const std::string&)>;
    using DismissCallback = std::function<void(const UsercentricsConsentUserResponse&)>;

    static void SetSettingsId(const std::string& settingsId);
    static void SetOptions(const UsercentricsOptions& options);
    // The options set, with the platform's version and default language.
    static UsercentricsOptions Options();
    static void Initialize(ReadyCallback onReady, ErrorCallback onError);
    static void ShowFirstLayer(const UsercentricsBannerSettings& settings, DismissCallback onDismiss);
    static void ShowSecondLayer(DismissCallback onDismiss);
    static void GetTCFData(std::function<void(const UsercentricsTCFData&)> callback);

    // ---- stand-in controls ----
    enum class LayerMode { AtOnce, Late, Never };
    struct Script {
        StartMode start = StartMode::AtOnce;  // Throws: the error callback with `startError`
        std::string startError = "Usercentrics: the settings could not be loaded";
        bool shouldCollectConsent = true;
        std::string version = "2.11.3";
        std::string defaultLanguage = "en";
        LayerMode layers = LayerMode::AtOnce;
        UsercentricsConsentUserResponse answer;
        std::string tcString = "CPstandinTCString.AAAA";
        int answerDelayMs = 0;  // > 0: answers after this long on the current clock
    };
    static void SetScript(const Script& script);
    static Script CurrentScript();
    // A late start: the held callbacks answer now (ready, or the error with `error`).
    static void CompleteStart();
    static void FailStart(const std::string& error);
    // A late layer: the held dismiss answers with the scripted answer.
    static void Dismiss();
    static bool HasPendingStart();
    static bool HasPendingLayer();
    static UsercentricsBannerSettings LastBannerSettings();
    static CallRecord& Record();
    static void ResetForTests();
};

}  // namespace sdk

/*
 * Turns one chosen answer into a scripted reply of the consent platform and into button presses on
 * the application's own popup, then reports the outcome as text. InstallConsentHost prepares the
 * script and the backend address. ConsentPlayer::BeforeFrame then makes at most one press or
 * release per call and looks the popup up afresh each time, so it holds no pointer to a popup that
 * may close. ConsentLine and PrivacyLine only read what the services hold.
 */
#include "app/consent_driver.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/selectable.h"
#include "platform/sdk/privacynative/privacy_native.h"
#include "platform/sdk/usercentrics/usercentrics.h"
#include "privacy/consent/gdpr_manager.h"
#include "privacy/popup/gdpr_popup_pages.h"
#include "privacy/popup/quorim_gdpr_provider.h"
#include "privacy/privacy_service/privacy_service.h"
#include "services/core/services_manager.h"

namespace app {

namespace {

// How long the consent platform's stand-in takes to answer, as a player would.
constexpr int kPlatformAnswerMs = 500;

Quorim::GDPR::GDPRManager* Manager() {
    return Quorim::ServicesManager::Instance().GetService<Quorim::GDPR::GDPRManager>(true);
}

// Null when there is no manager, when its provider is of another type, or when that provider has
// no popup; the player then has nothing to press.
Quorim::GDPR::GdprPopupBehaviour* OpenPopup() {
    auto* manager = Manager();
    auto* own = manager ? dynamic_cast<Quorim::GDPR::QuorimGdprProvider*>(manager->Provider()) : nullptr;
    return own ? own->Controller().Popup() : nullptr;
}

// The button at `path` below the component's object, when it is shown.
const engine::Button* ButtonAt(const engine::Component* from, const std::string& path) {
    if (!engine::Object::IsAlive(from) || !from->gameObject()->activeInHierarchy()) return nullptr;
    engine::Transform* found = from->transform()->Find(path);
    if (!found || !found->gameObject()->activeInHierarchy()) return nullptr;
    return found->gameObject()->GetComponent<engine::Button>();
}

}  // namespace

// The match is exact and case-sensitive, so "Accept" gives no value.
std::optional<ConsentAnswer> ParseConsentAnswer(const std::string& text) {
    if (text == "accept") return ConsentAnswer::Accept;
    if (text == "refuse") return ConsentAnswer::Refuse;
    if (text == "partial") return ConsentAnswer::Partial;
    return std::nullopt;
}

const char* ConsentAnswerName(ConsentAnswer answer) {
    switch (answer) {
        case ConsentAnswer::Accept: return "accept";
        case ConsentAnswer::Refuse: return "refuse";
        case ConsentAnswer::Partial: return "partial";
    }
    return "accept";
}

void InstallConsentHost(ConsentAnswer answer, const std::string& consentApi) {
    sdk::PrivacyNativeStandIn::Install();
    sdk::IdfaRetrieverStandIn::Install();
    sdk::Usercentrics::Script script;
    script.answerDelayMs = kPlatformAnswerMs;
    // Accept turns all three entries on, Partial leaves only the analytics one off, and Refuse
    // leaves just the first entry on, which no answer switches off.
    const bool ads = answer != ConsentAnswer::Refuse;
    const bool analytics = answer == ConsentAnswer::Accept;
    script.answer.consents = {
        {"H1Vl5NidjWX", true, "Crash reporting", "1.0.0", true},
        {"hpb62D82I", analytics, "Game analytics", "1.0.0", false},
        {"S1_9Vsuj-Q", ads, "Ad mediation", "1.0.0", false},
    };
    script.answer.userInteraction = answer == ConsentAnswer::Accept   ? sdk::UsercentricsUserInteraction::AcceptAll
                                    : answer == ConsentAnswer::Refuse ? sdk::UsercentricsUserInteraction::DenyAll
                                                                      : sdk::UsercentricsUserInteraction::Granular;
    sdk::Usercentrics::SetScript(script);
    Quorim::GDPR::GdprConsentClient::SetBaseUrlOverride(consentApi);
}

void ConsentPlayer::BeforeFrame() {
    // A press and its release fall on separate frames. The release comes before the popup check,
    // so the finger is lifted even when the press has closed the popup.
    if (tap_.IsDown()) {
        tap_.Up();
        return;
    }
    auto* popup = OpenPopup();
    if (!popup) {
        // Forgets the Toggled step, so a popup opened later has its purpose switched on again.
        step_ = Step::FirstPage;
        return;
    }
    // After a press with a wait of 4, the next frame releases, four more count down, and the sixth
    // acts.
    if (wait_ > 0) {
        --wait_;
        return;
    }
    using Quorim::GDPR::PageName;
    auto* first = popup->Page(PageName::FirstPage);
    auto* main = popup->Page(PageName::MainPage);
    if (first && first->gameObject()->activeSelf()) {
        const bool accept = answer_ == ConsentAnswer::Accept;
        // The wait is set only when the press landed; otherwise the first page is still active and
        // the press is tried again next frame.
        if (tap_.Down(ButtonAt(first, accept ? "AcceptAll" : "Customize"))) wait_ = 4;
        step_ = accept ? Step::FirstPage : Step::MainPage;
        return;
    }
    if (!main || !main->gameObject()->activeSelf()) return;
    if (answer_ == ConsentAnswer::Accept) {
        tap_.Down(ButtonAt(main, "Bottom/AcceptAll"));
        return;
    }
    // Toggled is recorded only after a press that landed. A miss is retried, while a second press,
    // which would undo the first, is prevented.
    if (answer_ == ConsentAnswer::Partial && step_ != Step::Toggled) {
        // The first optional purpose on, the other left off.
        auto* page = dynamic_cast<Quorim::GDPR::MainPage*>(main);
        if (page && !page->PurposeLines().empty() && tap_.Down(ButtonAt(page->PurposeLines().front(), "ToggleHolder"))) {
            step_ = Step::Toggled;
            wait_ = 2;
        }
        return;
    }
    // Refuse comes here straight from Customize, with the purposes untouched; Partial comes after
    // its toggle. No step is recorded, so the press is repeated until the page goes away.
    tap_.Down(ButtonAt(main, "Bottom/Validate"));
}

std::string ConsentLine() {
    auto* manager = Manager();
    auto* storage = manager ? manager->Storage() : nullptr;
    std::string answer = "none";
    if (storage) {
        // One pass notes whether either value occurs. Accepted and Declined together give
        // "partial", Declined alone "refuse", and a filled map without Declined "accept"; an empty
        // map stays "none".
        bool accepted = false, declined = false;
        for (const auto& [key, value] : storage->GetConsentMap()) {
            if (value == static_cast<int>(Quorim::GDPR::Consent::Accepted)) accepted = true;
            if (value == static_cast<int>(Quorim::GDPR::Consent::Declined)) declined = true;
        }
        if (!storage->GetConsentMap().empty())
            answer = declined ? (accepted ? "partial" : "refuse") : "accept";
    }
    // Without a manager the line reads "consent: stored, none".
    const bool asked = manager && manager->FirstOpenPopupShown();
    return std::string("consent: ") + (asked ? "asked, " : "stored, ") + answer;
}

std::optional<std::string> PrivacyLine() {
    auto* privacy = Quorim::ServicesManager::Instance().GetService<Quorim::Privacy::PrivacyService>(true);
    if (!privacy) return std::nullopt;
    return std::string("consent: tracking ") + Quorim::Privacy::PrivacyUserConsentName(privacy->GetUserConsent());
}

}  // namespace app

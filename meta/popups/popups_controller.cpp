/*
 * Creates the configured popups, limits how often they appear and chooses which one to show. Init
 * instantiates each template and indexes the configurations by id; ShowPopup then counts the
 * request and shows a named popup or hands over to the random choice. showPopupCounter is the
 * clock for the cooldowns: the controller advances it and Popup::Show records its value. Init has
 * to run before popups can be found by id.
 */
#include "meta/popups/popups_controller.h"

#include <stdexcept>

#include "analytics/game_events/navigation_events_service.h"
#include "analytics/session/session_tracker_service.h"
#include "foundation/random_choice.h"
#include "game/neighbours/consent.h"
#include "meta/meta_services.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/prefab.h"
#include "services/core/services_manager.h"

namespace Quorim::Tavo::PopupsManager {

// ---------------------------------------------------------------------------------------------
// One popup

void Popup::Show() {
    // ShowPopup has already counted the current request, so the cooldown starts from that
    // request's own number.
    if (PopupsController* controller = PopupsController::Instance()) _lastCalled = controller->showPopupCounter;
    gameObject()->SetActive(true);
    MetaTrigger(animator, "open");
    OnPopupShow.Invoke();
}

void Popup::Hide() {
    MetaTrigger(animator, "close");
    OnPopupHide.Invoke();
}

bool Popup::CanBeShown() { return HasPassedFrequencyLimit() && !IsBlockedByInterstitial(); }

bool Popup::HasPassedFrequencyLimit() const {
    // The value -1 means not shown yet, which no cooldown holds back. Otherwise, with a cooldown
    // of 2 and a last showing at request 5, requests 6 and 7 are refused and 8 passes, since 5 + 2
    // < 8.
    if (_lastCalled == -1) return true;
    PopupsController* controller = PopupsController::Instance();
    return controller && _lastCalled + callFrequencyCooldown < controller->showPopupCounter;
}

bool Popup::IsBlockedByInterstitial() const {
    if (!blockPopupAfterAd) return false;
    IAdsPacing* pacing = FindNeighbourService<IAdsPacing>();
    if (!pacing) return false;
    auto* sessions = ServicesManager::Instance().GetService<Analytics::SessionTrackerService>(true);
    const int played = sessions ? sessions->GetSessionPlayTime() : 0;
    // Blocks once the session's play time exceeds the ad interval: with an interval of 60, a play
    // time of 60 passes and 61 is blocked. Without a session tracker the play time counts as 0.
    return played > pacing->timeBetweenAds();
}

// ---------------------------------------------------------------------------------------------
// The controller

void PopupsController::Start() {
    if (_initDone) return;
    try {
        Init();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[PopupsController] ") + e.what());
    }
}

void PopupsController::Init() {
    // Set before the work, so a Start that follows an Init stopped by an exception does not
    // instantiate the popups a second time.
    _initDone = true;
    _popupsById.clear();
    for (size_t i = 0; i < popupsConfig.size(); ++i) {
        PopupConfig& config = popupsConfig[i];
        engine::GameObject* made = config.template_ ? config.template_->Instantiate(popupsRootTransform) : nullptr;
        if (made) {
            made->SetActive(false);
            config.popup = made->GetComponent<Popup>();
            if (config.popup) config.popup->Init();
        }
        // Throwing here ends the loop: entries before the duplicate stay registered, and those
        // after it are not instantiated.
        if (_popupsById.count(config.id))
            throw std::runtime_error("Popups can't have duplicate ids. Popup with Id \"" + config.id +
                                     "\" already exists.");
        // The map stores positions, so popupsConfig must not be reordered or shortened after Init.
        _popupsById[config.id] = i;
    }
}

void PopupsController::ShowPopup(const std::string& id, bool forceShow) {
    // Refused requests count too, so a popup's cooldown runs down even while nothing is shown.
    showPopupCounter += 1;
    if (id.empty()) {
        ShowRandomPopup();
        return;
    }
    Popup* popup = GetPopupById(id);
    // Forcing skips the cooldown and the ad block, but a popup's own Show may still decline. The
    // flag has no effect on a request with an empty id.
    if (popup && (forceShow || popup->CanBeShown())) popup->Show();
}

void PopupsController::ShowGDPRPopup(const std::string& location) {
    if (!ShowConsentPopUp(location)) engine::Debug::Log("[PopupsController] no consent manager: no consent popup.");
}

Popup* PopupsController::GetPopupById(const std::string& id) {
    auto found = _popupsById.find(id);
    return found == _popupsById.end() ? nullptr : popupsConfig[found->second].popup;
}

std::vector<const PopupConfig*> PopupsController::GetDisplayablePopups() {
    std::vector<const PopupConfig*> displayable;
    for (const PopupConfig& config : popupsConfig)
        if (config.popup && config.popup->CanBeShown()) displayable.push_back(&config);
    return displayable;
}

void PopupsController::ShowAndReport(const PopupConfig& config) {
    // The configuration must hold a popup; GetDisplayablePopups ensures this for the candidates
    // passed in.
    config.popup->Show();
    if (auto* navigation = MetaNavigation()) navigation->OpenMenu(config.id);
}

void PopupsController::ShowRandomPopup() {
    const std::vector<const PopupConfig*> candidates = GetDisplayablePopups();
    if (candidates.empty()) return;
    const PopupConfig* forced = nullptr;
    for (const PopupConfig* candidate : candidates) {
        if (candidate->popup->displayMode != PopupDisplayMode::ForcedIfAvailable) continue;
        // The strict comparison keeps the earlier entry on a tie: priorities 1, 3, 3 select the
        // second.
        if (!forced || candidate->popup->showPriority > forced->popup->showPriority) forced = candidate;
    }
    if (forced) {
        ShowAndReport(*forced);
        return;
    }
    // Each candidate's index is entered once per unit of weight. Weights 1 and 3 give 0, 1, 1, 1,
    // so the second is drawn three times in four; a weight of 0 or less gives no entry.
    std::vector<size_t> tickets;
    for (size_t i = 0; i < candidates.size(); ++i)
        for (int w = 0; w < candidates[i]->popup->randomWeight; ++w) tickets.push_back(i);
    if (tickets.empty()) return;
    rt::Random random = MetaRandom();
    ShowAndReport(*candidates[ListExtension::RandomElement(tickets, &random)]);
}

}  // namespace Quorim::Tavo::PopupsManager

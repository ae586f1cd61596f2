/*
 * Shows the consent popup and turns the player's answer into stored and posted consent. The
 * provider asks the controller for answers and waits; the controller puts a layout on screen and
 * keeps one pending result, shared by callers that arrive while it is open. On closing, a
 * coroutine takes the popup down across a frame boundary, clears the controller's state and then
 * completes the result, which lets the provider go on.
 */
#include "privacy/popup/quorim_gdpr_provider.h"

#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui/event_system.h"
#include "platform/runtime/task_errors.h"
#include "privacy/consent/gdpr_manager.h"
#include "privacy/popup/gdpr_config.h"
#include "privacy/popup/gdpr_popup_pages.h"

namespace Quorim::GDPR {

// ---- controller ----

bool GdprQuorimPopupController::IsPortrait() { return IsPortraitScreen(); }

// Whoever still waits gets an empty result, on which the provider's coroutines return without
// touching their members again.
GdprQuorimPopupController::~GdprQuorimPopupController() {
    if (_pending) _pending->TrySetResult(std::nullopt);
}

rt::Task<std::optional<ConsentMap>> GdprQuorimPopupController::ShowPopup(const std::string&) {
    // Still set between Close and the end of CloseRoutine, so a call in that window joins the
    // closing popup.
    if (_pending) return _pending->GetTask();
    const std::string name = GetNoticeName(IsPortrait());
    auto layout = engine::Resources::LoadPrefab(std::string(kFolder) + name);
    // Checked before _pending is set: a missing layout leaves IsShowing false, and a later call
    // can try again.
    if (!layout) {
        engine::Debug::LogError("[GDPRManager] " + name + " not found in the Resources folder of the Package.");
        return rt::Task<std::optional<ConsentMap>>::FromResult(std::nullopt);
    }
    _pending.emplace();
    // Taken now, because the failure path below resets _pending before it returns the task.
    auto task = _pending->GetTask();
    _holder = engine::GameObject::Create("GDPR");
    _runner = _holder->AddComponent<RoutineRunner>();
    // Added only when no event system is current; it sits on the holder and goes away with it.
    if (!engine::EventSystem::current()) {
        _holder->AddComponent<engine::EventSystem>();
        _holder->AddComponent<engine::StandaloneInputModule>();
    }
    _popupObject = layout->Instantiate();
    _popup = _popupObject ? _popupObject->GetComponent<GdprPopupBehaviour>() : nullptr;
    if (!_popup) {
        // A layout without its root component cannot be answered: nothing is shown.
        engine::Debug::LogError("[GDPRManager] " + name + " has no popup component.");
        if (_popupObject) engine::Object::Destroy(_popupObject);
        engine::Object::Destroy(_holder);
        _popupObject = nullptr;
        _holder = nullptr;
        _runner = nullptr;
        _pending->TrySetResult(std::nullopt);
        _pending.reset();
        return task;
    }
    _popup->OnClosed = [this](const ConsentMap& answers) { Close(answers); };
    _popup->DisplayPopup(_manager);
    return task;
}

void GdprQuorimPopupController::Close(const ConsentMap& answers) {
    // The first call wins: _popup is null afterwards, so a second one starts no second routine.
    if (!_popup) return;
    _popup->OnClosed = nullptr;
    // Forgotten at once: its object goes at the end of this frame.
    _popup = nullptr;
    if (engine::Object::IsAlive(_runner))
        _runner->StartCoroutine(CloseRoutine(answers));
}

// Takes the answers by value, since the routine runs on after Close has returned and its reference
// may be gone.
engine::Routine GdprQuorimPopupController::CloseRoutine(ConsentMap answers) {
    if (_popupObject) engine::Object::Destroy(_popupObject);
    // Destroy takes effect at the end of the frame, so the assets are unloaded in the next one,
    // when the popup no longer uses them.
    co_await engine::NextFrame{};
    if (auto config = GdprConfig::Instance()) config->UnloadAssets();
    _popupObject = nullptr;
    engine::GameObject* holder = _holder;
    _holder = nullptr;
    _runner = nullptr;
    // The fields are emptied before the result is completed, so code resumed by it finds IsShowing
    // false and can open a new popup; the local holder keeps that popup's own holder from being
    // destroyed below.
    auto pending = std::move(_pending);
    _pending.reset();
    if (pending) pending->TrySetResult(std::move(answers));
    // Last: destroying the holder ends this routine.
    if (holder) engine::Object::Destroy(holder);
}

// ---- provider ----

QuorimGdprProvider::QuorimGdprProvider(GDPRManager* manager, ConsentStorage* storage, OnlineCheckerService* onlineChecker)
    : AGdprProvider(manager, storage, onlineChecker), _controller(manager) {
    _noticeId = GdprQuorimPopupController::GetNoticeName(IsPortrait());
}

void QuorimGdprProvider::SetNoticeVersion(const std::string&) {
    throw rt::InvalidOperationException("The own consent popup's notice version is fixed.");
}

std::string QuorimGdprProvider::Language() {
    auto config = GdprConfig::Instance();
    const LanguageLocalisation* localisation = config ? config->GetLanguageLocalisation() : nullptr;
    return localisation ? localisation->isoCode : std::string();
}

rt::Task<void> QuorimGdprProvider::ShowFirstOpenPopup() {
    // Read before ShowPopup, which itself makes IsShowing true.
    const bool joined = _controller.IsShowing();
    std::optional<ConsentMap> answers = co_await _controller.ShowPopup(GdprAnalytics::FIRST_OPEN_LOCATION);
    if (!answers) co_return;  // nothing shown: nothing marked, stored or posted
    // Marked for a joined request too; storing the answer is left to the request that opened the
    // popup.
    Storage->SetFirstDisplay();
    if (!joined) SetUserConsent(*answers, Language());
}

rt::Task<void> QuorimGdprProvider::ShowPopup(const std::string& location) {
    // A request made while the popup is open shares its answer; the request that opened it stores
    // and posts that answer, once.
    const bool joined = _controller.IsShowing();
    std::optional<ConsentMap> answers = co_await _controller.ShowPopup(location);
    if (!answers || joined) co_return;
    SetUserConsent(*answers, Language());
}

void QuorimGdprProvider::SetUserConsent(const ConsentMap& answers, const std::string& language) {
    // Stored first: SendUserConsent is handed the language but not the answers.
    Storage->FromDictionary(answers);
    GdprManager->SendUserConsent(language);
}

// One Declined makes the whole answer Granular; an empty map counts as AcceptAll.
QuorimCMPUserInteraction QuorimGdprProvider::GetUserInteraction(const ConsentMap& answers) {
    for (const auto& [key, value] : answers)
        if (value == static_cast<int>(Consent::Declined)) return QuorimCMPUserInteraction::Granular;
    return QuorimCMPUserInteraction::AcceptAll;
}

// Calls emit once per stored purpose, with the kind worked out over the whole map: two purposes
// with one declined give two calls, both "Granular". The same dictionary is cleared and refilled
// each time, so emit must not keep a reference to it. With an empty map emit is not called.
void QuorimGdprProvider::AppendClosePopupAnalyticsParameters(ParamDict& parameters,
                                                             const std::function<void(ParamDict&)>& emit) {
    const ConsentMap map = Storage->GetConsentMap();
    const std::string kind =
        GetUserInteraction(map) == QuorimCMPUserInteraction::Granular ? "Granular" : "AcceptAll";
    for (const auto& [key, value] : map) {
        parameters.clear();
        AppendAnalyticsParameters(parameters);
        parameters.insert_or_assign(GdprAnalytics::PURPOSE_ID, rt::Value(key));
        parameters.insert_or_assign(GdprAnalytics::CONSENT_GIVEN, rt::Value(value != 0));
        parameters.insert_or_assign(GdprAnalytics::CONSENT_TYPE, rt::Value(kind));
        emit(parameters);
    }
}

}  // namespace Quorim::GDPR

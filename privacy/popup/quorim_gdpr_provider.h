#pragma once
// The own consent popup: QuorimGdprProvider asks by the eight purposes in the Boolean mode; its
// controller loads the layout template for the current orientation, shows it and waits for the
// player's answer (no time-out: the player may take any time). A layout that cannot be shown
// yields no answer, and then nothing is marked displayed, stored or posted.
// Main thread only.
#include <optional>
#include <string>

#include "platform/engine/behaviour.h"
#include "privacy/consent/gdpr_provider.h"

namespace engine {
class GameObject;
}

namespace Quorim::GDPR {

class GdprPopupBehaviour;

enum class QuorimCMPUserInteraction : int { AcceptAll = 0, Granular = 1 };

// Runs the popup's frame-stepped work.
class RoutineRunner : public engine::Behaviour {};

class GdprQuorimPopupController {
public:
    static constexpr const char* kFolder = "GDPRInternal/";
    static constexpr const char* kPortrait = "GDPR_LAYOUT_Portrait";
    static constexpr const char* kLandscape = "GDPR_LAYOUT_Landscape";

    explicit GdprQuorimPopupController(GDPRManager* manager) : _manager(manager) {}
    ~GdprQuorimPopupController();

    // The answers, or none when the layout cannot be shown. A second call while a popup is open
    // waits for the same answer.
    rt::Task<std::optional<ConsentMap>> ShowPopup(const std::string& location);
    bool IsShowing() const { return _pending.has_value(); }
    void Close(const ConsentMap& answers);
    static std::string GetNoticeName(bool portrait) { return portrait ? kPortrait : kLandscape; }
    static bool IsPortrait();
    GdprPopupBehaviour* Popup() const { return _popup; }

private:
    engine::Routine CloseRoutine(ConsentMap answers);

    GDPRManager* _manager;
    GdprPopupBehaviour* _popup = nullptr;
    engine::GameObject* _popupObject = nullptr;
    engine::GameObject* _holder = nullptr;
    RoutineRunner* _runner = nullptr;
    std::optional<rt::TaskCompletionSource<std::optional<ConsentMap>>> _pending;
};

class QuorimGdprProvider : public AGdprProvider {
public:
    QuorimGdprProvider(GDPRManager* manager, ConsentStorage* storage, OnlineCheckerService* onlineChecker);

    std::string ProviderName() const override { return "Quorim CMP"; }
    std::string NoticeVersion() const override { return "Internal"; }
    void SetNoticeVersion(const std::string&) override;
    ConsentModeType ConsentMode() const override { return ConsentModeType::Boolean; }
    rt::Task<bool> Init() override { return rt::Task<bool>::FromResult(true); }
    rt::Task<void> ShowFirstOpenPopup() override;
    rt::Task<void> ShowPopup(const std::string& location) override;
    rt::Task<bool> NeedsFirstPopup() override { return rt::Task<bool>::FromResult(Storage->NeedsStartPopup()); }
    void AppendClosePopupAnalyticsParameters(ParamDict& parameters,
                                             const std::function<void(ParamDict&)>& emit) override;

    void SetUserConsent(const ConsentMap& answers, const std::string& language);
    static QuorimCMPUserInteraction GetUserInteraction(const ConsentMap& answers);
    GdprQuorimPopupController& Controller() { return _controller; }

private:
    static std::string Language();
    GdprQuorimPopupController _controller;
};

}  // namespace Quorim::GDPR

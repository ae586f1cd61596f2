#pragma once
// The own consent popup's layout components: the root GdprPopupBehaviour with its three pages
// (first page, main page, partners page), the purpose and partner lines and the layout
// refresher. The layout templates (engine data) set their references and bind the buttons to the
// operations below; the pages read texts and fonts from GdprConfig and purposes and partners
// from StaticConfig, and hand the answers to the popup controller through OnClosed.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/prefab.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/pointer_events.h"
#include "privacy/consent/consent_storage.h"

namespace engine {
class Text;
class Slider;
class GameObject;
}  // namespace engine

namespace Quorim::GDPR {

class GDPRManager;
class GdprPopupBehaviour;
class MainPage;
struct PurposeConfig;

enum class PageName : int { FirstPage = 0, MainPage = 1, Partners = 2 };

// The data a page is shown with: the stored answers (main page) or partner names (partners page).
struct PageData {
    const ConsentMap* answers = nullptr;
    std::vector<std::string> partners;
};

// A label with its translation key (on the label's object).
class LocalizedText : public engine::Behaviour {
public:
    engine::Text* TextLabel = nullptr;
    std::string TextKey;
    std::string LatTextKey;
};

// Rebuilds its rectangle's layout over the next frames.
class ContentSizeManager : public engine::Behaviour {
public:
    void ForceResize();
    int Rebuilds() const { return _rebuilds; }
    void Rebuild();

private:
    engine::Routine Resize();
    int _rebuilds = 0;
};

class AbstractPage : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    static constexpr const char* TermsKey = "terms";
    static constexpr const char* PrivacyPolicyKey = "privacy";

    GdprPopupBehaviour* MainBehaviour = nullptr;
    bool AlreadyInitialized = false;
    std::vector<LocalizedText*> LocalizedTexts;
    engine::Text* BodyLabel = nullptr;
    std::vector<engine::Text*> PageTexts;
    engine::Slider* VerticalScrollbar = nullptr;
    int m_selectedLink = -1;

    void OnPointerClick(const engine::PointerEventData& e) override;
    virtual void Init(GdprPopupBehaviour* root, const PageData& data);
    virtual void UpdateData(const PageData&) {}

    // The link id under a screen point of the body label; empty when none.
    std::string FindLinkAt(engine::Vector2 screenPoint) const;

protected:
    static void ApplyFont(const std::vector<engine::Text*>& labels);

private:
    engine::Routine ResetScroll();
};

class FirstPage : public AbstractPage {
public:
    ContentSizeManager* contentSizeManager = nullptr;
    engine::GameObject* goToDetails = nullptr;

    void Init(GdprPopupBehaviour* root, const PageData& data) override;
    void AcceptAll();
    void CustomizeConsent();

private:
    engine::Routine RefreshLater();
};

class PurposeBehaviour : public engine::Behaviour {
public:
    engine::Text* titleLabel = nullptr;
    engine::Text* descriptionLabel = nullptr;
    engine::Text* partnersLabel = nullptr;
    engine::Text* legitimateInterestLabel = nullptr;
    engine::GameObject* toggleOn = nullptr;
    engine::GameObject* toggleOff = nullptr;
    engine::GameObject* toggleHolder = nullptr;
    engine::GameObject* arrowUp = nullptr;
    engine::GameObject* arrowDown = nullptr;
    std::vector<engine::Text*> PurposeTexts;

    void Init(MainPage* mainPage, const PurposeConfig* purpose, int storedValue);
    void ClickOnArrow();
    void ClickOnToggle();
    void ClickOnPartners();
    void SetToggleValue(bool value);
    int GetConsent() const;
    const std::string& Id() const { return _id; }
    bool ToggleValue() const { return _defaultConsent; }
    const PurposeConfig* Purpose() const { return _purposeConfig; }

private:
    bool _defaultConsent = false;
    bool _descriptionOpened = false;
    std::string _id;
    MainPage* _mainPage = nullptr;
    const PurposeConfig* _purposeConfig = nullptr;
};

class MainPage : public AbstractPage {
public:
    ContentSizeManager* Content = nullptr;
    std::shared_ptr<engine::Prefab> PurposeTemplate;
    engine::GameObject* BotHolder = nullptr;
    engine::GameObject* BotHolderLat = nullptr;

    void Init(GdprPopupBehaviour* root, const PageData& data) override;
    void AcceptAll();
    void ValidateChoices();
    void OpenPartners(const PurposeBehaviour* purpose);
    const std::vector<PurposeBehaviour*>& PurposeLines() const { return _purposes; }

private:
    engine::Routine AcceptAllRoutine();
    std::vector<PurposeBehaviour*> _purposes;
};

class PartnerLineBehaviour : public engine::Behaviour {
public:
    engine::Text* partnerNameLabel = nullptr;
    engine::Text* LinkToUrlLabel = nullptr;

    void Init(const std::string& name, const std::string& address);
    void ClickOnLink();
    const std::string& Url() const { return _partnerUrl; }

private:
    std::string _partnerUrl;
};

class PartnersPage : public AbstractPage {
public:
    std::shared_ptr<engine::Prefab> partnerLineTemplate;
    engine::GameObject* partnersParent = nullptr;
    ContentSizeManager* contentScrollView = nullptr;

    void Init(GdprPopupBehaviour* root, const PageData& data) override;
    void UpdateData(const PageData& data) override;
    void ClosePage();
};

class GdprPopupBehaviour : public engine::Behaviour {
public:
    std::function<void(const ConsentMap&)> OnClosed;
    std::vector<AbstractPage*> _pages;  // indexed by PageName

    void DisplayPopup(GDPRManager* manager);
    void DisplayFirstPage();
    void DisplayMainPage();
    void DisplayPartnersPage(const std::vector<std::string>& partners);
    void SwitchPage(PageName page, const PageData& data);
    void ClosePopup(const ConsentMap& answers);
    AbstractPage* Page(PageName page) const;
    ConsentStorage* Storage() const { return _consentStorage; }

private:
    ConsentStorage* _consentStorage = nullptr;
    GDPRManager* _manager = nullptr;
};

}  // namespace Quorim::GDPR

/*
 * Runs the consent popup from the choice of the start page to the handing over of the answers.
 * GdprPopupBehaviour shows one page at a time through SwitchPage, which initialises a page on its
 * first display and afterwards refreshes only the partners page. MainPage creates one
 * PurposeBehaviour line per purpose, and those lines hold the player's choices until
 * ValidateChoices or AcceptAll collects them into a ConsentMap for OnClosed. Layout changes go
 * through ContentSizeManager, which works over later frames, so a page must be active before it is
 * initialised or resized.
 */
#include "privacy/popup/gdpr_popup_pages.h"

#include <algorithm>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "privacy/popup/gdpr_config.h"
#include "services/core/services_manager.h"

namespace Quorim::GDPR {

namespace {

std::optional<std::string> Translate(const std::string& key) {
    auto config = GdprConfig::Instance();
    return config ? config->GetTranslation(key) : std::nullopt;
}

void Show(engine::GameObject* object, bool shown) {
    // Callers pass null for a label the template left unset, so the check has to come before
    // SetActive.
    if (engine::Object::IsAlive(object)) object->SetActive(shown);
}

void SetText(engine::Text* label, const std::optional<std::string>& text) {
    // Without a translation the label keeps the text it already has.
    if (engine::Object::IsAlive(label) && text) label->text = *text;
}

// Replaces every occurrence of `what` in `text` by `with`.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // An empty string is found at every position, so the loop below would never end.
    if (what.empty()) return;
    // The search goes on behind the inserted text. The link markup contains the very words it
    // replaces, and a search from the same place would wrap them again without end.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

// ---- ContentSizeManager ----

void ContentSizeManager::ForceResize() {
    // A request made while the object is hidden is dropped, not postponed; show the object first.
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    // Restarting folds repeated requests into one run. MainPage::Init causes one request per
    // purpose line in a single frame, and only the last one's routine goes on to rebuild.
    StopAllCoroutines();
    StartCoroutine(Resize());
}

engine::Routine ContentSizeManager::Resize() {
    // The wait lets the caller finish setting texts and visibility. The second pass reads the
    // heights again and so takes in sizes that changed after the first.
    co_await engine::NextFrame{};
    Rebuild();
    co_await engine::NextFrame{};
    Rebuild();
}

// With a vertical layout group: the shown children stacked from the top, by their heights.
void ContentSizeManager::Rebuild() {
    ++_rebuilds;
    auto* group = GetComponent<engine::VerticalLayoutGroup>();
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (!group || !rect) return;
    // Positions count from the middle of the rectangle, so its upper edge lies at half its height:
    // a height of 400 and a top padding of 10 give 190.
    float top = rect->sizeDelta().y / 2 - static_cast<float>(group->padding.top);
    for (int i = 0; i < rect->childCount(); ++i) {
        auto* child = dynamic_cast<engine::RectTransform*>(rect->GetChild(i));
        // Hidden children take neither height nor spacing, which closes the gap when a description
        // is folded.
        if (!child || !child->gameObject()->activeSelf()) continue;
        const float height = child->sizeDelta().y;
        // The pivot decides which point of the child is placed. With top at 190 and a height of
        // 100, a pivot of 0.5 gives 140 and a pivot of 1 gives 190. With a spacing of 10 the next
        // child then starts at 80.
        child->set_anchoredPosition({child->anchoredPosition().x, top - height * (1 - child->pivot().y)});
        top -= height + group->spacing;
    }
}

// ---- AbstractPage ----

void AbstractPage::Init(GdprPopupBehaviour* root, const PageData&) {
    // SwitchPage reads this flag and calls Init only while it is false, so the lines a page
    // creates in Init are not created twice.
    AlreadyInitialized = true;
    MainBehaviour = root;
    // A page without localized texts skips the links, the font and the scroll reset too; a derived
    // Init still carries on after this returns.
    if (LocalizedTexts.empty()) return;
    for (LocalizedText* localized : LocalizedTexts)
        if (engine::Object::IsAlive(localized)) SetText(localized->TextLabel, Translate(localized->TextKey));
    // Must follow the translation loop, because the link words are searched in the body in the
    // current language. The ids in the markup have to equal TermsKey and PrivacyPolicyKey, which
    // OnPointerClick compares against.
    if (engine::Object::IsAlive(BodyLabel)) {
        // A missing link translation leaves that link out.
        if (auto terms = Translate("FIRST_PAGE_LINKS_TERMS"); terms && !terms->empty())
            ReplaceAll(BodyLabel->text, *terms, "<u><link=\"terms\">" + *terms + "</link></u>");
        if (auto privacy = Translate("FIRST_PAGE_LINKS_PRIVACY"); privacy && !privacy->empty())
            ReplaceAll(BodyLabel->text, *privacy, "<u><link=\"privacy\">" + *privacy + "</link></u>");
    }
    ApplyFont(PageTexts);
    if (gameObject() && gameObject()->activeInHierarchy()) StartCoroutine(ResetScroll());
}

engine::Routine AbstractPage::ResetScroll() {
    co_await engine::NextFrame{};
    if (engine::Object::IsAlive(VerticalScrollbar)) VerticalScrollbar->set_value(1);
}

void AbstractPage::ApplyFont(const std::vector<engine::Text*>& labels) {
    auto config = GdprConfig::Instance();
    auto font = config ? config->GetFontAsset() : nullptr;
    // Cultures without a custom font keep the font set in the template.
    if (!font) return;
    for (engine::Text* label : labels)
        if (engine::Object::IsAlive(label)) label->font = font->fontName;
}

std::string AbstractPage::FindLinkAt(engine::Vector2 point) const {
    if (!engine::Object::IsAlive(BodyLabel)) return {};
    const auto rect = BodyLabel->ScreenRect();
    // Points on the edge count as inside; a label without a screen rectangle has no links.
    if (!rect || point.x < rect->x || point.x > rect->x + rect->width || point.y < rect->y ||
        point.y > rect->y + rect->height)
        return {};
    // The word under the finger, through the label's glyph layout.
    return BodyLabel->LinkAt(point).value_or("");
}

void AbstractPage::OnPointerClick(const engine::PointerEventData& e) {
    const std::string link = FindLinkAt(e.position);
    auto config = GdprConfig::Instance();
    // A click beside the links or without a config opens nothing, and so does a link id other than
    // the two keys.
    if (!link.empty() && config) {
        m_selectedLink = link == TermsKey ? 0 : 1;
        if (link == TermsKey) engine::Application::OpenURL(config->GetTermsUrl());
        if (link == PrivacyPolicyKey) engine::Application::OpenURL(config->GetPrivacyPolicyUrl());
    }
    m_selectedLink = -1;
}

// ---- FirstPage ----

void FirstPage::Init(GdprPopupBehaviour* root, const PageData& data) {
    AbstractPage::Init(root, data);
    Show(goToDetails, true);
    if (gameObject() && gameObject()->activeInHierarchy()) StartCoroutine(RefreshLater());
}

engine::Routine FirstPage::RefreshLater() {
    co_await engine::NextFrame{};
    // ForceResize waits for frames of its own, so the rebuilds come later still than this
    // one-frame delay.
    if (engine::Object::IsAlive(contentSizeManager)) contentSizeManager->ForceResize();
}

void FirstPage::AcceptAll() {
    ConsentMap answers;
    auto config = GdprConfig::Instance();
    // The answers come from the config, not from the main page's lines, since that page may not
    // have been initialised yet. Mandatory purposes are recorded as Mandatory, not Accepted.
    // Without a config an empty map is still handed over.
    if (config)
        for (const auto& p : config->staticConfig.Purposes)
            answers.insert_or_assign(p.Id, p.Mandatory ? static_cast<int>(Consent::Mandatory) : static_cast<int>(Consent::Accepted));
    if (MainBehaviour && MainBehaviour->OnClosed) MainBehaviour->OnClosed(answers);
}

void FirstPage::CustomizeConsent() {
    if (MainBehaviour) MainBehaviour->DisplayMainPage();
}

// ---- PurposeBehaviour ----

void PurposeBehaviour::Init(MainPage* mainPage, const PurposeConfig* purpose, int storedValue) {
    if (!purpose) return;
    _mainPage = mainPage;
    _purposeConfig = purpose;
    _id = purpose->Id;
    // A stored value of 0 or below starts switched off; this includes the -1 that MainPage passes
    // when there is no stored answer.
    _defaultConsent = purpose->Mandatory || storedValue > 0;
    if (purpose->Mandatory) {
        Show(legitimateInterestLabel ? legitimateInterestLabel->gameObject() : nullptr, true);
        SetText(legitimateInterestLabel, Translate("MAIN_PAGE_LEGITIMATE_INTEREST"));
        Show(toggleHolder, false);
        Show(toggleOn, false);
        Show(toggleOff, false);
    } else {
        Show(legitimateInterestLabel ? legitimateInterestLabel->gameObject() : nullptr, false);
        Show(toggleHolder, true);
        Show(toggleOn, _defaultConsent);
        Show(toggleOff, !_defaultConsent);
    }
    // The folded state must agree with _descriptionOpened, which starts false; otherwise the first
    // click on the arrow would show nothing new.
    Show(arrowUp, false);
    Show(arrowDown, true);
    Show(descriptionLabel ? descriptionLabel->gameObject() : nullptr, false);
    Show(partnersLabel ? partnersLabel->gameObject() : nullptr, false);
    // Only starts a routine that waits a frame, so the texts set below are already in place when
    // the heights are read.
    if (mainPage && engine::Object::IsAlive(mainPage->Content)) mainPage->Content->ForceResize();
    SetText(titleLabel, Translate(purpose->TitleKey));
    SetText(descriptionLabel, Translate(purpose->DescriptionKey));
    SetText(partnersLabel, Translate("MAIN_PAGE_PARTNERS_LIST"));
}

void PurposeBehaviour::ClickOnArrow() {
    _descriptionOpened = !_descriptionOpened;
    Show(arrowUp, _descriptionOpened);
    Show(arrowDown, !_descriptionOpened);
    Show(descriptionLabel ? descriptionLabel->gameObject() : nullptr, _descriptionOpened);
    // The partners label shows only for an open purpose that has partners; "first_party_analytics"
    // has none and opens with its description alone.
    const bool partners = _descriptionOpened && _purposeConfig && !_purposeConfig->Partners.empty();
    Show(partnersLabel ? partnersLabel->gameObject() : nullptr, partners);
    if (_mainPage && engine::Object::IsAlive(_mainPage->Content)) _mainPage->Content->ForceResize();
}

void PurposeBehaviour::ClickOnToggle() { SetToggleValue(!_defaultConsent); }

void PurposeBehaviour::SetToggleValue(bool value) {
    _defaultConsent = value;
    Show(toggleOn, value);
    Show(toggleOff, !value);
}

void PurposeBehaviour::ClickOnPartners() {
    if (_mainPage) _mainPage->OpenPartners(this);
}

int PurposeBehaviour::GetConsent() const {
    // Mandatory wins over the toggle, so SetToggleValue(true) from accepting all does not turn
    // this answer into Accepted.
    if (_purposeConfig && _purposeConfig->Mandatory) return static_cast<int>(Consent::Mandatory);
    return _defaultConsent ? static_cast<int>(Consent::Accepted) : static_cast<int>(Consent::Declined);
}

// ---- MainPage ----

void MainPage::Init(GdprPopupBehaviour* root, const PageData& data) {
    AbstractPage::Init(root, data);
    auto config = GdprConfig::Instance();
    if (config) {
        // The lines keep these pointers into the config's Purposes, so that vector must not change
        // while the lines live. The sort puts "in_app_monetisation" and "third_party_analytics"
        // first, then the mandatory ones from "debug_maintain" to
        // "user_acquisition_performance_opti".
        std::vector<const PurposeConfig*> order;
        for (const auto& p : config->staticConfig.Purposes) order.push_back(&p);
        // Optional purposes first, each group by id.
        std::stable_sort(order.begin(), order.end(), [](const PurposeConfig* a, const PurposeConfig* b) {
            if (a->Mandatory != b->Mandatory) return !a->Mandatory;
            return a->Id < b->Id;
        });
        engine::Transform* parent = engine::Object::IsAlive(Content) ? Content->transform() : transform();
        for (const PurposeConfig* p : order) {
            // Stays -1 when there is no answer map or the map lacks this id.
            int stored = -1;
            if (data.answers)
                if (auto it = data.answers->find(p->Id); it != data.answers->end()) stored = it->second;
            if (!PurposeTemplate) continue;
            engine::GameObject* line = PurposeTemplate->Instantiate(parent);
            auto* purpose = line ? line->GetComponent<PurposeBehaviour>() : nullptr;
            if (!purpose) continue;
            purpose->Init(this, p, stored);
            ApplyFont(purpose->PurposeTexts);
            // Only lines listed here are asked for an answer later.
            _purposes.push_back(purpose);
        }
    }
    Show(BotHolder, true);
    Show(BotHolderLat, false);
}

void MainPage::OpenPartners(const PurposeBehaviour* purpose) {
    if (MainBehaviour && purpose && purpose->Purpose()) MainBehaviour->DisplayPartnersPage(purpose->Purpose()->Partners);
}

void MainPage::ValidateChoices() {
    ConsentMap answers;
    // Reads the toggles as they stand now; until this call the player's changes live only in the
    // lines.
    for (const PurposeBehaviour* line : _purposes) answers.insert_or_assign(line->Id(), line->GetConsent());
    if (MainBehaviour && MainBehaviour->OnClosed) MainBehaviour->OnClosed(answers);
}

void MainPage::AcceptAll() { StartCoroutine(AcceptAllRoutine()); }

engine::Routine MainPage::AcceptAllRoutine() {
    // The answers are complete before the wait, so a toggle clicked during the pause no longer
    // changes what is handed over.
    ConsentMap answers;
    for (PurposeBehaviour* line : _purposes) {
        line->SetToggleValue(true);
        answers.insert_or_assign(line->Id(), line->GetConsent());
    }
    // Long enough for the player to see the toggles switch.
    co_await engine::WaitForSecondsRealtime{0.3f};
    if (MainBehaviour && MainBehaviour->OnClosed) MainBehaviour->OnClosed(answers);
}

// ---- partners ----

void PartnerLineBehaviour::Init(const std::string& name, const std::string& address) {
    if (engine::Object::IsAlive(partnerNameLabel)) partnerNameLabel->text = name;
    _partnerUrl = address;
    SetText(LinkToUrlLabel, Translate("DETAIL_PAGE_PRIVACY_POLICY"));
}

void PartnerLineBehaviour::ClickOnLink() { engine::Application::OpenURL(_partnerUrl); }

void PartnersPage::Init(GdprPopupBehaviour* root, const PageData& data) {
    AbstractPage::Init(root, data);
    // Needed on the first display, because SwitchPage calls UpdateData itself only for a page that
    // is already initialised.
    UpdateData(data);
}

// Adds lines without removing earlier ones; ClosePage has to clear the parent before the next
// purpose's partners are shown.
void PartnersPage::UpdateData(const PageData& data) {
    if (data.partners.empty()) return;
    auto config = GdprConfig::Instance();
    if (!config || !partnerLineTemplate) return;
    engine::Transform* parent = engine::Object::IsAlive(partnersParent) ? partnersParent->transform() : transform();
    for (const std::string& name : data.partners) {
        auto url = config->staticConfig.GetPartnerUrl(name);
        // A partner without an address record gets no line.
        if (!url) continue;
        engine::GameObject* line = partnerLineTemplate->Instantiate(parent);
        auto* partner = line ? line->GetComponent<PartnerLineBehaviour>() : nullptr;
        if (!partner) continue;
        partner->Init(name, *url);
        // Only the link label takes the culture's font; the partner's name keeps the template's.
        ApplyFont({partner->LinkToUrlLabel});
    }
    if (engine::Object::IsAlive(contentScrollView)) contentScrollView->ForceResize();
}

void PartnersPage::ClosePage() {
    // The main page is already initialised when the player came from it, so its toggles keep
    // unsaved choices.
    if (MainBehaviour) MainBehaviour->DisplayMainPage();
    if (!engine::Object::IsAlive(partnersParent)) return;
    engine::Transform* parent = partnersParent->transform();
    // Going backwards keeps the remaining indexes valid even if a child leaves the list at once.
    for (int i = parent->childCount() - 1; i >= 0; --i) engine::Object::Destroy(parent->GetChild(i)->gameObject());
}

// ---- GdprPopupBehaviour ----

AbstractPage* GdprPopupBehaviour::Page(PageName page) const {
    const auto i = static_cast<size_t>(page);
    // A page missing from the list gives null, which SwitchPage checks before showing it.
    return i < _pages.size() ? _pages[i] : nullptr;
}

void GdprPopupBehaviour::DisplayPopup(GDPRManager* manager) {
    _manager = manager;
    // Must be set before a page is shown, since DisplayMainPage reads the stored answers from it.
    // Without storage the main page opens with no answers.
    _consentStorage = ServicesManager::Instance().GetService<ConsentStorage>();
    if (_consentStorage && _consentStorage->NeedsStartPopup())
        DisplayFirstPage();
    else
        DisplayMainPage();
}

void GdprPopupBehaviour::DisplayFirstPage() { SwitchPage(PageName::FirstPage, {}); }

void GdprPopupBehaviour::DisplayMainPage() {
    PageData data;
    // Points at the storage's own map, not a copy; MainPage reads it only during Init, so stored
    // answers matter on the first display alone.
    if (_consentStorage) data.answers = &_consentStorage->GetConsentMap();
    SwitchPage(PageName::MainPage, data);
}

void GdprPopupBehaviour::DisplayPartnersPage(const std::vector<std::string>& partners) {
    PageData data;
    data.partners = partners;
    SwitchPage(PageName::Partners, data);
}

void GdprPopupBehaviour::SwitchPage(PageName page, const PageData& data) {
    // All pages are hidden before the target is checked, so a missing target leaves none showing.
    for (AbstractPage* p : _pages)
        if (engine::Object::IsAlive(p)) p->gameObject()->SetActive(false);
    AbstractPage* shown = Page(page);
    if (!engine::Object::IsAlive(shown)) return;
    // Has to come before Init, which starts its scroll and refresh routines only on an active
    // object.
    shown->gameObject()->SetActive(true);
    if (!shown->AlreadyInitialized)
        shown->Init(this, data);
    else if (page == PageName::Partners)
        shown->UpdateData(data);
}

void GdprPopupBehaviour::ClosePopup(const ConsentMap& answers) {
    // Only passes the answers on and hides nothing itself; without a handler the call has no
    // effect.
    if (OnClosed) OnClosed(answers);
}

}  // namespace Quorim::GDPR

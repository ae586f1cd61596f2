// The own consent popup's pages and data: the first page's and main page's answers, the purpose
// order and toggles, the partners page, translations with links and fonts, the language choice,
// and a layout that cannot be shown (nothing marked, stored or posted).
#include <gtest/gtest.h>

#include "platform/engine/application.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/ui/text.h"
#include "support/culture_guard.h"
#include "privacy_fixture.h"

namespace privacy_test {
namespace {

// Opens the own popup through a normal start and works its pages by calling the handlers a tap
// would reach. Choices made on the main page stay there until ValidateChoices or AcceptAll ends
// the visit; after some frames the popup closes, the start settles and the answer can be read from
// the storage and the close events. Language, texts and fonts come from the shared GdprConfig and
// the current culture, so a test that changes either does so before the popup opens.
class ConsentPopupTest : public PrivacyFixture {
protected:
    // Reads the partner names from the lines under the list, in display order. The partners page
    // must have been opened first, and each child of the list must carry a PartnerLineBehaviour.
    std::vector<std::string> PartnerNames() {
        std::vector<std::string> names;
        auto* page = PageOf<PartnersPage>(PageName::Partners);
        engine::Transform* list = page->partnersParent->transform();
        for (int i = 0; i < list->childCount(); ++i) {
            auto* line = list->GetChild(i)->gameObject();
            names.push_back(line->GetComponent<PartnerLineBehaviour>()->partnerNameLabel->text);
        }
        return names;
    }
};

TEST_F(ConsentPopupTest, CustomisingAtFirstRunStartsWithTheOptionalPurposesOff) {
    auto start = StartConsent();
    PageOf<FirstPage>(PageName::FirstPage)->CustomizeConsent();
    auto* main = PageOf<MainPage>(PageName::MainPage);
    std::vector<std::string> order;
    for (auto* line : main->PurposeLines()) order.push_back(line->Id());
    // Optional purposes come first, then the mandatory ones. The indexes below rely on this: 0 and
    // 1 have a toggle, 2 and later do not.
    EXPECT_EQ(order, (std::vector<std::string>{"in_app_monetisation", "third_party_analytics", "debug_maintain",
                                               "first_party_analytics", "install_attribution", "product_functionality",
                                               "revenue_attribution", "user_acquisition_performance_opti"}));
    auto* optional = main->PurposeLines()[0];
    auto* mandatory = main->PurposeLines()[2];
    // Nothing is granted until the player switches it on, so confirming without a touch is a
    // refusal of the optional purposes.
    EXPECT_FALSE(optional->ToggleValue());
    EXPECT_TRUE(optional->toggleHolder->activeSelf());
    EXPECT_TRUE(optional->toggleOff->activeSelf());
    // A mandatory purpose hides its toggle and shows the legitimate interest label instead.
    EXPECT_FALSE(mandatory->toggleHolder->activeSelf());
    EXPECT_EQ(mandatory->legitimateInterestLabel->text, "Legitimate interest");
    EXPECT_EQ(optional->titleLabel->text, "Personalised ads");
    // Opening the description shows the partners link of a purpose that has partners.
    EXPECT_FALSE(optional->descriptionLabel->gameObject()->activeSelf());
    optional->ClickOnArrow();
    EXPECT_TRUE(optional->descriptionLabel->gameObject()->activeSelf());
    EXPECT_TRUE(optional->partnersLabel->gameObject()->activeSelf());
    EXPECT_TRUE(optional->arrowUp->activeSelf());
    main->PurposeLines()[3]->ClickOnArrow();  // first_party_analytics: no partners
    EXPECT_FALSE(main->PurposeLines()[3]->partnersLabel->gameObject()->activeSelf());
    // The lines are stacked by the layout refresh, so a finger can tell them apart.
    Frames(3);
    // Screen positions grow upwards, so the earlier line has the larger y.
    EXPECT_GT(main->PurposeLines()[0]->transform()->position().y, main->PurposeLines()[1]->transform()->position().y);

    main->ValidateChoices();
    Frames(3);
    Settle(start);
    // Neither toggle was touched, so both optional purposes are stored as 0, while the six
    // mandatory ones are stored as 2 whatever the player does.
    EXPECT_EQ(storage->GetJson(),
              R"({"keys":["in_app_monetisation","third_party_analytics","debug_maintain","first_party_analytics",)"
              R"("install_attribution","product_functionality","revenue_attribution","user_acquisition_performance_opti"],)"
              R"("values":[0,0,2,2,2,2,2,2]})");
    for (const auto& close : EventsNamed(GdprAnalytics::CLOSE_EVENT)) {
        EXPECT_EQ(close.Param("consent_type"), "Granular");
        // The two optional purposes report False and the others True, although the whole answer
        // counts as granular.
        EXPECT_EQ(close.Param("consent_given"), close.Param("purpose_id") == "in_app_monetisation" ||
                                                        close.Param("purpose_id") == "third_party_analytics"
                                                    ? "False"
                                                    : "True");
    }
}

TEST_F(ConsentPopupTest, AcceptingAllOnTheFirstPageAnswersAtOnce) {
    auto start = StartConsent();
    PageOf<FirstPage>(PageName::FirstPage)->AcceptAll();
    Frames(1);
    Settle(start);
    // The keys come in another order than after the main page, which puts the optional purposes
    // first. Code that reads the answer has to pair keys with values and not rely on positions.
    EXPECT_EQ(storage->GetJson(),
              R"({"keys":["debug_maintain","first_party_analytics","third_party_analytics","in_app_monetisation",)"
              R"("user_acquisition_performance_opti","revenue_attribution","install_attribution","product_functionality"],)"
              R"("values":[2,2,1,1,2,2,2,2]})");
}

TEST_F(ConsentPopupTest, AcceptingAllOnTheMainPageShowsTheTogglesForAMoment) {
    auto start = StartConsent();
    PageOf<FirstPage>(PageName::FirstPage)->CustomizeConsent();
    auto* main = PageOf<MainPage>(PageName::MainPage);
    // Without these frames the first step after the tap could include the time of the start and
    // use up the short pause that is measured below.
    Frames(2);  // the world catches up with the time the start took
    main->AcceptAll();
    EXPECT_TRUE(main->PurposeLines()[0]->ToggleValue());
    Frames(10);  // 1/6 s of real time
    EXPECT_FALSE(start.IsCompleted());
    EXPECT_NE(Popup(), nullptr);
    // Thirty frames in total, half a second: the pause is longer than a sixth of a second and over
    // by now.
    Frames(20);
    Settle(start);
    EXPECT_TRUE(storage->GetConsent(ConsentKeys::InAppMonetisation));
    EXPECT_TRUE(storage->GetConsent(ConsentKeys::ThirdPartyAnalytics));
}

TEST_F(ConsentPopupTest, ThePartnersPageListsOnlyPartnersWithAnAddress) {
    auto start = StartConsent();
    PageOf<FirstPage>(PageName::FirstPage)->CustomizeConsent();
    auto* main = PageOf<MainPage>(PageName::MainPage);
    main->PurposeLines()[0]->ClickOnToggle();  // a choice that must survive the visit
    main->PurposeLines()[0]->ClickOnPartners();
    EXPECT_TRUE(PageOf<PartnersPage>(PageName::Partners)->gameObject()->activeSelf());
    EXPECT_EQ(PartnerNames().size(), 15u);  // 17 ad networks, two without a privacy page
    // Fixes the position that the next lookup uses to fetch the same line.
    EXPECT_EQ(PartnerNames()[2], "Applovin");
    auto* line = PageOf<PartnersPage>(PageName::Partners)->partnersParent->transform()->GetChild(2)->gameObject()->GetComponent<PartnerLineBehaviour>();
    EXPECT_EQ(line->Url(), "https://www.applovin.com/privacy/");
    EXPECT_EQ(line->LinkToUrlLabel->text, "Privacy policy");
    PageOf<PartnersPage>(PageName::Partners)->ClosePage();
    // PartnerNames reads whatever is under the list, so lines left over from the first visit would
    // be counted in the second.
    Frames(1);
    main->PurposeLines()[1]->ClickOnPartners();  // third_party_analytics
    EXPECT_EQ(PartnerNames(), std::vector<std::string>{"GameAnalytics"});
    PageOf<PartnersPage>(PageName::Partners)->ClosePage();
    // Opening and closing the partners page twice must not reset the toggle.
    EXPECT_TRUE(main->PurposeLines()[0]->ToggleValue());
    main->ValidateChoices();
    Frames(3);
    Settle(start);
    EXPECT_TRUE(storage->GetConsent(ConsentKeys::InAppMonetisation));
}

TEST_F(ConsentPopupTest, TheBodyGetsItsLinksAndATapOpensTheirPages) {
    auto start = StartConsent();
    auto* first = PageOf<FirstPage>(PageName::FirstPage);
    // The link words are wrapped in tags whose ids, terms and privacy, decide which page a tap
    // opens.
    EXPECT_EQ(first->BodyLabel->text,
              "We and our partners use data to keep the game running, measure it and show ads. Read our "
              "<u><link=\"terms\">Terms of Use</link></u> and our <u><link=\"privacy\">Privacy Policy</link></u>.");
    const auto rect = first->BodyLabel->ScreenRect();
    ASSERT_TRUE(rect);
    // Taps on the words as the label lays them out: the last letter of each link, and a word that
    // is no link.
    const auto glyphs = first->BodyLabel->LayoutGlyphs();
    auto centreOfLast = [&](const std::string& link) {
        engine::Vector2 at{-1, -1};
        // Each match overwrites the one before, so the last letter of the link remains; its centre
        // is the left edge plus half the width, and the same for y. With no match the point stays
        // at -1, -1.
        for (const auto& g : glyphs)
            if (g.link == link) at = {g.rect.x + g.rect.width / 2, g.rect.y + g.rect.height / 2};
        return at;
    };
    ASSERT_FALSE(glyphs.empty());
    EXPECT_GT(glyphs.back().line, 0) << "the body wraps inside its label";
    // Index 1 is the second letter of the first word; one unit inwards from its corner keeps the
    // point inside the letter.
    const engine::Vector2 plainWord{glyphs[1].rect.x + 1, glyphs[1].rect.y + 1};  // "We"
    // The list of opened addresses may already hold entries, so only those added after this count
    // are compared.
    const size_t before = engine::Application::OpenedURLs().size();
    first->OnPointerClick({centreOfLast("privacy"), 0, nullptr});
    first->OnPointerClick({centreOfLast("terms"), 0, nullptr});
    first->OnPointerClick({plainWord, 0, nullptr});
    // A tap ten units to the left of the label must open nothing.
    first->OnPointerClick({{rect->x - 10, rect->y}, 0, nullptr});
    const auto all = engine::Application::OpenedURLs();
    const std::vector<std::string> opened(all.begin() + static_cast<long>(before), all.end());
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.quorim.com/privacy-policy", "https://www.quorim.com/terms-of-use"}));
    // -1 stands for no link, which is where the last two taps have to leave the selection.
    EXPECT_EQ(first->m_selectedLink, -1);
    // The popup is still open and the start waits for an answer, so the test gives one before it
    // ends.
    first->AcceptAll();
    Frames(3);
    Settle(start);
}

TEST_F(ConsentPopupTest, AMissingLinkTranslationLeavesThatLinkOut) {
    auto config = GdprConfig::Instance();
    ASSERT_NE(config, nullptr);
    // A reference into the shared config, so the edit reaches the popup. It has to happen before
    // the start, which opens the first page and builds its text.
    auto& map = config->LanguageLocalisations[0].localisationMap;
    // Renaming the key hides the translation without changing the length of the list, so the other
    // entries keep their places.
    for (size_t i = 0; i < map.keys.size(); ++i)
        if (map.keys[i] == "FIRST_PAGE_LINKS_TERMS") map.keys[i] = "UNUSED";
    auto start = StartConsent();
    const std::string body = PageOf<FirstPage>(PageName::FirstPage)->BodyLabel->text;
    EXPECT_EQ(body.find("link=\"terms\""), std::string::npos);
    EXPECT_NE(body.find("<u><link=\"privacy\">Privacy Policy</link></u>"), std::string::npos);
    PageOf<FirstPage>(PageName::FirstPage)->AcceptAll();
    Frames(3);
    Settle(start);
}

TEST_F(ConsentPopupTest, LanguageAndFontFollowTheCulture) {
    auto config = GdprConfig::Instance();
    ASSERT_NE(config, nullptr);
    struct Case {
        const char* culture;
        // The languages the config offers, in list order.
        std::vector<const char*> codes;
        const char* chosen;
        const char* font;  // "" for none
    } cases[] = {
        {"fr-CA", {"fr", "fr-CA"}, "fr", ""},
        {"pt-BR", {"en", "pt-BR"}, "pt-BR", ""},
        {"de-DE", {"en", "fr"}, "en", ""},
        {"ko-KR", {"en"}, "en", "NotoSansKR-Regular SDF"},
        {"zh-TW", {"en"}, "en", "NotoSansTC-Regular SDF"},
        {"zh-CN", {"en"}, "en", "NotoSansTC-Regular SDF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.culture);
        rt::Culture culture = rt::Culture::Invariant();
        culture.name = c.culture;
        // Puts the row's culture in place for the rest of the loop body, so the guard has to stand
        // before the lookups.
        test_support::CultureGuard guard(culture);
        GdprConfig probe;
        for (const char* code : c.codes) {
            LanguageLocalisation l;
            l.isoCode = code;
            probe.LanguageLocalisations.push_back(l);
        }
        ASSERT_NE(probe.GetLanguageLocalisation(), nullptr);
        // fr-CA gets fr although fr-CA is listed as well, pt-BR finds no shorter code and gets its
        // full name, and de-DE matches nothing and gets en, the first in the list.
        EXPECT_EQ(probe.GetLanguageLocalisation()->isoCode, c.chosen);
        auto font = probe.GetFontAsset();
        // The font follows the culture and not the chosen language: ko-KR falls back to English
        // texts but still gets the Korean font. No font compares as an empty name.
        EXPECT_EQ(font ? font->fontName : std::string(), c.font);
    }
    GdprConfig empty;
    EXPECT_EQ(empty.GetLanguageLocalisation(), nullptr);
    EXPECT_EQ(empty.GetTranslation("FIRST_PAGE_TITLE"), std::nullopt);
    // Partner addresses come from the static config, so they are found even without any language.
    EXPECT_EQ(empty.staticConfig.GetPartnerUrl("applovin").value_or(""), "https://www.applovin.com/privacy/");
}

TEST_F(ConsentPopupTest, AKoreanPlayerSeesThePagesInTheKoreanFontUnloadedAtClose) {
    rt::Culture culture = rt::Culture::Invariant();
    culture.name = "ko-KR";
    test_support::CultureGuard guard(culture);
    auto start = StartConsent();
    EXPECT_EQ(PageOf<FirstPage>(PageName::FirstPage)->BodyLabel->font, "NotoSansKR-Regular SDF");
    // Index 1 is the Korean font in the list; it is loaded while the popup shows it and released
    // after the close, as the last check confirms.
    EXPECT_TRUE(GdprConfig::Instance()->staticConfig.CustomFonts()[1].IsLoaded());
    PageOf<FirstPage>(PageName::FirstPage)->AcceptAll();
    Frames(3);
    Settle(start);
    EXPECT_FALSE(GdprConfig::Instance()->staticConfig.CustomFonts()[1].IsLoaded());
}

TEST_F(ConsentPopupTest, ALayoutThatCannotBeShownMarksStoresAndPostsNothing) {
    engine::LogCapture log;
    // Set before the start, because the orientation decides the name of the layout that is looked
    // up.
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    engine::Resources::SetRoot(folder.path());  // no layouts there
    // With a login in place, a missing post cannot be put down to a missing token.
    loggedIn = true;
    auto start = StartConsent();
    Settle(start);
    // A popup that cannot be shown does not fail the start, so the services after it can go on.
    EXPECT_EQ(start.Result()->status, ServiceStatus::SUCCESS);
    EXPECT_TRUE(log.Contains("[GDPRManager] GDPR_LAYOUT_Landscape not found in the Resources folder of the Package."));
    EXPECT_EQ(manager->Provider()->NoticeId(), "GDPR_LAYOUT_Landscape");
    // The first display stays unmarked, so the player is not recorded as having been asked.
    EXPECT_FALSE(storage->GetFirstDisplay());
    EXPECT_FALSE(storage->HasAnyConsent());
    // Lets queued work run first, so that a wrongly queued post would have had its chance before
    // the count.
    rt::MainQueue().RunUntilIdle();
    EXPECT_EQ(ConsentPosts(), 0);
}

}  // namespace
}  // namespace privacy_test

// The rating prompt: at most once per session, never again after a rating or a refusal, the
// navigation report, the dialog's answers by native message, unknown answers and a dialog that
// cannot be shown.
#include <gtest/gtest.h>

#include "chest_fixture.h"
#include "meta/rating/rating_popup_service.h"
#include "platform/engine/application.h"
#include "platform/engine/native_bridge.h"
#include "platform/sdk/nativepopup/native_rate_popup.h"

namespace metatests {
namespace {

using Quorim::MESSAGE_STATE;
using Script = sdk::NativeRatePopup::Script;
using Mode = sdk::NativeRatePopup::Mode;

// Tests the rating service against a scripted native dialog in virtual time. The fixture clears
// the static native state, installs the fake dialog and registers the service. A test sets a
// script, calls Ask, and compares the returned state with the stored alreadyRatedApp flag, the
// store pages opened and the calls recorded by the native bridge. NewSession resets the service
// but leaves the store alone, which separates the once-per-session rule from the permanent one.
class RatingTest : public MetaTest {
protected:
    RatingTest() {
        engine::NativeBridge::Reset();
        Quorim::AndroidNative::ResetForTests();
        sdk::NativeRatePopup::ResetForTests();
        sdk::NativeRatePopup::Install();
        StartHub();
        service_ = std::make_shared<Quorim::RatingPopUpService>();
        testsupport::RegisterService(service_);
        time_.Pump();
    }
    // The dialog, the Android layer and the bridge keep static state, which would otherwise carry
    // scripts and recorded calls into the next test.
    ~RatingTest() override {
        sdk::NativeRatePopup::ResetForTests();
        Quorim::AndroidNative::ResetForTests();
        engine::NativeBridge::Reset();
    }

    // Asks, lets the answer arrive, and gives it (none while the task is still waiting).
    std::optional<MESSAGE_STATE> Ask(const std::string& location = "FourthGame") {
        // The task is only read once completed. An empty optional equals no state, so a prompt
        // that never answers fails the comparison instead of hanging the test.
        rt::Task<MESSAGE_STATE> answer = service_->ShowRatePopUp(location);
        time_.Pump();
        Frame();
        if (!answer.IsCompleted()) return std::nullopt;
        return answer.Result();
    }
    // A new session: the services reset.
    void NewSession() { service_->ResetService(); }

    std::shared_ptr<Quorim::RatingPopUpService> service_;
};

// One raw answer text from the native side with its expected effects. The stored column is the
// alreadyRatedApp flag, which a refusal sets as well as a rating.
struct AnswerCase {
    const char* text;
    MESSAGE_STATE state;
    bool stored;
    bool storePageOpened;
};

class RatingAnswersTest : public RatingTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RatingAnswersTest, EachAnswerIsStoredOnlyWhenFinal) {
    sdk::NativeRatePopup::SetScript(Script{Mode::Answer, GetParam().text});
    EXPECT_EQ(Ask(), GetParam().state);
    EXPECT_EQ(store_->GetBool("alreadyRatedApp"), GetParam().stored);
    EXPECT_EQ(sdk::NativeRatePopup::OpenedPages().size(), GetParam().storePageOpened ? 1u : 0u);
    EXPECT_EQ(engine::GameObject::Find("AndroidRateUsPopUp"), nullptr);
    // The next session asks again unless the answer was final.
    NewSession();
    // The second session is scripted to answer "1", so REMIND proves that a dialog really
    // appeared. After "2" the flag is set and the result is NOT_SHOWN; after "error" it is not,
    // and the prompt comes back.
    sdk::NativeRatePopup::SetScript(Script{Mode::Answer, "1"});
    EXPECT_EQ(Ask(), GetParam().stored ? MESSAGE_STATE::NOT_SHOWN : MESSAGE_STATE::REMIND);
}

// Only "0" and "2" are final, and only "0" opens the store page. An empty or unknown text counts
// as a closed dialog, so the player can be asked again.
INSTANTIATE_TEST_SUITE_P(Answers, RatingAnswersTest,
                         ::testing::Values(AnswerCase{"0", MESSAGE_STATE::RATED, true, true},
                                           AnswerCase{"1", MESSAGE_STATE::REMIND, false, false},
                                           AnswerCase{"2", MESSAGE_STATE::DECLINED, true, false},
                                           AnswerCase{"", MESSAGE_STATE::CLOSED, false, false},
                                           AnswerCase{"error", MESSAGE_STATE::CLOSED, false, false}));

TEST_F(RatingTest, AtMostOncePerSessionWithOneNavigationReport) {
    // No script is set here; the fake dialog's state after its reset answers like "1".
    EXPECT_EQ(Ask("FourthGame"), MESSAGE_STATE::REMIND);
    EXPECT_EQ(Ask("FourthGame"), MESSAGE_STATE::NOT_SHOWN);
    EXPECT_EQ(TakeEvents("show_popup").size(), 1u);
    int dialogs = 0;
    // Counted at the bridge, because the returned state alone would not show whether a second
    // dialog had been opened.
    for (const auto& call : engine::NativeBridge::Calls()) dialogs += call.method == "ShowRatePopup" ? 1 : 0;
    EXPECT_EQ(dialogs, 1);
}

TEST_F(RatingTest, AfterARatingThePromptIsStillReportedButNeverShown) {
    // Written straight to the store, as if an earlier session had ended with a final answer.
    store_->SetBool("alreadyRatedApp", true);
    EXPECT_EQ(Ask(), MESSAGE_STATE::NOT_SHOWN);
    EXPECT_EQ(TakeEvents("show_popup").size(), 1u);
    for (const auto& call : engine::NativeBridge::Calls()) EXPECT_NE(call.method, "ShowRatePopup");
}

TEST_F(RatingTest, TheDialogGetsTheTextsAndARatingOpensThisApplicationsStorePage) {
    // The identifier becomes the id at the end of the store page address checked below.
    engine::Application::SetIdentifier("com.quorim.racer");
    sdk::NativeRatePopup::SetScript(Script{Mode::Answer, "0"});
    Quorim::AndroidPopUpOptions options;
    options.title = "Enjoying it?";
    // Ask takes no options, so the service is called directly. Only the title is changed, and the
    // other four texts expected below are the option defaults.
    rt::Task<MESSAGE_STATE> answer = service_->ShowRatePopUp("menu", options);
    time_.Pump();
    ASSERT_TRUE(answer.IsCompleted());
    EXPECT_EQ(answer.Result(), MESSAGE_STATE::RATED);
    std::vector<std::string> texts;
    for (const auto& call : engine::NativeBridge::Calls())
        if (call.method == "ShowRatePopup")
            for (const auto& a : call.args) texts.push_back(engine::NativeCast<std::string>(a));
    EXPECT_EQ(texts, (std::vector<std::string>{"Enjoying it?", "Rate US", "Rate Now", "Ask me later", "No, thanks"}));
    EXPECT_EQ(sdk::NativeRatePopup::OpenedPages(),
              (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.quorim.racer"}));
}

TEST_F(RatingTest, ADialogThatCannotBeShownEndsTheWaitAsNotShown) {
    sdk::NativeRatePopup::SetScript(Script{Mode::Fail, ""});
    // A failed dialog sends no answer, so the service has to end the wait itself; otherwise Ask
    // would return an empty optional.
    EXPECT_EQ(Ask(), MESSAGE_STATE::NOT_SHOWN);
    EXPECT_EQ(engine::GameObject::Find("AndroidRateUsPopUp"), nullptr);
    EXPECT_FALSE(store_->GetBool("alreadyRatedApp"));
    // Without the plugin class at all, the same.
    NewSession();
    // The session is renewed first, so that NOT_SHOWN here comes from the absent class and not
    // from the once-per-session rule.
    engine::NativeBridge::UnregisterClass(sdk::NativeRatePopup::CLASS_NAME);
    Quorim::AndroidNative::ResetForTests();
    EXPECT_EQ(Ask(), MESSAGE_STATE::NOT_SHOWN);
}

TEST_F(RatingTest, OnlyTheFirstAnswerCounts) {
    // The silent dialog stays open without answering, which lets the test find its object and send
    // the answers by hand.
    sdk::NativeRatePopup::SetScript(Script{Mode::Silent, ""});
    rt::Task<MESSAGE_STATE> answer = service_->ShowRatePopUp("menu");
    engine::GameObject* dialog = engine::GameObject::Find("AndroidRateUsPopUp");
    ASSERT_NE(dialog, nullptr);
    auto* popup = dialog->GetComponent<Quorim::AndroidRateUsPopUp>();
    popup->OnRatePopUpCallBack("1");
    // Both answers arrive before time is pumped. If the second one counted, the result would be
    // RATED and a store page would open.
    popup->OnRatePopUpCallBack("0");
    time_.Pump();
    EXPECT_EQ(answer.Result(), MESSAGE_STATE::REMIND);
    EXPECT_TRUE(sdk::NativeRatePopup::OpenedPages().empty());
}

}  // namespace
}  // namespace metatests

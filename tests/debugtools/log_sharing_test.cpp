// Log sharing against the development backend's chat routes: a channel share with its file in
// the summary's thread, the backup channel, joining before an upload, a user share, the text flow
// and its pieces, lookups of bad replies, and the bot token kept out of what is shared and logged.
#include <gtest/gtest.h>
#include "platform/engine/ui/image.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/rect_transform.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "debugtools/console/log_system.h"
#include "debugtools/editor/in_game_editor.h"
#include "debugtools/sharing/log_sharing.h"
#include "editor_sample.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/web_request.h"
#include "platform/runtime/main_thread_queue.h"
#include "support/engine_world.h"
#include "support/temp_data_folder.h"
#include "tools/dev_backend/dev_backend.h"

namespace Quorim::Tests {
namespace {

using namespace InGame::Editor;

const std::string kToken = "xoxb-0000000000-0000000000000-abcdefghijklmnopqrstuvwx";

class LogSharingTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSampleTypes();
        InGame::Editor::InGameEditor::ResetForTests();
        dev_backend::BackendOptions options;
        options.chatBotToken = kToken;
        options.keepAlive = false;
        server.emplace(options);
        auto* go = env.world().CreateGameObject("Console");
        console = go->AddComponent<LogSystem>();
        console->showTime = false;
        sharing = go->AddComponent<LogSharing>();
        sharing->console = console;
        sharing->settings = ChatServiceSettings{server->Url("/api/"), kToken};
        auto text = [&](const char* n) { return env.world().CreateGameObject(n, go->transform())->AddComponent<engine::Text>(); };
        sharing->refs.textPopup = text("Popup");
        sharing->refs.textPopupStatus = text("Status");
        auto* status = env.world().CreateGameObject("StatusImage", go->transform());
        status->AddComponent<engine::RectTransform>();
        sharing->refs.statusImage = status->AddComponent<engine::Image>();
        sharing->refs.successImage = engine::Sprite::Create("Success");
        sharing->refs.failureImage = engine::Sprite::Create("Failure");
        sharing->refs.validationPopup = env.world().CreateGameObject("Result", go->transform());
        sharing->refs.validationPopup->SetActive(false);
        sharing->refs.customShare = env.world().CreateGameObject("Custom", go->transform())->AddComponent<engine::InputField>();
        auto* dd = env.world().CreateGameObject("Destinations", go->transform());
        handler = dd->AddComponent<DropdownHandler>();
        handler->dropdown = dd->AddComponent<engine::Dropdown>();
        handler->inputField = sharing->refs.customShare;
        sharing->dropdownHandler = handler;
        env.Frame();
        console->Drain();
        console->ClearLogs();  // the registry's lines of the set-up (no service is registered here)
        console->Capture("first line", "", 3);
        console->Capture("a warning with " + kToken, "", 2);
        console->Drain();
    }
    void Share(bool file, const std::string& option, const std::string& custom = "") {
        auto& options = handler->dropdown->options;
        const auto it = std::find(options.begin(), options.end(), option);
        if (it == options.end()) {
            options.insert(options.begin(), option);  // a channel the settings would offer
            handler->dropdown->SetValueWithoutNotify(0);
        } else {
            handler->dropdown->SetValueWithoutNotify(static_cast<int>(it - options.begin()));
        }
        handler->dropdown->RefreshShownValue();
        handler->DropdownItemSelected();
        sharing->refs.customShare->SetTextWithoutNotify(custom);
        rt::Task<void> task = file ? sharing->ShareWithFile() : sharing->ShareWithText();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!task.IsCompleted()) {
            if (rt::MainQueue().PendingCount() > 0) {
                rt::MainQueue().RunPending();
            } else if (engine::WebRequest::TransfersInFlight() > 0) {
                ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the share hung";
                std::this_thread::yield();
            } else {
                env.Frame(0.1);
            }
        }
        task.Result();
    }
    nlohmann::json Received() {
        httplib::Client client("127.0.0.1", server->port());
        auto res = client.Get("/api/dev.received");
        return nlohmann::json::parse(res->body);
    }

    test_support::TempDataFolder folder;
    testsupport::EngineWorld env;
    std::optional<dev_backend::DevBackend> server;
    LogSystem* console = nullptr;
    LogSharing* sharing = nullptr;
    DropdownHandler* handler = nullptr;
};

TEST_F(LogSharingTest, TheDropDownOffersTheChannels) {
    EXPECT_EQ(handler->dropdown->options, (std::vector<std::string>{"#share-logs", "Custom channel or user"}))
        << "the default channel, the backup channel once, the custom entry (no application identity here)";
    EXPECT_FALSE(sharing->refs.customShare->gameObject()->activeSelf());
}

TEST_F(LogSharingTest, AChannelShareUploadsTheFileInTheSummarysThread) {
    Share(true, "#share-logs");
    const auto got = Received();
    ASSERT_EQ(got["messages"].size(), 1u);
    const auto& summary = got["messages"][0];
    EXPECT_EQ(summary["channel"], "C0SHARE");
    EXPECT_NE(summary["text"].get<std::string>().find("*Logs Count:* 2 | *From:* "), std::string::npos) << summary["text"];
    ASSERT_EQ(got["files"].size(), 1u);
    const auto& file = got["files"][0];
    EXPECT_EQ(file["channel"], "C0SHARE");
    EXPECT_EQ(file["thread_ts"], summary["ts"]);
    const std::string content = file["content"];
    EXPECT_NE(content.find("Logs Count: 2 | From: "), std::string::npos) << content;
    EXPECT_NE(content.find("(Info: 1 | Warning: 1 | Error/Assert/Exception: 0)"), std::string::npos);
    EXPECT_NE(content.find("first line"), std::string::npos);
    EXPECT_EQ(content.find(kToken), std::string::npos) << "the token is scrubbed from what is shared";
    EXPECT_NE(content.find("a warning with ***"), std::string::npos);
    EXPECT_EQ(file["filename"].get<std::string>().rfind("logs_", 0), 0u);
    EXPECT_EQ(sharing->refs.textPopupStatus->text, "Successfully");
    EXPECT_EQ(sharing->refs.statusImage->sprite, sharing->refs.successImage);
    EXPECT_EQ(sharing->refs.textPopup->text, "sent on Slack !\n\nCheck on #share-logs");
    EXPECT_TRUE(sharing->refs.validationPopup->activeSelf());
    env.Frames(60, 0.1);
    EXPECT_FALSE(sharing->refs.validationPopup->activeSelf()) << "hidden after 5 s";
    EXPECT_FALSE(env.log().Contains(kToken)) << "the token never reaches the log";
}

TEST_F(LogSharingTest, AMissingChannelFallsBackToTheBackupChannel) {
    Share(true, "#nowhere");
    const auto got = Received();
    ASSERT_EQ(got["messages"].size(), 1u);
    EXPECT_EQ(got["messages"][0]["channel"], "C0SHARE");
    ASSERT_EQ(got["files"].size(), 1u);
    EXPECT_EQ(got["files"][0]["thread_ts"], got["messages"][0]["ts"]);
    EXPECT_TRUE(env.log().Contains("Error when sending message to slack channel: #nowhere: channel_not_found.\n"
                                   "Successfully sent on the Slack backup channel! Check on #share-logs"));
}

TEST_F(LogSharingTest, TheBotJoinsAChannelBeforeUploadingAgain) {
    Share(true, "#general");
    const auto got = Received();
    ASSERT_EQ(got["files"].size(), 1u);
    EXPECT_EQ(got["files"][0]["channel"], "C0GENERAL");
    EXPECT_EQ(sharing->refs.textPopupStatus->text, "Successfully");
}

TEST_F(LogSharingTest, AUserShareGoesToTheUsersId) {
    Share(true, DropdownHandler::CustomChannelEntry, "@alice");
    const auto got = Received();
    ASSERT_EQ(got["files"].size(), 1u);
    EXPECT_EQ(got["files"][0]["channel"], "U0ALICE");
    EXPECT_EQ(got["messages"][0]["channel"], "U0ALICE");
    EXPECT_EQ(sharing->refs.textPopup->text, "sent on Slack !\n\nEmpty app-name") << "no application identity here";
    Share(false, DropdownHandler::CustomChannelEntry, "alice");
    EXPECT_EQ(sharing->refs.textPopup->text, "sent on Slack !\n\nuser: alice") << "named as typed";

    Share(true, DropdownHandler::CustomChannelEntry, "@nobody");
    EXPECT_EQ(sharing->refs.textPopupStatus->text, "Failure");
    EXPECT_EQ(sharing->refs.statusImage->sprite, sharing->refs.failureImage);
    EXPECT_EQ(sharing->refs.statusImage->rectTransform()->sizeDelta(), (engine::Vector2{282, 282}));
    EXPECT_EQ(sharing->refs.textPopup->text, "Error sending data to slack user\nnobody\n\nno corresponding user ID for nobody");
}

TEST_F(LogSharingTest, TheTextFlowPostsTheLinesInTheThread) {
    Share(false, "#share-logs");
    const auto got = Received();
    ASSERT_EQ(got["messages"].size(), 2u);
    EXPECT_EQ(got["messages"][1]["thread_ts"], got["messages"][0]["ts"]);
    const std::string text = got["messages"][1]["text"];
    EXPECT_EQ(text.rfind("*Sharing all logs:*\n\n*Logs Count:* 2\n(Info: 1 | Warning: 1 | Error/Assert/Exception: 0)\n", 0), 0u);
    EXPECT_TRUE(got["files"].empty());
}

TEST_F(LogSharingTest, AWrongTokenFailsWithTheServicesCode) {
    sharing->settings->token = "xoxb-wrong";
    Share(true, "#share-logs");
    EXPECT_EQ(sharing->refs.textPopupStatus->text, "Failure");
    EXPECT_NE(sharing->refs.textPopup->text.find("invalid_auth status code: 200"), std::string::npos);
    EXPECT_TRUE(Received()["messages"].empty());
}

TEST(LogSharingPieces, ListSeparationAndLookups) {
    struct Case {
        std::size_t length;
        std::vector<std::size_t> pieces;
    };
    for (const Case& c : {Case{0, {0}}, Case{40001, {39500, 501}}, Case{79000, {39500, 39500}}, Case{79001, {39500, 39500, 1}}}) {
        std::vector<std::size_t> sizes;
        for (const auto& p : LogSharing::ListSeparation(std::string(c.length, 'x'))) sizes.push_back(p.size());
        EXPECT_EQ(sizes, c.pieces) << c.length;
    }
    engine::LogCapture log;
    std::string error;
    EXPECT_EQ(LogSharing::FindUserID("bob", R"({"members":[{"name":"alice","id":"U1"},{"name":"bob","id":"U2"}]})", error), "U2");
    EXPECT_EQ(LogSharing::FindUserID("Bob", R"({"members":[{"name":"bob","id":"U2"}]})", error), "-1") << "case-sensitive";
    EXPECT_EQ(error, "no corresponding user ID for Bob");
    EXPECT_EQ(LogSharing::FindUserID("bob", "<html>", error), "-1");
    EXPECT_EQ(error, "invalid parsing from slack response");
    EXPECT_EQ(LogSharing::FindChannelID("x", "{}", error), "-1");
    EXPECT_EQ(error, "invalid parsing from slack response for channel ID");
}

}  // namespace
}  // namespace Quorim::Tests

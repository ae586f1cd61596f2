#pragma once
// Log sharing: the console's share button sends the captured lines to a team chat service as a
// bot, first a one-line summary in a channel (or a user's direct conversation), then the lines in
// that message's thread, as a file (ShareLogsWithFile) or as messages (ShareLogsWithText); a
// result popup says where they went or what failed.
//
// The service's address and bot token are run-time settings of internal builds
// (ChatServiceSettings::FromEnvironment: $QUORIM_CHAT_API_URL, $QUORIM_CHAT_BOT_TOKEN); nothing of
// them is in the resources. The token is sent only in the requests' form bodies, never logged, and
// any occurrence of it is scrubbed from the texts that are shared.
// Main thread only: the share runs as a task whose requests resume on the main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/runtime/task.h"

namespace engine {
class Dropdown;
class InputField;
class Button;
class Text;
class GameObject;
class WebRequest;
class Image;
class Sprite;
}  // namespace engine

namespace Quorim::InGame::Editor {

class LogSystem;

struct ChatServiceSettings {
    std::string baseUrl;  // the Web API's address; each request goes to baseUrl + method
    std::string token;    // the bot token
    static ChatServiceSettings FromEnvironment();
};

class DropdownHandler : public engine::Behaviour {
public:
    static constexpr const char* CustomChannelEntry = "Custom channel or user";
    engine::Dropdown* dropdown = nullptr;
    engine::InputField* inputField = nullptr;
    std::string appChannel;
    std::string result;

    void Awake() override { _instance = this; }
    void Start() override;
    static DropdownHandler* GetInstance() { return _instance; }
    const std::string& GetDropdownResult() const { return result; }
    const std::string& GetAppChannel() const { return appChannel; }
    void DropdownItemSelected();

private:
    static inline DropdownHandler* _instance = nullptr;
};

// A reply's outcome: none (no response), refused (an HTTP failure), or a body read for `ok`.
struct ChatReply {
    bool none = true;
    bool refused = false;
    std::string statusSuffix;  // " status code: <name>, reason phrase: <phrase>"
    std::string refusal;       // "status code: <name>, reason phrase: <phrase>"
    bool ok = false;
    std::string error, ts, body;
};

class LogSharing : public engine::Behaviour {
public:
    struct Refs {
        engine::GameObject *validationPopupRequest = nullptr, *validationPopup = nullptr;
        engine::InputField* customShare = nullptr;
        engine::Text *textPopupStatus = nullptr, *textPopup = nullptr;
        // The result's status image and the two pictures it shows.
        engine::Image* statusImage = nullptr;
        std::shared_ptr<engine::Sprite> successImage, failureImage;
        engine::Button *shareButton = nullptr, *yesButton = nullptr, *noButton = nullptr;
    };
    Refs refs;
    LogSystem* console = nullptr;
    DropdownHandler* dropdownHandler = nullptr;
    std::optional<ChatServiceSettings> settings;  // FromEnvironment when unset
    std::string defaultSlackChannel = "#share-logs";
    bool custom = false;

    void ShareLogsPopupRequest();
    void CancelShareLogs();
    void ShareLogsWithFile();
    void ShareLogsWithText();
    rt::Task<void> ShareWithFile();
    rt::Task<void> ShareWithText();
    bool IsSharing() const { return sharing_; }

    static std::string FindUserID(const std::string& name, const std::string& body, std::string& error);
    static std::string FindChannelID(const std::string& name, const std::string& body, std::string& error);
    static std::vector<std::string> ListSeparation(const std::string& text);

private:
    rt::Task<ChatReply> Post(const std::string& method, std::vector<std::pair<std::string, std::string>> fields,
                             const std::string& warning);
    rt::Task<ChatReply> SendCurlSlackRequest(const std::string& text, const std::string& channel, const std::string& thread);
    rt::Task<ChatReply> SendFileToSlack(const std::string& content, const std::string& channel, const std::string& fileName,
                                        const std::string& thread);
    void Failure(const std::string& channel, const std::string& error);
    void Success(const std::string& appChannel, const std::string& channel);
    void SetButtons(bool usable);
    engine::Routine WaitPopupRoutine();
    engine::Routine WaitSharingRoutine();
    std::string Scrub(std::string text) const;
    const ChatServiceSettings& Settings();
    std::string Destination(bool fileFlow, bool& ended);
    std::vector<std::pair<std::string, std::string>> TokenOnly();

    ChatServiceSettings resolved_;
    bool resolvedSet_ = false;
    bool sharing_ = false;
};

}  // namespace Quorim::InGame::Editor

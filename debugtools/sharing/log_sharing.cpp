#include "debugtools/sharing/log_sharing.h"

#include <cstdlib>

#include "debugtools/console/log_system.h"
#include "debugtools/editor/in_game_editor.h"
#include "foundation/json/json_node.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/device_info.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/web_request.h"
#include "platform/runtime/culture.h"
#include "platform/runtime/date_time.h"
#include "services/application_id/application_id_service.h"
#include "services/core/services_manager.h"

namespace Quorim::InGame::Editor {
namespace {

// Marks a share as running for its whole coroutine.
class SharingMark {
public:
    explicit SharingMark(bool& flag) : flag_(flag) { flag_ = true; }
    ~SharingMark() { flag_ = false; }
    SharingMark(const SharingMark&) = delete;
    SharingMark& operator=(const SharingMark&) = delete;

private:
    bool& flag_;
};

constexpr const char* kBackup = "#share-logs";
constexpr const char* N = "\n";
const std::string kId = LogSystem::debugLogID;

ApplicationIdService* AppId() { return ServicesManager::Instance().GetService<ApplicationIdService>(); }

std::string DeviceTypeName(engine::DeviceType t) {
    switch (t) {
        case engine::DeviceType::Handheld: return "Handheld";
        case engine::DeviceType::Console: return "Console";
        case engine::DeviceType::Desktop: return "Desktop";
        default: return "Unknown";
    }
}

// The status's name and reason phrase as the service's client reports them.
std::pair<std::string, std::string> Status(long code) {
    switch (code) {
        case 400: return {"BadRequest", "Bad Request"};
        case 401: return {"Unauthorized", "Unauthorized"};
        case 403: return {"Forbidden", "Forbidden"};
        case 404: return {"NotFound", "Not Found"};
        case 429: return {"TooManyRequests", "Too Many Requests"};
        case 500: return {"InternalServerError", "Internal Server Error"};
        case 502: return {"BadGateway", "Bad Gateway"};
        case 503: return {"ServiceUnavailable", "Service Unavailable"};
        default: return {std::to_string(code), ""};
    }
}

std::string FindId(const std::string& name, const std::string& body, const char* list, std::string& error) {
    error.clear();
    auto root = JSONNode::Parse(body);
    if (!root || !(*root)[list] || !(*root)[list]->IsArray()) throw rt::FormatException("no \"" + std::string(list) + "\" array");
    auto entries = (*root)[list];
    for (int i = 0; i < entries->Count(); ++i) {
        auto e = (*entries)[i];
        if (e && (*e)["name"] && (*e)["name"]->Value() == name) return (*e)["id"] ? (*e)["id"]->Value() : "";
    }
    return "-1";
}

}  // namespace

ChatServiceSettings ChatServiceSettings::FromEnvironment() {
    ChatServiceSettings s;
    if (const char* url = std::getenv("QUORIM_CHAT_API_URL")) s.baseUrl = url;
    if (const char* token = std::getenv("QUORIM_CHAT_BOT_TOKEN")) s.token = token;
    return s;
}

// ---- the destination drop-down ----------------------------------------------------------------

void DropdownHandler::Start() {
    appChannel.clear();
    result.clear();
    if (inputField) inputField->SetTextWithoutNotify("");
    if (!dropdown) return;
    dropdown->ClearOptions();
    if (auto* id = AppId()) appChannel = "#app_" + id->AppSlug();
    const std::string first = InGameEditor::Instance()->DefaultSlackChannel();
    dropdown->options.push_back(first);
    if (!appChannel.empty()) dropdown->options.push_back(appChannel);
    if (std::find(dropdown->options.begin(), dropdown->options.end(), kBackup) == dropdown->options.end())
        dropdown->options.push_back(kBackup);
    dropdown->options.push_back(CustomChannelEntry);
    dropdown->SetValueWithoutNotify(0);
    dropdown->RefreshShownValue();
    dropdown->onValueChanged.AddListener([this](int) { DropdownItemSelected(); });
    DropdownItemSelected();
}

void DropdownHandler::DropdownItemSelected() {
    result = dropdown->captionText;
    if (inputField) inputField->gameObject()->SetActive(result == CustomChannelEntry);
}

// ---- lookups and pieces -----------------------------------------------------------------------

namespace {
struct LookupTexts {
    const char* list;
    const char* notFoundLog;
    const char* notFoundError;
    const char* parseLog;
    const char* parseError;
};
std::string Lookup(const std::string& name, const std::string& body, const LookupTexts& t, std::string& error) {
    try {
        std::string id = FindId(name, body, t.list, error);
        if (id == "-1") {
            engine::Debug::LogError(kId + t.notFoundLog + name);
            error = t.notFoundError + name;
        }
        return id;
    } catch (const std::exception& e) {
        engine::Debug::LogError(kId + t.parseLog + e.what());
        error = t.parseError;
        return "-1";
    }
}
}  // namespace

std::string LogSharing::FindUserID(const std::string& name, const std::string& body, std::string& error) {
    return Lookup(name, body,
                  {"members", "No corresponding user ID found with this user name: ", "no corresponding user ID for ",
                   "Invalid parsing from slack response when finding user id. ", "invalid parsing from slack response"},
                  error);
}

std::string LogSharing::FindChannelID(const std::string& name, const std::string& body, std::string& error) {
    return Lookup(name, body,
                  {"channels", "No corresponding channel ID found with this channel name: ", "no corresponding channel ID for ",
                   "Invalid parsing from slack response when finding channel ID. ",
                   "invalid parsing from slack response for channel ID"},
                  error);
}

std::vector<std::string> LogSharing::ListSeparation(const std::string& text) {
    constexpr std::size_t kPiece = 39500;
    std::vector<std::string> out;
    std::size_t at = 0;
    do {
        out.push_back(text.substr(at, kPiece));
        at += kPiece;
    } while (at < text.size());
    return out;
}

// ---- requests ---------------------------------------------------------------------------------

const ChatServiceSettings& LogSharing::Settings() {
    if (!resolvedSet_) {
        resolved_ = settings ? *settings : ChatServiceSettings::FromEnvironment();
        resolvedSet_ = true;
    }
    return resolved_;
}

std::string LogSharing::Scrub(std::string text) const {
    const std::string& token = resolved_.token;
    if (token.empty()) return text;
    for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at)) text.replace(at, token.size(), "***");
    return text;
}

rt::Task<ChatReply> LogSharing::Post(const std::string& method, std::vector<std::pair<std::string, std::string>> fields,
                                     const std::string& warning) {
    ChatReply reply;
    std::shared_ptr<engine::WebRequest> request;
    try {
        std::vector<engine::MultipartFormSection> sections;
        for (auto& [name, value] : fields) sections.push_back({name, value, "", ""});
        request = engine::WebRequest::Post(Settings().baseUrl + method, sections);
        request->SetTimeout(30);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(kId + warning + Scrub(e.what()));
        co_return reply;
    }
    co_await request->SendAsync();
    if (request->result() == engine::WebRequestResult::ConnectionError) {
        engine::Debug::LogWarning(kId + warning + request->error());
        co_return reply;
    }
    reply.none = false;
    const auto [name, phrase] = Status(request->responseCode());
    reply.statusSuffix = " status code: " + name + ", reason phrase: " + phrase;
    if (request->responseCode() < 200 || request->responseCode() >= 300) {
        reply.refused = true;
        reply.refusal = "status code: " + name + ", reason phrase: " + phrase;
        co_return reply;
    }
    reply.body = request->downloadText();
    if (auto root = JSONNode::Parse(reply.body)) {
        if (auto ok = (*root)["ok"]) reply.ok = ok->AsBool();
        if (auto error = (*root)["error"]) reply.error = error->Value();
        if (auto ts = (*root)["ts"]) reply.ts = ts->Value();
    }
    co_return reply;
}

rt::Task<ChatReply> LogSharing::SendCurlSlackRequest(const std::string& text, const std::string& channel, const std::string& thread) {
    std::vector<std::pair<std::string, std::string>> fields;
    fields.emplace_back("as_user", "true");
    fields.emplace_back("text", Scrub(text));
    fields.emplace_back("token", Settings().token);
    fields.emplace_back("channel", channel);
    if (!thread.empty()) fields.emplace_back("thread_ts", thread);
    co_return co_await Post("chat.postMessage", std::move(fields), "Exception when sending HTTP request: ");
}

rt::Task<ChatReply> LogSharing::SendFileToSlack(const std::string& content, const std::string& channel,
                                                const std::string& fileName, const std::string& thread) {
    std::vector<std::pair<std::string, std::string>> fields;
    fields.emplace_back("title", fileName);
    fields.emplace_back("token", Settings().token);
    fields.emplace_back("channels", channel);
    fields.emplace_back("content", Scrub(content));
    fields.emplace_back("filename", fileName + ".txt");
    fields.emplace_back("thread_ts", thread);
    co_return co_await Post("files.upload", std::move(fields), "Exception when sending HTTP request: ");
}

// ---- popups -----------------------------------------------------------------------------------

void LogSharing::ShareLogsPopupRequest() {
    if (console && console->logsList().Count() > 0 && refs.validationPopupRequest) refs.validationPopupRequest->SetActive(true);
}

void LogSharing::CancelShareLogs() {
    if (refs.validationPopupRequest) refs.validationPopupRequest->SetActive(false);
}

void LogSharing::SetButtons(bool usable) {
    for (engine::Button* b : {refs.yesButton, refs.noButton})
        if (b) b->interactable = usable;
}

void LogSharing::Failure(const std::string& channel, const std::string& error) {
    if (refs.statusImage) {
        refs.statusImage->sprite = refs.failureImage;
        if (auto* rect = refs.statusImage->rectTransform()) rect->set_sizeDelta({282, 282});
    }
    if (refs.textPopupStatus) {
        refs.textPopupStatus->text = "Failure";
        refs.textPopupStatus->color = {1, 1.f / 255, 62.f / 255, 1};
    }
    if (refs.textPopup)
        refs.textPopup->text = std::string("Error sending data to slack ") + (custom ? "user\n" : "channel\n") + channel + "\n\n" + error;
    engine::Debug::LogError(kId + (custom ? "Error sending data to slack user: " : "Error sending data to slack channel: ") +
                            channel + "\n" + error);
    StartCoroutine(WaitPopupRoutine());
}

void LogSharing::Success(const std::string& appChannel, const std::string& channel) {
    if (refs.statusImage) refs.statusImage->sprite = refs.successImage;
    if (refs.textPopupStatus) {
        refs.textPopupStatus->text = "Successfully";
        refs.textPopupStatus->color = {0, 163.f / 255, 1, 1};
    }
    if (refs.textPopup)
        refs.textPopup->text = std::string("sent on Slack !") + "\n\n" +
                               (!appChannel.empty() || channel == kBackup ? (custom ? "user: " : "Check on ") + channel
                                                                          : std::string("Empty app-name"));
    StartCoroutine(WaitPopupRoutine());
}

engine::Routine LogSharing::WaitPopupRoutine() {
    if (refs.validationPopup) refs.validationPopup->SetActive(true);
    SetButtons(true);
    co_await engine::WaitForSeconds{5};
    if (refs.validationPopup) refs.validationPopup->SetActive(false);
}

engine::Routine LogSharing::WaitSharingRoutine() {
    if (refs.shareButton) refs.shareButton->interactable = false;
    co_await engine::WaitForSeconds{5};
    if (refs.shareButton) refs.shareButton->interactable = true;
}

void LogSharing::ShareLogsWithFile() { TasksExtensions::HandleBackgroundException(ShareWithFile()); }
void LogSharing::ShareLogsWithText() { TasksExtensions::HandleBackgroundException(ShareWithText()); }

// ---- the texts of a share ---------------------------------------------------------------------

namespace {
struct Texts {
    std::string slug, version, build;
    bool app = false;
    std::string ChatHeader() const { return app ? "*App:* " + slug + " | *Version:* " + version + " | *Build:* " + build + N : ""; }
    std::string FileHeader() const { return app ? "App: " + slug + " | Version: " + version + " | Build: " + build + N : ""; }
};
Texts AppTexts() {
    Texts t;
    if (auto* id = AppId()) {
        t.app = true;
        t.slug = id->AppSlug();
        t.version = id->Version();
        t.build = std::to_string(id->BuildNumber());
    }
    return t;
}
std::string DeviceBlock() {
    return "*Device:* " + engine::DeviceInfo::deviceModel() + " | *DeviceType:* " + DeviceTypeName(engine::DeviceInfo::deviceType()) +
           " | *DeviceName:* " + engine::DeviceInfo::deviceName() + N;
}
std::string Counts(const LogSystem& c) {
    return "Info: " + std::to_string(c.InfoCount()) + " | Warning: " + std::to_string(c.WarningCount()) +
           " | Error/Assert/Exception: " + std::to_string(c.ErrorCount());
}
std::string Summary(const LogSystem& c, const Texts& t) {
    if (c.IsLogDetail()) {
        const auto& e = *c.logsList().GetLogList(static_cast<std::size_t>(c.LogDetailId())).entry;
        return t.ChatHeader() + "*Log Type:* " + LogTypeName(e.LogType()) + " | *From:* " + engine::DeviceInfo::deviceName();
    }
    return t.ChatHeader() + "*Logs Count:* " + std::to_string(c.logsList().Count()) + " | *From:* " + engine::DeviceInfo::deviceName();
}
std::string Now() { return rt::DateTime::UtcNow().ToString(rt::Culture::Current()); }
}  // namespace

std::vector<std::pair<std::string, std::string>> LogSharing::TokenOnly() {
    std::vector<std::pair<std::string, std::string>> fields;
    fields.emplace_back("token", Settings().token);
    return fields;
}

std::string LogSharing::Destination(bool fileFlow, bool& ended) {
    ended = false;
    custom = false;
    SetButtons(false);
    std::string result = dropdownHandler ? dropdownHandler->GetDropdownResult() : "";
    if (result.empty()) result = fileFlow ? defaultSlackChannel : kBackup;
    if (result != DropdownHandler::CustomChannelEntry) return result;
    std::string typed = refs.customShare ? refs.customShare->text() : "";
    if (fileFlow && typed.rfind('#', 0) == 0) return typed;
    if (fileFlow) typed.erase(0, typed.find_first_not_of('@') == std::string::npos ? typed.size() : typed.find_first_not_of('@'));
    if (typed.empty()) {
        SetButtons(true);
        ended = true;
        return "";
    }
    custom = true;
    return typed;
}

rt::Task<void> LogSharing::ShareWithFile() {
    SharingMark mark(sharing_);
    bool ended = false;
    std::string destination = Destination(true, ended);
    if (ended) co_return;
    std::string error;
    const std::string typedUser = destination;
    if (custom) {
        ChatReply users = co_await Post("users.list", TokenOnly(), "Exception when sending HTTP request: ");
        if (users.none) {
            error = "No response from users list";
            engine::Debug::LogError(kId + "No response from users list");
            co_return Failure(typedUser, error);
        }
        if (users.refused) {
            engine::Debug::Log(kId + "Error when sending request to slack user: " + typedUser + ": " + users.refusal);
            co_return Failure(typedUser, users.refusal);
        }
        std::string lookup;
        const std::string id = FindUserID(typedUser, users.body, lookup);
        if (id == "-1") {
            error += lookup;
            engine::Debug::Log(kId + "No user found in slack: " + typedUser + ": " + error);
            co_return Failure(typedUser, error);
        }
        destination = id;
    }
    CancelShareLogs();
    StartCoroutine(WaitSharingRoutine());
    const Texts t = AppTexts();
    const std::string appChannel = t.app ? "app_" + t.slug : "";
    const rt::DateTime now = rt::DateTime::UtcNow();
    const std::string fileName = (t.app ? "logs_" + t.version + "(" + t.build + ")_" + t.slug : std::string("logs")) + "_" +
                                 std::to_string(now.Year()) + "_" + std::to_string(now.Month()) + "_" +
                                 std::to_string(now.Day()) + " " + now.ToString("hh:mm:ss tt", rt::Culture::Current());
    const std::string summary = Summary(*console, t);
    const std::string content = t.FileHeader() + "Logs Count: " + std::to_string(console->logsList().Count()) +
                                " | From: " + engine::DeviceInfo::deviceName() + "\n(" + Counts(*console) + ")\n" + "Date: " +
                                Now() + N + "Device: " + engine::DeviceInfo::deviceModel() + "\nDeviceType: " +
                                DeviceTypeName(engine::DeviceInfo::deviceType()) + "\nDeviceName: " +
                                engine::DeviceInfo::deviceName() + N + kLogRule + kLogRule + console->logsList().ToString();
    const std::string shown = custom ? typedUser : destination;

    ChatReply posted = co_await SendCurlSlackRequest(summary, destination, "");
    std::string thread;
    if (posted.none) {
        error = "No response from request";
        engine::Debug::Log(kId + "No response from request when sending message to slack channel: " + shown + ": " + error);
        co_return Failure(shown, error);
    }
    if (posted.refused) {
        engine::Debug::Log(kId + "Error when sending request to slack channel: " + shown + ": " + posted.refusal);
        co_return Failure(shown, posted.refusal);
    }
    if (posted.ok) {
        thread = posted.ts;
    } else if (posted.error == "channel_not_found" && !custom && destination != kBackup) {
        const std::string previous = destination;
        ChatReply backup = co_await SendCurlSlackRequest(summary, kBackup, "");
        if (backup.none) {
            error = "No response from request";
            engine::Debug::Log(kId + "No response from request when sending message to slack channel: #share-logs: " + error);
            co_return Failure(previous, error);
        }
        if (backup.refused) {
            engine::Debug::Log(kId + "Error when sending message to slack channel: " + previous +
                               ": channel_not_found.\nFailed to backup on #share-logs channel: " + backup.refusal);
            co_return Failure(previous, backup.refusal + " channel_not_found");
        }
        if (!backup.ok) {
            error = backup.error + backup.statusSuffix;
            engine::Debug::LogWarning(kId + "Error when sending message to slack channel: " + previous +
                                      ": channel_not_found.\nFailed to backup on #share-logs channel: " + error);
            co_return Failure(previous, error);
        }
        thread = backup.ts;
        error.clear();
        engine::Debug::LogWarning(kId + "Error when sending message to slack channel: " + previous +
                                  ": channel_not_found.\nSuccessfully sent on the Slack backup channel! Check on #share-logs");
        destination = kBackup;
    } else {
        error = posted.error + posted.statusSuffix;
        engine::Debug::Log(kId + "Error when sending request to slack channel: " + shown + ": " + error);
        co_return Failure(shown, error);
    }

    if (console->IsLogDetail()) {
        const std::size_t at = static_cast<std::size_t>(console->LogDetailId());
        const std::string single = "*Date:* " + Now() + N + DeviceBlock() + kLogRule + "```" + console->logsList().ToStringOneLog(at) + "```";
        ChatReply detail = co_await SendCurlSlackRequest(single, destination, thread);
        const std::string where = custom ? typedUser : destination;
        if (detail.none) {
            error = "No response from request when sending log detail";
            engine::Debug::Log(kId + "No response from request when sending message to slack channel: " + where +
                               " to share a log detail. Error: " + error);
            co_return Failure(where, error);
        }
        if (detail.refused || !detail.ok) {
            error = detail.refused ? detail.refusal : detail.error + detail.statusSuffix;
            engine::Debug::Log(kId + "Error when sending request to slack channel: " + where + ": " + error);
            co_return Failure(where, error);
        }
    }

    std::string channelId = destination;
    if (!custom) {
        auto listFields = TokenOnly();
        listFields.emplace_back("exclude_archived", "true");
        listFields.emplace_back("limit", "1000");
        ChatReply channels = co_await Post("conversations.list", std::move(listFields),
                                           "Exception when sending HTTP request get channels information. Exception: ");
        if (channels.none) {
            error = "No response from request";
            engine::Debug::Log(kId + "No response from request when getting channel id: " + destination);
            co_return Failure(destination, error);
        }
        if (channels.refused || !channels.ok) {
            error = channels.refused ? channels.refusal : channels.error + channels.statusSuffix;
            engine::Debug::Log(kId + "Error when when getting channel id: " + destination + ": " + error);
            co_return Failure(destination, error);
        }
        std::string lookup;
        channelId = FindChannelID(destination.substr(1), channels.body, lookup);
        if (channelId == "-1") co_return Failure(destination, error + lookup);
    }

    const std::string where = custom ? typedUser : destination;
    ChatReply uploaded = co_await SendFileToSlack(content, channelId, fileName, thread);
    if (!uploaded.none && !uploaded.refused && !uploaded.ok && uploaded.error == "not_in_channel" && !custom) {
        auto joinFields = TokenOnly();
        joinFields.emplace_back("channel", channelId);
        const std::string joinWarning = "Exception when sending HTTP request for joining channelID: " + channelId + ". Exception: ";
        ChatReply joined = co_await Post("conversations.join", std::move(joinFields), joinWarning);
        if (joined.none) {
            engine::Debug::Log(kId + "No response from request when joining channel: " + destination);
            co_return Failure(where, "No response from request");
        }
        if (joined.refused) {
            engine::Debug::Log(kId + "Error when sending request when joining channel: " + destination + ": " + joined.refusal);
            co_return Failure(where, joined.refusal);
        }
        if (!joined.ok) {
            error = joined.error + joined.statusSuffix;
            engine::Debug::Log(kId + "Error when joining slack channel: " + destination + ": " + error);
            co_return Failure(where, error);
        }
        uploaded = co_await SendFileToSlack(content, channelId, fileName, thread);
    }
    if (uploaded.none) {
        engine::Debug::Log(kId + "No response from request");
        co_return Failure(destination, "No response from request");
    }
    if (uploaded.refused || !uploaded.ok) {
        error = uploaded.refused ? uploaded.refusal : uploaded.error + uploaded.statusSuffix;
        engine::Debug::Log(kId + "Error when sending request to slack channel: " + where + ": " + error);
        co_return Failure(where, error);
    }
    Success(appChannel, custom ? typedUser : destination);
}

rt::Task<void> LogSharing::ShareWithText() {
    SharingMark mark(sharing_);
    bool ended = false;
    std::string destination = Destination(false, ended);
    if (ended) co_return;
    const std::string typedUser = destination;
    if (custom) {
        ChatReply users = co_await Post("users.list", TokenOnly(), "Exception when sending HTTP request: ");
        std::string error;
        if (users.none) {
            error = "no response from users list";
            engine::Debug::LogError(kId + "No response from users list");
        } else if (!users.refused) {
            try {
                std::string lookup;
                const std::string id = FindId(typedUser, users.body, "members", lookup);
                if (id != "-1") destination = id;
            } catch (const std::exception& e) {
                error = "invalid parsing from slack response";
                engine::Debug::LogError(kId + "Invalid parsing from slack response. " + e.what());
            }
        }
        if (!error.empty()) {
            CancelShareLogs();
            StartCoroutine(WaitSharingRoutine());
            co_return Failure(typedUser, error);
        }
    }
    CancelShareLogs();
    StartCoroutine(WaitSharingRoutine());
    const Texts t = AppTexts();
    const std::string summary = Summary(*console, t);
    std::string longText;
    if (console->IsLogDetail()) {
        const std::size_t at = static_cast<std::size_t>(console->LogDetailId());
        longText = "*Sharing a single log:*\n\n*Log Type:* " + LogTypeName(console->logsList().GetLogList(at).entry->LogType()) + N +
                   "*Date:* " + Now() + N + DeviceBlock() + kLogRule + kLogRule + console->logsList().ToStringOneLog(at);
    } else {
        longText = "*Sharing all logs:*\n\n*Logs Count:* " + std::to_string(console->logsList().Count()) + "\n(" + Counts(*console) +
                   ")" + N + "*Date:* " + Now() + N + DeviceBlock() + kLogRule + kLogRule + console->logsList().ToString();
    }
    ChatReply posted = co_await SendCurlSlackRequest(summary, destination, "");
    std::string thread, error;
    if (posted.none) co_return Failure(typedUser, "No response from request");
    if (posted.refused) {
        error = posted.refusal;
    } else if (posted.ok) {
        thread = posted.ts;
    } else if (posted.error == "channel_not_found" && !custom && destination != kBackup) {
        const std::string previous = destination;
        ChatReply backup = co_await SendCurlSlackRequest(summary, kBackup, "");
        if (backup.none) co_return Failure(previous, "No response from request");
        if (backup.refused) {
            error = backup.refusal + backup.statusSuffix;
        } else if (backup.ok) {
            thread = backup.ts;
            error.clear();
            engine::Debug::LogWarning(kId + "Channel not found: " + previous +
                                      "\nSuccessfully sent on the Slack backup channel! Check on #share-logs");
            destination = kBackup;
        } else {
            error = backup.error + backup.statusSuffix;
        }
    } else {
        error = posted.error + posted.statusSuffix;
    }
    if (!error.empty()) co_return Failure(custom ? typedUser : destination, error);
    Success(custom ? typedUser : (t.app ? "app_" + t.slug : ""), custom ? typedUser : destination);
    if (longText.size() <= 40000) {
        co_await SendCurlSlackRequest(longText, destination, thread);
    } else {
        for (const std::string& piece : ListSeparation(longText)) co_await SendCurlSlackRequest(piece, destination, thread);
    }
}

}  // namespace Quorim::InGame::Editor

#pragma once
// ZurorororizController: the base of the pipeline's controllers. It holds the publish client and
// builds the messages: a record's parameters become the message's data (a Base64 JSON object)
// and its attributes the message's attributes, with ignored keys left out, at most 97 attributes
// beyond the protected ones and attribute values cut at 800 UTF-16 units.
//
// Publish bodies escape every control character, so that no text a player or a setter supplies
// makes the server refuse the body; a cut that would split a surrogate pair ends in U+FFFD.
//
// Threading: main thread only (the static texts are set there before any record is built).
#include <memory>
#include <string>
#include <vector>

#include "analytics/pipeline/analytics_event.h"
#include "foundation/json/json_object.h"

namespace Quorim::Zurorororiz {

class PubSubClient;

class ZurorororizController {
public:
    static constexpr const char* PROJECT_ID = "quorim-api";
    static constexpr int MAX_ATTRIBUTES = 97;
    static constexpr std::size_t MAX_ATTRIBUTE_LENGTH = 800;
    static constexpr const char* TRIMMED_ATTRIBUTES = "trimmed_attributes";
    static constexpr const char* IGNORED_KEY_PREFIX = "custom_";

    explicit ZurorororizController(PubSubClient* pubSubClient) : _pubSubClient(pubSubClient) {}
    virtual ~ZurorororizController() = default;

    // One message: {"attributes": {...}, "data": "<Base64 of the data object's JSON>"}. Skipped
    // parameters and dropped attributes are removed from the record's lists.
    static std::shared_ptr<JSONObject> GenerateMessageAttributesFromList(IAnalyticsAttributes& record);
    // How many messages were built in this process (tests).
    static std::size_t MessagesBuilt() { return _messagesBuilt; }
    // {"messages": [message, ...]} as compact JSON text with every control character escaped.
    static std::string PublishBody(const std::vector<std::shared_ptr<JSONObject>>& messages);
    // "<publish endpoint>/v1/projects/quorim-api/topics/<topic>:publish".
    static std::string TopicUrl(const std::string& topic);

    static std::string GetPlatform() { return "android"; }
    static std::string GetInstallerName();
    // UTC now as "yyyy-MM-dd'T'HH:mm:ss.ffff" (invariant culture).
    static std::string UtcNowText();
    // "True" or "False".
    static std::string BoolText(bool value) { return value ? "True" : "False"; }

    // The application-id settings' texts (the build-time values while the settings are missing).
    static std::string AppSlug();
    static std::string AppVersion();
    static std::string AppBuild();

    // Text helpers of the format, open for the tests.
    static std::size_t Utf16Length(const std::string& text);
    static std::string CutUtf16(const std::string& text, std::size_t units);
    static std::string EscapeControlCharacters(const std::string& json);

protected:
    PubSubClient* _pubSubClient;

private:
    static inline std::size_t _messagesBuilt = 0;
};

}  // namespace Quorim::Zurorororiz

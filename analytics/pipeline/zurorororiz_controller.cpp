/*
 * Turns one analytics record into a publish message, and joins messages into the JSON body and
 * topic address of a publish request. Building a message edits the record in place: skipped
 * entries and surplus attributes are erased from its lists, so a caller who still needs the full
 * record passes a copy. The data object is filled before the attributes are thinned and cut, so
 * data keeps the uncut values of its source list. The text helpers count in UTF-16 units although
 * the strings are UTF-8.
 */
#include "analytics/pipeline/zurorororiz_controller.h"

#include <regex>

#include "analytics/pipeline/keys.h"
#include "analytics/pipeline/pub_sub_settings.h"
#include "data/online/time_service_helper.h"
#include "foundation/json/json_array.h"
#include "foundation/json/json_string.h"
#include "platform/engine/application.h"
#include "platform/runtime/base64.h"
#include "platform/runtime/culture.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/utf.h"
#include "services/application_id/application_id_settings.h"
#include "services/application_id/application_id_static.h"

namespace Quorim::Zurorororiz {

namespace {

std::shared_ptr<JSONString> Text(const std::string& value) { return std::make_shared<JSONString>(value); }

bool IsSkipped(const AnalyticsAttribute& entry) {
    return entry.IsNull || entry.Value.empty() || entry.Key.empty() ||
           entry.Key.starts_with(ZurorororizController::IGNORED_KEY_PREFIX);
}

}  // namespace

bool Keys::HasGlitch(const std::string& text) {
    static const std::regex pattern(ASCII_CHARACTER_PATTERN);
    return std::regex_search(text, pattern);
}

std::shared_ptr<JSONObject> ZurorororizController::GenerateMessageAttributesFromList(IAnalyticsAttributes& record) {
    ++_messagesBuilt;
    // A record without parameters uses its attribute list for both objects; source is then that
    // same list, so entries skipped below vanish from the attributes as well.
    AnalyticsParameters& source = record.Parameters().empty() ? record.Attributes() : record.Parameters();

    // Backwards, so a key met twice keeps the value nearest the start of the list.
    auto data = std::make_shared<JSONObject>();
    for (std::size_t i = source.size(); i-- > 0;) {
        if (IsSkipped(source[i])) {
            source.erase(source.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        data->Set(source[i].Key, Text(source[i].Value));
    }

    AnalyticsParameters& attributes = record.Attributes();
    const int count = static_cast<int>(attributes.size());
    if (count > MAX_ATTRIBUTES) {
        // With 100 attributes toRemove is 3: the walk starts at the end and passes over protected
        // keys, so the earliest entries survive longest. If there are too few unprotected entries,
        // the list stays above the limit.
        int toRemove = count - MAX_ATTRIBUTES;
        for (std::size_t i = attributes.size(); i-- > 0 && toRemove > 0;) {
            if (Keys::IsProtected(attributes[i].Key)) continue;
            attributes.erase(attributes.begin() + static_cast<std::ptrdiff_t>(i));
            --toRemove;
        }
    }

    auto attributesObject = std::make_shared<JSONObject>();
    for (const AnalyticsAttribute& entry : attributes) attributesObject->Set(entry.Key, Text(entry.Value));

    std::string trimmed;
    for (const auto& [key, node] : attributesObject->Members()) {
        const std::string value = node->Value();
        if (Utf16Length(value) <= MAX_ATTRIBUTE_LENGTH) continue;
        node->SetValue(CutUtf16(value, MAX_ATTRIBUTE_LENGTH));
        if (!trimmed.empty()) trimmed += ';';
        trimmed += key;
    }
    // Added after the loop, so the member list does not change while it is walked and the joined
    // key list, such as a;b, is not cut itself.
    if (!trimmed.empty()) attributesObject->Set(TRIMMED_ATTRIBUTES, Text(trimmed));

    auto message = std::make_shared<JSONObject>();
    message->Set("attributes", attributesObject);
    // Control characters must be escaped before the encoding: Base64 hides them from the escaping
    // in PublishBody, and the decoded data would not be valid JSON.
    message->Set("data", Text(rt::Base64Encode(EscapeControlCharacters(data->ToString()))));
    return message;
}

std::string ZurorororizController::PublishBody(const std::vector<std::shared_ptr<JSONObject>>& messages) {
    auto list = std::make_shared<JSONArray>();
    for (const auto& message : messages) list->Add(message);
    JSONObject body;
    body.Set("messages", list);
    return EscapeControlCharacters(body.ToString());
}

std::string ZurorororizController::TopicUrl(const std::string& topic) {
    std::string base = PubSubSettings::Instance()->publishEndpoint;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/v1/projects/" + PROJECT_ID + "/topics/" + topic + ":publish";
}

std::string ZurorororizController::GetInstallerName() { return engine::Application::installerName(); }

std::string ZurorororizController::UtcNowText() {
    return rt::DateTime::UtcNow().ToString(TimeServiceHelper::DATETIME_FORMAT, rt::Culture::Invariant());
}

std::string ZurorororizController::AppSlug() {
    const auto settings = ApplicationIdSettings::Instance();
    return settings ? settings->_appSlug : ApplicationIdStatic::AppSlug();
}
std::string ZurorororizController::AppVersion() {
    const auto settings = ApplicationIdSettings::Instance();
    return settings ? settings->_version : ApplicationIdStatic::Version();
}
std::string ZurorororizController::AppBuild() {
    const auto settings = ApplicationIdSettings::Instance();
    return std::to_string(settings ? settings->_buildNumber : ApplicationIdStatic::BuildNumber());
}

std::size_t ZurorororizController::Utf16Length(const std::string& text) {
    std::size_t units = 0;
    // NextCodePoint moves pos past the character it returns. A code point from 0x10000 up needs a
    // surrogate pair, so the letter a followed by U+1F600 counts 3.
    for (std::size_t pos = 0; pos < text.size();) units += rt::NextCodePoint(text, pos) >= 0x10000 ? 2 : 1;
    return units;
}

std::string ZurorororizController::CutUtf16(const std::string& text, std::size_t units) {
    std::string out;
    std::size_t taken = 0;
    for (std::size_t pos = 0; pos < text.size() && taken < units;) {
        const char32_t cp = rt::NextCodePoint(text, pos);
        const std::size_t width = cp >= 0x10000 ? 2 : 1;
        // With 799 of 800 units taken, a character of width 2 does not fit; U+FFFD takes the last
        // unit, so the result is still exactly 800 units long.
        if (taken + width > units) {
            rt::AppendUtf8(out, U'\uFFFD');  // the pair's first half alone is no character
            break;
        }
        rt::AppendUtf8(out, cp);
        taken += width;
    }
    return out;
}

std::string ZurorororizController::EscapeControlCharacters(const std::string& json) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(json.size());
    // Compact JSON has no white space outside its texts, so every control byte stands in a text.
    for (const char c : json) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20) {
            out.push_back(c);
            continue;
        }
        out += "\\u00";
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0xF]);
    }
    return out;
}

}  // namespace Quorim::Zurorororiz

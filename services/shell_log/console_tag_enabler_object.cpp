/*
 * Keeps the on/off state of log tags in a small list searched from the front, and turns LogSource
 * values into names and tag texts. A separate flag tells a list that was never made from one that
 * is empty; the query methods that return a state fill a missing list with defaults first, so they
 * are not const.
 */
#include "services/shell_log/console_tag_enabler_object.h"

#include <utility>

#include "platform/runtime/utf.h"

namespace Quorim {

namespace {
// Indexed by the enumerator's value, so the order must follow LogSource: ChestRoom is 3 and
// kNames[3] is "ChestRoom".
constexpr const char* kNames[kLogSourceCount] = {"ABTesting", "Ads",  "Analytics", "ChestRoom", "CrossPromotion",
                                                 "GDPR",      "IAP",  "Notifications", "PatternManager",
                                                 "PopupsManager", "Sequence", "Shell", "Shop", "Web"};
}  // namespace

const char* LogSourceName(LogSource source) {
    const int i = static_cast<int>(source);
    // A value cast from outside 0 to 13 gives an empty name, and so an empty tag text.
    return i >= 0 && i < kLogSourceCount ? kNames[i] : "";
}

std::string LogSourceTag(LogSource source) {
    return rt::ToLower(LogSourceName(source));
}

void ConsoleTagEnablerObject::SetTagsEnabled(std::vector<TagEnabler> tags) {
    TagsEnabled = std::move(tags);
    // Even an empty vector counts as a list, so later reads do not replace it with the defaults.
    hasTagsList_ = true;
}

void ConsoleTagEnablerObject::CreateDictionary() {
    TagsEnabled.clear();
    hasTagsList_ = true;
    CustomTagsEnabled = true;
    for (int i = 0; i < kLogSourceCount; ++i) TagsEnabled.push_back({static_cast<LogSource>(i), false});
}

void ConsoleTagEnablerObject::EnsureList() {
    if (!hasTagsList_) CreateDictionary();
}

// Does not fill in the defaults: on a new object, SetTag(Shop, true) leaves a single entry, and
// other tags then read as disabled. EnableTag makes the full list of 14 first.
void ConsoleTagEnablerObject::SetTag(LogSource tag, bool enabled) {
    hasTagsList_ = true;  // setting a tag on a new object starts its list
    for (auto& entry : TagsEnabled) {
        if (entry.source == tag) {
            entry.enabled = enabled;
            return;
        }
    }
    TagsEnabled.push_back({tag, enabled});
}

void ConsoleTagEnablerObject::EnableTag(LogSource tag, bool enabled) {
    EnsureList();
    SetTag(tag, enabled);
}

void ConsoleTagEnablerObject::SetAllTags(bool enabled) {
    for (int i = 0; i < kLogSourceCount; ++i) EnableTag(static_cast<LogSource>(i), enabled);
}

bool ConsoleTagEnablerObject::IsTagEnabled(LogSource tag) {
    EnsureList();
    const TagEnabler* entry = GetTag(tag);
    return entry && entry->enabled;
}

// The pointer refers into TagsEnabled and is invalid once the list is replaced or grows.
const TagEnabler* ConsoleTagEnablerObject::GetTag(LogSource tag) const {
    for (const auto& entry : TagsEnabled) {
        if (entry.source == tag) return &entry;
    }
    return nullptr;
}

std::map<LogSource, bool> ConsoleTagEnablerObject::GetTags() {
    EnsureList();
    std::map<LogSource, bool> tags;
    for (const auto& entry : TagsEnabled) tags[entry.source] = entry.enabled;
    return tags;
}

bool ConsoleTagEnablerObject::AreCustomTagsEnabled() {
    EnsureList();
    return CustomTagsEnabled;
}

}  // namespace Quorim

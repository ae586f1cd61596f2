#pragma once
// Which tags of the tagged log facade pass their plain lines ("Console/ConsoleTagEnablerObject").
// A new object has no tag list until first use fills it; a loaded one carries its list.
// Main thread only.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/scriptable_object.h"
#include "platform/runtime/type_registry.h"
#include "services/shell_log/log_source.h"

namespace Quorim {

struct TagEnabler {
    LogSource source = LogSource::ABTesting;
    bool enabled = false;
};

class ConsoleTagEnablerObject : public engine::ScriptableObject, public rt::ISerializationCallbacks {
public:
    static constexpr const char* kResourcePath = "Console/ConsoleTagEnablerObject";

    std::vector<TagEnabler> TagsEnabled;  // meaningful only while HasTagsList()
    bool CustomTagsEnabled = true;
    std::string CustomFlagKey = "CUSTOM_FLAGS_ENABLED";

    bool HasTagsList() const { return hasTagsList_; }
    void SetTagsEnabled(std::vector<TagEnabler> tags);
    void OnAfterDeserialize() override { hasTagsList_ = true; }

    void EnableTag(LogSource tag, bool enabled);
    void SetTag(LogSource tag, bool enabled);
    void SetAllTags(bool enabled);
    // The first entry for the tag decides; false when there is none.
    bool IsTagEnabled(LogSource tag);
    const TagEnabler* GetTag(LogSource tag) const;
    // A later entry for the same tag wins.
    std::map<LogSource, bool> GetTags();
    bool AreCustomTagsEnabled();
    // Custom tags on and every fixed tag off, in enumeration order.
    void CreateDictionary();

private:
    void EnsureList();
    bool hasTagsList_ = false;
};

}  // namespace Quorim

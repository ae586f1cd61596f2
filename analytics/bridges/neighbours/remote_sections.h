#pragma once
// What the analytics services read of the remote settings (implemented by the remote-settings
// service): one section of the chosen document as JSON text, read when a service starts. With no
// remote settings, or a document without the section, the settings types' defaults apply.
// Main thread only.
#include <optional>
#include <string>

#include "game/neighbours/neighbour.h"
#include "platform/runtime/json_utility.h"
#include "services/logging/drav_log.h"

namespace Quorim::Analytics {

class IRemoteSettingsSections {
public:
    virtual ~IRemoteSettingsSections() = default;
    // The section's JSON text, or none when the document has no such section.
    virtual std::optional<std::string> GetSectionJson(const std::string& sectionName) = 0;
};

// Reads the section over `value`: false when there are no remote settings, the document has no
// such section, or the section is unreadable (the fault is logged; `value` may be partly read).
template <class T>
bool TryReadRemoteSection(const std::string& sectionName, T& value) {
    auto* remote = FindNeighbourService<IRemoteSettingsSections>();
    if (!remote) return false;
    std::optional<std::string> text = remote->GetSectionJson(sectionName);
    if (!text) return false;
    try {
        rt::JsonUtility::FromJsonOverwrite(*text, value);
    } catch (const std::exception& e) {
        Logging::DravLog::Error("Remote section \"" + sectionName + "\" unreadable: " + e.what());
        return false;
    }
    return true;
}

// The section read over the type's defaults; the defaults alone when it cannot be read.
template <class T>
T ReadRemoteSection(const std::string& sectionName) {
    T value{};
    if (!TryReadRemoteSection(sectionName, value)) return T{};
    return value;
}

}  // namespace Quorim::Analytics

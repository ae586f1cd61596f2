/*
 * Reads the remote section at most once and serves later calls from one process-wide cache.
 * Whichever getter runs first fixes the content: after GetDefaultConfig has filled the cache,
 * GetConfig returns those defaults without a remote read.
 */
#include "privacy/consent/gdpr_remote_config.h"

#include "analytics/bridges/neighbours/remote_sections.h"
#include "platform/runtime/culture.h"
#include "platform/runtime/number_format.h"

namespace Quorim::GDPR {

std::string GdprRemoteConfig::ToString() const {
    return "userCentricsNoticeId: " + userCentricsNoticeId + ", useQuorimCmp: " + rt::ToText(useQuorimCmp) +
           ", firstLayerImageUrl: " + firstLayerImageUrl +
           ", firstLayerImageHeightScale: " + rt::ToText(firstLayerImageHeightScale, rt::Culture::Invariant());
}

std::optional<GdprRemoteConfig>& RemoteSettingsHandler::Cached() {
    static std::optional<GdprRemoteConfig> cached;
    return cached;
}

const GdprRemoteConfig& RemoteSettingsHandler::GetConfig() {
    if (!Cached()) {
        GdprRemoteConfig section;
        // Drops whatever a failed read left in the section. The defaults are then cached like a
        // real section, so later calls don't retry.
        if (!Analytics::TryReadRemoteSection(SectionName, section)) section = GdprRemoteConfig{};
        Cached() = section;
    }
    return *Cached();
}

const GdprRemoteConfig& RemoteSettingsHandler::GetDefaultConfig() {
    if (!Cached()) Cached() = GdprRemoteConfig{};
    return *Cached();
}

void RemoteSettingsHandler::ResetForTests() { Cached().reset(); }

}  // namespace Quorim::GDPR

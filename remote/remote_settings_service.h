#pragma once
// RemoteSettingsService gives every module its typed section of one remote JSON document, chosen
// once per start-up: the segmentation file picks an A/B group or the best baseline for this player,
// whose configuration file becomes the document for the whole run (a file that arrives within the
// time limit applies at once; otherwise the stored copy, else the settings object's default).
// RemoteSettingsController runs that funnel; the service makes a new one at each start-up.
//
// Unreadable files (JSON the reader rejects, a bad version text) are logged and dropped from the
// cache, so the next start does not meet them again; the run then plays the default document.
// Addresses from remote data (configuration files, URL overrides) are followed only under
// RemoteUrlPolicy. Overrides of a document reached through the development fallback are not stored.
//
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/bridges/neighbours/remote_sections.h"
#include "platform/engine/game_object.h"
#include "platform/runtime/json_utility.h"
#include "platform/runtime/object.h"
#include "remote/ab_group_pick_history.h"
#include "remote/cached_remote_file.h"
#include "remote/document_sections.h"
#include "remote/segmentation.h"
#include "services/core/service_contracts.h"
#include "services/logging/drav_log.h"

namespace Quorim {

class DataCache;
class GeoLocationService;
class OnlineCheckerService;
class OnlineDateService;
class RemoteSettingsConfig;
namespace Analytics {
class AnalyticsService;
class AnalyticsObject;
}
namespace DataCacheLocalNS {
class DataCacheLocal;
}

struct RemoteSettingsServices {
    OnlineCheckerService* onlineChecker = nullptr;
    Analytics::AnalyticsService* analytics = nullptr;
    DataCacheLocalNS::DataCacheLocal* dataCacheLocal = nullptr;
    DataCache* dataCache = nullptr;
    GeoLocationService* geoLocation = nullptr;
    OnlineDateService* onlineDate = nullptr;
};

class RemoteSettingsController {
public:
    static constexpr const char* SEGMENTATION_FILE_CACHE_KEY = "RemoteSettingsSegmentationFile";
    static constexpr const char* PICKED_DATA_CACHE_KEY_PREFIX = "RemoteSettingsPickedData_";
    static constexpr const char* REMOTE_SETTINGS_INIT_END_EVENT = "remote_settings_init_end";
    static constexpr const char* ContextSetterKey = "RemoteSettingsService";

    explicit RemoteSettingsController(RemoteSettingsServices services);

    rt::Task<ServiceInitializationResponse::Ptr> Init();
    rt::Task<void> GetRemoteOrCachedData();

    const std::optional<std::string>& Document() const { return _remoteSettingsData; }
    const DocumentSections& Sections() const { return _sections; }
    REMOTE_FILE_SOURCE Source() const { return _remoteSettingsSource; }
    std::vector<std::string> InitIssues() const { return *_initIssues; }
    const SegmentationFile* GetSegmentationFile() const { return _segmentationFile ? &*_segmentationFile : nullptr; }
    void CancelPendingDownloads();
    void SetEventContext(Analytics::AnalyticsObject& record);

    static void ForceBaseline(const std::string& baselineId);
    static void ForceAbGroup(const std::string& testId, const std::string& groupId);
    static void ClearForced();

private:
    void SetDocument(std::string text, REMOTE_FILE_SOURCE source);
    void FallbackOnAssetData();
    void StoreRemoteUrls();
    // Drops an unreadable cached file and notes it; the run goes on with the default document.
    void DropUnreadable(CachedRemoteFileGetter& getter, const std::string& issue, const std::string& what);
    rt::Task<void> RunFunnel(std::shared_ptr<RemoteSettingsConfig> config);

    RemoteSettingsServices _services;
    std::optional<std::string> _remoteSettingsData;
    DocumentSections _sections;  // of _remoteSettingsData
    REMOTE_FILE_SOURCE _remoteSettingsSource = REMOTE_FILE_SOURCE::NONE;
    std::optional<SegmentationFile> _segmentationFile;
    IssueList _initIssues = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<CachedRemoteFileGetter> _segmentationFileGetter;
    std::unique_ptr<CachedRemoteFileGetter> _configFileGetter;
    bool _reachedThroughFallback = false;
    // The hub keeps the context setter past this controller (a reset makes a new one).
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

public:
    ~RemoteSettingsController() { *alive_ = false; }
};

class RemoteSettingsService : public rt::Object,
                              public IServiceWithDependencies,
                              public IServiceTimeoutOverride,
                              public Analytics::IRemoteSettingsSections {
public:
    RemoteSettingsService() = default;
    ~RemoteSettingsService() override;

    std::vector<const rt::TypeInfo*> GetDependencyClasses() override;
    int InitTimeoutDelay() override { return -1; }
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;

    // A new T read from the whole document by field name; none when there is no document (or, logged,
    // when the document does not read as T).
    template <class T> std::optional<T> GetConfig() const {
        const std::optional<std::string>& text = Document();
        if (!text || rt::JsonUtility::IsBlank(*text) || !_controller) return std::nullopt;
        try {
            return rt::JsonUtility::FromJson<T>(_controller->Sections().For(rt::TypeOf<T>()));
        } catch (const std::exception& e) {
            Logging::DravLog::Error(std::string("[RemoteSettingsService] GetConfig: ") + e.what());
            return std::nullopt;
        }
    }
    std::shared_ptr<rt::Object> GetConfig(const rt::TypeInfo& type) const;
    template <class T> void GetConfigOverwrite(T& value) const {
        const std::optional<std::string>& text = Document();
        if (!text) return;
        try {
            rt::JsonUtility::FromJsonOverwrite(*text, value);
        } catch (const std::exception& e) {
            Logging::DravLog::Error(std::string("[RemoteSettingsService] GetConfigOverwrite: ") + e.what());
        }
    }

    std::optional<std::string> GetSectionJson(const std::string& sectionName) override;

    std::vector<std::string> InitIssues() const;
    REMOTE_FILE_SOURCE RemoteSettingsSource() const;
    const SegmentationFile* GetSegmentationFile() const;
    const std::optional<std::string>& Document() const;
    RemoteSettingsController* Controller() { return _controller.get(); }

    rt::Task<void> ForceRefresh();
    rt::Task<void> ForceBaselineAndRefresh(std::string baselineId);
    rt::Task<void> ForceAbGroupAndRefresh(std::string testId, std::string groupId);
    rt::Task<void> ClearForcedAndRefresh();

private:
    std::unique_ptr<RemoteSettingsController> _controller;
    engine::Ref<engine::GameObject> _commands;  // the debug commands' object, where the editor exists
};

// The section readers of this library's own modules.
struct DebugDto {
    std::string controlString;
};
struct RemoteSettingsDebugDto {
    DebugDto debug;
};

}  // namespace Quorim

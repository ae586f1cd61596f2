/*
 * Chooses the configuration document the game runs on and serves its sections. AsyncInit builds a
 * controller from registry services and awaits Init, which obtains the segmentation file, picks an
 * A/B group or a baseline from it and fetches the document that choice points to. Steps that go
 * wrong add a code to a shared issue list, and most of them end the run early; Init then uses the
 * settings object's default if no document is held. SetDocument replaces text, sections and source
 * together, and GetConfig and GetSectionJson read from them. Forced choices are kept in
 * preferences, which RunFunnel consults on every run.
 */
#include "remote/remote_settings_service.h"

#include "analytics/center/analytics_service.h"
#include "analytics/center/parameters_list_extensions.h"
#include "backend/connectivity/online_checker_service.h"
#include "backend/geo_location/geo_location_service.h"
#include "backend/remote_urls/overridable_remote_asset.h"
#include "data/local/data_cache_local.h"
#include "data/online/cloud/data_cache.h"
#include "data/online/online_date_service.h"
#include "foundation/json/json.h"
#include "platform/engine/preferences.h"
#include "platform/engine/time.h"
#include "platform/runtime/guid.h"
#include "remote/remote_settings_commands.h"
#include "remote/remote_settings_config.h"
#include "services/application_id/application_id_settings.h"
#include "services/core/services_manager.h"
#include "services/editor_flags/in_game_editor.h"

namespace Quorim {
namespace {

using Analytics::AnalyticsService;
using Analytics::MODE;
using Params = Analytics::ParametersListExtensions;
using Logging::DravLog;

// Gives "A;B" for two issues and "" for none. Init compares the result with a fixed text, so both
// the separator and the order of the issues matter.
std::string JoinIssues(const std::vector<std::string>& issues) {
    std::string text;
    for (const std::string& issue : issues) text += (text.empty() ? "" : ";") + issue;
    return text;
}

// Parsing alone is not enough: an array or a bare number is valid JSON but has no named sections,
// so it is refused as well.
bool ReadsAsJsonObject(const std::string& text) {
    try {
        JSONNodePtr root = JSON::Parse(text);
        return root && root->IsObject();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// ---- Controller ----

RemoteSettingsController::RemoteSettingsController(RemoteSettingsServices services) : _services(services) {}

// A forced baseline and a forced group exclude each other, so each setter deletes the keys of the
// other.
void RemoteSettingsController::ForceBaseline(const std::string& baselineId) {
    engine::Preferences::SetString(RemoteSettingsKeys::FORCED_BASELINE, baselineId);
    engine::Preferences::DeleteKey(RemoteSettingsKeys::FORCED_AB_TEST);
    engine::Preferences::DeleteKey(RemoteSettingsKeys::FORCED_AB_GROUP);
}

void RemoteSettingsController::ForceAbGroup(const std::string& testId, const std::string& groupId) {
    // RunFunnel skips its whole A/B part while the baseline key exists, so a leftover key would
    // hide the group forced here.
    engine::Preferences::DeleteKey(RemoteSettingsKeys::FORCED_BASELINE);
    engine::Preferences::SetString(RemoteSettingsKeys::FORCED_AB_TEST, testId);
    engine::Preferences::SetString(RemoteSettingsKeys::FORCED_AB_GROUP, groupId);
}

void RemoteSettingsController::ClearForced() {
    engine::Preferences::DeleteKey(RemoteSettingsKeys::FORCED_BASELINE);
    engine::Preferences::DeleteKey(RemoteSettingsKeys::FORCED_AB_TEST);
    engine::Preferences::DeleteKey(RemoteSettingsKeys::FORCED_AB_GROUP);
}

// Issues do not make the start-up fail: the response is SUCCESS with the issue text attached. A
// missing settings object is different, as its exception leaves this method before the context
// setter is registered or the end event sent.
rt::Task<ServiceInitializationResponse::Ptr> RemoteSettingsController::Init() {
    const std::string funnelId = rt::Guid::NewGuid().ToString("N");
    const double startedAt = engine::Time::realtimeSinceStartupAsDouble();
    // Emptied in place, because RunFunnel and the getters work on this same list through a copied
    // pointer.
    _initIssues->clear();
    _reachedThroughFallback = false;

    co_await GetRemoteOrCachedData();

    // The early exits of RunFunnel leave the document as it was, so after a failed first run there
    // is none and the default takes over. A document of "{}" is not empty and is kept.
    if (!_remoteSettingsData || _remoteSettingsData->empty()) {
        _initIssues->push_back("REMOTE_OR_CACHED_IS_EMPTY");
        FallbackOnAssetData();
    }
    // The setter may still be called after this controller is gone. It therefore holds a weak
    // pointer to alive_ and touches `this` only while that pointer can be locked and its flag is
    // true.
    if (_services.analytics)
        _services.analytics->AddEventContextSetter(
            ContextSetterKey, [this, alive = std::weak_ptr<bool>(alive_)](Analytics::AnalyticsObject& record) {
                if (auto held = alive.lock(); held && *held) SetEventContext(record);
            });
    // Joined after the fallback above, so that REMOTE_OR_CACHED_IS_EMPTY is part of the text.
    const std::string issuesText = JoinIssues(*_initIssues);
    if (_services.analytics) {
        auto parameters = AnalyticsService::ParamDictPool().GetOne();
        parameters->insert_or_assign("funnel_id", funnelId);
        // The subtraction is done in double and only the difference is narrowed to float, which
        // keeps short durations exact enough when the clock value is large.
        parameters->insert_or_assign("duration", static_cast<float>(engine::Time::realtimeSinceStartupAsDouble() - startedAt));
        parameters->insert_or_assign("source", std::string(RemoteFileSourceName(_remoteSettingsSource)));
        parameters->insert_or_assign("status", std::string("SUCCESS"));
        parameters->insert_or_assign("issues", issuesText);
        _services.analytics->SendEvent(REMOTE_SETTINGS_INIT_END_EVENT, 1, parameters.get());
        AnalyticsService::ParamDictPool().ReturnOne(std::move(parameters));
    }
    // Two unchanged files are an ordinary result, so exactly this pair in this order counts as no
    // issue. Any other text, including one of the two codes alone, returns before StoreRemoteUrls,
    // and the URL overrides stored earlier stay in place.
    if (!_initIssues->empty() && issuesText != "SEGMENTATION_FILE_NOT_MODIFIED;CONFIG_FILE_NOT_MODIFIED")
        co_return std::make_shared<ServiceInitializationResponse>(ServiceStatus::SUCCESS, issuesText);
    StoreRemoteUrls();
    co_return ServiceInitializationResponse::Success();
}

void RemoteSettingsController::SetDocument(std::string text, REMOTE_FILE_SOURCE source) {
    // The sections are built first, while `text` still holds the document; the move on the next
    // line takes its content away.
    _sections = DocumentSections(text);
    _remoteSettingsData = std::move(text);
    _remoteSettingsSource = source;
}

// Without a settings object, or with an empty default in it, the document becomes "{}", which
// still parses as an object with no sections.
void RemoteSettingsController::FallbackOnAssetData() {
    auto config = RemoteSettingsConfig::Instance();
    SetDocument(config ? config->DefaultBaselineData() : std::string("{}"), REMOTE_FILE_SOURCE::SETTINGS_ASSET);
}

void RemoteSettingsController::StoreRemoteUrls() {
    // _reachedThroughFallback is set by RunFunnel when the segmentation download reported
    // FALLBACK_TO_DEV_URL; overrides from such a run are not stored.
    if (_reachedThroughFallback || !_services.dataCacheLocal || !_remoteSettingsData) return;
    std::optional<ModuleUrlsDto> dto;
    try {
        dto = rt::JsonUtility::FromJson<ModuleUrlsDto>(*_remoteSettingsData);
    } catch (const std::exception& e) {
        DravLog::Error(std::string("[RemoteSettingsController] module_urls unreadable: ") + e.what());
        return;
    }
    auto config = RemoteSettingsConfig::Instance();
    // A reference into `dto`, so clearing an address in the loop changes the object that is stored
    // at the end.
    ModuleUrls& urls = dto->module_urls;
    for (auto [name, url] : {std::pair{"player_inventory", &urls.player_inventory},
                             std::pair{"drav_login", &urls.drav_login}, std::pair{"data_cache", &urls.data_cache}}) {
        // An empty override names no address and needs no check.
        if (url->empty() || RemoteUrlPolicy::IsAllowed(*url, config.get())) continue;
        DravLog::Error(std::string("[RemoteSettingsController] Ignored the override of ") + name + ": " + *url +
                       " is not an allowed address");
        // Only the refused address is blanked. The object is still stored, so the accepted
        // overrides get through and a value kept from an earlier run is replaced.
        url->clear();
    }
    _services.dataCacheLocal->SetObject(OverridableRemoteAsset::URL_CONFIG_DATA_KEY, urls, true);
}

void RemoteSettingsController::DropUnreadable(CachedRemoteFileGetter& getter, const std::string& issue,
                                              const std::string& what) {
    DravLog::Error("[GetRemoteOrCachedData] " + what + "; the cached copy is dropped.");
    // Without this the next run could read the same unusable text from the cache again.
    getter.ClearLocalData();
    _initIssues->push_back(issue);
}

// Init calls this, and so does ForceRefresh directly. Clearing the issues, the default document,
// the end event and the URL overrides belong to Init, so a refresh appends to the existing issue
// list and changes the document only if RunFunnel reaches its end.
rt::Task<void> RemoteSettingsController::GetRemoteOrCachedData() {
    // A missing settings object is a start-up failure (the loader has logged it).
    auto config = RemoteSettingsConfig::Instance();
    if (!config) throw std::runtime_error("RemoteSettingsService: no RemoteSettings settings object");
    co_await RunFunnel(config);
}

// `config` is taken by value so that the coroutine keeps the object alive across its awaits, even
// if SetInstance replaces it meanwhile. Every early co_return comes before SetDocument and leaves
// the current document in use.
rt::Task<void> RemoteSettingsController::RunFunnel(std::shared_ptr<RemoteSettingsConfig> config) {
    IssueList issues = _initIssues;
    auto identity = ApplicationIdSettings::Instance();
    if (!identity || identity->EntityId.empty()) {
        issues->push_back("INCORRECT_SEGMENTATION_FILE_URL");
        co_return;
    }
    // Instance has removed trailing slashes from a loaded baseUrl, so the separator is added here:
    // base "B", entity "E" and file "F" give "B/E/F".
    const std::string appUrl = config->baseUrl + "/" + identity->EntityId;
    // Held in a member, not a local, so that CancelPendingDownloads can reach a download in
    // progress.
    _segmentationFileGetter = std::make_unique<CachedRemoteFileGetter>(
        appUrl + "/" + config->segmentationFileNameProd, appUrl + "/" + config->segmentationFileNameDev,
        SEGMENTATION_FILE_CACHE_KEY, config->webRequestTimeoutSeconds, _services.dataCacheLocal, _services.onlineChecker);
    // On a refresh the list still holds codes from earlier runs; starting the scan at this index
    // looks only at what this download added.
    const std::size_t before = issues->size();
    std::optional<CachedRemoteFile> segmentation = co_await _segmentationFileGetter->GetData("SEGMENTATION_FILE", issues);
    for (std::size_t i = before; i < issues->size(); ++i)
        if ((*issues)[i] == "FALLBACK_TO_DEV_URL") _reachedThroughFallback = true;
    if (!segmentation) {
        issues->push_back("MISSING_SEGMENTATION_FILE");
        co_return;
    }
    if (segmentation->data.empty()) {
        issues->push_back("EMPTY_SEGMENTATION_FILE");
        co_return;
    }
    try {
        _segmentationFile = SegmentationFile::Parse(segmentation->data);
    } catch (const std::exception& e) {
        // When Parse throws, the assignment has not happened and the file of an earlier run would
        // still be held.
        _segmentationFile.reset();
        DropUnreadable(*_segmentationFileGetter, "SEGMENTATION_FILE_UNREADABLE",
                       std::string("The segmentation file does not read: ") + e.what());
        co_return;
    }
    const SegmentationFile& file = *_segmentationFile;
    const Segment& segment = Segment::GetCurrent(_services.dataCacheLocal, _services.geoLocation);

    // Filled by either the A/B branch or the baseline branch and used after the try block. If
    // configType is still NONE after the A/B part, a baseline has to be picked.
    CONFIG_TYPE configType = CONFIG_TYPE::NONE;
    std::string cacheKey, url, baselineId, testId, groupId;
    std::vector<ModuleConfigTuple> tuples;
    try {
        std::optional<AbGroupPick> pick;
        // With a forced baseline `pick` stays empty and the pick history is neither read nor
        // changed here; PickBaseline decides further down.
        if (!engine::Preferences::HasKey(RemoteSettingsKeys::FORCED_BASELINE)) {
            AbGroupPickHistory history = AbGroupPickHistory::Get(_services.dataCache);
            // Both keys are required; a test without a group, or the reverse, counts as not
            // forced.
            const bool forcedGroup = engine::Preferences::HasKey(RemoteSettingsKeys::FORCED_AB_TEST) &&
                                     engine::Preferences::HasKey(RemoteSettingsKeys::FORCED_AB_GROUP);
            bool kept = false;
            if (!forcedGroup) {
                // A remembered pick that is still valid is used again, which keeps the player in
                // the same group from one start to the next. One that is not is marked as past
                // before PickAbGroup runs, since that call is handed the same history. A forced
                // group skips this check and leaves the remembered pick alone.
                pick = history.GetPickedAbGroup();
                if (file.IsAbStillValid(pick, segment, *issues)) kept = true;
                else history.CleanByMarkingAsPast(_services.dataCache, pick);
            }
            if (!kept) pick = file.PickAbGroup(_services.dataCache, _services.onlineDate, history, segment, *issues);
        }
        if (pick) {
            const bool ignoreStatus = engine::Preferences::HasKey(RemoteSettingsKeys::FORCED_AB_TEST) &&
                                      engine::Preferences::HasKey(RemoteSettingsKeys::FORCED_AB_GROUP);
            const AbTest* test = nullptr;
            const AbGroup* group = nullptr;
            if (file.TryGetAbGroup(pick->abTestId, pick->abGroupId, segment, ignoreStatus, &test, &group)) {
                configType = CONFIG_TYPE::AB_TEST;
                testId = pick->abTestId;
                groupId = pick->abGroupId;
                // Test "t1" and group "g2" give the prefix followed by "t1g2"; the baseline branch
                // puts "baseline_" before its id instead.
                cacheKey = std::string(PICKED_DATA_CACHE_KEY_PREFIX) + testId + groupId;
                url = group->url;
                tuples = group->configs;
            } else {
                // The file does not yield the picked group for this segment. The pick is marked as
                // past and configType stays NONE, so the run continues with a baseline instead of
                // ending.
                issues->push_back("AB_GROUP_NOT_FOUND");
                AbGroupPickHistory::CleanByMarkingAsPastStatic(_services.dataCache, pick);
            }
        }
        if (configType == CONFIG_TYPE::NONE) {
            const Baseline* baseline = file.PickBaseline(segment, *issues);
            if (!baseline) {
                DravLog::Error("[GetRemoteOrCachedData] Could not match with any baseline. That's not normal. Will "
                               "fallback on the default data.");
                issues->push_back("NO_MATCHING_BASELINE");
                co_return;
            }
            configType = CONFIG_TYPE::BASELINE;
            baselineId = baseline->baselineId;
            cacheKey = std::string(PICKED_DATA_CACHE_KEY_PREFIX) + "baseline_" + baselineId;
            url = baseline->url;
            tuples = baseline->configs;
        }
    } catch (const InvalidVersionText& e) {
        // A file that parsed can still fail here, when picking meets a version text that cannot be
        // read. The issue code is the same as for a parse failure.
        DropUnreadable(*_segmentationFileGetter, "SEGMENTATION_FILE_UNREADABLE",
                       std::string("The segmentation file holds a bad version text: ") + e.what());
        co_return;
    }
    // The address was taken from downloaded data, so it is checked before a getter is created for
    // it. An address without a host, such as an empty one, is refused too.
    if (!RemoteUrlPolicy::IsAllowed(url, config.get())) {
        DravLog::Error("[GetRemoteOrCachedData] Ignored the configuration address \"" + url +
                       "\": not an allowed address");
        issues->push_back("INCORRECT_CONFIG_FILE_URL");
        co_return;
    }
    _configFileGetter = std::make_unique<CachedRemoteFileGetter>(url, cacheKey, config->webRequestTimeoutSeconds,
                                                                 _services.dataCacheLocal, _services.onlineChecker);
    std::optional<CachedRemoteFile> document = co_await _configFileGetter->GetData("CONFIG_FILE", issues);
    if (!document) {
        issues->push_back("MISSING_CONFIG_FILE");
        co_return;
    }
    // Tested before SetDocument, so text that is not a JSON object does not displace the document
    // in use.
    if (!ReadsAsJsonObject(document->data)) {
        DropUnreadable(*_configFileGetter, "CONFIG_FILE_UNREADABLE", "The configuration file is not a JSON object");
        co_return;
    }
    SetDocument(document->data, document->_source);
    // Recorded only once the document has been accepted. After an early exit the record of the
    // previous choice remains, and SetEventContext goes on reporting it.
    PickedConfig picked;
    picked.configType = configType;
    picked.baselineId = baselineId;
    picked.abTestId = testId;
    picked.abGroupId = groupId;
    picked.localCacheKey = cacheKey;
    picked.remoteUrl = url;
    picked.etag = document->etag;
    picked.moduleConfigTuples = tuples;
    PickedConfig::Set(_services.dataCacheLocal, picked);
}

// Called for analytics records through the setter registered in Init. It reads the stored choice
// back from the local cache; with none stored it adds nothing, not even the last group from the
// history.
void RemoteSettingsController::SetEventContext(Analytics::AnalyticsObject& record) {
    std::optional<PickedConfig> picked = PickedConfig::Get(_services.dataCacheLocal);
    if (!picked) return;
    auto& parameters = record.Parameters;
    Params::AddParameter(parameters, "picked_config_type", picked->ConfigTypeString(), MODE::KEEP_NEW);
    Params::AddParameter(parameters, "picked_config_id", picked->ConfigId(), MODE::KEEP_NEW);
    Params::AddParameter(parameters, "picked_config_etag", picked->etag, MODE::KEEP_NEW);
    if (picked->configType == CONFIG_TYPE::AB_TEST) {
        // The current test and group go into Attributes as well as Parameters; the other values
        // here go into Parameters alone.
        for (auto* list : {&record.Parameters, &record.Attributes}) {
            Params::AddParameter(*list, "ab_test_name", picked->abTestId, MODE::KEEP_NEW);
            Params::AddParameter(*list, "ab_group_name", picked->abGroupId, MODE::KEEP_NEW);
        }
    }
    AbGroupPickHistory history = AbGroupPickHistory::Get(_services.dataCache);
    // Not tied to the current type: a player now on a baseline still reports the last group found
    // in the history.
    if (auto last = history.GetLastAbGroup()) {
        Params::AddParameter(parameters, "last_ab_test_name", last->abTestId, MODE::KEEP_NEW);
        Params::AddParameter(parameters, "last_ab_group_name", last->abGroupId, MODE::KEEP_NEW);
    }
}

void RemoteSettingsController::CancelPendingDownloads() {
    // The getters are created during RunFunnel, so either can be null if no run has got that far.
    if (_segmentationFileGetter) _segmentationFileGetter->CancelOnlineRemoteGetterHandler();
    if (_configFileGetter) _configFileGetter->CancelOnlineRemoteGetterHandler();
}

// ---- Service ----

RemoteSettingsService::~RemoteSettingsService() = default;

// These are the services AsyncInit looks up in the registry; a new one has to be added in both
// places.
std::vector<const rt::TypeInfo*> RemoteSettingsService::GetDependencyClasses() {
    return {&rt::TypeOf<OnlineCheckerService>(), &rt::TypeOf<AnalyticsService>(),
            &rt::TypeOf<DataCacheLocalNS::DataCacheLocal>(), &rt::TypeOf<DataCache>(),
            &rt::TypeOf<GeoLocationService>(), &rt::TypeOf<OnlineDateService>()};
}

rt::Task<ServiceInitializationResponse::Ptr> RemoteSettingsService::AsyncInit() {
    ServicesManager& registry = ServicesManager::Instance();
    RemoteSettingsServices services;
    services.onlineChecker = registry.GetService<OnlineCheckerService>();
    services.analytics = registry.GetService<AnalyticsService>();
    services.dataCacheLocal = registry.GetService<DataCacheLocalNS::DataCacheLocal>();
    services.dataCache = registry.GetService<DataCache>();
    services.geoLocation = registry.GetService<GeoLocationService>();
    services.onlineDate = registry.GetService<OnlineDateService>();
    // Assigned before Init is awaited, so ResetService can already cancel downloads while start-up
    // is running.
    _controller = std::make_unique<RemoteSettingsController>(services);
    ServiceInitializationResponse::Ptr response = co_await _controller->Init();
    if (InGameEditor::IsAvailable) {
        if (response->status == ServiceStatus::SUCCESS) _commands = RemoteSettingsCommands::Create();
    }
    co_return response;
}

// The controller is kept, so the document and its sections can still be read after a reset.
void RemoteSettingsService::ResetService() {
    if (engine::GameObject* commands = _commands.Get()) engine::Object::Destroy(commands);
    _commands = nullptr;
    if (_controller) _controller->CancelPendingDownloads();
}

// Null stands for several cases: no controller, an absent or blank document, or a section that
// does not convert to `type`. Conversion errors are logged, not thrown.
std::shared_ptr<rt::Object> RemoteSettingsService::GetConfig(const rt::TypeInfo& type) const {
    const std::optional<std::string>& text = Document();
    if (!text || rt::JsonUtility::IsBlank(*text) || !_controller) return nullptr;
    try {
        return rt::JsonUtility::FromJson(_controller->Sections().For(type), type);
    } catch (const std::exception& e) {
        DravLog::Error(std::string("[RemoteSettingsService] GetConfig: ") + e.what());
        return nullptr;
    }
}

std::optional<std::string> RemoteSettingsService::GetSectionJson(const std::string& sectionName) {
    const std::optional<std::string>& text = Document();
    if (!text || !_controller) return std::nullopt;
    const DocumentSections& sections = _controller->Sections();
    // Split sections are looked up directly. Otherwise the whole document is parsed again on each
    // call, which is costly for a caller that asks often.
    if (sections.IsSplit()) {
        auto section = sections.Find(sectionName);
        return section ? std::optional<std::string>(std::string(*section)) : std::nullopt;
    }
    try {
        JSONNodePtr root = JSON::Parse(*text);
        auto object = root ? root->AsObject() : nullptr;
        JSONNodePtr section = object ? object->Find(sectionName) : nullptr;
        if (!section) return std::nullopt;
        return section->ToString();
    } catch (const std::exception& e) {
        DravLog::Error("[RemoteSettingsService] Section \"" + sectionName + "\" unreadable: " + e.what());
        return std::nullopt;
    }
}

const std::optional<std::string>& RemoteSettingsService::Document() const {
    // The method returns a reference, so the case without a controller needs an empty value that
    // outlives the call.
    static const std::optional<std::string> none;
    return _controller ? _controller->Document() : none;
}

std::vector<std::string> RemoteSettingsService::InitIssues() const {
    return _controller ? _controller->InitIssues() : std::vector<std::string>{};
}

REMOTE_FILE_SOURCE RemoteSettingsService::RemoteSettingsSource() const {
    return _controller ? _controller->Source() : REMOTE_FILE_SOURCE::NONE;
}

const SegmentationFile* RemoteSettingsService::GetSegmentationFile() const {
    return _controller ? _controller->GetSegmentationFile() : nullptr;
}

// Finishes at once when there is no controller. With one, the exception for a missing settings
// object reaches whoever awaits this.
rt::Task<void> RemoteSettingsService::ForceRefresh() {
    if (_controller) co_await _controller->GetRemoteOrCachedData();
}

// The id is taken by value because the coroutine may outlive the caller's string. The preference
// is written before the refresh, as RunFunnel reads it there, and it stays set for later starts
// until it is cleared or replaced.
rt::Task<void> RemoteSettingsService::ForceBaselineAndRefresh(std::string baselineId) {
    RemoteSettingsController::ForceBaseline(baselineId);
    co_await ForceRefresh();
}

rt::Task<void> RemoteSettingsService::ForceAbGroupAndRefresh(std::string testId, std::string groupId) {
    RemoteSettingsController::ForceAbGroup(testId, groupId);
    co_await ForceRefresh();
}

rt::Task<void> RemoteSettingsService::ClearForcedAndRefresh() {
    // Cleared first, so that the refresh already picks by the ordinary rules.
    RemoteSettingsController::ClearForced();
    co_await ForceRefresh();
}

}  // namespace Quorim

/*
 * Turns the state of the remote settings into display strings and actions, and runs a panel that
 * forces a baseline or an A/B group. The commands object waits until the settings service has
 * started and then keeps borrowed pointers to it and to the local store; before that its methods
 * work with null pointers and give placeholder answers. The panel parses the stored segmentation
 * file, fills its lists in file order and uses the selected indexes to find the ids to force.
 * Forcing and its removal both end in a service reset and a load of scene 0.
 */
#include "remote/remote_settings_commands.h"

#include <functional>
#include <optional>

#include "data/local/data_cache_local.h"
#include "data/online/cloud/data_cache.h"
#include "foundation/tasks_extensions.h"
#include "platform/engine/application.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/prefab.h"
#include "platform/engine/preferences.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"
#include "platform/runtime/task_delay.h"
#include "remote/remote_settings_config.h"
#include "remote/remote_settings_service.h"
#include "services/core/services_manager.h"

namespace Quorim {
namespace {

// Shown in place of a missing value. The UTF-8 bytes are spelled out so that the encoding of the
// source does not matter.
constexpr const char* kNone = "\xC3\x98";  // "Ø"

// When the settings came from the asset, the display getters answer with the configured default
// baseline and do not look at the picked record. A null service counts as not using the asset.
bool UsesAssetDefault(const RemoteSettingsService* service) {
    return service && service->RemoteSettingsSource() == REMOTE_FILE_SOURCE::SETTINGS_ASSET;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

engine::GameObject* RemoteSettingsCommands::Create() {
    engine::GameObject* object = engine::GameObject::Create(OBJECT_NAME);
    object->AddComponent<RemoteSettingsCommands>();
    return object;
}

// Start cannot wait for a coroutine, so the task is handed over to run in the background with its
// exceptions handled.
void RemoteSettingsCommands::Start() { TasksExtensions::HandleBackgroundException(WaitForService()); }

rt::Task<void> RemoteSettingsCommands::WaitForService() {
    ServicesManager& registry = ServicesManager::Instance();
    // The object can be destroyed during a delay. This reference then turns false, and it is
    // checked before any member is touched again.
    engine::Ref<RemoteSettingsCommands> self(this);
    // Polls about every 16 milliseconds, close to one frame at 60 per second.
    while (registry.GetServiceStatus<RemoteSettingsService>() == ServiceStatus::IN_PROGRESS) {
        co_await rt::Delay(16);
        if (!self) co_return;
    }
    // Any final status but success removes the whole object, so commands do not stay around
    // without a service.
    if (registry.GetServiceStatus<RemoteSettingsService>() != ServiceStatus::SUCCESS) {
        engine::Debug::LogWarning("Destroying RemoteSettingsCommands, RemoteSettingsService failed to init!");
        engine::Object::Destroy(gameObject());
        co_return;
    }
    _service = registry.GetService<RemoteSettingsService>();
    _local = registry.GetService<DataCacheLocalNS::DataCacheLocal>();
    // Keeps the commands alive across scene loads, including the one the panel triggers in
    // Restart.
    engine::Object::DontDestroyOnLoad(gameObject());
}

std::string RemoteSettingsCommands::GetPickedConfigType() const {
    if (UsesAssetDefault(_service)) return "BASELINE";
    // Before the service is ready the store pointer is null, and only the memory copy of the
    // record can answer.
    auto picked = PickedConfig::Get(_local);
    return picked ? picked->ConfigTypeString() : "NONE";
}

std::string RemoteSettingsCommands::PickedConfigId() const {
    if (UsesAssetDefault(_service)) {
        auto config = RemoteSettingsConfig::Instance();
        return config ? config->defaultBaselineId : kNone;
    }
    auto picked = PickedConfig::Get(_local);
    if (!picked) return kNone;
    if (picked->configType == CONFIG_TYPE::BASELINE) return picked->baselineId;
    // The separator has spaces here, unlike in PickedConfig::ConfigId: "T1 / G2" against "T1/G2".
    if (picked->configType == CONFIG_TYPE::AB_TEST) return picked->abTestId + " / " + picked->abGroupId;
    return kNone;
}

std::string RemoteSettingsCommands::PickedConfigName() const {
    if (UsesAssetDefault(_service)) {
        auto config = RemoteSettingsConfig::Instance();
        return config ? config->defaultBaselineName : kNone;
    }
    auto picked = PickedConfig::Get(_local);
    // The picked record holds ids only, so the names are looked up in the segmentation file.
    // Without a file the lookup ends in a "not found" text, not in the placeholder.
    const SegmentationFile* file = _service ? _service->GetSegmentationFile() : nullptr;
    if (!picked) return kNone;
    if (picked->configType == CONFIG_TYPE::BASELINE) {
        const Baseline* baseline = nullptr;
        if (file && file->TryGetBaseline(picked->baselineId, &baseline)) return baseline->Name();
        return "Baseline not found";
    }
    if (picked->configType == CONFIG_TYPE::AB_TEST) {
        const AbTest* test = nullptr;
        const AbGroup* group = nullptr;
        if (file && file->TryGetAbGroup(picked->abTestId, picked->abGroupId, Segment::GetCurrent(true), true, &test, &group))
            return test->name + " / " + group->name;
        return "Ab Test & Ab Group not found";
    }
    return kNone;
}

// One non-empty key is enough. A key that exists with an empty text does not count, while the
// panel's own message tests only whether the keys exist.
bool RemoteSettingsCommands::IsConfigForced() const {
    for (const char* key : {RemoteSettingsKeys::FORCED_BASELINE, RemoteSettingsKeys::FORCED_AB_TEST,
                            RemoteSettingsKeys::FORCED_AB_GROUP})
        if (!engine::Preferences::GetString(key).empty()) return true;
    return false;
}

std::string RemoteSettingsCommands::RemoteSettingsSource() const {
    return RemoteFileSourceName(_service ? _service->RemoteSettingsSource() : REMOTE_FILE_SOURCE::NONE);
}

std::string RemoteSettingsCommands::ControlString() const {
    if (!_service) return kNone;
    auto dto = _service->GetConfig<RemoteSettingsDebugDto>();
    // A missing section and an empty string look the same to the caller.
    if (!dto || dto->debug.controlString.empty()) return kNone;
    return dto->debug.controlString;
}

void RemoteSettingsCommands::LogConfigs() {
    auto picked = PickedConfig::Get(_local);
    const SegmentationFile* file = _service ? _service->GetSegmentationFile() : nullptr;
    // Points into the loaded segmentation file and copies nothing, so it is used only within this
    // call. It stays null when there is no record, no file or no picked type, and the "Configs not
    // found" error covers those cases.
    const std::vector<ModuleConfigTuple>* tuples = nullptr;
    if (picked && file && picked->configType == CONFIG_TYPE::AB_TEST) {
        const AbTest* test = nullptr;
        const AbGroup* group = nullptr;
        if (!file->TryGetAbGroup(picked->abTestId, picked->abGroupId, Segment::GetCurrent(true), true, &test, &group)) {
            engine::Debug::LogError("Ab Test & Ab Group not found " + Quoted(picked->abTestId) + " / " +
                                    Quoted(picked->abGroupId));
            return;
        }
        tuples = &group->configs;
    } else if (picked && file && picked->configType == CONFIG_TYPE::BASELINE) {
        const Baseline* baseline = nullptr;
        if (!file->TryGetBaseline(picked->baselineId, &baseline)) {
            engine::Debug::LogError("Baseline not found " + Quoted(picked->baselineId));
            return;
        }
        tuples = &baseline->configs;
    }
    if (!tuples || tuples->empty()) {
        engine::Debug::LogError("Configs not found");
        return;
    }
    for (const ModuleConfigTuple& tuple : *tuples)
        engine::Debug::Log("Module : " + Quoted(tuple.moduleId) + " // Config : " + Quoted(tuple.moduleConfigId) +
                           " // Revision : " + Quoted(std::to_string(tuple.moduleConfigRevision)));
}

void RemoteSettingsCommands::ForceRefreshAndRestartGame() {
    if (_service) TasksExtensions::HandleBackgroundException(_service->ForceRefresh());
}

void RemoteSettingsCommands::DeleteCachedConfigsAndQuit() {
    // Read before the deletions, because this record names the key under which the settings
    // document is stored.
    auto picked = PickedConfig::Get(_local);
    bool deleted = _local != nullptr;
    if (_local) {
        // Each delete stands to the left of the && so that it runs even after an earlier one
        // failed; the other way round, the first failure would skip the rest. Having no picked
        // record counts as a failure too, though the remaining keys are still deleted.
        deleted = (picked && _local->DeleteKey(picked->localCacheKey)) && deleted;
        deleted = _local->DeleteKey(RemoteSettingsController::SEGMENTATION_FILE_CACHE_KEY) && deleted;
        deleted = _local->DeleteKey(AbGroupPickHistory::CACHE_KEY) && deleted;
        deleted = _local->DeleteKey(PickedConfig::PICKED_CONFIG_CACHE_KEY) && deleted;
    }
    // The game quits only when every delete succeeded; otherwise it stays open and logs the error.
    if (deleted) {
        engine::Application::Quit();
        return;
    }
    engine::Debug::LogError("Config cache not deleted. Resetting all the data is recommended.");
}

// Only opens the selector panel. The choice itself is made and applied there.
void RemoteSettingsCommands::ForceConfig() {
    const std::shared_ptr<engine::Prefab> panel = engine::Resources::LoadPrefab(RemoteSettingsSelector::RESOURCE_NAME);
    if (!panel) {
        engine::Debug::LogWarning(engine::Resources::LastError());
        return;
    }
    panel->Instantiate();
}

void RemoteSettingsCommands::ResetService() {
    if (_service) _service->ResetService();
}

// ---- Selector panel ----

void RemoteSettingsSelector::Awake() {
    // Adds a click handler and records the button with its listener id, which OnDestroy needs to
    // remove it. Buttons not assigned in the panel are skipped.
    auto listen = [this](engine::Button* button, void (RemoteSettingsSelector::*action)()) {
        if (button) _listeners.emplace_back(button, button->onClick.AddListener([this, action] { (this->*action)(); }));
    };
    listen(_submit, &RemoteSettingsSelector::Submit);
    listen(_stopForcing, &RemoteSettingsSelector::StopForcing);
    listen(_close, &RemoteSettingsSelector::Close);
    if (_MainSelectDropdown)
        _listeners.emplace_back(_MainSelectDropdown, _MainSelectDropdown->onValueChanged.AddListener([this](int v) {
            // 0 stands for baselines, any other value for A/B tests.
            mainSelection = v;
            RefreshOptions();
        }));
    if (_settingsDropdown)
        _listeners.emplace_back(_settingsDropdown, _settingsDropdown->onValueChanged.AddListener([this](int v) {
            settingsSelection = v;
            RefreshAbTestOptions();
        }));
    if (_abTestGroups)
        _listeners.emplace_back(_abTestGroups, _abTestGroups->onValueChanged.AddListener([this](int v) { groupSelection = v; }));

    // Submit does nothing while the panel is busy, so no choice can be sent before the lists are
    // filled.
    SetBusy(true);
    DataCache* cache = ServicesManager::Instance().GetService<DataCache>(true);
    // Stays empty when the cache or its local part is missing, which leads to the same message as
    // an empty stored file.
    CachedRemoteFile cached;
    if (cache && cache->Local())
        cached = cache->GetObject<CachedRemoteFile>(RemoteSettingsController::SEGMENTATION_FILE_CACHE_KEY, {}, true);
    // The text is kept, and later steps parse it again to get from indexes to groups and ids.
    _segmentationText = cached.data;
    _baselines.clear();
    _abTests.clear();
    bool faulty = true;
    if (_segmentationText.empty()) {
        SetMessage("Couldn't find the Segmentation File in the Player Prefs. Please run the game to refresh your data.", kRed);
    } else {
        try {
            SegmentationFile file = SegmentationFile::Parse(_segmentationText);
            // The names keep the order of the file, because Submit uses the list index directly as
            // an index into the file's baselines or tests.
            for (const Baseline& baseline : file.baselines) _baselines.push_back(baseline.Name());
            for (const AbTest& test : file.abTests) _abTests.push_back(test.name);
            // Cleared last, so a parse that throws leaves the file marked as faulty.
            faulty = false;
        } catch (const std::exception&) {
            SetMessage("Segmentation File in the Player Prefs in broken. Please clear your Player Prefs and run the game "
                       "again to refresh your data.",
                       kRed);
        }
    }
    if (!faulty) {
        // A forced baseline is reported ahead of a forced group if both are present. A group is
        // reported only when both its test key and its group key exist.
        if (engine::Preferences::HasKey(RemoteSettingsKeys::FORCED_BASELINE)) {
            SetMessage("Currently forcing baseline " + engine::Preferences::GetString(RemoteSettingsKeys::FORCED_BASELINE) + ".",
                       kPlain);
        } else if (engine::Preferences::HasKey(RemoteSettingsKeys::FORCED_AB_TEST) &&
                   engine::Preferences::HasKey(RemoteSettingsKeys::FORCED_AB_GROUP)) {
            SetMessage("Currently forcing ab group " + engine::Preferences::GetString(RemoteSettingsKeys::FORCED_AB_TEST) + " / " +
                           engine::Preferences::GetString(RemoteSettingsKeys::FORCED_AB_GROUP) + ".",
                       kPlain);
        } else {
            SetMessage("Currently not forcing anything.", kPlain);
            // There is nothing to stop, so the button is disabled below. With a faulty file this
            // branch is not reached and the flag keeps its earlier value.
            stopForcingEnabled = false;
        }
    }
    if (_stopForcing) _stopForcing->interactable = stopForcingEnabled;
    // Groups belong to A/B tests, and the panel opens with the baselines listed.
    if (_abTestGroups) _abTestGroups->gameObject()->SetActive(false);
    Fill(_settingsDropdown, settingsOptions, _baselines, _baselinesHashCode);
    SetBusy(false);
}

void RemoteSettingsSelector::OnDestroy() {
    for (const auto& [control, id] : _listeners) {
        // The handlers capture this panel and must not outlive it. A control may have been
        // destroyed first, so it is checked before it is used.
        if (!engine::Object::IsAlive(control)) continue;
        if (auto* button = dynamic_cast<engine::Button*>(control))
            button->onClick.RemoveListener(id);
        else if (auto* list = dynamic_cast<engine::Dropdown*>(control))
            list->onValueChanged.RemoveListener(id);
    }
    _listeners.clear();
}

void RemoteSettingsSelector::SetBusy(bool on) {
    busy = on;
    if (_loader) _loader->SetActive(on);
}

void RemoteSettingsSelector::SetMessage(const std::string& text, engine::Color color) {
    // The message is kept in the fields as well, so it can be read even when no text control is
    // assigned.
    tooltip = text;
    tooltipColor = color;
    if (_tooltip) {
        _tooltip->text = text;
        _tooltip->color = color;
    }
}

void RemoteSettingsSelector::Fill(engine::Dropdown* list, std::vector<std::string>& shown, const std::vector<std::string>& names,
                                  std::int64_t& hash) {
    std::int64_t h = static_cast<std::int64_t>(names.size());
    for (const std::string& name : names) h = h * 31 + static_cast<std::int64_t>(std::hash<std::string>{}(name) & 0xFFFFFFF);
    // The list is left alone only if both the hash and the names match; comparing the names rules
    // out a hash collision. Callers write -1 into a hash to have the list filled again.
    if (h == hash && shown == names) return;
    hash = h;
    shown = names;
    if (!list) return;
    list->ClearOptions();
    list->options = names;
    // Set without notification, so that the handlers added in Awake do not run in the middle of a
    // refill.
    list->SetValueWithoutNotify(0);
    list->RefreshShownValue();
}

void RemoteSettingsSelector::RefreshOptions() {
    if (mainSelection == 0) {
        if (_abTestGroups) _abTestGroups->gameObject()->SetActive(false);
        groupOptions.clear();
        // One dropdown shows baselines and tests in turn. Whenever one kind is shown, the stored
        // hash of the other is invalidated, so switching back fills the list again.
        _abGroupsHashCode = -1;
        Fill(_settingsDropdown, settingsOptions, _baselines, _baselinesHashCode);
        _abTestsHashCode = -1;
        return;
    }
    Fill(_settingsDropdown, settingsOptions, _abTests, _abTestsHashCode);
    _baselinesHashCode = -1;
    // With no tests Submit finds no index in range, so it forces nothing.
    if (_abTests.empty()) {
        SetMessage("There are no Ab Tests in your game.", kYellow);
        return;
    }
    settingsSelection = 0;
    RefreshAbTestOptions();
}

void RemoteSettingsSelector::RefreshAbTestOptions() {
    // Baselines have no groups, and without the text there is nothing to parse.
    if (mainSelection == 0 || _segmentationText.empty()) return;
    _abGroups.clear();
    try {
        SegmentationFile file = SegmentationFile::Parse(_segmentationText);
        // An index out of range, like a failed parse, leaves the group list empty.
        if (settingsSelection >= 0 && settingsSelection < static_cast<int>(file.abTests.size()))
            for (const AbGroup& group : file.abTests[settingsSelection].groups) _abGroups.push_back(group.name);
    } catch (const std::exception&) {
    }
    if (_abTestGroups) _abTestGroups->gameObject()->SetActive(true);
    groupSelection = 0;
    Fill(_abTestGroups, groupOptions, _abGroups, _abGroupsHashCode);
}

void RemoteSettingsSelector::Submit() {
    // The busy flag stays set after a successful choice, so a second click before the scene
    // changes has no effect.
    if (busy || _segmentationText.empty()) return;
    SetBusy(true);
    std::optional<SegmentationFile> file;
    try {
        file = SegmentationFile::Parse(_segmentationText);
    } catch (const std::exception&) {
    }
    auto within = [](int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; };
    // The test index is checked before it is used to reach the groups. Both must be in range, so
    // an A/B test without groups cannot be submitted.
    if (file && mainSelection != 0 && within(settingsSelection, file->abTests.size()) &&
        within(groupSelection, file->abTests[settingsSelection].groups.size())) {
        const AbTest& test = file->abTests[settingsSelection];
        RemoteSettingsController::ForceAbGroup(test.abTestId, test.groups[groupSelection].groupId);
    } else if (file && mainSelection == 0 && within(settingsSelection, file->baselines.size())) {
        RemoteSettingsController::ForceBaseline(file->baselines[settingsSelection].baselineId);
    } else {
        // Nothing was forced, so the panel is released for another try and the game does not
        // restart.
        SetBusy(false);
        return;
    }
    Restart();
}

void RemoteSettingsSelector::StopForcing() {
    // Cleared before the restart, so that the reset does not run with the old choice still in
    // place.
    RemoteSettingsController::ClearForced();
    Restart();
}

void RemoteSettingsSelector::Close() { engine::Object::Destroy(gameObject()); }

void RemoteSettingsSelector::Restart() {
    // The service is reset before the scene loads. If there is no service, the scene is loaded all
    // the same.
    if (auto* service = ServicesManager::Instance().GetService<RemoteSettingsService>(true)) service->ResetService();
    engine::SceneManager::LoadScene(0);
}

}  // namespace Quorim

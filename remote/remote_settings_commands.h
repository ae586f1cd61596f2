#pragma once
// The remote settings' debug tools, which exist only where the in-game editor does: the command
// component (the chosen configuration, its modules, refresh, cache clearing, reset) and the
// selector panel that forces a baseline or an A/B group for the next start-up.
// Main thread only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/runtime/task.h"

namespace engine {
class Button;
class Dropdown;
class Selectable;
class Text;
}  // namespace engine

namespace Quorim {

class RemoteSettingsService;
class SegmentationFile;
namespace DataCacheLocalNS {
class DataCacheLocal;
}

class RemoteSettingsCommands : public engine::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "RemoteSettingsCommands";
    // The "RemoteSettingsCommands" object with this component.
    static engine::GameObject* Create();

    void Start() override;

    // What the editor shows; while the settings object's default document is in use the first
    // three describe that default.
    std::string GetPickedConfigType() const;
    std::string PickedConfigId() const;
    std::string PickedConfigName() const;
    bool IsConfigForced() const;
    std::string RemoteSettingsSource() const;
    std::string ControlString() const;

    void LogConfigs();
    void ForceRefreshAndRestartGame();
    void DeleteCachedConfigsAndQuit();
    void ForceConfig();
    void ResetService();

    // Tests: the services the component works on, without the registry.
    void Use(RemoteSettingsService* service, DataCacheLocalNS::DataCacheLocal* local) {
        _service = service;
        _local = local;
    }

private:
    rt::Task<void> WaitForService();

    RemoteSettingsService* _service = nullptr;
    DataCacheLocalNS::DataCacheLocal* _local = nullptr;
};

// The selector panel (template "SettingsSelector"): lists baselines or A/B tests and their groups
// from the cached segmentation file, forces the choice and restarts. Its lists are rebuilt only
// when the array they show changed.
class RemoteSettingsSelector : public engine::Behaviour {
public:
    static constexpr const char* RESOURCE_NAME = "SettingsSelector";
    static constexpr engine::Color kRed{1, 0, 0, 1}, kYellow{1, 235 / 255.f, 4 / 255.f, 1}, kPlain{1, 1, 1, 1};

    // The panel's parts (template data).
    engine::GameObject* _loader = nullptr;  // the busy indicator
    engine::Text* _tooltip = nullptr;
    engine::Dropdown *_MainSelectDropdown = nullptr, *_settingsDropdown = nullptr, *_abTestGroups = nullptr;
    engine::Button *_stopForcing = nullptr, *_submit = nullptr, *_close = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // 0: baselines; otherwise A/B tests.
    int mainSelection = 0;
    int settingsSelection = 0;
    int groupSelection = 0;
    bool busy = false;
    std::string tooltip;
    engine::Color tooltipColor = kPlain;
    bool stopForcingEnabled = true;
    std::vector<std::string> settingsOptions;
    std::vector<std::string> groupOptions;

    void RefreshOptions();
    void RefreshAbTestOptions();
    void Submit();
    void StopForcing();
    void Close();

private:
    void Restart();
    void SetBusy(bool on);
    void SetMessage(const std::string& text, engine::Color color);
    // Shows `names` in the list unless it shows them already (same array hash).
    static void Fill(engine::Dropdown* list, std::vector<std::string>& shown, const std::vector<std::string>& names,
                     std::int64_t& hash);

    std::vector<std::string> _baselines;
    std::vector<std::string> _abTests;
    std::vector<std::string> _abGroups;
    std::int64_t _baselinesHashCode = -1, _abTestsHashCode = -1, _abGroupsHashCode = -1;
    std::string _segmentationText;
    std::vector<std::pair<engine::Selectable*, int>> _listeners;
};

}  // namespace Quorim

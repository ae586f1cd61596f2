#pragma once
// The remote settings' debug tools, which exist only where the in-game editor does: the command
// component (the chosen configuration, its modules, refresh, cache clearing, reset) and the
// selector panel that forces a baseline or an A/B group for the next start-up.
// Main thread only.
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"
#include "platform/runtime/task.h"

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

// The selector panel: lists baselines or A/B tests and their groups from the cached segmentation
// file, forces the choice and restarts.
class RemoteSettingsSelector : public engine::Behaviour {
public:
    static constexpr const char* RESOURCE_NAME = "SettingsSelector";

    void Awake() override;

    // 0: baselines; otherwise A/B tests.
    int mainSelection = 0;
    int settingsSelection = 0;
    int groupSelection = 0;
    bool busy = false;
    std::string tooltip;
    std::string tooltipColour;  // "red", "yellow" or "" (plain)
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

    std::vector<std::string> _baselines;
    std::vector<std::string> _abTests;
    std::vector<std::string> _abGroups;
    std::string _segmentationText;
};

}  // namespace Quorim

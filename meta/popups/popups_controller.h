#pragma once
// The popups module: a per-scene controller that makes the configured popups once (inactive
// until shown), decides which may be shown (a cooldown counted in popup requests, a block while
// interstitial ads are due) and shows a given popup or a random one (a forced popup by priority,
// else a weighted draw).
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/neighbours/ads_pacing.h"
#include "game/statics/scene_singleton.h"
#include "meta/meta_event.h"

namespace engine {
class Animator;
class Prefab;
class Transform;
}  // namespace engine

namespace Quorim::Tavo::PopupsManager {

class PopupColorPaletteScriptable;

enum class PopupDisplayMode : int { SemiRandom = 0, ForcedIfAvailable = 1 };

class Popup : public engine::Behaviour {
public:
    virtual void Init() {}
    virtual void Show();
    virtual void Hide();
    virtual bool CanBeShown();
    bool HasPassedFrequencyLimit() const;
    bool IsBlockedByInterstitial() const;

    engine::Animator* animator = nullptr;
    PopupDisplayMode displayMode = PopupDisplayMode::SemiRandom;
    int randomWeight = 1;
    int showPriority = 0;
    int callFrequencyCooldown = 0;
    bool blockPopupAfterAd = false;
    ActionEvent OnPopupShow, OnPopupHide;
    int _lastCalled = -1;
};

class PopupConfig {
public:
    std::string id;
    std::shared_ptr<engine::Prefab> template_;
    Popup* popup = nullptr;
};

class PopupsController : public SceneSingleton<PopupsController> {
public:
    // The scene's start-up call. A configuration whose id is taken stops it with an exception.
    virtual void Init();
    // The scene's start: Init, its failure logged so that the scene goes on.
    void Start() override;

    virtual void ShowPopup(const std::string& id, bool forceShow);
    virtual void ShowGDPRPopup(const std::string& location);
    virtual Popup* GetPopupById(const std::string& id);
    template <class T> T* GetPopupById(const std::string& id) { return dynamic_cast<T*>(GetPopupById(id)); }
    template <class T> T* GetPopupOfType() {
        for (const PopupConfig& config : popupsConfig)
            if (T* popup = dynamic_cast<T*>(config.popup)) return popup;
        return nullptr;
    }
    // Empty when there is none.
    template <class T> std::vector<T*> GetAllPopupsOfType() {
        std::vector<T*> found;
        for (const PopupConfig& config : popupsConfig)
            if (T* popup = dynamic_cast<T*>(config.popup)) found.push_back(popup);
        return found;
    }
    virtual void ShowRandomPopup();
    virtual std::vector<const PopupConfig*> GetDisplayablePopups();
    void ResetService() {}

    engine::Transform* popupsRootTransform = nullptr;
    std::vector<PopupConfig> popupsConfig;
    std::shared_ptr<PopupColorPaletteScriptable> colorPalette;
    int showPopupCounter = 0;

protected:
    void ShowAndReport(const PopupConfig& config);
    // Empty until Init fills it.
    std::map<std::string, size_t> _popupsById;
    bool _initDone = false;
};

// The game's controller: the module's behaviour as it is.
class SubPopupsController : public PopupsController {};

}  // namespace Quorim::Tavo::PopupsManager

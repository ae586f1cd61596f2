#pragma once
// BanniereBehaviour: a banner advertising the daily race of the day: the city logo, the countdown
// to midnight (written by the daily race controller while Parent is active) and the reward
// previews (3D previews of the items still to win, coins for the tiers paid in coins).
// It registers itself with the daily race controller when it is created.
// Main thread only.
#include <memory>
#include <vector>

#include "game/daily/screens/preview_ref.h"
#include "platform/engine/behaviour.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Quorim {

class BanniereBehaviour : public engine::Behaviour {
  public:
    // Editor data.
    engine::GameObject* Parent = nullptr;
    engine::Text* RemainingText = nullptr;
    engine::Image* Logo = nullptr;
    std::vector<PreviewRef*> PreviewRefs;  // one per reward tier 0..2

    // Shows the current race's city logo (none without a race or for a town without a logo).
    void SetLogo();
    // Slot `index` shows the sprite in plain white and hides its 3D preview surface.
    void SetCoinImage(int index, std::shared_ptr<engine::Sprite> sprite);
    // The banner's button: enters the daily race, or closes the shop when already in it.
    void ClickOnBanniere();
    // Whether the banner is registered with a controller.
    bool IsRegistered() const { return _registered; }
    // Registers with the scene's daily race controller when not done yet; whether it is.
    bool Register();
    // Called by the controller when it places a race: the logo follows it, and a banner shown
    // before any race was placed (so with nothing to preview yet) starts its previews now.
    void OnRacePlaced();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void DisplayItemRender();

    bool _registered = false;
    // The previews of the placed race were asked for since the banner was last shown.
    bool _rendered = false;
};

}  // namespace Quorim

#pragma once
// engine::CanvasGroup: fades a UI subtree and switches its input. Its interactable and
// blocksRaycasts flags apply to every control below it, together with those of the groups above,
// up to (and including) a group with ignoreParentGroups. A disabled group counts for nothing.
// Main thread only.
#include "platform/engine/behaviour.h"

namespace engine {

class CanvasGroup : public Behaviour {
public:
    float alpha() const { return alpha_; }
    void set_alpha(float a);  // clamped to 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Whether the groups over `g` (its own included) let its controls be used.
    static bool AllowsInteraction(const GameObject& g);
    // Whether the groups over `g` let pointers hit its graphics.
    static bool AllowsRaycasts(const GameObject& g);
    // The product of the alphas of the groups over `g`.
    static float EffectiveAlpha(const GameObject& g);

private:
    float alpha_ = 1;
};

}  // namespace engine

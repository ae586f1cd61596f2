#pragma once
// Safe-area containers: set the anchors of a rect transform so that it covers exactly a safe
// rectangle of the screen (in pixels, origin bottom-left), after per-side minimum margins and
// per-axis opt-outs; recomputed only on a frame after something that affects the result changed.
// Main thread only.
#include <array>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui/driven_rect_transform_tracker.h"
#include "platform/engine/ui/layout_group.h"

namespace Quorim {

struct SafeAreaVersion {
    static constexpr const char* Version = "1.2.0-preview-utils-breakdown.1";
};

class ASafeAreaContainer : public engine::Behaviour {
public:
    engine::RectTransform* rectTransformTarget = nullptr;
    engine::RectTransform* rectTransformCanvas = nullptr;
    bool _conformX = true;
    bool _conformY = true;
    engine::RectOffset _minimumOffset;

    void Awake() override { OnSceneCreate(); }
    void OnEnable() override { UpdateRectTransformTracker(); }
    void OnDisable() override { drivenRectTransformTracker.Clear(); }
    void Update() override { CheckSafeArea(); }
    // The editor's hook when the settings change.
    void OnValidate();
    engine::RectOffset GetSafeAreaOffset() const;
    engine::Rect LastSafeArea() const { return _lastSafeArea; }
    const engine::DrivenRectTransformTracker& Tracker() const { return drivenRectTransformTracker; }

protected:
    virtual void UpdateRectTransformTracker() = 0;
    virtual engine::Rect GetSafeArea() = 0;
    virtual std::string GetContainerName() = 0;
    virtual void OnSceneCreate();
    bool FindTargets();
    void CheckSafeArea();
    void ApplySafeArea(engine::Rect r);

    engine::DrivenRectTransformTracker drivenRectTransformTracker;

private:
    engine::ScreenOrientation _lastOrientation = engine::ScreenOrientation::AutoRotation;
    bool _lastConformX = true, _lastConformY = true;
    engine::Rect _lastSafeArea{0, 0, 0, 0};
    int _lastScreenSize[2] = {0, 0};
    engine::Vector2 _lastCanvasSize;
    engine::Vector3 _lastCanvasLocalScale{0, 0, 0};
    engine::Vector3 _lastCanvasLocalPosition{0, 0, 0};
};

class SimpleSafeAreaContainer : public ASafeAreaContainer {
protected:
    void UpdateRectTransformTracker() override;
    engine::Rect GetSafeArea() override { return engine::Screen::safeArea(); }
    std::string GetContainerName() override { return "SimpleSafeAreaContainer"; }
};

class DeviceNotchChecker {
public:
    static bool HasNotch() { return false; }
};

}  // namespace Quorim

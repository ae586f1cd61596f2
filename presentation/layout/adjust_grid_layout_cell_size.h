#pragma once
// AdjustGridLayoutCellSize: resizes the cells of the grid layout on the same object so that its
// fixed number of columns (or rows) fills the grid's rectangle, keeping each cell's aspect. Once
// asked, it refits in the late phase of every frame, following changes of its rectangle and
// children. Main thread only.
#include "platform/engine/behaviour.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/layout_group.h"

namespace Quorim {

struct AdjustgridlayoutcellsizeVersion {
    static constexpr const char* Version = "1.0.0";
};

class AdjustGridLayoutCellSize : public engine::Behaviour {
public:
    bool adjustBothAxis = true;

    void UpdateCellSize() { shouldUpdate = true; }
    void OnEnable() override { UpdateCellSize(); }
    void LateUpdate() override {
        if (shouldUpdate) DoUpdateCellSize();
    }
    // One refit now.
    void DoUpdateCellSize();

private:
    engine::GridLayoutGroup* _gridlayout = nullptr;
    bool shouldUpdate = false;
    int maxConstraintCount = 0;
    engine::RectTransform* layoutRect = nullptr;
};

}  // namespace Quorim

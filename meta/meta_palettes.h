#pragma once
// The colour palettes of the chest room and of the popups: the presentation palette with a fixed,
// ordered list of material names. Their editor-time check runs the palette's own check first;
// a palette holding fewer materials than its names is emptied (filling it again is an editor step).
#include <string>
#include <vector>

#include "presentation/layout/color_palette_scriptable.h"

namespace Quorim {

class FixedNamesColorPalette : public ColorPaletteScriptable {
public:
    void OnValidate() override;
    virtual const std::vector<std::string>& MaterialNamesInOrder() const = 0;
    // The per-name hook of the editor's refill; nothing here.
    virtual void SubAddMaterial(const std::string&) {}
};

namespace Tavo::ChestRoom {
class ChestRoomColorPaletteScriptable : public FixedNamesColorPalette {
public:
    const std::vector<std::string>& MaterialNamesInOrder() const override;
};
}  // namespace Tavo::ChestRoom

namespace Tavo::PopupsManager {
class PopupColorPaletteScriptable : public FixedNamesColorPalette {
public:
    const std::vector<std::string>& MaterialNamesInOrder() const override;
};
}  // namespace Tavo::PopupsManager

}  // namespace Quorim

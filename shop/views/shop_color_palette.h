#pragma once
// The shop's colour palette: the named materials of the shop's screens, in order. Its check drops a
// material list shorter than the names (filling the slots is editor work). Main thread only.
#include <array>

#include "presentation/layout/color_palette_scriptable.h"

namespace Quorim::Tavo::Shop {

class ShopColorPaletteScriptable : public ColorPaletteScriptable {
public:
    static constexpr std::array<const char*, 17> MaterialNames = {
        "BackButtonBgMat", "BgMat", "LockedBorderMat", "LockedBgMat", "MiscUIMat", "PageButtonMat",
        "RandomButtonBorderMat", "RandomButtonLeftMat", "RandomButtonRightMat", "SelectedBorderMat", "ShadowMat",
        "TextMat", "TopBgMat", "UnlockedBgMat", "UnlockedBorderMat", "TitleBgMat", "SelectedBgMat"};

    void OnValidate() override {
        ColorPaletteScriptable::OnValidate();
        if (materials.size() < MaterialNames.size()) {
            materials.clear();
            materialNames.clear();
        }
    }
};

}  // namespace Quorim::Tavo::Shop

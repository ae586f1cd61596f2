/*
 * Supplies the fixed material names of the chest room and popup palettes, and empties a palette
 * that is too short for its list.
 */
#include "meta/meta_palettes.h"

namespace Quorim {

void FixedNamesColorPalette::OnValidate() {
    ColorPaletteScriptable::OnValidate();
    // Only a shortfall clears the two lists: for the nine popup names, eight materials are
    // dropped, while nine or more are kept.
    if (materials.size() < MaterialNamesInOrder().size()) {
        materials.clear();
        materialNames.clear();
    }
}

const std::vector<std::string>& Tavo::ChestRoom::ChestRoomColorPaletteScriptable::MaterialNamesInOrder() const {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const std::vector<std::string> names = {"HomeButtonMat", "TextMat",       "ShadowMat",   "ChestBgMat",
                                                   "ChestFrameMat", "ChestOpenedBgMat", "TitleBgMat", "ChestRoomBgMat",
                                                   "ButtonBg1Mat",  "ButtonBg2Mat"};
    return names;
}

const std::vector<std::string>& Tavo::PopupsManager::PopupColorPaletteScriptable::MaterialNamesInOrder() const {
    static const std::vector<std::string> names = {"BgOverlayMat",       "BgPopupMat",       "BgShadowMat",
                                                   "BtnConfirmMat",      "BtnRewardedBg1Mat", "BtnRewardedBg2Mat",
                                                   "BtnRewardedIconMat", "TextAndStrokeMat", "TextSecondaryMat"};
    return names;
}

}  // namespace Quorim

/*
 * Keeps the palette's materials and its saves in step, and pushes the colours of one save onto the
 * materials. Names link the two sides: adding or removing a material edits the saves as well, and
 * applying looks each palette name up in the save, so the order inside a save does not matter.
 * Applying by index also moves the selection, while applying by name or by reference leaves it
 * alone.
 */
#include "presentation/layout/color_palette_scriptable.h"

#include <algorithm>

#include "platform/engine/debug_log.h"

namespace Quorim {
namespace {
int IndexOf(const std::vector<std::string>& v, const std::string& s) {
    auto it = std::find(v.begin(), v.end(), s);
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}
}  // namespace

using Save = ColorPaletteScriptable::ColorPaletteSave;

// A name repeated in the list is taken once, because AddMaterial refuses duplicates.
Save::ColorPaletteSave(std::string n, engine::Color c, const std::vector<std::string>& names) : name(std::move(n)) {
    for (auto& m : names) AddMaterial(m, c);
}

bool Save::AddMaterial(const std::string& materialName, engine::Color c) {
    if (IndexOf(materialNames, materialName) >= 0) return false;
    materialNames.push_back(materialName);
    materialColors.push_back(c);
    return true;
}

bool Save::RemoveMaterial(const std::string& materialName) {
    int i = IndexOf(materialNames, materialName);
    if (i < 0) return false;
    materialNames.erase(materialNames.begin() + i);
    // Removing the same position from both lists keeps the remaining names and colours paired. The
    // check covers a colour list shorter than the name list.
    if (i < static_cast<int>(materialColors.size())) materialColors.erase(materialColors.begin() + i);
    return true;
}

Save Save::Clone(const std::string& newName) const {
    Save s(newName);
    s.materialNames = materialNames;
    s.materialColors = materialColors;
    return s;
}

bool ColorPaletteScriptable::AddMaterial(const std::string& name, engine::Material* material) {
    if (IndexOf(materialNames, name) >= 0) return false;
    materialNames.push_back(name);
    materials.push_back(material);
    // Existing saves get white for the new material, but a save that already lists the name keeps
    // its colour.
    for (auto& s : saves) s.AddMaterial(name, engine::Color::white());
    return true;
}

bool ColorPaletteScriptable::RemoveMaterial(const std::string& name) {
    int i = IndexOf(materialNames, name);
    if (i < 0) return false;
    if (i < static_cast<int>(materials.size())) materials.erase(materials.begin() + i);
    for (auto& s : saves) s.RemoveMaterial(name);
    // Must stay last: name may refer to an element of this very list, and erasing it earlier would
    // change the text the saves are searched for.
    materialNames.erase(materialNames.begin() + i);
    return true;
}

bool ColorPaletteScriptable::ApplySave(int index) {
    if (index < 0 || index >= static_cast<int>(saves.size())) return false;
    selectedSave = index;
    return ApplySave(saves[static_cast<size_t>(index)]);
}

// With duplicate save names the first one wins.
bool ColorPaletteScriptable::ApplySave(const std::string& saveName) {
    for (auto& s : saves)
        if (s.name == saveName) return ApplySave(s);
    return false;
}

bool ColorPaletteScriptable::ApplySave(const ColorPaletteSave& save) {
    for (size_t i = 0; i < materialNames.size(); ++i) {
        int at = IndexOf(save.materialNames, materialNames[i]);
        engine::Color c = at >= 0 && at < static_cast<int>(save.materialColors.size())
                              ? save.materialColors[static_cast<size_t>(at)]
                              : engine::Color::white();
        engine::Material* m = i < materials.size() ? materials[i] : nullptr;
        if (!m) {
            engine::Debug::Log("Color Palette: Material `" + materialNames[i] + "` is null, can't apply color.");
            // A null material is logged and skipped, so the others still get their colours and the
            // result is still true.
            continue;
        }
        m->set_color(c);
    }
    return true;
}

void ColorPaletteScriptable::CreateSave(const std::string& name, const std::vector<std::string>* names) {
    CreateSave(name, engine::Color::white(), names);
}

void ColorPaletteScriptable::CreateSave(const std::string& name, engine::Color c, const std::vector<std::string>* names) {
    // A null list means the materials the palette holds now.
    saves.emplace_back(name, c, names ? *names : materialNames);
}

void ColorPaletteScriptable::DuplicateCurrentSave(const std::string& newName) {
    ColorPaletteSave* current = GetCurrentSave();
    if (!current) return;
    // current points into saves, and this push may move the elements, so it must not be read
    // afterwards.
    saves.push_back(current->Clone(newName));
    selectedSave = static_cast<int>(saves.size()) - 1;
}

void ColorPaletteScriptable::DeleteCurrentSave() {
    if (selectedSave >= 0 && selectedSave < static_cast<int>(saves.size())) saves.erase(saves.begin() + selectedSave);
    // The selection returns to the first save without applying its colours.
    selectedSave = 0;
}

engine::Material* ColorPaletteScriptable::GetMaterial(const std::string& name) const {
    return GetMaterial(IndexOf(materialNames, name));
}
engine::Material* ColorPaletteScriptable::GetMaterial(int index) const {
    return index >= 0 && index < static_cast<int>(materials.size()) ? materials[static_cast<size_t>(index)] : nullptr;
}

ColorPaletteScriptable::ColorPaletteSave* ColorPaletteScriptable::GetCurrentSave() {
    // OnValidate creates a save when there are none, so null is left for an index outside a list
    // that has entries.
    if (saves.empty()) OnValidate();
    if (selectedSave < 0 || selectedSave >= static_cast<int>(saves.size())) return nullptr;
    return &saves[static_cast<size_t>(selectedSave)];
}

void ColorPaletteScriptable::OnValidate() {
    if (saves.empty()) CreateSave("White");
    // This fallback also recolours the materials, since ApplySave(0) does more than set the index.
    if (selectedSave < 0 || selectedSave >= static_cast<int>(saves.size())) ApplySave(0);
}

}  // namespace Quorim

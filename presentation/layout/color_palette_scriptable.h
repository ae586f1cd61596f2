/*
 * Lays the palette out as parallel lists: a material name and its pointer share a position, as do
 * a name and a colour within a save. The add and remove methods change both sides of a pair
 * together. The lists are public and can also be edited directly, so position lookups check bounds
 * before reading the second list.
 */
#pragma once
// ColorPaletteScriptable: named colour saves for an ordered list of materials; applying a save
// sets each material's colour (white for a material the save does not list). Main thread only.
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/scriptable_object.h"

namespace Quorim {

struct ColorpaletteVersion {
    static constexpr const char* Version = "1.0.4";
};

class ColorPaletteScriptable : public engine::ScriptableObject {
public:
    struct ColorPaletteSave {
        std::string name;
        std::vector<std::string> materialNames;
        std::vector<engine::Color> materialColors;

        ColorPaletteSave() = default;
        explicit ColorPaletteSave(std::string n) : name(std::move(n)) {}
        ColorPaletteSave(std::string n, engine::Color c, const std::vector<std::string>& names);
        bool AddMaterial(const std::string& materialName, engine::Color c = engine::Color::white());
        bool RemoveMaterial(const std::string& materialName);
        ColorPaletteSave Clone(const std::string& newName) const;
    };

    // An index into saves, so it can fall outside after direct edits; OnValidate then brings it
    // back to 0.
    int32_t selectedSave = 0;
    std::vector<std::string> materialNames;
    // Plain pointers that this class does not delete. An entry may be null, in which case
    // ApplySave logs it and moves on.
    std::vector<engine::Material*> materials;
    std::vector<ColorPaletteSave> saves;

    bool AddMaterial(const std::string& name, engine::Material* material);
    bool RemoveMaterial(const std::string& name);
    bool ApplyCurrentSave() { return ApplySave(selectedSave); }
    // An index outside the saves changes nothing and answers false.
    bool ApplySave(int index);
    bool ApplySave(const std::string& saveName);
    bool ApplySave(const ColorPaletteSave& save);
    // Null names and an empty list differ: null takes the palette's materials, an empty list makes
    // a save without any.
    void CreateSave(const std::string& name, const std::vector<std::string>* names = nullptr);
    void CreateSave(const std::string& name, engine::Color c, const std::vector<std::string>* names = nullptr);
    void DuplicateCurrentSave(const std::string& newName);
    void DeleteCurrentSave();
    std::vector<ColorPaletteSave>& GetSaves() { return saves; }
    const std::vector<std::string>& GetMaterialNames() const { return materialNames; }
    const std::vector<engine::Material*>& GetMaterials() const { return materials; }
    engine::Material* GetMaterial(const std::string& name) const;
    engine::Material* GetMaterial(int index) const;
    // The pointer refers to an element of saves, so adding or deleting a save can invalidate it.
    ColorPaletteSave* GetCurrentSave();
    virtual void OnValidate();
};

}  // namespace Quorim

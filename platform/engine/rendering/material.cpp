/*
 * Creates and copies materials and looks up their properties in one map per kind. Lookups use
 * find, so reading an unset property does not add it and HasProperty is unaffected.
 */
#include "platform/engine/rendering/material.h"

namespace engine {

std::shared_ptr<Material> Material::Create(const std::string& name, const std::string& shader) {
    auto m = std::make_shared<Material>();
    m->set_name(name);
    m->shader = shader;
    return m;
}

// The maps are copied but the textures are shared by both materials.
std::shared_ptr<Material> Material::Clone() const {
    auto m = Create(name(), shader);
    m->colors_ = colors_;
    m->floats_ = floats_;
    m->textures_ = textures_;
    return m;
}

Color Material::GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::clear() : it->second;
}

float Material::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

bool Material::HasProperty(const std::string& property) const {
    // A texture set to null still counts as set.
    return colors_.count(property) || floats_.count(property) || textures_.count(property);
}

}  // namespace engine

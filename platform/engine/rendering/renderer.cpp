/*
 * Gives a renderer its own material copies on demand. materials() puts each copy into materials_
 * in place of the original, so sharedMaterials() returns the copies from then on.
 */
#include "platform/engine/rendering/renderer.h"

#include <algorithm>

namespace engine {

void Renderer::set_sharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty())
        materials_.push_back(std::move(m));
    else
        materials_[0] = std::move(m);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (auto& m : materials_) {
        // Empty slots stay null, and a copy already listed is kept, so repeated calls return the
        // same copies.
        if (!m || std::find(instances_.begin(), instances_.end(), m.get()) != instances_.end()) continue;
        auto copy = m->Clone();
        copy->set_name(m->name() + " (Instance)");
        instances_.push_back(copy.get());
        m = std::move(copy);
    }
    // Forget copies that are no longer assigned, so a freed address is never mistaken for one.
    std::erase_if(instances_, [this](const Material* p) {
        return std::none_of(materials_.begin(), materials_.end(), [p](auto& m) { return m.get() == p; });
    });
    return materials_;
}

std::shared_ptr<Material> Renderer::material() {
    auto all = materials();
    return all.empty() ? nullptr : all[0];
}

}  // namespace engine

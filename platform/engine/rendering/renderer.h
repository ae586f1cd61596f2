#pragma once
// engine::Renderer: what draws an object: an enabled flag and its materials. MeshRenderer and
// SkinnedMeshRenderer add nothing headless.
//
// sharedMaterials are the materials as assigned (shared with every other user); materials()
// gives this renderer's own copies, made on first use and named "<name> (Instance)", so edits
// through it touch this renderer only. Main thread only.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/rendering/material.h"

namespace engine {

class Renderer : public Component {
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool on) { enabled_ = on; }
    int sortingOrder = 0;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void set_sharedMaterials(std::vector<std::shared_ptr<Material>> m) { materials_ = std::move(m); }
    // The first material; null when there is none.
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    // Replaces the first material (adds it when there is none).
    void set_sharedMaterial(std::shared_ptr<Material> m);

    // This renderer's copies (made now for any material that is not one yet).
    std::vector<std::shared_ptr<Material>> materials();
    void set_materials(std::vector<std::shared_ptr<Material>> m) { materials_ = std::move(m); }
    std::shared_ptr<Material> material();
    void set_material(std::shared_ptr<Material> m) { set_sharedMaterial(std::move(m)); }

private:
    bool enabled_ = true;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<const Material*> instances_;  // copies this renderer made
};

class MeshRenderer : public Renderer {};
class SkinnedMeshRenderer : public Renderer {};

}  // namespace engine

/*
 * Finds a skin model's hands and mesh, dresses them with a tag texture and a pair of trail
 * objects, and gives a renderer that has no materials a new named set. OnLoadValidate fills the
 * references that EquipTag and EquipTrail later use; both skip a part that is absent or destroyed.
 * The tag goes onto the last material, the slot RendererMaterials can prepare with a main texture,
 * so the order of _materialNames matters.
 */
#include "game/race/runner/skin_references.h"

#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"

namespace Quorim {

namespace {

// Depth-first search that tests the root itself before its children; with several objects of the
// same name, the first one met in child order wins.
engine::Transform* FindInSubtree(engine::Transform* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->gameObject()->name() == name) return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (engine::Transform* t = FindInSubtree(root->GetChild(i), name)) return t;
    return nullptr;
}

engine::Transform* FindHand(const SkinReferences* self, engine::Transform* root, const char* name) {
    if (engine::Transform* t = FindInSubtree(root, name)) return t;
    // A hand of another skin model is never taken: that model may go (an equipped skin is
    // replaced) while this one keeps the reference.
    engine::GameObject* g = engine::GameObject::Find(name);
    if (!g) return nullptr;
    // A null owner means the object hangs under no skin model, so it may be used; otherwise the
    // owner must be this very component.
    const SkinReferences* owner = g->GetComponentInParent<SkinReferences>();
    return owner == nullptr || owner == self ? g->transform() : nullptr;
}

}  // namespace

void SkinReferences::EquipTag(std::shared_ptr<engine::Sprite> tag) {
    if (!engine::Object::IsAlive(_skinnedMeshRenderer)) return;
    auto materials = _skinnedMeshRenderer->materials();
    if (materials.empty() || !materials.back()) return;
    // A null tag clears the texture instead of leaving the previous one in place.
    materials.back()->SetTexture(MAIN_TEXTURE, tag ? tag->texture : nullptr);
    _skinnedMeshRenderer->set_materials(std::move(materials));
}

void SkinReferences::EquipTrail(std::shared_ptr<engine::Prefab> trail) {
    // The old pair goes even when trail is null, so passing null simply takes the trails off. If
    // one hand is missing, the other still gets its copy and the missing side's reference stays
    // null.
    if (auto* g = _currentLeftBracelet.Get()) engine::Object::Destroy(g);
    if (auto* g = _currentRightBracelet.Get()) engine::Object::Destroy(g);
    _currentLeftBracelet = nullptr;
    _currentRightBracelet = nullptr;
    if (!trail) return;
    if (engine::Object::IsAlive(_leftHand)) _currentLeftBracelet = trail->Instantiate(_leftHand);
    if (engine::Object::IsAlive(_rightHand)) _currentRightBracelet = trail->Instantiate(_rightHand);
}

void SkinReferences::ActivateTrailEffect() {
    if (engine::Object::IsAlive(_trailEffect)) _trailEffect->set_enabled(true);
}

void SkinReferences::TempChestRoom(bool enter) {
    for (engine::GameObject* g : _tempGoToDesactivate)
        if (engine::Object::IsAlive(g)) g->SetActive(enter);
}

void SkinReferences::FillMissingReferences() {
    engine::Transform* root = transform();
    // Only null references are searched for, so values set in the editor win and a repeated call
    // keeps what was found.
    if (!_leftHand) _leftHand = FindHand(this, root, LEFT_HAND_NAME);
    if (!_rightHand) _rightHand = FindHand(this, root, RIGHT_HAND_NAME);
    if (!_skinnedMeshRenderer && gameObject())
        _skinnedMeshRenderer = gameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
}

void SkinReferences::OnLoadValidate(const std::string& file) {
    FillMissingReferences();
    // Only missing hands are reported; a missing mesh gives no warning, and EquipTag then does
    // nothing.
    if (!_leftHand || !_rightHand)
        engine::Debug::LogWarning(file + ": SkinReferences: the model has no \"" + LEFT_HAND_NAME + "\" or \"" +
                                  RIGHT_HAND_NAME + "\"; trails cannot be equipped on it");
}

void RendererMaterials::Awake() { Apply(); }

void RendererMaterials::Apply() {
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer || !renderer->sharedMaterials().empty() || _materialNames.empty()) return;
    std::vector<std::shared_ptr<engine::Material>> list;
    for (const std::string& name : _materialNames) list.push_back(engine::Material::Create(name));
    // back() is valid here because an empty _materialNames has already returned above.
    if (_lastHasMainTexture) list.back()->SetTexture(SkinReferences::MAIN_TEXTURE, nullptr);
    renderer->set_sharedMaterials(std::move(list));
}

}  // namespace Quorim

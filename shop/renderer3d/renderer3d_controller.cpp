/*
 * Carries each 3D preview from a model template to pixels on a raw image. GetOrCreateRendererFor
 * places a model far off, registers it by id in activeRenderers and sizes its texture;
 * StartRendering then enables it and hands that texture to an image. LateUpdate walks the registry
 * and RenderWith points the controller's single camera at each ready preview. When an image stops
 * showing a preview, a check one frame later destroys or disables the model if no display is left
 * on it. Textures are held through shared leases, so the pool gets one back only after its last
 * holder drops it.
 */
#include "shop/renderer3d/renderer3d_controller.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "foundation/scene_object_extensions.h"
#include "game/statics/static_layers.h"
#include "platform/engine/camera.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/prefab.h"
#include "platform/engine/random.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/texture/render_target.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/world.h"
#include "shop/shop_routines.h"

namespace Quorim::Tools::UI {

// Source of rendererIndex, which sets the height of a controller's row of models in
// GetPositionToCreateObject, so that controllers with different indices build at different
// heights. Nothing here lowers it when a controller is destroyed.
int Renderer3DController::currentRenderersCount = 0;

void CameraSettings::SetDefaults() {
    // The whole-record assignment below also overwrites the flag, so it is saved first and put
    // back afterwards.
    const bool keep = initialized;
    *this = CameraSettings{};
    initialized = keep;
}

// Runs after loading. A record whose flag is already true keeps its loaded values; one without it
// loses whatever was loaded in favour of the defaults.
void CameraSettings::OnAfterDeserialize() {
    if (initialized) return;
    SetDefaults();
    // Set after SetDefaults, which preserves the flag as it finds it, so that the next load keeps
    // the values saved from here on.
    initialized = true;
}

namespace {

// Compares raw bytes instead of using float equality. A NaN with the same bits counts as
// unchanged, while 0.0 and -0.0 count as different, which costs the callers no more than one extra
// computation. Padding bytes in T would be compared too, so use it with plain packed values.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Keeps the last angles and their quaternion. known_ makes the first call compute even when the
// angles asked for happen to match the initial content of degrees_.
engine::Quaternion EulerRotation::Of(engine::Vector3 degrees) {
    if (!known_ || !SameBits(degrees, degrees_)) {
        rotation_ = engine::Quaternion::Euler(degrees);
        degrees_ = degrees;
        known_ = true;
    }
    return rotation_;
}

// Skips the write only if four things match the last call: the wanted world rotation, whether
// there was a parent, the parent's rotation and the transform's current local rotation. The last
// one catches a turn made by other code in between, which must be overwritten.
void RotationSetter::Apply(engine::Transform* transform, engine::Quaternion rotation) {
    const engine::Transform* parent = transform->parent();
    // A transform without a parent is treated as under an identity rotation; hadParent_ still
    // tells that apart from a real parent that is not turned.
    const engine::Quaternion parentRotation = parent ? parent->rotation() : engine::Quaternion::identity();
    if (known_ && SameBits(rotation, wanted_) && (parent != nullptr) == hadParent_ &&
        SameBits(parentRotation, parentRotation_) && SameBits(transform->localRotation(), local_))
        return;
    transform->set_rotation(rotation);
    wanted_ = rotation;
    parentRotation_ = parentRotation;
    hadParent_ = parent != nullptr;
    // Read back after the write, because the next call compares against what the transform really
    // stored, not against a value computed here.
    local_ = transform->localRotation();
    known_ = true;
}

// Runs when the last shared_ptr to the lease goes, which is how previews sharing a texture return
// it exactly once. An empty lease returns nothing.
RenderTextureLease::~RenderTextureLease() {
    if (texture_) engine::RenderTarget::ReleaseTemporary(texture_);
}

// ---------------------------------------------------------------------------------------------
// One preview

RenderObjectData::RenderObjectData(std::string id, Renderer3DController* controller)
    : id(std::move(id)), rendererController(controller) {}

engine::Vector3 RenderObjectData::GetPosition() const { return PositionOf(rootObject()); }

engine::Vector3 RenderObjectData::PositionOf(const engine::GameObject* root) {
    return engine::Object::IsAlive(root) ? root->transform()->position() : engine::Vector3{};
}

// Cheap checks come first: the flag and texture, then a live root that is active in the hierarchy,
// and only then the screen test. With the screen test on, one visible display is enough and a
// preview without displays is not ready; with it off, the display list is not looked at.
bool RenderObjectData::IsReadyToRender(bool checkIfVisibleOnScreen) const {
    if (!enabled || renderTexture == nullptr) return false;
    engine::GameObject* root = rootObject();
    if (!engine::Object::IsAlive(root) || !root->activeInHierarchy()) return false;
    if (!checkIfVisibleOnScreen) return true;
    const engine::Camera* camera = engine::Camera::main();
    return std::any_of(rectTransforms.begin(), rectTransforms.end(), [camera](const auto& r) {
        const engine::RectTransform* display = r.Get();
        return display && ShellRectTransformExtensions::IsVisibleFrom(display, camera);
    });
}

// Switches the flag, the model and, when turning off, the texture and display list together.
// Turning on does not create a texture; that is the work of CreateRenderTextureIfNeeded.
void RenderObjectData::Enable(bool on) {
    enabled = on;
    if (engine::GameObject* root = rootObject(); engine::Object::IsAlive(root)) root->SetActive(on);
    if (!on) {
        ReleaseRenderTexture();
        rectTransforms.clear();
    }
    // Last, because the controller reads the enabled flags of its previews to decide whether the
    // camera object stays active.
    if (Renderer3DController* controller = rendererController.Get()) controller->OnRendererStatusChange();
}

// Enables the preview even if the display is already listed. Listing is by instance id, so adding
// the same display twice leaves one entry and a single removal is enough.
void RenderObjectData::AddRenderDisplay(engine::RectTransform* display) {
    if (!display) return;
    Enable(true);
    const bool listed = std::any_of(rectTransforms.begin(), rectTransforms.end(), [&](const auto& r) {
        return r.Get() && r.Get()->GetInstanceID() == display->GetInstanceID();
    });
    if (!listed) rectTransforms.emplace_back(display);
}

void RenderObjectData::RemoveRenderDisplay(engine::RectTransform* display) {
    if (!display) return;
    auto it = std::find_if(rectTransforms.begin(), rectTransforms.end(), [&](const auto& r) { return r.Get() == display; });
    if (it == rectTransforms.end()) return;
    rectTransforms.erase(it);
    Renderer3DController* controller = rendererController.Get();
    if (!controller) return;
    // The decision waits a frame; the preview is found again by id so that a cleared registry
    // leaves nothing to act on.
    const std::string key = id;
    // Kept only to compare addresses and never dereferenced. If another preview has taken over the
    // same id during the wait, the addresses differ and the newer one is left alone.
    const RenderObjectData* self = this;
    controller->StartCoroutine(ShopRoutines::AfterFrames(1, [owner = engine::Ref<Renderer3DController>(controller), key, self] {
        Renderer3DController* c = owner.Get();
        if (!c) return;
        auto preview = c->GetRenderer(key);
        if (preview && preview.get() == self) preview->RemoveRenderDisplayAction();
    }));
}

// Decides by model, not by preview: several previews may have the same root, so the model stays as
// long as one of them has a live display. Entries whose display has been destroyed do not count.
void RenderObjectData::RemoveRenderDisplayAction() {
    Renderer3DController* controller = rendererController.Get();
    if (!controller) return;
    engine::GameObject* root = rootObject();
    size_t displays = 0;
    for (const auto& other : controller->GetAllRenderers()) {
        if (other->rootObject() != root) continue;
        size_t alive = 0;
        for (const auto& r : other->rectTransforms) alive += r.Get() ? 1 : 0;
        // The largest count is enough, since only zero against non-zero matters. With two previews
        // on one root showing 0 and 2 displays, the result is 2 and the model stays.
        displays = std::max(displays, alive);
    }
    if (displays > 0) return;
    if (controller->DestroyNonrenderedObjects) {
        if (engine::Object::IsAlive(root)) engine::Object::Destroy(root);
        ReleaseRenderTexture();
        // This may drop the registry's reference to this very object, and the id passed is its own
        // member. The delayed call in RemoveRenderDisplay holds a shared_ptr to the preview, which
        // keeps both valid until this returns.
        controller->RemoveRenderer(id);
    } else {
        Enable(false);
    }
}

// Smallest power of two that is not below i: 300 gives 512, 256 gives 256, and anything up to 1
// gives 1. The cap at 1 << 30 keeps the shift from overflowing an int, so larger inputs get 1 <<
// 30.
int RenderObjectData::GetClosestPowerOf2(int i) {
    int side = 1;
    while (side < i && side < (1 << 30)) side <<= 1;
    return side;
}

// The larger side decides: a size of 300 by 180 asks for 512 by 512. A later request for 200 by
// 200 needs only 256 by 256, which the held texture covers, so nothing changes. Areas are compared
// as long long because a large side squared would overflow an int.
void RenderObjectData::CreateRenderTextureIfNeeded(engine::Vector2 size) {
    const float larger = std::max(size.x, size.y);
    const int side = GetClosestPowerOf2(std::max(1, static_cast<int>(larger)));
    if (renderTexture && static_cast<long long>(side) * side <= static_cast<long long>(renderTexture->width) * renderTexture->height)
        return;
    auto fresh = engine::RenderTarget::GetTemporary(side, side, 24);
    fresh->set_name(id);
    const std::shared_ptr<engine::RenderTexture> old = renderTexture;
    // The old lease is moved out, not dropped, so the old texture stays out of the pool until the
    // images below have been switched to the new one.
    auto previous = std::move(lease_);
    lease_ = std::make_shared<RenderTextureLease>(fresh);
    renderTexture = fresh;
    if (!old) return;
    for (const auto& r : rectTransforms) {
        engine::RectTransform* display = r.Get();
        if (!display) continue;
        // Only images still showing the old texture are switched; one that has since been given
        // another texture keeps it. Other previews sharing the old texture are not touched and go
        // on holding it.
        if (auto* image = display->GetComponent<engine::RawImage>(); image && image->texture == old) image->texture = fresh;
    }
    // `previous` gives the old texture back here unless another preview still shares it.
}

void RenderObjectData::ReleaseRenderTexture() {
    lease_.reset();
    renderTexture.reset();
}

// Copies the lease along with the pointer: the pointer alone would not stop the texture from going
// back to the pool when the other preview releases it. A texture held before is let go by the
// assignment.
void RenderObjectData::ShareRenderTexture(const RenderObjectData& other) {
    lease_ = other.lease_;
    renderTexture = other.renderTexture;
}

// ---------------------------------------------------------------------------------------------
// The controller

Renderer3DController* Renderer3DController::GetOrCreate3DRenderer(const std::string& id, bool reuseExistingObjects,
                                                                  bool destroyNonrenderedObjects,
                                                                  bool checkIfRawImageIsVisibleOnScreen) {
    // The controller is looked up by the name of its game object, so the id doubles as that name.
    // An existing controller also takes over the three options passed here, which changes its
    // behaviour for everyone already using it.
    engine::World& world = engine::World::Require();
    Renderer3DController* found = nullptr;
    for (Renderer3DController* c : world.FindObjectsOfType<Renderer3DController>())
        if (c->gameObject()->name() == id) {
            found = c;
            break;
        }
    if (!found) {
        engine::GameObject* holder = world.CreateGameObject(id);
        found = holder->AddComponent<Renderer3DController>();
        found->rendererIndex = ++currentRenderersCount;
    }
    found->SetupRenderer(reuseExistingObjects, destroyNonrenderedObjects, checkIfRawImageIsVisibleOnScreen);
    return found;
}

void Renderer3DController::SetupRenderer(bool reuseExistingObjects, bool destroyNonrenderedObjects,
                                         bool checkIfRawImageIsVisibleOnScreen) {
    ReuseExistingObjects = reuseExistingObjects;
    DestroyNonrenderedObjects = destroyNonrenderedObjects;
    CheckIfRawImageIsVisibleOnScreen = checkIfRawImageIsVisibleOnScreen;
}

// The layer number is cached once found. While the lookup gives a negative number it is repeated
// on the next call.
int Renderer3DController::rendererLayer() {
    if (_rendererLayer < 0) _rendererLayer = StaticLayers::NameToLayer(RENDERER_LAYER_NAME);
    return _rendererLayer;
}

void Renderer3DController::SetLayerToAll(engine::GameObject* object, int layer) {
    if (!engine::Object::IsAlive(object) || layer < 0) return;
    SceneObjectExtensions::SetLayerToAllChildren(object, layer);
}

// Creates the camera on first use, and again if the earlier one has been destroyed, as a child of
// the controller.
engine::Camera* Renderer3DController::renderCamera() {
    if (engine::Camera* existing = _renderCamera.Get()) return existing;
    engine::GameObject* holder = engine::GameObject::Create(gameObject()->name() + " - Renderer Camera", transform());
    engine::Camera* camera = holder->AddComponent<engine::Camera>();
    const int layer = rendererLayer();
    // The mask has one bit set, so the camera sees just the preview layer: layer 5 gives 1 << 5 =
    // 32. Without such a layer the mask is 0 and the camera draws no objects.
    camera->cullingMask = layer >= 0 ? static_cast<int>(1u << layer) : 0;
    if (!_defaultTexture) _defaultTexture = engine::RenderTexture::Make(1, 1, 0, "Renderer3D default");
    camera->targetTexture = _defaultTexture;
    _renderCamera = camera;
    return camera;
}

// The controller outlives scene changes. Children present at this point are destroyed, so that it
// starts without models or a camera; its own are added later.
void Renderer3DController::Awake() {
    engine::Object::DontDestroyOnLoad(gameObject());
    if (rendererIndex < 0) rendererIndex = ++currentRenderersCount;
    for (engine::GameObject* child : SceneObjectExtensions::GetChildren(gameObject())) engine::Object::Destroy(child);
}

void Renderer3DController::OnDestroy() { ClearAll(); }

void Renderer3DController::StartRendering(const std::string& id, engine::RawImage* image) {
    auto preview = GetRenderer(id);
    if (!preview || !image) return;
    preview->AddRenderDisplay(image->rectTransform());
    image->texture = preview->renderTexture;
}

void Renderer3DController::StopRendering(const std::string& id, engine::RawImage* image) {
    StopRendering(GetRenderer(id), image);
}

// Takes a preview built elsewhere. If its id is registered with a different root, the registered
// one is disabled first, which hides its model and releases its texture before the entry is
// replaced.
void Renderer3DController::StartRendering(const std::shared_ptr<RenderObjectData>& preview, engine::RawImage* image) {
    if (!preview || !image) return;
    auto registered = GetRenderer(preview->id);
    if (!registered || registered->rootObject() != preview->rootObject()) {
        if (registered) registered->Disable();
        AddRenderer(preview);
    }
    preview->AddRenderDisplay(image->rectTransform());
    image->texture = preview->renderTexture;
}

void Renderer3DController::StopRendering(const std::shared_ptr<RenderObjectData>& preview, engine::RawImage* image) {
    if (!preview || !image) return;
    // The image lets go of the texture at once, since the preview may return it to the pool a
    // frame later.
    image->texture = nullptr;
    preview->RemoveRenderDisplay(image->rectTransform());
}

void Renderer3DController::StartRendering(const std::string& id, const std::shared_ptr<engine::Prefab>& model,
                                          engine::Vector2 size, engine::RawImage* image, bool forceCreate,
                                          std::shared_ptr<CameraSettings> settings) {
    auto preview = GetOrCreateRendererFor(id, model, size, forceCreate, std::move(settings));
    if (!preview || !image) return;
    preview->AddRenderDisplay(image->rectTransform());
    image->texture = preview->renderTexture;
}

std::string Renderer3DController::StartRenderingWithID(const std::shared_ptr<engine::Prefab>& model, engine::Vector2 size,
                                                       engine::RawImage* image, bool forceCreate,
                                                       std::shared_ptr<CameraSettings> settings) {
    auto preview = GetOrCreateRendererFor(model, size, forceCreate, std::move(settings));
    if (!preview) return "";
    if (image) {
        preview->AddRenderDisplay(image->rectTransform());
        image->texture = preview->renderTexture;
    }
    return preview->id;
}

// Keeps one entry per id. A preview with a known id takes the old one's slot, so the order, and
// with it the dispatch turn in LateUpdate, stays the same.
void Renderer3DController::AddRenderer(const std::shared_ptr<RenderObjectData>& preview) {
    if (!preview) return;
    preview->rendererController = this;
    for (auto& entry : activeRenderers)
        if (entry->id == preview->id) {
            entry = preview;
            return;
        }
    activeRenderers.push_back(preview);
}

void Renderer3DController::RemoveRenderer(const std::string& id) {
    std::erase_if(activeRenderers, [&](const auto& p) { return p->id == id; });
}

// Changes the flag alone, unlike RenderObjectData::Enable: the model stays as active as it was,
// and the texture and displays are kept, so drawing can resume without setting them up again.
void Renderer3DController::EnableRenderer(const std::string& id, bool on) {
    if (auto preview = GetRenderer(id)) preview->enabled = on;
}

std::shared_ptr<RenderObjectData> Renderer3DController::GetRenderer(const std::string& id) const {
    for (const auto& p : activeRenderers)
        if (p->id == id) return p;
    return nullptr;
}

std::vector<std::shared_ptr<RenderObjectData>> Renderer3DController::GetActiveRenderers() const {
    std::vector<std::shared_ptr<RenderObjectData>> out;
    for (const auto& p : activeRenderers)
        if (p->IsReadyToRender(CheckIfRawImageIsVisibleOnScreen)) out.push_back(p);
    return out;
}

std::vector<std::shared_ptr<RenderObjectData>> Renderer3DController::GetAllRenderers() const { return activeRenderers; }

// The registry is emptied before the models are destroyed, so a lookup made meanwhile finds no
// preview. Previews still held by other code survive as objects, but without model, texture or
// displays.
void Renderer3DController::ClearAll() {
    auto all = std::move(activeRenderers);
    activeRenderers.clear();
    for (const auto& p : all) {
        if (engine::GameObject* root = p->rootObject(); engine::Object::IsAlive(root)) engine::Object::Destroy(root);
        p->ReleaseRenderTexture();
        p->rectTransforms.clear();
    }
}

// A registered preview is returned with the model and settings it already has; those passed in are
// used only for a new one. Its texture may still grow to the requested size.
std::shared_ptr<RenderObjectData> Renderer3DController::GetOrCreateRendererFor(const std::string& id,
                                                                               const std::shared_ptr<engine::Prefab>& model,
                                                                               engine::Vector2 size, bool forceCreate,
                                                                               std::shared_ptr<CameraSettings> settings) {
    if (!settings) settings = std::make_shared<CameraSettings>();
    if (!forceCreate)
        if (auto existing = GetRenderer(id)) {
            existing->CreateRenderTextureIfNeeded(size);
            return existing;
        }
    auto made = CreateRendererFor(id, model, std::move(settings), size);
    if (made) made->CreateRenderTextureIfNeeded(size);
    return made;
}

std::shared_ptr<RenderObjectData> Renderer3DController::GetOrCreateRendererFor(const std::shared_ptr<engine::Prefab>& model,
                                                                               engine::Vector2 size, bool forceCreate,
                                                                               std::shared_ptr<CameraSettings> settings) {
    if (!settings) settings = std::make_shared<CameraSettings>();
    if (!forceCreate)
        if (auto existing = GetRendererFor(model, settings)) {
            existing->CreateRenderTextureIfNeeded(size);
            return existing;
        }
    auto made = CreateRendererFor(model, std::move(settings), size);
    if (made) made->CreateRenderTextureIfNeeded(size);
    return made;
}

// Template and settings are matched by pointer, so a separate settings object with equal values is
// not a match. Null settings accept the first preview of the template.
std::shared_ptr<RenderObjectData> Renderer3DController::GetRendererFor(const std::shared_ptr<engine::Prefab>& model,
                                                                       const std::shared_ptr<CameraSettings>& settings) const {
    for (const auto& p : activeRenderers)
        if (p->object3DTemplate == model && (!settings || p->cameraSettings == settings)) return p;
    return nullptr;
}

std::shared_ptr<RenderObjectData> Renderer3DController::CreateRendererFor(const std::string& id,
                                                                          const std::shared_ptr<engine::Prefab>& model,
                                                                          std::shared_ptr<CameraSettings> settings,
                                                                          engine::Vector2 size) {
    if (!model) {
        engine::Debug::LogError("[Renderer3D] no model template for the preview \"" + id + "\": nothing to render.");
        return nullptr;
    }
    // Construction goes through the virtual SubCreateRendererFor, so a derived controller can
    // build its models differently while the id and template checks stay here.
    return SubCreateRendererFor(std::make_shared<RenderObjectData>(id, this), model, std::move(settings), size);
}

std::shared_ptr<RenderObjectData> Renderer3DController::CreateRendererFor(const std::shared_ptr<engine::Prefab>& model,
                                                                          std::shared_ptr<CameraSettings> settings,
                                                                          engine::Vector2 size) {
    return CreateRendererFor(NewRandomId(), model, std::move(settings), size);
}

std::string Renderer3DController::NewRandomId() const {
    // Drawn again while taken: a second preview under one id would replace the first.
    for (;;) {
        std::string id = std::to_string(engine::Random::Range(0, 999999));
        if (!GetRenderer(id)) return id;
    }
}

engine::GameObject* Renderer3DController::Place(const std::shared_ptr<engine::Prefab>& model, engine::Transform* parent,
                                                engine::Vector3 position, engine::Vector3 eulerDegrees,
                                                const std::string& name) {
    engine::GameObject* made = model->Instantiate(parent);
    if (!made) return nullptr;
    made->transform()->set_position(position);
    made->transform()->set_rotation(engine::Quaternion::Euler(eulerDegrees));
    made->set_name(name);
    // The layer is set on all children as well, because the camera's mask would leave out parts of
    // the model that stay on another layer.
    SetLayerToAll(made, rendererLayer());
    return made;
}

std::shared_ptr<RenderObjectData> Renderer3DController::SubCreateRendererFor(std::shared_ptr<RenderObjectData> preview,
                                                                             const std::shared_ptr<engine::Prefab>& model,
                                                                             std::shared_ptr<CameraSettings> settings,
                                                                             engine::Vector2 /*size*/) {
    if (!model || !preview) return nullptr;
    if (!settings) settings = std::make_shared<CameraSettings>();
    preview->cameraSettings = settings;
    preview->object3DTemplate = model;
    preview->enabled = true;
    // The position is worked out before the preview is registered, so it is measured against the
    // other models only.
    engine::GameObject* made = Place(model, transform(), GetPositionToCreateObject(), settings->Item3DRotation, preview->id);
    if (!made) return nullptr;
    preview->object3D = made;
    // Registered only once the model exists, so a failed instantiation leaves the registry as it
    // was. The model then stays inactive until a display is added, which enables it.
    AddRenderer(preview);
    made->SetActive(false);
    return preview;
}

// Puts the next model one step to the right of the rightmost one, so neighbours are not stacked.
// With an empty registry x is max(0, 200) + 50 = 250, the next is 300. The row for rendererIndex 1
// has y = 200 + 50 = 250. Previews whose root is gone count as x = 0 and do not affect the result.
engine::Vector3 Renderer3DController::GetPositionToCreateObject() const {
    float x = 0;
    for (const auto& p : activeRenderers) x = std::max(x, p->GetPosition().x);
    x = std::max(x, static_cast<float>(STARTING_OFFSET_3D_OBJECTS)) + OFFSET_X_ON_PAGE;
    const float y = static_cast<float>(STARTING_OFFSET_3D_OBJECTS + rendererIndex * OFFSET_Y_BETWEEN_STATUSES);
    float cameraZ = 0;
    if (engine::Camera* main = engine::Camera::main()) cameraZ = main->transform()->position().z;
    // Stays at least 200 behind the main camera's z, and never nearer than -210: a camera at z 0
    // gives -210, one at -30 gives -230.
    const float z = std::min(cameraZ, -10.0f) - STARTING_OFFSET_3D_OBJECTS;
    return {x, y, z};
}

// Draws one preview at once, without waiting for its turn in LateUpdate. A preview without
// settings is skipped, as RenderWith reads them.
void Renderer3DController::ForceRender(RenderObjectData* preview) {
    if (!preview || !preview->cameraSettings) return;
    RenderWith(renderCamera(), *preview);
}

// Sets every camera value again on each draw, since the previous draw may have been for a preview
// with other settings. This also lets edits to a CameraSettings show on the next draw.
void Renderer3DController::RenderWith(engine::Camera* camera, RenderObjectData& preview) {
    const CameraSettings& s = *preview.cameraSettings;
    engine::GameObject* root = preview.rootObject();
    camera->targetTexture = preview.renderTexture;
    camera->backgroundColor = s.backgroundColor;
    // The offset is added along world axes and does not turn with the model. A root at (250, 250,
    // -210) with the default offset puts the camera at (250, 250, -215).
    camera->transform()->set_position(RenderObjectData::PositionOf(root) + s.offset);
    // The turn memory for the camera belongs to the controller, as all previews share that camera,
    // while the computed angles and the model's turn are remembered per preview.
    cameraTurn_.Apply(camera->transform(), preview.cameraRotation_.Of(s.rotation));
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->nearClipPlane = s.nearClipPlane;
    camera->farClipPlane = s.farClipPlane;
    camera->orthographic = s.projectionType == CameraProjectionType::Orthographic;
    camera->fieldOfView = s.fieldOfView;
    camera->orthographicSize = s.orthographicSize;
    if (engine::Object::IsAlive(root)) preview.modelTurn_.Apply(root->transform(), preview.modelRotation_.Of(s.Item3DRotation));
    camera->Render();
    ++renderCount_;
}

// The camera object is active while at least one registered preview is enabled; LateUpdate does
// nothing while it is inactive.
void Renderer3DController::OnRendererStatusChange() {
    const bool any = std::any_of(activeRenderers.begin(), activeRenderers.end(), [](const auto& p) { return p->enabled; });
    renderCamera()->gameObject()->SetActive(any);
}

void Renderer3DController::LateUpdate() {
    if (!ready) return;
    engine::Camera* camera = renderCamera();
    if (!camera->gameObject()->activeInHierarchy()) return;
    // Rendering calls nothing that could change the registry: it is walked as it stands.
    const int count = static_cast<int>(activeRenderers.size());
    const int stride = nbDispatch > 1 ? std::max(1, nbDispatch) : 1;
    // With nbDispatch above 1 the previews are spread over that many frames. For 7 previews and
    // nbDispatch 3, the frames draw 0, 3, 6, then 1, 4, then 2, 5, and then start over. With 1 or
    // less, every ready preview is drawn each frame.
    for (int i = nbDispatch > 1 ? currentDispatchFrame : 0; i < count; i += stride) {
        RenderObjectData& preview = *activeRenderers[static_cast<size_t>(i)];
        if (preview.IsReadyToRender(CheckIfRawImageIsVisibleOnScreen) && preview.cameraSettings) RenderWith(camera, preview);
    }
    if (nbDispatch > 1) currentDispatchFrame = (currentDispatchFrame + 1) % nbDispatch;
    // Points the camera back at its own 1 by 1 texture, so that between frames it does not keep a
    // preview's texture that may return to the pool.
    camera->targetTexture = _defaultTexture;
}

}  // namespace Quorim::Tools::UI

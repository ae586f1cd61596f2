#pragma once
// The 3D preview renderer: models shown inside flat UI elements. Every previewed model is built far
// from the playing field on the layer "Renderer3D"; one hidden camera per controller is moved in
// front of each model in turn and draws it into that model's own render texture, which any number
// of raw images on screen show.
//
// Render textures come from the engine's pool of temporary textures. Previews that share one
// model (two states of a shop item) share its texture: the texture goes back to the pool only
// when the last preview holding it lets it go, and ClearAll gives back every texture it held.
//
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/rendering/texture.h"
#include "shop/renderer3d/camera_settings.h"

namespace engine {
class Camera;
class Prefab;
class RawImage;
class RectTransform;
}  // namespace engine

namespace Quorim::Tools::UI {

class Renderer3DController;

// A rotation made from Euler angles in degrees, worked out again only when the angles change
// (compared bit for bit).
class EulerRotation {
public:
    engine::Quaternion Of(engine::Vector3 degrees);

private:
    engine::Vector3 degrees_;
    engine::Quaternion rotation_;
    bool known_ = false;
};

// Gives a transform a world rotation. The turn is left out when the transform still has the local
// rotation the same turn gave it last time, under a parent turned the same way: it would store
// that local rotation again.
class RotationSetter {
public:
    void Apply(engine::Transform* transform, engine::Quaternion rotation);

private:
    engine::Quaternion wanted_;
    engine::Quaternion parentRotation_;
    engine::Quaternion local_;
    bool hadParent_ = false;
    bool known_ = false;
};

// A render texture taken from the pool; the last holder gives it back.
class RenderTextureLease {
public:
    explicit RenderTextureLease(std::shared_ptr<engine::RenderTexture> texture) : texture_(std::move(texture)) {}
    ~RenderTextureLease();
    RenderTextureLease(const RenderTextureLease&) = delete;
    RenderTextureLease& operator=(const RenderTextureLease&) = delete;
    const std::shared_ptr<engine::RenderTexture>& texture() const { return texture_; }

private:
    std::shared_ptr<engine::RenderTexture> texture_;
};

// One preview: the model instance, its framing, its render texture and the raw images showing it.
class RenderObjectData {
public:
    RenderObjectData(std::string id, Renderer3DController* controller);
    virtual ~RenderObjectData() = default;

    // What is activated, placed and turned: the model, or what encloses it.
    virtual engine::GameObject* rootObject() const { return object3D.Get(); }

    std::string id;
    bool enabled = false;
    std::shared_ptr<CameraSettings> cameraSettings;
    engine::Ref<engine::GameObject> object3D;
    std::shared_ptr<engine::Prefab> object3DTemplate;
    engine::Ref<Renderer3DController> rendererController;
    // The texture drawn into (null while the preview holds none).
    std::shared_ptr<engine::RenderTexture> renderTexture;
    std::vector<engine::Ref<engine::RectTransform>> rectTransforms;

    engine::Vector3 GetPosition() const;
    // Where a root stands (the origin when it is gone).
    static engine::Vector3 PositionOf(const engine::GameObject* root);
    bool IsReadyToRender(bool checkIfVisibleOnScreen) const;
    // Activates or deactivates the root; disabling also lets the texture go and forgets the displays.
    void Enable(bool on);
    void Disable() { Enable(false); }
    void AddRenderDisplay(engine::RectTransform* display);
    // The display goes at once; whether the model goes too is decided a frame later, so that a
    // display moving to another preview of the same model in one frame keeps the model alive.
    void RemoveRenderDisplay(engine::RectTransform* display);
    void RemoveRenderDisplayAction();
    // A square power-of-two texture at least as large as the size; textures only grow.
    void CreateRenderTextureIfNeeded(engine::Vector2 size);
    static int GetClosestPowerOf2(int i);
    // Lets this preview's texture go (back to the pool once no other preview shares it).
    void ReleaseRenderTexture();
    // Shares another preview's texture (both keep it alive).
    void ShareRenderTexture(const RenderObjectData& other);
    // Previews holding the same pool texture (for tests and checks).
    long TextureHolders() const { return lease_ ? lease_.use_count() : 0; }

private:
    friend class Renderer3DController;
    std::shared_ptr<RenderTextureLease> lease_;
    // The framing ForceRender applied last.
    EulerRotation cameraRotation_;
    EulerRotation modelRotation_;
    RotationSetter modelTurn_;
};

class Renderer3DController : public engine::Behaviour {
public:
    static constexpr int STARTING_OFFSET_3D_OBJECTS = 200;
    static constexpr int OFFSET_X_ON_PAGE = 50;
    static constexpr int OFFSET_Y_BETWEEN_STATUSES = 50;
    static constexpr const char* RENDERER_LAYER_NAME = "Renderer3D";

    int nbDispatch = 1;
    int currentDispatchFrame = 0;
    bool ready = true;
    bool ReuseExistingObjects = true;
    bool DestroyNonrenderedObjects = false;
    bool CheckIfRawImageIsVisibleOnScreen = false;
    int rendererIndex = -1;

    // The controller whose object is named id among the loaded scenes, else a new one.
    static Renderer3DController* GetOrCreate3DRenderer(const std::string& id, bool reuseExistingObjects,
                                                       bool destroyNonrenderedObjects,
                                                       bool checkIfRawImageIsVisibleOnScreen);
    void SetupRenderer(bool reuseExistingObjects, bool destroyNonrenderedObjects, bool checkIfRawImageIsVisibleOnScreen);
    int rendererLayer();
    static void SetLayerToAll(engine::GameObject* object, int layer);
    engine::Camera* renderCamera();
    static int currentRenderersCount;
    // A new run (tests): renderer indices start again at 1.
    static void ResetForTests() { currentRenderersCount = 0; }

    void StartRendering(const std::string& id, engine::RawImage* image);
    void StopRendering(const std::string& id, engine::RawImage* image);
    void StartRendering(const std::shared_ptr<RenderObjectData>& preview, engine::RawImage* image);
    void StopRendering(const std::shared_ptr<RenderObjectData>& preview, engine::RawImage* image);
    void StartRendering(const std::string& id, const std::shared_ptr<engine::Prefab>& model, engine::Vector2 size,
                        engine::RawImage* image, bool forceCreate, std::shared_ptr<CameraSettings> settings);
    std::string StartRenderingWithID(const std::shared_ptr<engine::Prefab>& model, engine::Vector2 size,
                                     engine::RawImage* image, bool forceCreate, std::shared_ptr<CameraSettings> settings);

    void AddRenderer(const std::shared_ptr<RenderObjectData>& preview);
    void RemoveRenderer(const std::string& id);
    void EnableRenderer(const std::string& id, bool on);
    void DisableRenderer(const std::string& id) { EnableRenderer(id, false); }
    std::shared_ptr<RenderObjectData> GetRenderer(const std::string& id) const;
    std::vector<std::shared_ptr<RenderObjectData>> GetActiveRenderers() const;
    std::vector<std::shared_ptr<RenderObjectData>> GetAllRenderers() const;
    // Destroys every model and gives back every texture; the registry is empty afterwards.
    void ClearAll();

    // Null, with an error line, without a model template.
    virtual std::shared_ptr<RenderObjectData> GetOrCreateRendererFor(const std::string& id,
                                                                      const std::shared_ptr<engine::Prefab>& model,
                                                                      engine::Vector2 size, bool forceCreate,
                                                                      std::shared_ptr<CameraSettings> settings);
    virtual std::shared_ptr<RenderObjectData> GetOrCreateRendererFor(const std::shared_ptr<engine::Prefab>& model,
                                                                      engine::Vector2 size, bool forceCreate,
                                                                      std::shared_ptr<CameraSettings> settings);
    std::shared_ptr<RenderObjectData> GetRendererFor(const std::shared_ptr<engine::Prefab>& model,
                                                     const std::shared_ptr<CameraSettings>& settings) const;
    std::shared_ptr<RenderObjectData> CreateRendererFor(const std::string& id, const std::shared_ptr<engine::Prefab>& model,
                                                        std::shared_ptr<CameraSettings> settings, engine::Vector2 size);
    std::shared_ptr<RenderObjectData> CreateRendererFor(const std::shared_ptr<engine::Prefab>& model,
                                                        std::shared_ptr<CameraSettings> settings, engine::Vector2 size);
    virtual std::shared_ptr<RenderObjectData> SubCreateRendererFor(std::shared_ptr<RenderObjectData> preview,
                                                                   const std::shared_ptr<engine::Prefab>& model,
                                                                   std::shared_ptr<CameraSettings> settings,
                                                                   engine::Vector2 size);
    engine::Vector3 GetPositionToCreateObject() const;
    void ForceRender(RenderObjectData* preview);
    void OnRendererStatusChange();
    // Previews renderered since start (for tests).
    int renderCount() const { return renderCount_; }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

protected:
    // A random id no registered preview has.
    std::string NewRandomId() const;
    // Instantiates a template at a position and rotation under a parent, on the renderer layer.
    engine::GameObject* Place(const std::shared_ptr<engine::Prefab>& model, engine::Transform* parent,
                              engine::Vector3 position, engine::Vector3 eulerDegrees, const std::string& name);

    // Registry order is insertion order.
    std::vector<std::shared_ptr<RenderObjectData>> activeRenderers;

private:
    std::shared_ptr<engine::RenderTexture> _defaultTexture;
    // Frames the preview and draws it with the camera (the preview has settings).
    void RenderWith(engine::Camera* camera, RenderObjectData& preview);

    engine::Ref<engine::Camera> _renderCamera;
    RotationSetter cameraTurn_;
    int _rendererLayer = -1;
    int renderCount_ = 0;
};

}  // namespace Quorim::Tools::UI

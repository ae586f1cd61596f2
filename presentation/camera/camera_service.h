/*
 * Declares the component that stands for one camera and the service that finds cameras by name. A
 * handle's name and role flags must be filled in before it registers, since the service reads them
 * then. The service holds plain pointers and owns no handle; a handle takes itself out when it is
 * disabled.
 */
#pragma once
// CameraService: the scene's cameras by name, with the roles main, UI, the additive stack above the
// main camera (drawn in ascending additive priority) and the virtual-camera brain. CameraHandle
// registers its camera once the service has initialised and offers a shake and a zoom.
// Main thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/camera.h"
#include "platform/engine/routine.h"
#include "platform/engine/virtual_camera.h"
#include "platform/runtime/object.h"
#include "services/core/i_service.h"
#include "services/core/service_contracts.h"

namespace Quorim {

struct CameraserviceVersion {
    static constexpr const char* Version = "0.0.11-preview-develop.2";
};

class CameraHandle : public engine::Behaviour {
public:
    bool _isUICamera = false;
    bool _isAdditive = false;
    int _additivePriority = 0;
    std::string _cameraName;
    // Each of these three may be null; the methods check, and which of them are set decides how
    // shake and zoom work.
    engine::VirtualCamera* _virtualCamera = nullptr;
    engine::Camera* _camera = nullptr;
    engine::VirtualCameraRecomposer* _recomposer = nullptr;

    const std::string& CameraName() const { return _cameraName; }
    engine::Camera* Camera() const { return _camera; }
    engine::VirtualCamera* VirtualCamera() const { return _virtualCamera; }
    // The value -1 marks a handle without a virtual camera; GetCurrentCamera does not choose such
    // a handle over the main camera.
    int Priority() const { return _virtualCamera ? _virtualCamera->Priority : -1; }
    void SetPriority(int p) {
        if (_virtualCamera) _virtualCamera->Priority = p;
    }
    bool IsMainCamera() const;
    float ZoomValue() const;
    void SetZoomValue(float v);

    // Starts a routine and returns at once. Without a virtual camera, a frequency of 0 or less
    // gives no shake.
    void Shake(float time, float amplitude, float frequency);
    void Zoom(float value, float time, std::function<void()> callback = nullptr);
    void EnableCamera(bool enabled);
    engine::Routine DelayedCall(float seconds, std::function<void()> callback);
    void SetDirty() {}

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine RegisterRoutine();
    engine::Routine ShakeRoutine(float time, float amplitude, float frequency);
    engine::Routine ZoomRoutine(float value, float time, std::function<void()> callback);
    // Found or added on the first shake of a virtual camera, then kept for later ones.
    engine::VirtualCameraNoise* _noise = nullptr;
};

class CameraService : public rt::Object, public IServiceWithDependencies {
public:
    std::vector<const rt::TypeInfo*> GetDependencyClasses() override { return {}; }
    rt::Task<ServiceInitializationResponse::Ptr> AsyncInit() override;
    void ResetService() override;

    void RegisterCamera(CameraHandle* handle);
    void UnregisterCamera(CameraHandle* handle);
    CameraHandle* GetCamera(const std::string& name);
    CameraHandle* GetCurrentCamera();
    void SetCameraAdditive(const std::string& name);
    void RemoveCameraAdditive(const std::string& name);

    CameraHandle* MainCamera = nullptr;
    engine::VirtualCameraBrain* BrainComponent = nullptr;
    CameraHandle* UICamera = nullptr;
    const std::vector<CameraHandle*>& StackedCameras() const { return _stackedCameras; }

private:
    CameraHandle* Find(const std::string& name) const;
    void UpdateStackDepths();
    // The order matters to GetCurrentCamera, where the earlier of two cameras with equal priority
    // wins.
    std::vector<std::pair<std::string, CameraHandle*>> _registeredCameras;  // registration order
    // Sorted again after each addition, because a camera's index here decides its depth.
    std::vector<CameraHandle*> _stackedCameras;
};

}  // namespace Quorim

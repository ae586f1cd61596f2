/*
 * Keeps the register of cameras and animates single ones. An enabled handle waits until the
 * service has initialised, then registers under its name, and the service gives it roles from its
 * flags, tag and components. Stacked cameras take their depth from the main camera, so a new main
 * camera and a new stacked one both lead to UpdateStackDepths. Shake and zoom run as routines on
 * the handle and do not involve the service.
 */
#include "presentation/camera/camera_service.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "services/core/services_manager.h"
#include "services/logging/drav_log.h"

namespace Quorim {

namespace {

void NotFound(const std::string& name) { Logging::DravLog::Error("Camera with name " + name + " not found."); }

// Draws points in the surrounding cube and throws away those outside the sphere, which keeps the
// spread even: (0.9, 0.9, 0) sums to 1.62 and is drawn again, (0.5, 0.5, 0.5) sums to 0.75 and is
// kept.
engine::Vector3 InsideUnitSphere() {
    for (;;) {
        engine::Vector3 p(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                          engine::Random::Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

}  // namespace

// ---- CameraHandle ----

bool CameraHandle::IsMainCamera() const { return _camera && gameObject()->CompareTag("MainCamera"); }

// The unit depends on what is set: a scale, an orthographic size or a field of view; 0 means there
// is nothing to zoom. SetZoomValue tests in the same order, so that a zoom reads and writes the
// same quantity.
float CameraHandle::ZoomValue() const {
    if (_recomposer) return _recomposer->zoomScale;
    if (_camera) return _camera->orthographic ? _camera->orthographicSize : _camera->fieldOfView;
    return 0;
}

void CameraHandle::SetZoomValue(float v) {
    if (_recomposer) {
        _recomposer->zoomScale = v;
    } else if (_camera) {
        (_camera->orthographic ? _camera->orthographicSize : _camera->fieldOfView) = v;
    }
}

void CameraHandle::EnableCamera(bool enabled) {
    if (_camera) _camera->set_enabled(enabled);
}

engine::Routine CameraHandle::DelayedCall(float seconds, std::function<void()> callback) {
    co_await engine::WaitForSeconds{seconds};
    if (callback) callback();
}

void CameraHandle::OnEnable() { StartCoroutine(RegisterRoutine()); }

engine::Routine CameraHandle::RegisterRoutine() {
    while (ServicesManager::Instance().GetServiceStatus<CameraService>() != ServiceStatus::SUCCESS)
        co_await engine::NextFrame{};
    if (auto* service = ServicesManager::Instance().GetService<CameraService>()) service->RegisterCamera(this);
}

void CameraHandle::OnDisable() {
    if (auto* service = ServicesManager::Instance().GetService<CameraService>()) service->UnregisterCamera(this);
}

void CameraHandle::Shake(float time, float amplitude, float frequency) {
    StartCoroutine(ShakeRoutine(time, amplitude, frequency));
}

// For a virtual camera, frequency is the gain of its noise. For any other it is the seconds
// between two displacements: time 1 and frequency 0.25 give displacements at 0, 0.25, 0.5 and
// 0.75.
engine::Routine CameraHandle::ShakeRoutine(float time, float amplitude, float frequency) {
    if (_virtualCamera) {
        if (!_noise) _noise = _virtualCamera->GetNoise() ? _virtualCamera->GetNoise() : _virtualCamera->AddNoise();
        _noise->amplitudeGain = amplitude;
        _noise->frequencyGain = frequency;
        co_await engine::WaitForSeconds{time};
        _noise->amplitudeGain = 0;
        _noise->frequencyGain = 0;
        co_return;
    }
    // The interval between displacements: without a positive one the shake would never end.
    if (frequency <= 0) co_return;
    const engine::Vector3 rest = transform()->localPosition();
    for (float elapsed = 0; time > elapsed; elapsed += frequency) {
        // Measured from the rest position each time, not from the last displacement, so the steps
        // do not add up.
        transform()->set_localPosition(rest + InsideUnitSphere() * amplitude);
        co_await engine::WaitForSeconds{frequency};
    }
    transform()->set_localPosition(rest);
}

void CameraHandle::Zoom(float value, float time, std::function<void()> callback) {
    StartCoroutine(ZoomRoutine(value, time, std::move(callback)));
}

engine::Routine CameraHandle::ZoomRoutine(float value, float time, std::function<void()> callback) {
    const float start = ZoomValue();
    for (float elapsed = 0; elapsed < time; elapsed += engine::Time::deltaTime()) {
        // Going from 60 to 40 in 2 s, the value after 0.5 s is 60 + 0.25 * -20 = 55. A time of 0
        // or less skips the loop, and with it the division.
        SetZoomValue(start + std::clamp(elapsed / time, 0.0f, 1.0f) * (value - start));
        co_await engine::NextFrame{};
    }
    SetZoomValue(value);
    if (callback) callback();
}

// ---- CameraService ----

rt::Task<ServiceInitializationResponse::Ptr> CameraService::AsyncInit() {
    return rt::FromResult(ServiceInitializationResponse::Success());
}

void CameraService::ResetService() {
    MainCamera = nullptr;
    BrainComponent = nullptr;
    _registeredCameras.clear();
}

void CameraService::RegisterCamera(CameraHandle* handle) {
    auto it = std::find_if(_registeredCameras.begin(), _registeredCameras.end(),
                           [&](const auto& e) { return e.first == handle->CameraName(); });
    if (it != _registeredCameras.end()) it->second = handle;
    else _registeredCameras.emplace_back(handle->CameraName(), handle);
    if (handle->_isUICamera) UICamera = handle;
    if (auto* brain = handle->gameObject()->GetComponent<engine::VirtualCameraBrain>()) BrainComponent = brain;
    if (handle->_isAdditive) {
        // Looks the handle up by name, so it must be in the list already. An additive camera does
        // not become main here, even with the main tag.
        SetCameraAdditive(handle->CameraName());
    } else if (handle->IsMainCamera()) {
        MainCamera = handle;
        // Stacked cameras registered before the main one have had no base depth until now.
        UpdateStackDepths();
    }
}

void CameraService::UnregisterCamera(CameraHandle* handle) {
    if (MainCamera == handle) MainCamera = nullptr;
    if (UICamera == handle) UICamera = nullptr;
    // Must come before the erase below, since it finds the handle by name.
    if (handle->_isAdditive) RemoveCameraAdditive(handle->CameraName());
    std::erase_if(_registeredCameras, [&](const auto& e) { return e.first == handle->CameraName(); });
}

CameraHandle* CameraService::Find(const std::string& name) const {
    for (auto& [key, handle] : _registeredCameras)
        if (key == name) return handle;
    return nullptr;
}

CameraHandle* CameraService::GetCamera(const std::string& name) {
    CameraHandle* handle = Find(name);
    if (!handle) NotFound(name);
    return handle;
}

CameraHandle* CameraService::GetCurrentCamera() {
    if (!MainCamera) engine::Debug::LogWarning("No main camera registered");
    CameraHandle* best = MainCamera;
    for (auto& [key, handle] : _registeredCameras)
        if (!best || handle->Priority() > best->Priority()) best = handle;
    // Handles without a virtual camera have priority -1, so with only those the main camera is
    // returned, which may be null. A plain main camera with virtual ones at 10 and 20 gives the
    // one at 20; on a tie the earlier one stays.
    return best && best->Priority() < 0 ? MainCamera : best;
}

void CameraService::SetCameraAdditive(const std::string& name) {
    CameraHandle* handle = Find(name);
    if (!handle) return NotFound(name);
    if (handle == MainCamera) return engine::Debug::LogError("Can not set main camera as additive.");
    if (!handle->Camera()) return engine::Debug::LogError("Can not set virtual camera as additive.");
    _stackedCameras.push_back(handle);
    // Equal priorities end up in no guaranteed order, as std::sort is not stable.
    std::sort(_stackedCameras.begin(), _stackedCameras.end(),
              [](CameraHandle* a, CameraHandle* b) { return a->_additivePriority < b->_additivePriority; });
    if (MainCamera) UpdateStackDepths();
}

void CameraService::RemoveCameraAdditive(const std::string& name) {
    CameraHandle* handle = Find(name);
    if (!handle) return NotFound(name);
    if (MainCamera && MainCamera->Camera()) {
        if (!handle->Camera()) return Logging::DravLog::Error("virtual camera can not be additive.");
        // Puts the camera one step under the main one. Those left in the stack keep their depths:
        // removing the middle of 1, 2 and 3 leaves 1 and 3, still in order.
        handle->Camera()->depth = MainCamera->Camera()->depth - 1;
    }
    auto it = std::find(_stackedCameras.begin(), _stackedCameras.end(), handle);
    if (it != _stackedCameras.end()) _stackedCameras.erase(it);
}

// Derived afresh from the main camera each time, so repeated calls give the same depths: each
// stacked camera one step above the one before it, in ascending additive priority.
void CameraService::UpdateStackDepths() {
    if (!MainCamera || !MainCamera->Camera()) return;
    const float base = MainCamera->Camera()->depth;
    for (size_t i = 0; i < _stackedCameras.size(); ++i)
        if (_stackedCameras[i]->Camera()) _stackedCameras[i]->Camera()->depth = base + 1 + static_cast<float>(i);
}

}  // namespace Quorim

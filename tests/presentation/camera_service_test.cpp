// The camera service: registration by name and its roles, the additive stack's depths, the
// current camera by virtual-camera priority, and the handle's shake and zoom over frames.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"
#include "presentation/camera/camera_service.h"
#include "presentation_fixture.h"
#include "support/service_registration.h"

namespace {

using Quorim::CameraHandle;
using Quorim::CameraService;

// The service is registered in the constructor, before any handle exists, because handles look for
// it when they are enabled. The random seed is fixed there too, so that shakes repeat from run to
// run.
class CameraServiceTest : public presentationtest::PresentationTest {
protected:
    CameraServiceTest() {
        engine::Random::InitState(7);
        service = std::make_shared<CameraService>();
        testsupport::RegisterService(service);
    }
    // The defaults describe a plain handle with a real camera and no role. Tests name the fields
    // they change, and designated initialisers must keep the order of declaration. Setting
    // realCamera to false with a virtualPriority gives a virtual-only handle.
    struct Options {
        bool main = false, additive = false, realCamera = true;
        int additivePriority = 0;
        std::optional<int> virtualPriority = std::nullopt;
        float depth = 0;
    };
    CameraHandle* Make(const std::string& name, Options o) {
        auto* go = engine::GameObject::Create(name);
        go->SetActive(false);  // set up first, as a loaded scene object is, then enabled
        if (o.main) go->set_tag("MainCamera");
        auto* handle = go->AddComponent<CameraHandle>();
        handle->_cameraName = name;
        handle->_isAdditive = o.additive;
        handle->_additivePriority = o.additivePriority;
        if (o.realCamera) {
            handle->_camera = go->AddComponent<engine::Camera>();
            handle->_camera->depth = o.depth;
        }
        // The priority is optional because 0 and negative numbers are real priorities; only an
        // empty value means no virtual camera.
        if (o.virtualPriority) {
            handle->_virtualCamera = go->AddComponent<engine::VirtualCamera>();
            handle->_virtualCamera->Priority = *o.virtualPriority;
        }
        // Enabling is what registers the handle, so the name, the roles and the cameras must all
        // be set above this line. Tests run a frame before they question the service.
        go->SetActive(true);
        return handle;
    }
    bool Logged(engine::LogType type, const std::string& text) {
        for (auto& m : env.log().Messages(type))
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    std::shared_ptr<CameraService> service;
};

TEST_F(CameraServiceTest, HandlesRegisterByNameAndTheirRoles) {
    auto* main = Make("Main", {.main = true, .depth = 2});
    auto* first = Make("Same", {});
    Frame();
    EXPECT_EQ(service->MainCamera, main);
    EXPECT_EQ(service->GetCamera("Same"), first);
    auto* second = Make("Same", {});
    Frame();
    EXPECT_EQ(service->GetCamera("Same"), second);  // replaced
    first->set_enabled(false);  // removes the name, and with it the second
    // Removal goes by name and not by handle, so disabling the replaced handle leaves nothing
    // under "Same" although the second one is still enabled.
    EXPECT_EQ(service->GetCamera("Same"), nullptr);
    EXPECT_TRUE(Logged(engine::LogType::Error, "Camera with name Same not found."));
    main->set_enabled(false);
    EXPECT_EQ(service->MainCamera, nullptr);
}

TEST_F(CameraServiceTest, StackedCamerasDrawAboveTheMainCameraInPriorityOrderWithoutDrifting) {
    // The stacked cameras are made in reverse priority and ahead of the main camera, so the right
    // depths can't come from creation order.
    auto* high = Make("High", {.additive = true, .additivePriority = 5});
    auto* low = Make("Low", {.additive = true, .additivePriority = 1});
    auto* main = Make("Main", {.main = true, .depth = 3});
    Frame();
    ASSERT_EQ(service->MainCamera, main);
    // Depth follows the rank in the stack, not the priority number: the main camera has 3, so
    // priority 1 gets 3 + 1 = 4 and priority 5 gets 3 + 2 = 5.
    EXPECT_EQ(low->Camera()->depth, 4);
    EXPECT_EQ(high->Camera()->depth, 5);
    auto* virtualOnly = Make("Virtual", {.realCamera = false, .virtualPriority = 1});
    Frame();
    service->SetCameraAdditive("Virtual");
    EXPECT_TRUE(Logged(engine::LogType::Error, "Can not set virtual camera as additive."));
    service->SetCameraAdditive("Main");
    EXPECT_TRUE(Logged(engine::LogType::Error, "Can not set main camera as additive."));
    service->RegisterCamera(main);  // a main camera registered again: same depths
    EXPECT_EQ(low->Camera()->depth, 4);
    EXPECT_EQ(high->Camera()->depth, 5);
    service->RemoveCameraAdditive("Low");
    // Off the stack, the camera goes one below the main camera, 3 - 1 = 2, and not back to the 0
    // it was made with.
    EXPECT_EQ(low->Camera()->depth, 2);
    EXPECT_EQ(service->StackedCameras(), std::vector<CameraHandle*>{high});
    (void)virtualOnly;
}

TEST_F(CameraServiceTest, TheCurrentCameraIsTheHighestVirtualPriority) {
    auto* main = Make("Main", {.main = true});
    Frame();
    EXPECT_EQ(service->GetCurrentCamera(), main);  // no virtual cameras
    auto* ten = Make("Ten", {.realCamera = false, .virtualPriority = 10});
    Make("Five", {.realCamera = false, .virtualPriority = 5});
    Make("Off", {.realCamera = false, .virtualPriority = -1});
    Frame();
    EXPECT_EQ(service->GetCurrentCamera(), ten);
    // A negative priority takes a virtual camera out of the choice. "Off" has -1 from the start;
    // once "Ten" and "Five" have it too, the answer falls back to the main camera.
    ten->SetPriority(-1);
    service->GetCamera("Five")->SetPriority(-1);
    EXPECT_EQ(service->GetCurrentCamera(), main);

    main->set_enabled(false);
    service->GetCurrentCamera();  // answers without a main camera, with a warning
    EXPECT_TRUE(Logged(engine::LogType::Warning, "No main camera"));
}

TEST_F(CameraServiceTest, ShakeDisplacesByStepsThenRestoresAndZoomReachesItsValue) {
    auto* cam = Make("Main", {.main = true});
    Frame();
    // The start position differs from the origin on every axis, so a shake that ended at zero
    // instead of the old position would be noticed.
    cam->transform()->set_localPosition({1, 2, 3});
    int moves = 0;
    engine::Vector3 last = cam->transform()->localPosition();
    // Half a second with a step each 0.25 s gives two displacements. The loop's 60 frames of 0.05
    // s cover 3 s, well past the end.
    cam->Shake(0.5f, 0.3f, 0.25f);
    for (int i = 0; i < 60; ++i) {
        const engine::Vector3 p = cam->transform()->localPosition();
        // Counts changes from one frame to the next, so a displacement held over several frames
        // counts once.
        if (p.x != last.x || p.y != last.y || p.z != last.z) ++moves;
        last = p;
        Frame(0.05);
    }
    EXPECT_EQ(moves, 3);  // two displacements, then the way back
    EXPECT_EQ(cam->transform()->localPosition().x, 1);
    EXPECT_EQ(cam->transform()->localPosition().z, 3);

    cam->Shake(1, 0.3f, 0);  // no interval: ends at once
    // No frame has run since the call, so the position must already be back.
    EXPECT_EQ(cam->transform()->localPosition().y, 2);

    auto* vcam = Make("Virtual", {.realCamera = false, .virtualPriority = 1});
    Frame();
    // On a virtual camera the shake goes through the noise component: the second argument becomes
    // amplitudeGain at once, and it returns to 0 after the 0.2 s. Twenty frames of 0.05 s make 1
    // s.
    vcam->Shake(0.2f, 2, 3);
    ASSERT_NE(vcam->VirtualCamera()->GetNoise(), nullptr);
    EXPECT_EQ(vcam->VirtualCamera()->GetNoise()->amplitudeGain, 2);
    Frames(20, 0.05);
    EXPECT_EQ(vcam->VirtualCamera()->GetNoise()->amplitudeGain, 0);

    bool done = false;
    cam->Camera()->fieldOfView = 60;
    cam->Zoom(40, 0.5f, [&] { done = true; });
    // Five frames of 0.05 s reach the middle of the 0.5 s zoom. The checks ask only for a value
    // between 60 and 40, so they don't depend on the easing curve.
    Frames(5, 0.05);
    EXPECT_GT(cam->ZoomValue(), 40);
    EXPECT_LT(cam->ZoomValue(), 60);
    Frames(10, 0.05);
    EXPECT_TRUE(done);
    EXPECT_EQ(cam->ZoomValue(), 40);
    // With a duration of 0 the value is set inside the call.
    cam->Zoom(30, 0);
    EXPECT_EQ(cam->ZoomValue(), 30);
}

}  // namespace

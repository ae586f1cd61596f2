// Cameras: world, viewport and screen conversions both ways, rays, targets and the main camera.
#include <gtest/gtest.h>

#include "platform/engine/camera.h"
#include "platform/engine/screen.h"
#include "support/engine_world.h"

namespace {

using namespace engine;

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The EngineWorld member is built before the constructor body runs, so the camera object already
// has a world to live in. Screen is static, so the destructor resets it to keep the 1000 x 500
// size out of other tests.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        Screen::Reset();
        Screen::SetResolution(1000, 500);
        auto* g = GameObject::Create("Main Camera");
        g->set_tag("MainCamera");
        cam = g->AddComponent<Camera>();
        cam->fieldOfView = 90;
    }
    ~CameraTest() override { Screen::Reset(); }
    testsupport::EngineWorld w;
    Camera* cam = nullptr;
};

// At 90 degrees the half height of the view equals the depth, and aspect 2 doubles it for the half
// width, so at depth 10 the corner is {20, 10, 10}. Orthographic half extents are 10 and 5 at
// every depth: x = -5 is a quarter across (250) and y = 2.5 is three quarters up (375). Screen z
// carries the depth, which the way back needs.
TEST_F(CameraTest, PointsMapToTheScreenAndBack) {
    struct Case {
        const char* name;
        bool ortho;
        Vector3 world, screen;
    };
    // 1000 x 500 screen, aspect 2; perspective: 90 degrees vertically; orthographic: size 5.
    const Case cases[] = {
        {"perspective centre", false, {0, 0, 10}, {500, 250, 10}},
        {"perspective top right", false, {20, 10, 10}, {1000, 500, 10}},
        {"perspective bottom left, nearer", false, {-4, -2, 2}, {0, 0, 2}},
        {"perspective off screen", false, {40, 0, 10}, {1500, 250, 10}},
        {"orthographic centre", true, {0, 0, 3}, {500, 250, 3}},
        {"orthographic top right, any depth", true, {10, 5, 50}, {1000, 500, 50}},
        {"orthographic quarter", true, {-5, 2.5f, 1}, {250, 375, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cam->orthographic = c.ortho;
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
        Vector3 v = cam->WorldToViewportPoint(c.world);
        ExpectNear(cam->ViewportToScreenPoint(v), c.screen);
        ExpectNear(cam->ViewportToWorldPoint(v), c.world);
    }
}

TEST_F(CameraTest, AMovedTurnedCameraRoundTripsAndItsRaysPassThroughThePoint) {
    cam->transform()->set_position({3, 4, -5});
    cam->transform()->set_rotation(Quaternion::Euler(20, 35, 0));
    cam->rect = {0.25f, 0, 0.5f, 1};  // the middle half of the screen
    const Vector3 points[] = {{3, 4, 5}, {10, 0, 20}, {-2, 8, 3}};
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (Vector3 p : points) {
            SCOPED_TRACE(testing::Message() << (ortho ? "ortho " : "persp ") << p.x << "," << p.y << "," << p.z);
            Vector3 s = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(s), p);
            Ray r = cam->ScreenPointToRay(s);
            EXPECT_NEAR(r.direction.Magnitude(), 1, 1e-4f);
            // The projection of p onto the ray gives the nearest point of its line. That point
            // equals p only when the ray really passes through p, so the check needs no known
            // distance.
            float along = Vector3::Dot(p - r.origin, r.direction);
            ExpectNear(r.GetPoint(along), p, 2e-3f);
            // Rays start on the near plane, not at the camera: the origin's distance along forward
            // is nearClipPlane in both projections.
            EXPECT_NEAR(Vector3::Dot(r.origin - cam->transform()->position(), cam->transform()->forward()), cam->nearClipPlane, 1e-4f);
        }
    }
    // The rect starts at 0.25 of 1000 pixels, which is 250. It is 500 wide and 500 high, so the
    // aspect is 1 and no longer the screen's 2.
    EXPECT_FLOAT_EQ(cam->pixelRect().x, 250);
    EXPECT_FLOAT_EQ(cam->aspect(), 1);
}

TEST_F(CameraTest, ATargetTextureSetsThePixelSize) {
    cam->targetTexture = RenderTexture::Make(256, 128, 24, "Preview");
    EXPECT_EQ(cam->pixelWidth(), 256);
    EXPECT_EQ(cam->pixelHeight(), 128);
    // A point on the axis lands in the middle of the texture, (128, 64), and not of the 1000 x 500
    // screen.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 1}), {128, 64, 1});
    cam->Render();
    EXPECT_EQ(cam->renderCount(), 1);
}

TEST_F(CameraTest, MainCameraAndCullingLayers) {
    EXPECT_EQ(Camera::main(), cam);
    auto* other = GameObject::Create("Shop Camera")->AddComponent<Camera>();
    other->depth = -1;
    // Cameras are listed by rising depth, so the later camera at -1 comes before the first one.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{other, cam}));
    cam->set_enabled(false);
    // The remaining camera is enabled but has no MainCamera tag, so it does not step in.
    EXPECT_EQ(Camera::main(), nullptr);

    // The mask is 33, with bits 0 and 5 set. Layer 40 lies far above both and must also come out
    // as not drawn.
    other->cullingMask = (1 << 5) | 1;
    EXPECT_TRUE(other->DrawsLayer(0));
    EXPECT_TRUE(other->DrawsLayer(5));
    EXPECT_FALSE(other->DrawsLayer(4));
    EXPECT_FALSE(other->DrawsLayer(40));
}

// The world keeps its main camera between calls; every change that can make another camera the
// main one (or none) must be seen at the next call.
TEST_F(CameraTest, TheKeptMainCameraFollowsEveryChange) {
    // This first call gives the world a camera to keep, so each later step checks that a change
    // replaces the kept answer.
    ASSERT_EQ(Camera::main(), cam);
    auto* holder = GameObject::Create("Holder");
    auto* second = GameObject::Create("Second", holder->transform())->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);  // untagged

    second->gameObject()->set_tag("MainCamera");
    EXPECT_EQ(Camera::main(), cam);  // the first made stays first
    cam->set_enabled(false);
    EXPECT_EQ(Camera::main(), second);
    cam->set_enabled(true);
    EXPECT_EQ(Camera::main(), cam);
    cam->gameObject()->set_tag("Untagged");
    EXPECT_EQ(Camera::main(), second);
    // Switching off the parent is enough to rule out the child's camera. The first camera is
    // untagged here, so none is left.
    holder->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam->gameObject()->set_tag("MainCamera");
    EXPECT_EQ(Camera::main(), cam);
    holder->SetActive(true);
    EXPECT_EQ(Camera::main(), cam);

    // Destroyed: deferred to the end of the frame, immediate at once.
    Object::Destroy(cam->gameObject());
    EXPECT_EQ(Camera::main(), cam);
    w.Frame();
    EXPECT_EQ(Camera::main(), second);
    // Only the component is destroyed; its tagged object stays, but without a camera it no longer
    // counts.
    Object::DestroyImmediate(second);
    EXPECT_EQ(Camera::main(), nullptr);

    // A copy of a disabled camera stays disabled; a camera added to an older object counts as the
    // older object's.
    RegisterEngineTypes();  // copies go through the registry
    // This object is made before the model but gets its camera last. That camera still wins at the
    // end, because the age of the object decides and not the age of the component.
    auto* older = GameObject::Create("Older");
    older->set_tag("MainCamera");
    auto* model = GameObject::Create("Model");
    model->set_tag("MainCamera");
    auto* off = model->AddComponent<Camera>();
    off->set_enabled(false);
    GameObject* copy = w.world().Instantiate(*model);
    ASSERT_NE(copy->GetComponent<Camera>(), nullptr);
    EXPECT_EQ(Camera::main(), nullptr);
    copy->GetComponent<Camera>()->set_enabled(true);
    EXPECT_EQ(Camera::main(), copy->GetComponent<Camera>());
    auto* first = older->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{first, copy->GetComponent<Camera>()}));
}

}  // namespace

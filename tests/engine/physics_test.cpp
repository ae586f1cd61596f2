// The physics step and queries, as small scenes: bodies landing, blocked, sliding and falling;
// rays with and without layer masks, mirrored boxes, triggers and the layer collision matrix.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/collision_receiver.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/physics/rigidbody.h"
#include "support/engine_world.h"

namespace {

using namespace engine;

constexpr double kStep = 0.02;  // one frame = one physics step

// Writes the contact and trigger callbacks of its object to a shared journal.
class Journal : public Behaviour, public ICollisionReceiver {
public:
    // Must be set before the first callback, since the handlers use it without a check; Listen
    // does this right after adding the component.
    std::vector<std::string>* log = nullptr;
    // Normal of the latest collision begun. A later contact overwrites it, so it is only clear
    // which contact it belongs to when a single one is expected.
    Vector3 lastNormal;
    void OnCollisionEnter(const Collision& c) override {
        lastNormal = c.normal;
        log->push_back(name() + " hit " + c.gameObject()->name());
    }
    void OnTriggerEnter(Collider* other) override { log->push_back(name() + " entered " + other->name()); }
    void OnTriggerExit(Collider* other) override { log->push_back(name() + " left " + other->name()); }
};

// Compares each axis on its own and continues after a failure, so one run shows every wrong axis.
// A tolerance of 0 demands exact equality.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class PhysicsTest : public ::testing::Test {
protected:
    // The physics settings are static and outlive a test. Tests change the layer matrix and the
    // trigger query flag, so both are put back before and after each one.
    void SetUp() override { Physics::ResetSettings(); }
    void TearDown() override { Physics::ResetSettings(); }

    // The position is local to the parent, so a parent's scale applies to it: local x 3 under a
    // scale of -1 lies at world x -3. The size goes to the collider and leaves the transform's
    // scale at one, free for tests to change.
    BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0, Transform* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent);
        g->transform()->set_localPosition(position);
        g->set_layer(layer);
        auto* box = g->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    // A sphere of radius 0.5, or a capsule 2 high.
    Rigidbody* Ball(Vector3 position, Vector3 velocity, bool gravity, bool capsule = false) {
        // Every body made here is named "Ball", and the journal texts are built from object names.
        // A test with two listening bodies has to rename one to tell them apart.
        GameObject* g = GameObject::Create("Ball");
        g->transform()->set_position(position);
        if (capsule)
            g->AddComponent<CapsuleCollider>();
        else
            g->AddComponent<SphereCollider>();
        auto* body = g->AddComponent<Rigidbody>();
        body->velocity = velocity;
        body->useGravity = gravity;
        // With rotation frozen a contact cannot tip the body, so a capsule stays upright and its
        // resting height can be predicted. Assigning constraints later replaces this value.
        body->constraints = RigidbodyConstraints::FreezeRotation;
        return body;
    }
    // All journals of a test write to the same list, so an expected log also fixes the order in
    // which the two sides of a pair are told.
    Journal* Listen(GameObject* g) {
        auto* j = g->AddComponent<Journal>();
        j->log = &log_;
        return j;
    }
    // Advances the fixture's own world only; a test that makes another EngineWorld must call
    // Frames on that one.
    void Steps(int n) { env_.Frames(n, kStep); }

    testsupport::EngineWorld env_;
    std::vector<std::string> log_;
};

// ---- bodies moving among static boxes ---------------------------------------------------------

struct BoxLayout {
    Vector3 position, size;
    Vector3 parentScale = Vector3::one();  // the box sits under a parent with this scale
    // Applied after the collider has been added, so the case covers a box that is switched off
    // rather than one that was never on.
    bool active = true;
};

// The rows below fill these fields by position, so a new field belongs at the end with a default,
// as capsule has; elsewhere it would shift the values of every row.
struct MotionCase {
    const char* name;
    std::vector<BoxLayout> boxes;
    Vector3 start, velocity;
    bool gravity;
    int steps;
    Vector3 endPosition, endVelocity;
    // Shared by the position and the velocity check.
    float tolerance;
    // Counted as entries in the ball's journal. A body that rests must not begin its contact
    // again, so landing gives 1 however many steps follow.
    int contactsBegun;
    bool capsule = false;
};
// GoogleTest finds this by argument-dependent lookup and prints the case by its name instead of
// dumping its bytes.
void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class MotionScenes : public PhysicsTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(MotionScenes, EndsWhereExpected) {
    const MotionCase& c = GetParam();
    for (const BoxLayout& layout : c.boxes) {
        Transform* parent = nullptr;
        // A parent is made only when it has a scale to apply, so plain boxes stay root objects.
        if (!(layout.parentScale == Vector3::one())) {
            parent = GameObject::Create("Section")->transform();
            parent->set_localScale(layout.parentScale);
        }
        BoxCollider* box = Box("Box", layout.position, layout.size, 0, parent);
        box->gameObject()->SetActive(layout.active);
    }
    Rigidbody* ball = Ball(c.start, c.velocity, c.gravity, c.capsule);
    // Only the ball listens. If the boxes had journals too, each contact would add two entries and
    // contactsBegun would no longer match.
    Listen(ball->gameObject());
    Steps(c.steps);
    ExpectNear(ball->position(), c.endPosition, c.tolerance, "position");
    ExpectNear(ball->velocity, c.endVelocity, c.tolerance, "velocity");
    EXPECT_EQ(static_cast<int>(log_.size()), c.contactsBegun) << ::testing::PrintToString(log_);
}

// A sphere of radius 0.5 therefore rests with its centre at y = 1, and an upright capsule of
// height 2 at y = 1.5.
const Vector3 kFloorSize{10, 1, 10};  // top face at y = 0.5 when centred at the origin

// Free fall is summed with velocity updated before position: 50 steps give 9.81 * 0.02 * 0.02 * (1
// + ... + 50) = 9.81 * 0.51, written in the rows as 0.5 * 9.81 * 1.02, and a speed of 9.81. For
// the side wall, x stops at 1.5 - 0.5 = 1 while z runs 4 * 1 s = 4. The row names become part of
// the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Physics, MotionScenes,
    ::testing::Values(
        // Falls 2 units, then rests with its bottom on the top face; one contact begins.
        MotionCase{"LandsOnBoxAndRests", {{{0, 0, 0}, kFloorSize}}, {0, 3, 0}, {}, true, 150, {0, 1, 0}, {}, 1e-3f, 1},
        // Runs at a wall whose face is at z = 2.5 and stops against it.
        MotionCase{"CapsuleLandsUpright", {{{0, 0, 0}, kFloorSize}}, {0, 4, 0}, {}, true, 150, {0, 1.5f, 0}, {}, 1e-3f, 1, true},
        // 0.8 units a step onto a floor 0.2 thick: moved in sub-steps, it lands instead of passing through.
        MotionCase{"FastBodyLandsOnThinFloor", {{{0, 0, 0}, {10, 0.2f, 10}}}, {0, 3, 0}, {0, -40, 0}, false, 20, {0, 0.6f, 0},
                   {}, 1e-3f, 1},
        MotionCase{"BlockedByWall", {{{0, 1, 3}, {4, 4, 1}}}, {0, 1, 0}, {0, 0, 5}, false, 50, {0, 1, 2}, {}, 1e-3f, 1},
        // Pushes sideways into a wall (face at x = 1.5) while running forward: keeps the forward speed.
        MotionCase{"SlidesAlongSideWall", {{{2, 1, 5}, {1, 4, 20}}}, {0, 1, 0}, {2, 0, 4}, false, 50, {1, 1, 4}, {0, 0, 4},
                   1e-3f, 1},
        // Two floor boxes with a 2-unit gap between them: the ball falls through.
        MotionCase{"FallsThroughGap", {{{0, 0, -3}, {4, 1, 4}}, {{0, 0, 3}, {4, 1, 4}}}, {0, 3, 0}, {}, true, 50,
                   {0, 3 - 0.5f * 9.81f * 1.02f, 0}, {0, -9.81f, 0}, 0.05f, 0},
        // A mirrored section: the box at local x = 3 lies at world x = -3.
        MotionCase{"LandsOnMirroredBox", {{{3, 0, 0}, {2, 1, 2}, {-1, 1, 1}}}, {-3, 3, 0}, {}, true, 150, {-3, 1, 0}, {},
                   1e-3f, 1},
        MotionCase{"MissesWhereMirroredBoxIsNot", {{{3, 0, 0}, {2, 1, 2}, {-1, 1, 1}}}, {3, 3, 0}, {}, true, 50,
                   {3, 3 - 0.5f * 9.81f * 1.02f, 0}, {0, -9.81f, 0}, 0.05f, 0},
        MotionCase{"IgnoresInactiveBox", {{{0, 0, 0}, kFloorSize, Vector3::one(), false}}, {0, 3, 0}, {}, true, 50,
                   {0, 3 - 0.5f * 9.81f * 1.02f, 0}, {0, -9.81f, 0}, 0.05f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ContactNormalPointsAwayFromEachSide) {
    Journal* floor = Listen(Box("Floor", {}, kFloorSize)->gameObject());
    Journal* ball = Listen(Ball({0, 2, 0}, {}, true)->gameObject());
    // The ball has 1 unit to fall, which takes under half a second, so most of these 1.2 seconds
    // are spent at rest. The log must still hold a single entry per side.
    Steps(60);
    EXPECT_EQ(log_, (std::vector<std::string>{"Floor hit Ball", "Ball hit Floor"}));
    // Each side receives the normal that points from the other object towards itself, so the two
    // are opposite.
    ExpectNear(ball->lastNormal, Vector3::up(), 1e-5f, "ball");
    ExpectNear(floor->lastNormal, Vector3::down(), 1e-5f, "floor");
}

TEST_F(PhysicsTest, DisabledColliderAndIgnoredLayersLetBodiesThrough) {
    struct Row {
        const char* name;
        bool disableFloor;
        bool ignoreLayers;
    };
    for (Row row : {Row{"solid", false, false}, Row{"disabled", true, false}, Row{"ignored layers", false, true}}) {
        // Each row gets a world of its own, so the floor and ball of the row before cannot take
        // part. The frames below run on this world and not through Steps.
        testsupport::EngineWorld env;
        // Clears an ignored layer pair left by an earlier row, so the rows do not depend on their
        // order.
        Physics::ResetSettings();
        BoxCollider* floor = Box("Floor", {}, kFloorSize, 8);
        floor->set_enabled(!row.disableFloor);
        Rigidbody* ball = Ball({0, 2, 0}, {}, true);
        ball->gameObject()->set_layer(9);
        if (row.ignoreLayers) Physics::IgnoreLayerCollision(8, 9);
        // Asked with the layers the other way round from the call that set them: the matrix must
        // be symmetric.
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), row.ignoreLayers) << row.name;
        env.Frames(60, kStep);
        const bool rests = !row.disableFloor && !row.ignoreLayers;
        // At rest the centre is at y = 1; after 60 steps of free fall it is near y = -5. The limit
        // of 0.9 separates the two clearly.
        EXPECT_EQ(ball->position().y > 0.9f, rests) << row.name << " y=" << ball->position().y;
    }
}

// ---- forces and body settings -----------------------------------------------------------------

TEST_F(PhysicsTest, ForcesTakeEffectInTheNextStep) {
    struct Row {
        ForceMode mode;
        float mass;
        Vector3 force;
        Vector3 velocity;  // after one step of 0.02 s
    };
    // Impulse divides by mass: 4 / 2 = 2. VelocityChange ignores mass: 4. Force uses mass and
    // time: 10 / 2 * 0.02 = 0.1. Acceleration uses time only: 10 * 0.02 = 0.2. A mass other than 1
    // is needed to tell the modes apart.
    const Row rows[] = {
        {ForceMode::Impulse, 2, {0, 4, 0}, {0, 2, 0}},
        {ForceMode::VelocityChange, 2, {0, 4, 0}, {0, 4, 0}},
        {ForceMode::Force, 2, {0, 10, 0}, {0, 0.1f, 0}},
        {ForceMode::Acceleration, 2, {0, 10, 0}, {0, 0.2f, 0}},
    };
    for (const Row& row : rows) {
        Rigidbody* body = Ball({0, 10, 0}, {}, false);
        body->mass = row.mass;
        body->AddForce(row.force, row.mode);
        // AddForce only queues its effect; the velocity must not change before a step has run.
        EXPECT_EQ(body->velocity, Vector3::zero()) << static_cast<int>(row.mode);
        Steps(1);
        ExpectNear(body->velocity, row.velocity, 1e-5f, "mode " + std::to_string(static_cast<int>(row.mode)));
        // The next row puts its ball at the same place, so this one has to be gone at once.
        Object::DestroyImmediate(body->gameObject());
    }
}

TEST_F(PhysicsTest, DragConstraintsKinematicAndTeleport) {
    Rigidbody* dragged = Ball({0, 0, 0}, {0, 0, 10}, false);
    // One step scales the speed by 1 - drag * 0.02, so 10 becomes 9.8.
    dragged->drag = 1;
    Rigidbody* pinned = Ball({5, 3, 0}, {}, true);
    // This assignment replaces the constraints set by Ball, so FreezeRotation has to be named
    // again.
    pinned->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    Rigidbody* kinematic = Ball({-5, 3, 0}, {}, true);
    kinematic->isKinematic = true;
    // The move is carried out by the next step, which must bring the body exactly to the target
    // although gravity is switched on for it.
    kinematic->MovePosition({-5, 4, 1});
    Steps(1);
    ExpectNear(dragged->velocity, {0, 0, 9.8f}, 1e-4f, "drag");
    ExpectNear(pinned->position(), {5, 3, 0}, 0, "frozen y");
    ExpectNear(kinematic->position(), {-5, 4, 1}, 0, "kinematic move");
    // With the move done, further steps must leave the body where it is: neither gravity nor the
    // old target may act on it.
    Steps(10);
    ExpectNear(kinematic->position(), {-5, 4, 1}, 0, "kinematic ignores gravity");

    // A teleport is seen by queries at once.
    kinematic->set_position({-5, 20, 1});
    RaycastHit hit;
    // No step runs between the teleport and this ray. The sphere's top is at y = 20.5, so a ray
    // from y = 30 travels 9.5.
    ASSERT_TRUE(Physics::Raycast({-5, 30, 1}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody(), kinematic);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
}

// ---- ray casts -------------------------------------------------------------------------------

struct RayCase {
    const char* name;
    // The direction need not have unit length. Distances are still in world units: DownHitsFloor
    // casts along (0, -5, 0) and expects 2.5.
    Vector3 origin, direction;
    float maxDistance;
    // One bit per layer: 1 << 9 lets the ray see layer 9 alone.
    int layerMask;
    // When this is null the distance and normal of the row are not checked.
    const char* hitName;  // null: no hit
    float distance;
    Vector3 normal;
};
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class RayScenes : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {
protected:
    void SetUp() override {
        // This override hides the base version, so the settings are reset only because it is
        // called here.
        PhysicsTest::SetUp();
        Box("Floor", {0, 0, 0}, kFloorSize, kGround);                // top y = 0.5
        Box("Wall", {0, 1, 5}, {4, 4, 1}, kWall);                    // face z = 4.5
        Box("FarWall", {0, 1, 8}, {4, 4, 1}, kWall);                 // face z = 7.5
        Transform* section = GameObject::Create("Section")->transform();
        section->set_localScale({-1, 1, 1});
        Box("Mirrored", {6, 1, 0}, {1, 2, 1}, kMirror, section);    // world x -6.5 .. -5.5
        BoxCollider* flipped = Box("Flipped", {0, 1, -6}, {1, 1, 1}, kMirror);
        // The scale makes the box 2 wide in x but leaves z alone, so its near face stays at z =
        // -5.5, and a ray from z = -4 travels 1.5. The normal must still point outwards in spite
        // of the mirroring.
        flipped->transform()->set_localScale({-2, 1, 1});            // own negative scale
        auto* ball = GameObject::Create("Sphere");
        ball->transform()->set_position({3, 1, 0});
        ball->set_layer(kRound);
        ball->AddComponent<SphereCollider>();
        auto* pole = GameObject::Create("Capsule");
        pole->transform()->set_position({0, 4, 0});
        pole->set_layer(kRound);
        pole->AddComponent<CapsuleCollider>();                       // y 3 .. 5, radius 0.5
        // Its layer is not part of the default ray mask, so a ray meets it only when the mask
        // names the layer. Its face at z = -2.5 is nearer to the origin than Flipped, which would
        // otherwise be the first hit backwards.
        Box("Hidden", {0, 1, -3}, {1, 1, 1}, Physics::IgnoreRaycastLayer);
    }
    // The ray table below cannot reach these protected constants and writes the masks out as 1 <<
    // 8 to 1 << 10. A number changed here has to be changed there as well.
    static constexpr int kGround = 8, kWall = 9, kMirror = 10, kRound = 11;
};

constexpr float kInf = Mathf::Infinity;
constexpr int kAll = Physics::DefaultRaycastLayers;

TEST_P(RayScenes, HitsTheNearestCollider) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.layerMask);
    // Stops the test on a mismatch, because hit.collider is read below and is only meaningful
    // after a hit.
    ASSERT_EQ(found, c.hitName != nullptr);
    if (!found) return;
    EXPECT_EQ(hit.collider->name(), c.hitName);
    EXPECT_EQ(hit.transform(), hit.collider->transform());
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    ExpectNear(hit.normal, c.normal, 1e-4f, "normal");
    // The direction is normalized first, as some rows pass a longer one; without that the expected
    // point would lie too far along the ray.
    ExpectNear(hit.point, c.origin + Vector3::Normalize(c.direction) * c.distance, 1e-4f, "point");
}

INSTANTIATE_TEST_SUITE_P(
    Physics, RayScenes,
    ::testing::Values(
        RayCase{"DownHitsFloor", {0, 3, 0}, {0, -5, 0}, kInf, kAll, "Floor", 2.5f, {0, 1, 0}},
        RayCase{"DownMaskedToWallsMisses", {0, 3, 0}, {0, -1, 0}, kInf, 1 << 9, nullptr, 0, {}},
        RayCase{"DownTooShortMisses", {0, 3, 0}, {0, -1, 0}, 2.4f, kAll, nullptr, 0, {}},
        RayCase{"ForwardHitsNearWall", {0, 1, 0}, {0, 0, 1}, kInf, kAll, "Wall", 4.5f, {0, 0, -1}},
        RayCase{"ForwardMaskedToGroundMisses", {0, 1, 0}, {0, 0, 1}, kInf, 1 << 8, nullptr, 0, {}},
        RayCase{"ForwardWithinLength", {0, 1, 0}, {0, 0, 1}, 4.5f, 1 << 9, "Wall", 4.5f, {0, 0, -1}},
        RayCase{"LeftHitsMirroredSection", {0, 1, 0}, {-1, 0, 0}, kInf, 1 << 10, "Mirrored", 5.5f, {1, 0, 0}},
        RayCase{"RightFindsNoMirroredCopy", {0, 1, 0}, {1, 0, 0}, kInf, 1 << 10, nullptr, 0, {}},
        RayCase{"BackHitsNegativelyScaledBox", {0, 1, -4}, {0, 0, -1}, kInf, 1 << 10, "Flipped", 1.5f, {0, 0, 1}},
        RayCase{"RightHitsSphere", {0, 1, 0}, {1, 0, 0}, kInf, kAll, "Sphere", 2.5f, {-1, 0, 0}},
        RayCase{"UpHitsCapsuleEnd", {0, 1, 0}, {0, 1, 0}, kInf, kAll, "Capsule", 2.0f, {0, -1, 0}},
        RayCase{"SideHitsCapsuleBody", {-3, 4, 0}, {1, 0, 0}, kInf, kAll, "Capsule", 2.5f, {-1, 0, 0}},
        RayCase{"StartingInsideMisses", {0, 0, 0}, {0, -1, 0}, kInf, 1 << 8, nullptr, 0, {}},
        RayCase{"ZeroDirectionMisses", {0, 3, 0}, {0, 0, 0}, kInf, kAll, nullptr, 0, {}},
        RayCase{"IgnoreRaycastLayerSkipped", {0, 1, 0}, {0, 0, -1}, 4, kAll, nullptr, 0, {}},
        RayCase{"IgnoreRaycastLayerByMask", {0, 1, 0}, {0, 0, -1}, 4, 1 << 2, "Hidden", 2.5f, {0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Borrows the ray scene without a parameter, so GetParam must not be called in this test.
TEST_F(RayScenes, RaycastAllOrdersHitsAndTriggersFollowTheSetting) {
    std::vector<std::string> names;
    // The distance is kept to one decimal as a truncated whole number, 4.5 becoming 45, so name
    // and order can be compared as text. Truncation means that a result slightly below 4.5 would
    // show as 44.
    for (const RaycastHit& h : Physics::RaycastAll({0, 1, 0}, Vector3::forward(), kInf, 1 << kWall))
        names.push_back(h.collider->name() + "@" + std::to_string(static_cast<int>(h.distance * 10)));
    EXPECT_EQ(names, (std::vector<std::string>{"Wall@45", "FarWall@75"}));

    // The gate's front face is at z = 1.9, ahead of the wall at 4.5, so whether triggers count
    // decides which of the two is hit.
    BoxCollider* gate = Box("Gate", {0, 1, 2}, {4, 4, 0.2f}, kWall);
    gate->isTrigger = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit, kInf, 1 << kWall));
    EXPECT_EQ(hit.collider, gate);
    Physics::set_queriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit, kInf, 1 << kWall));
    EXPECT_EQ(hit.collider->name(), "Wall");
}

// The scene keeps static shapes from step to step: every change to one (or above it) must reach
// the next query.
TEST_F(PhysicsTest, KeptStaticShapesFollowEveryChange) {
    constexpr int kWall = 9, kOther = 12;
    // Rays now pass through triggers, which is what makes the wall vanish from the query in the
    // "made a trigger" row.
    Physics::set_queriesHitTriggers(false);
    using Change = std::function<void(BoxCollider* wall, Transform* holder)>;
    // The ray starts at z = 0 and the wall, centred at z = 5 and 1 deep, shows its face at 4.5.
    // Scaling or resizing it to a depth of 3 gives 5 - 1.5 = 3.5; turning it by 90 degrees brings
    // its width of 4 along the ray, 5 - 2 = 3. Rows that take the wall out of the query expect the
    // wall behind it, at 7.5.
    const struct {
        const char* name;
        Change change;
        const char* hit;
        float distance;
    } cases[] = {
        {"unchanged", nullptr, "Wall", 4.5f},
        {"moved", [](BoxCollider* w, Transform*) { w->transform()->set_position({0, 1, 3}); }, "Wall", 2.5f},
        {"holder moved", [](BoxCollider*, Transform* h) { h->set_localPosition({0, 0, -1}); }, "Wall", 3.5f},
        {"scaled", [](BoxCollider* w, Transform*) { w->transform()->set_localScale({1, 1, 3}); }, "Wall", 3.5f},
        {"turned", [](BoxCollider* w, Transform*) { w->transform()->set_localEulerAngles({0, 90, 0}); }, "Wall", 3.0f},
        {"resized", [](BoxCollider* w, Transform*) { w->size = {4, 4, 3}; }, "Wall", 3.5f},
        {"centre moved", [](BoxCollider* w, Transform*) { w->center = {0, 0, -1}; }, "Wall", 3.5f},
        {"relayered", [](BoxCollider* w, Transform*) { w->gameObject()->set_layer(kOther); }, "FarWall", 7.5f},
        {"made a trigger", [](BoxCollider* w, Transform*) { w->isTrigger = true; }, "FarWall", 7.5f},
        {"disabled", [](BoxCollider* w, Transform*) { w->set_enabled(false); }, "FarWall", 7.5f},
        {"holder deactivated", [](BoxCollider*, Transform* h) { h->gameObject()->SetActive(false); }, "FarWall", 7.5f},
        {"destroyed", [](BoxCollider* w, Transform*) { Object::DestroyImmediate(w->gameObject()); }, "FarWall", 7.5f},
        {"put under another parent",
         [](BoxCollider* w, Transform*) {
             Transform* other = GameObject::Create("Other")->transform();
             other->set_position({0, 0, -2});
             // With false the wall keeps its local position and so moves with its new parent: z
             // becomes 5 - 2 = 3 and the face 2.5.
             w->transform()->SetParent(other, false);
         },
         "Wall", 2.5f},
        {"put under a body that moves",
         [](BoxCollider* w, Transform*) {
             GameObject* carrier = GameObject::Create("Carrier");
             // Kinematic, so that gravity does not pull the carrier and the wall down in the steps
             // that follow.
             carrier->AddComponent<Rigidbody>()->isKinematic = true;
             // With true the wall keeps its world place. Only the carrier's move on the next line
             // shifts it, so the row tests a collider that has changed from static to part of a
             // body.
             w->transform()->SetParent(carrier->transform(), true);
             carrier->transform()->set_position({0, 0, -2});
         },
         "Wall", 2.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* holder = GameObject::Create("Holder")->transform();
        BoxCollider* wall = Box("Wall", {0, 1, 5}, {4, 4, 1}, kWall, holder);
        // Stands outside the holder, so no change reaches it and it is there to be hit whenever
        // the wall is not.
        Box("FarWall", {0, 1, 8}, {4, 4, 1}, kWall);
        Steps(2);  // the snapshot is built and kept
        // The unchanged row holds an empty function, and calling an empty std::function throws.
        if (c.change) c.change(wall, holder);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit, kInf, 1 << kWall));
        EXPECT_EQ(hit.collider->name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // The first ray checks that the change is seen without a step. This one checks that a step
        // does not bring the old shape back.
        Steps(1);  // and after a step
        ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit, kInf, 1 << kWall));
        EXPECT_EQ(hit.collider->name(), c.hit);
        // Goes through the root objects because a change may have created some that this loop
        // holds no pointer to, such as Other and Carrier.
        for (GameObject* root : env_.world().RootObjects(INT32_MIN)) Object::DestroyImmediate(root);
    }
}

// A body moved or turned through its own setters is found where it now is by the next ray of
// the same frame; the other bodies stay where they were.
TEST_F(PhysicsTest, RaysFollowBodiesMovedThroughTheirSetters) {
    // The upright capsule shows its side, 5 - 0.5 = 4.5. Turned by 90 degrees about x its axis
    // lies along the ray, and the half height of 1 counts: 5 - 1 = 4. Two moves in a row must
    // leave the last one in force, 7 - 0.5 = 6.5.
    const struct {
        const char* name;
        std::function<void(Rigidbody* moved)> change;
        float movedDistance;  // along the ray to the moved body's capsule
    } cases[] = {
        {"unchanged", [](Rigidbody*) {}, 4.5f},
        {"moved", [](Rigidbody* b) { b->set_position({0, 1, 3}); }, 2.5f},
        {"moved twice", [](Rigidbody* b) { b->set_position({0, 1, 3}); b->set_position({0, 1, 7}); }, 6.5f},
        {"turned along the ray", [](Rigidbody* b) { b->set_rotation(Quaternion::Euler(90, 0, 0)); }, 4.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* moved = Ball({0, 1, 5}, {}, false, true);  // a capsule 2 high, radius 0.5
        // Kinematic bodies are not moved by forces, so both stay at their set places during the
        // steps.
        moved->isKinematic = true;
        Rigidbody* other = Ball({3, 1, 5}, {}, false);
        other->isKinematic = true;
        Steps(2);
        RaycastHit hit;
        // This ray comes before the change on purpose: a shape already in use must be brought up
        // to date, which a first query would not show.
        ASSERT_TRUE(Physics::Raycast({3, 1, 0}, Vector3::forward(), hit));  // the shapes are made
        c.change(moved);
        ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit));
        EXPECT_EQ(hit.rigidbody(), moved);
        EXPECT_NEAR(hit.distance, c.movedDistance, 1e-4f);
        // The body that was not touched must keep its own shape and place, so updating one body
        // may not disturb another.
        ASSERT_TRUE(Physics::Raycast({3, 1, 0}, Vector3::forward(), hit));
        EXPECT_EQ(hit.rigidbody(), other);
        EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
        for (GameObject* root : env_.world().RootObjects(INT32_MIN)) Object::DestroyImmediate(root);
    }
}

// Kept static spheres and capsules follow changes to their own fields too.
TEST_F(PhysicsTest, KeptRoundShapesFollowTheirFields) {
    // A capsule's height includes its round ends: at height 4 the near end is at 5 - 2 = 3. At
    // radius 1 and height 2 it is just a ball of radius 1, so the distance stays at 4.
    const struct {
        const char* name;
        bool capsule;
        // The casts in the rows are unchecked, so a row's capsule flag must agree with the type
        // its change casts to.
        std::function<void(Collider* c)> change;
        float distance;  // along the ray from z 0 to the shape, centred at z 5
    } cases[] = {
        {"sphere unchanged", false, [](Collider*) {}, 4.5f},
        {"sphere radius", false, [](Collider* c) { static_cast<SphereCollider*>(c)->radius = 1; }, 4},
        {"sphere centre", false, [](Collider* c) { static_cast<SphereCollider*>(c)->center = {0, 0, -1}; }, 3.5f},
        {"capsule unchanged", true, [](Collider*) {}, 4},
        {"capsule height", true, [](Collider* c) { static_cast<CapsuleCollider*>(c)->height = 4; }, 3},
        {"capsule radius", true, [](Collider* c) { static_cast<CapsuleCollider*>(c)->radius = 1; }, 4},
        {"capsule centre", true, [](Collider* c) { static_cast<CapsuleCollider*>(c)->center = {0, 0, 1}; }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* g = GameObject::Create("Round");
        g->transform()->set_position({0, 1, 5});
        Collider* round = nullptr;
        if (c.capsule) {
            auto* capsule = g->AddComponent<CapsuleCollider>();
            capsule->direction = 2;  // along the ray, 2 long
            round = capsule;
        } else {
            round = g->AddComponent<SphereCollider>();
        }
        Steps(2);  // the snapshot is built and kept
        c.change(round);
        // The change is read here through a step and not by a ray in the same frame.
        Steps(1);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit));
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        for (GameObject* root : env_.world().RootObjects(INT32_MIN)) Object::DestroyImmediate(root);
    }
}

// A body's shape is kept while its collider's fields and world matrix stay as they were: a change
// to either reaches the next query.
TEST_F(PhysicsTest, KeptBodyShapesFollowTheirFieldsAndTransforms) {
    using Change = std::function<void(SphereCollider* ball, Transform* holder)>;
    // A scale of 2 doubles the radius of 0.5 to 1, so that row expects 5 - 1 = 4, the same as
    // setting the radius itself. The holder row changes only the world matrix; the ball's own
    // local values stay as they were.
    const struct {
        const char* name;
        Change change;
        float distance;  // along the ray from z 0 to the ball, centred at z 5
    } cases[] = {
        {"unchanged", [](SphereCollider*, Transform*) {}, 4.5f},
        {"radius", [](SphereCollider* b, Transform*) { b->radius = 1; }, 4},
        {"centre", [](SphereCollider* b, Transform*) { b->center = {0, 0, -1}; }, 3.5f},
        {"moved by its transform", [](SphereCollider* b, Transform*) { b->transform()->set_position({0, 1, 3}); }, 2.5f},
        {"scaled", [](SphereCollider* b, Transform*) { b->transform()->set_localScale({2, 2, 2}); }, 4},
        {"holder moved", [](SphereCollider*, Transform* h) { h->set_localPosition({0, 0, -1}); }, 3.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* holder = GameObject::Create("Holder")->transform();
        GameObject* g = GameObject::Create("Ball", holder);
        g->transform()->set_localPosition({0, 1, 5});
        auto* ball = g->AddComponent<SphereCollider>();
        // Makes the ball part of a body instead of a static shape, and kinematic so that the steps
        // do not move it.
        g->AddComponent<Rigidbody>()->isKinematic = true;
        Steps(2);  // the shape is made and kept
        c.change(ball, holder);
        // The first pass casts right after the change, the second after a step; both must give the
        // same distance.
        for (int step = 0; step < 2; ++step) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward(), hit));
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
            Steps(1);  // and after a step
        }
        for (GameObject* root : env_.world().RootObjects(INT32_MIN)) Object::DestroyImmediate(root);
    }
}

// A body's trigger flag and kind are read again each step: a ball moving at another body is
// blocked, let through or reported as it is now.
TEST_F(PhysicsTest, BodiesMetFollowTheirFlags) {
    // Expected results show that a moving ball is stopped by a kinematic body but passes through a
    // dynamic one without any callback, while a trigger lets it through and reports entry and exit
    // to both sides.
    const struct {
        const char* name;
        bool kinematicBefore, kinematicAfter, triggerAfter;
        bool blocked;
        // Compared in order; the ball's entry comes first because the ball was created first.
        std::vector<std::string> log;
    } cases[] = {
        {"kinematic stays solid", true, true, false, true, {"Ball hit Other", "Other hit Ball"}},
        {"made kinematic", false, true, false, true, {"Ball hit Other", "Other hit Ball"}},
        {"made dynamic", true, false, false, false, {}},
        {"made a trigger", true, true, true, false, {"Ball entered Other", "Other entered Ball", "Ball left Other",
                                                     "Other left Ball"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        // Parked at z = -10 without speed, so that the shapes are kept with the old flags before
        // the two bodies can meet.
        Rigidbody* ball = Ball({0, 1, -10}, {}, false);  // listed first: the pair is found from its side
        Listen(ball->gameObject());
        Rigidbody* other = Ball({0, 1, 3}, {}, false);
        other->gameObject()->set_name("Other");
        other->isKinematic = c.kinematicBefore;
        Listen(other->gameObject());
        Steps(2);  // the snapshot is built and kept
        ball->set_position({0, 1, 0});
        ball->velocity = {0, 0, 5};
        // Flags are changed after the first steps, so a kind or trigger flag remembered from then
        // would give the wrong outcome.
        other->isKinematic = c.kinematicAfter;
        other->GetComponent<SphereCollider>()->isTrigger = c.triggerAfter;
        Steps(60);  // 6 units unless blocked
        // A blocked ball stops with its centre at 3 - 0.5 - 0.5 = 2; one let through travels 60 *
        // 0.1 = 6 units. The limits of 2.1 and 5.5 leave room on both sides.
        if (c.blocked) EXPECT_LT(ball->position().z, 2.1f);
        else EXPECT_GT(ball->position().z, 5.5f);
        EXPECT_EQ(log_, c.log);
        for (GameObject* root : env_.world().RootObjects(INT32_MIN)) Object::DestroyImmediate(root);
    }
}

// Random scenes, seeded: every ray finds the same nearest hit and the same ordered list of hits as
// a plain pass over every collider's shape (enable order breaks ties).
TEST_F(PhysicsTest, RaysFindWhatAPassOverEveryShapeFinds) {
    const struct {
        const char* name;
        unsigned seed;
        int shapes;
        float length;      // the scene spreads this far along z
        float longShapes;  // share of shapes far longer than the rest
        bool hitTriggers;
    } cases[] = {
        {"empty", 1, 0, 10, 0, true},
        {"one shape", 2, 1, 1, 0, true},
        {"short track", 3, 30, 60, 0.1f, true},
        {"long track with long floors", 4, 120, 600, 0.2f, true},
        {"crowded, triggers ignored", 5, 200, 20, 0.05f, false},
        {"all long", 6, 40, 300, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Physics::set_queriesHitTriggers(c.hitTriggers);
        // A generator per row makes its scene independent of the other rows. The draws below
        // depend on their order, so adding or moving one changes everything drawn after it.
        std::mt19937 rng(c.seed);
        auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        // Must be filled in the order the colliders are created: the expected result keeps this
        // order for hits at equal distance.
        std::vector<Collider*> colliders;  // enable order
        for (int i = 0; i < c.shapes; ++i) {
            GameObject* g = GameObject::Create("Shape" + std::to_string(i));
            // Layers 8 to 11, the four that the random masks below choose from.
            g->set_layer(static_cast<int>(rng() % 4) + 8);
            g->transform()->set_position({uniform(-5, 5), uniform(-2, 4), uniform(0, c.length)});
            g->transform()->set_localEulerAngles({uniform(0, 40), uniform(0, 360), 0});
            // A share of 0 makes no shape long. Spheres ignore the flag, so the real share of long
            // shapes is lower than the number in the row.
            const bool isLong = uniform(0, 1) < c.longShapes;
            Collider* collider = nullptr;
            switch (rng() % 3) {
            case 0: {
                auto* box = g->AddComponent<BoxCollider>();
                box->size = {uniform(0.2f, 3), uniform(0.2f, 3), isLong ? uniform(40, 80) : uniform(0.2f, 4)};
                collider = box;
                break;
            }
            case 1: {
                auto* sphere = g->AddComponent<SphereCollider>();
                sphere->radius = uniform(0.1f, 2);
                collider = sphere;
                break;
            }
            default: {
                auto* capsule = g->AddComponent<CapsuleCollider>();
                capsule->radius = uniform(0.1f, 1);
                // The height may come out smaller than twice the radius, so capsules without a
                // straight part are covered too.
                capsule->height = isLong ? uniform(20, 60) : uniform(0.5f, 4);
                capsule->direction = static_cast<int>(rng() % 3);
                collider = capsule;
                break;
            }
            }
            collider->isTrigger = rng() % 5 == 0;
            // About one shape in six sits on a body, half of those kinematic, so both static and
            // body shapes are searched by the same rays.
            if (rng() % 6 == 0) g->AddComponent<Rigidbody>()->isKinematic = rng() % 2 == 0;
            colliders.push_back(collider);
        }
        Steps(2);  // bodies settle a little; the kept shapes are built
        for (int ray = 0; ray < 300; ++ray) {
            const Vector3 origin{uniform(-8, 8), uniform(-3, 6), uniform(-5, c.length + 5)};
            const Vector3 direction = Vector3::Normalize({uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)});
            // Every tenth ray has no limit; of the rest, every third may reach up to 100 units and
            // the others up to 8.
            const float maxDistance = ray % 10 == 0 ? kInf : uniform(0.5f, ray % 3 == 0 ? 100.0f : 8.0f);
            // rng() % 15 + 1 is 1 to 15, so at least one of the four layers is chosen. For example
            // 5 << 8 selects layers 8 and 10.
            const int mask = ray % 4 == 0 ? kAll : static_cast<int>((rng() % 15 + 1) << 8);
            std::vector<std::pair<float, Collider*>> expected;
            // Normalizing a second time can change the last bits, and the distances are compared
            // exactly further down.
            const Vector3 unit = Vector3::Normalize(direction);  // as the cast normalizes it
            for (Collider* collider : colliders) {
                // Repeats the rules of the query itself: an enabled collider on an active object,
                // triggers only if the setting allows them, and a layer whose bit is in the mask.
                if (!collider->isActiveAndEnabled() || (collider->isTrigger && !c.hitTriggers) ||
                    !((mask >> collider->gameObject()->layer()) & 1))
                    continue;
                float d;
                Vector3 n;
                // An unlimited ray is cut to a large finite length here. The values d and n are
                // only used when the call returns true.
                if (detail::RayShape(collider->ComputeWorldShape(), origin, unit, std::min(maxDistance, 1e30f), d, n))
                    expected.emplace_back(d, collider);
            }
            // Sorts by distance alone. Being stable, it leaves equal distances in enable order,
            // which is the rule the query has to follow for ties.
            std::stable_sort(expected.begin(), expected.end(),
                             [](const auto& x, const auto& y) { return x.first < y.first; });
            SCOPED_TRACE("ray " + std::to_string(ray));
            RaycastHit hit;
            const bool found = Physics::Raycast(origin, direction, hit, maxDistance, mask);
            // Has to end the test on a mismatch, since front() must not be called on an empty
            // list.
            ASSERT_EQ(found, !expected.empty());
            if (found) {
                EXPECT_EQ(hit.collider, expected.front().second);
                // Exact equality, without a tolerance: the query may skip shapes it cannot hit,
                // but must get the same float for those it tests.
                EXPECT_EQ(hit.distance, expected.front().first);
            }
            const std::vector<RaycastHit> all = Physics::RaycastAll(origin, direction, maxDistance, mask);
            // Guards the loop below, which uses one index for both lists.
            ASSERT_EQ(all.size(), expected.size());
            for (size_t k = 0; k < all.size(); ++k) {
                EXPECT_EQ(all[k].collider, expected[k].second);
                EXPECT_EQ(all[k].distance, expected[k].first);
            }
        }
        for (GameObject* root : env_.world().RootObjects(INT32_MIN)) Object::DestroyImmediate(root);
    }
}

// ---- triggers ---------------------------------------------------------------------------------

TEST_F(PhysicsTest, TriggerIsEnteredAndLeftOnce) {
    BoxCollider* gate = Box("Gate", {0, 1, 5}, {2, 2, 2});
    gate->isTrigger = true;
    Listen(gate->gameObject());
    Rigidbody* ball = Ball({0, 1, 0}, {0, 0, 5}, false);
    Listen(ball->gameObject());
    Steps(80);  // 8 units: in past z 3.5, out past z 6.5
    EXPECT_EQ(log_, (std::vector<std::string>{"Gate entered Ball", "Ball entered Gate", "Gate left Ball", "Ball left Gate"}));
    EXPECT_NEAR(ball->position().z, 8, 1e-3f);  // a trigger does not block

    // Disabled while inside: the pair is forgotten without an exit; enabling again enters again.
    log_.clear();
    ball->set_position({0, 1, 5});
    // Without speed the ball stays inside the gate for the rest of the test, so each further entry
    // comes from switching the gate and not from movement.
    ball->velocity = Vector3::zero();
    Steps(1);
    gate->set_enabled(false);
    // Steps must run while the gate is off, for this is when a pair that disappears could wrongly
    // be reported as an exit.
    Steps(2);
    gate->set_enabled(true);
    Steps(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"Gate entered Ball", "Ball entered Gate", "Gate entered Ball",
                                              "Ball entered Gate"}));
}

TEST_F(PhysicsTest, TriggerOnChildReportsToBodyObject) {
    Rigidbody* runner = Ball({0, 1, 0}, {0, 0, 5}, false);
    Listen(runner->gameObject());
    // The sensor has neither a body nor a journal of its own. Its trigger events must arrive at
    // the object that holds the Rigidbody, under the name Ball.
    GameObject* sensor = GameObject::Create("Sensor", runner->transform());
    sensor->transform()->set_localPosition({0, -1, 0});  // below the ball's own sphere
    sensor->AddComponent<BoxCollider>()->isTrigger = true;
    // The pad spans z 1 to 3 and the sensor reaches 0.5 to each side, so the overlap lasts from z
    // = 0.5 to z = 3.5, within the 4 units travelled. The pad has no journal, so only the ball's
    // side is logged.
    Box("Pad", {0, 0, 2}, {2, 0.2f, 2});  // meets the sensor (y -0.5 .. 0.5), not the sphere
    Steps(40);
    EXPECT_EQ(log_, (std::vector<std::string>{"Ball entered Pad", "Ball left Pad"}));
}

}  // namespace

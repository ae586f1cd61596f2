/*
 * Exercises a pool of scene components: clones of a template are placed under a container, handed
 * out by Get and taken back through Return or the instance's own ReturnMe. The probe component
 * counts its callbacks, which lets the tests follow an instance through creation, spawning and
 * return. The fixture registers the probe types before anything is cloned, because a component
 * type unknown to the registry cannot be copied. Misuse is covered too: foreign, destroyed and
 * null returns, and a container that is gone.
 */
#include <gtest/gtest.h>

#include <set>

#include "foundation/scene_object_pool.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/runtime/type_registry.h"

namespace {

using Quorim::APoolableBehaviour;
using Quorim::SceneObjectPool;

// The counters tell the callbacks apart: created stays at 1 for the life of an instance, while
// spawned grows with each Get and returned with each Return.
struct PoolProbe : APoolableBehaviour {
    int created = 0, spawned = 0, returned = 0;
    void OnCreated() override { ++created; }
    void OnSpawned() override { ++spawned; }
    void OnReturned() override { ++returned; }
};

struct OtherProbe : APoolableBehaviour {
    void OnCreated() override {}
    void OnSpawned() override {}
    void OnReturned() override {}
};

class SceneObjectPoolTest : public ::testing::Test {
protected:
    // Runs before every test, so the same type names are registered repeatedly. The template's
    // local x of 5 is the mark by which a test recognises a copied transform.
    void SetUp() override {
        rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Tests.Pools");
        RT_CLASS(m, PoolProbe, "Quorim.Tests.PoolProbe") RT_END();
        RT_CLASS(m, OtherProbe, "Quorim.Tests.OtherProbe") RT_END();
        engine::GameObject* holder = world.CreateGameObject("Template");
        holder->transform()->set_localPosition({5, 0, 0});
        templ = holder->AddComponent<PoolProbe>();
        container = world.CreateGameObject("Container")->transform();
    }

    // Owns the objects behind the two pointers below, which the fixture must not delete. Both
    // dangle or go dead once their objects are destroyed.
    engine::World world;
    PoolProbe* templ = nullptr;
    engine::Transform* container = nullptr;
};

TEST_F(SceneObjectPoolTest, PopulatesThenGrowsByTheIncrement) {
    SceneObjectPool<PoolProbe> pool(templ, container, 3, 2);
    EXPECT_EQ(pool.AvailableCount(), 3);
    EXPECT_EQ(container->childCount(), 3);
    std::set<PoolProbe*> handedOut;
    for (int i = 0; i < 3; ++i) {
        PoolProbe* p = pool.Get();
        EXPECT_EQ(p->created, 1);
        EXPECT_EQ(p->spawned, 1);
        EXPECT_EQ(p->GetPool(), &pool);
        EXPECT_EQ(p->transform()->parent(), container);
        EXPECT_EQ(p->transform()->localPosition().x, 5) << "the clone sits in the container's space";
        handedOut.insert(p);
    }
    EXPECT_EQ(handedOut.size(), 3u);
    EXPECT_EQ(templ->created, 0) << "the template itself is never pooled";
    // The three initial instances are out, so this call adds a batch of two and hands out one:
    // five children, one available.
    pool.Get();
    EXPECT_EQ(container->childCount(), 5);
    EXPECT_EQ(pool.AvailableCount(), 1);
}

TEST_F(SceneObjectPoolTest, ReturnedInstancesComeBackLastInFirstOut) {
    SceneObjectPool<PoolProbe> pool(templ, container, 2, 1);
    PoolProbe* a = pool.Get();
    PoolProbe* b = pool.Get();
    pool.Return(a);
    // An instance remembers the pool that made it, so ReturnMe ends in the same stack as
    // Return(a). b went in last and comes out first.
    b->ReturnMe();
    EXPECT_EQ(a->returned, 1);
    EXPECT_EQ(b->returned, 1);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(a->spawned, 2);
}

TEST_F(SceneObjectPoolTest, WrongOrDestroyedReturnsAreReportedAndDropped) {
    SceneObjectPool<PoolProbe> pool(templ, container, 1, 1);
    OtherProbe* other = world.CreateGameObject("Other")->AddComponent<OtherProbe>();
    PoolProbe* gone = pool.Get();
    engine::Object::DestroyImmediate(gone->gameObject());
    engine::LogCapture log;
    // Each bad return logs the same message and stores nothing, hence three equal errors and a
    // count of 0. The captor must exist before the calls to catch them.
    pool.Return(other);
    pool.Return(gone);
    pool.Return(nullptr);
    EXPECT_EQ(log.Messages(engine::LogType::Error),
              std::vector<std::string>(3, "Trying to return object with wrong type!"));
    EXPECT_EQ(pool.AvailableCount(), 0);
    EXPECT_THROW(other->ReturnMe(), std::logic_error) << "not from any pool";
}

TEST_F(SceneObjectPoolTest, AZeroIncrementStillHandsOutAndIdleDestroyedInstancesAreSkipped) {
    SceneObjectPool<PoolProbe> pool(templ, container, 0, 0);
    EXPECT_EQ(pool.AvailableCount(), 0);
    PoolProbe* first = pool.Get();
    ASSERT_NE(first, nullptr);
    // An increment of zero cannot mean that nothing is made, or Get on an empty pool would have no
    // result; exactly one instance is created.
    EXPECT_EQ(container->childCount(), 1);

    pool.Return(first);
    engine::Object::DestroyImmediate(first->gameObject());
    // The destroyed instance still lies in the idle stack, so Get has to test for life when taking
    // it out and then create another.
    PoolProbe* next = pool.Get();
    EXPECT_NE(next, first);
    EXPECT_TRUE(engine::Object::IsAlive(next));

    // The instance handed out last is not idle, so the next Get must create one and finds no live
    // parent for it.
    engine::Object::DestroyImmediate(container->gameObject());
    EXPECT_THROW(pool.Get(), std::logic_error) << "nowhere to put new instances";
}

TEST_F(SceneObjectPoolTest, AnUnregisteredComponentCannotBeCloned) {
    struct Unregistered : APoolableBehaviour {
        void OnCreated() override {}
        void OnSpawned() override {}
        void OnReturned() override {}
    };
    auto* source = world.CreateGameObject("Unregistered")->AddComponent<Unregistered>();
    engine::LogCapture log;  // the world warns about the component it cannot copy
    EXPECT_THROW(SceneObjectPool<Unregistered>(source, container, 1, 1), std::logic_error);
    // A failed clone must not stay behind as a child of the container when the constructor throws.
    EXPECT_EQ(container->childCount(), 0);
}

}  // namespace

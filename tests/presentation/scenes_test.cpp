// The scenes service over both controllers: loading, unloading and switching by name with the
// persistent scene, the refusals and their messages, and calls before start-up.
#include <gtest/gtest.h>

#include "platform/engine/scene_manager.h"
#include "presentation/scenes/scenes_service.h"
#include "presentation_fixture.h"
#include "services/temp_resources.h"
#include "support/service_registration.h"

namespace {

using namespace Quorim;
using engine::SceneManager;

// Runs the scenes service against a world that moves only when a frame is stepped, so a load or
// unload makes progress only inside Await or Frame. SetUp offers the same scenes as build list
// entries and as JSON resources, which lets one set of names serve both controllers. Start writes
// the controller choice and registers the service; a test then drives it by scene name and
// compares the result with what SceneManager, the log and the addressable handle count report.
class ScenesTest : public presentationtest::PresentationTest {
protected:
    void SetUp() override {
        std::vector<engine::SceneEntry> list;
        for (std::string name : {"Start", "Persistent", "Menu", "Level"})
            list.push_back({name, "", [name](engine::World&) { engine::GameObject::Create(name + "Root"); }});
        SceneManager::SetBuildList(list);
        // The pieces join into one JSON object: for "Menu" the text is {"objects": [{"name":
        // "MenuRoot"}]}. The root name matches the one the build list callback creates, so a
        // lookup by name works under either controller.
        for (std::string name : {"Menu", "Level"})
            res.Write("Scenes/" + name, R"({"objects": [{"name": ")" + name + R"(Root"}]})");
    }
    // The build list is static and would outlive the test, so it is emptied here.
    void TearDown() override { SceneManager::SetBuildList({}); }
    // Call this before using the service. The returned reference stays valid while the service
    // member holds the object; a second call replaces that pointer.
    ScenesService& Start(int controllerType) {
        res.Write("QuorimServices/Core/ScenesService", "{\"_scenesControllerType\": " + std::to_string(controllerType) + "}");
        // Drops resources already loaded, so the settings come from the text just written.
        engine::Resources::UnloadAll();
        service = std::make_shared<ScenesService>();
        testsupport::RegisterService(service);
        return *service;
    }
    // Steps up to 400 frames, about 6.7 virtual seconds. A task still pending then records a
    // failure and leaves only this helper, not the calling test. A faulted task rethrows here, so
    // its exception reaches the test.
    template <class T> void Await(const T& task) {
        RunUntil(task, 400);
        ASSERT_TRUE(task.IsCompleted());
        if (task.IsFaulted()) std::rethrow_exception(task.Exception());
    }
    static std::vector<std::string> Loaded() {
        std::vector<std::string> out;
        for (int i = 0; i < SceneManager::sceneCount(); ++i) out.push_back(SceneManager::GetSceneAt(i).name);
        return out;
    }

    services_test::TempResources res;
    std::shared_ptr<ScenesService> service;
};

TEST_F(ScenesTest, TheBuildListControllerSwitchesScenesAroundThePersistentOne) {
    ScenesService& scenes = Start(0);
    ASSERT_NE(dynamic_cast<RegularScenesController*>(scenes.Controller()), nullptr);
    ASSERT_NE(scenes.Commands(), nullptr);
    Await(scenes.LoadScene("Persistent", true, true));
    scenes.SetPersistentScene("Persistent");
    auto* keeper = engine::GameObject::Create("Keeper");
    scenes.Persist(keeper);
    EXPECT_EQ(keeper->sceneHandle(), SceneManager::GetSceneByName("Persistent").handle);

    Await(scenes.LoadScene("Menu", false, true));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    Await(scenes.LoadScene("Level", false, true));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
    // Menu is gone from the record because the non-additive load of Level replaced it, while the
    // persistent scene stayed.
    EXPECT_EQ(scenes.Controller()->RecordedNames(), (std::vector<std::string>{"Persistent", "Level"}));
    EXPECT_EQ(engine::GameObject::Find("MenuRoot"), nullptr) << "unloaded before the new scene came";
    EXPECT_TRUE(engine::Object::IsAlive(keeper));

    struct Refusal {
        std::function<rt::Task<void>()> call;
        std::string message;
        engine::LogType type;
    } refusals[] = {
        {[&] { return scenes.LoadScene("Level", true, false); }, "Tried to load an already loaded scene Level",
         engine::LogType::Warning},
        {[&] { return scenes.UnloadScene("persistent"); },
         "Tried to unload the persistent scene persistent. Set a different active scene before unloading it",
         engine::LogType::Error},
        {[&] { return scenes.UnloadScene("Menu"); }, "Tried to unload a scene that was not loaded Menu",
         engine::LogType::Warning},
    };
    // Each lambda starts its call only after the log is cleared, so the exact comparison sees that
    // refusal alone. Await would rethrow a fault, so a refusal must end as a normal completion.
    // The lower-case "persistent" shows that the name check ignores case and that the message
    // repeats the caller's spelling.
    for (auto& r : refusals) {
        env.log().Clear();
        Await(r.call());
        EXPECT_EQ(env.log().Messages(r.type), (std::vector<std::string>{r.message}));
    }
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"", "Persistent", "Level"}));

    // An object born in the old active scene while an additive, activating load runs moves along.
    auto load = scenes.LoadScene("Menu", true, true);
    // No frame has run since the load began, so Level is still the active scene and receives this
    // object first.
    auto* late = engine::GameObject::Create("Late");
    Await(load);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    EXPECT_EQ(late->sceneHandle(), SceneManager::GetSceneByName("Menu").handle);
    EXPECT_NE(engine::GameObject::Find("LevelRoot")->sceneHandle(), late->sceneHandle()) << "older objects stay";

    // A transition unloads the active scene, then loads the next one and makes it active.
    Await(scenes.UnloadScene("Level"));
    // Level was unloaded just before, since loading a scene that is already loaded is refused.
    // Menu is active at this point, so it is the one the transition removes.
    Await(scenes.TransitionToScene("Level"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
    EXPECT_FALSE(SceneManager::GetSceneByName("Menu").IsValid());
    EXPECT_EQ(scenes.Controller()->RecordedNames(), (std::vector<std::string>{"Persistent", "Level"}));

    env.log().Clear();
    scenes.SetPersistentScene("Nowhere");
    EXPECT_TRUE(env.log().Contains("Scene Nowhere can not be set as persistent, it has not been loaded"));

    // After a reset the record is empty and nothing was unloaded.
    scenes.ResetService();
    // A frame gives any unload begun by the reset a chance to show before the checks.
    Frame();
    EXPECT_TRUE(SceneManager::GetSceneByName("Level").IsValid());
    EXPECT_TRUE(scenes.Controller()->RecordedNames().empty());
    scenes.Persist(engine::GameObject::Create("x"));
    EXPECT_TRUE(env.log().Contains("Before persisting an object you need to set the persistent scene"));
}

TEST_F(ScenesTest, TheAddressableControllerLoadsByAddressAndReleasesOnUnload) {
    // The address is the plain scene name, while the path leads to the JSON resource written in
    // SetUp.
    for (std::string name : {"Menu", "Level"}) {
        engine::Addressables::Entry e;
        e.address = name;
        e.kind = "Scene";
        e.path = "Scenes/" + name;
        engine::Addressables::Register(e);
    }
    ScenesService& scenes = Start(1);
    ASSERT_NE(dynamic_cast<AddressablesScenesController*>(scenes.Controller()), nullptr);
    Await(scenes.LoadScene("Menu", true, true));
    scenes.SetPersistentScene("Menu");
    Await(scenes.LoadScene("Level", false, true));
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"", "Menu", "Level"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
    EXPECT_NE(engine::GameObject::Find("LevelRoot"), nullptr);
    // One handle for each loaded scene, Menu and Level.
    EXPECT_EQ(engine::Addressables::LiveHandleCount(), 2u);

    env.log().Clear();
    Await(scenes.UnloadScene("Menu"));
    EXPECT_TRUE(env.log().Contains("Tried to unload the persistent scene Menu."));
    Await(scenes.UnloadScene("Level"));
    EXPECT_FALSE(SceneManager::GetSceneByName("Level").IsValid());
    // The refused unload of Menu kept its handle, so only Level's was released and the count goes
    // from 2 to 1.
    EXPECT_EQ(engine::Addressables::LiveHandleCount(), 1u) << "the unloaded scene's handle is given back";
    // With this controller the call itself throws, so there is no task to await.
    EXPECT_THROW(scenes.LoadSceneAsync("Level", true, true), std::logic_error);
}

TEST_F(ScenesTest, ControllerChoiceAndCallsBeforeStartUp) {
    // This instance is never registered, so it has not started. LoadScene reports that through a
    // task already faulted on return, with no frame needed, and LoadSceneAsync through a null
    // result.
    ScenesService early;
    auto t = early.LoadScene("Menu", true, true);
    EXPECT_TRUE(t.IsFaulted());
    EXPECT_EQ(early.LoadSceneAsync("Menu", true, true), nullptr);
    EXPECT_TRUE(env.log().Contains("The scenes service has not started"));

    // Types 0 and 1 each select a controller in the tests above; 2 selects none, and start-up ends
    // in FAILURE.
    res.Write("QuorimServices/Core/ScenesService", "{\"_scenesControllerType\": 2}");
    engine::Resources::UnloadAll();
    auto bad = std::make_shared<ScenesService>();
    auto wrapper = testsupport::RegisterService(bad);
    EXPECT_EQ(ServicesManager::Instance().GetServiceStatus<ScenesService>(), ServiceStatus::FAILURE);
}

}  // namespace

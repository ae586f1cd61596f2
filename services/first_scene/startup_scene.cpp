#include "services/first_scene/startup_scene.h"

#include "platform/engine/world.h"
#include "services/initializer/services_initializer.h"
#include "services/first_scene/data_converter.h"
#include "services/first_scene/quorim_splashscreen.h"

namespace Quorim {

void BuildStartupScene(engine::World& world) {
    world.CreateGameObject("ServicesInitializer")->AddComponent<ServicesInitializer>();
    auto* splash = world.CreateGameObject("QuorimSplashscreen")->AddComponent<QuorimSplashscreen>();
    auto* converter = world.CreateGameObject("DataConverter")->AddComponent<DataConverter>();
    converter->splash = splash;
}

engine::SceneEntry StartupSceneEntry() { return {"Startup", "", &BuildStartupScene}; }

}  // namespace Quorim

/*
 * Registers the main-thread types first, then defines the Quorim.Startup module with two
 * behaviours under their full names, of which only DataConverter lists fields for reflection.
 */
#include "startup/startup_types.h"

#include "platform/runtime/type_registry.h"
#include "services/main_thread/main_thread_types.h"
#include "startup/data_converter.h"
#include "startup/quorim_splashscreen.h"

namespace Quorim {

void RegisterStartupTypes() {
    RegisterMainThreadTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Startup");
    RT_CLASS(m, QuorimSplashscreen, "Quorim.QuorimSplashscreen") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, DataConverter, "Quorim.DataConverter")
        RT_BASE(engine::Behaviour) RT_FIELD(objectsToEnable) RT_FIELD(splash)
    RT_END();
}

}  // namespace Quorim

#include "presentation/presentation_types.h"

#include "platform/runtime/type_registry.h"
#include "presentation/addressables/asset_releasers.h"
#include "services/services_types.h"

namespace Quorim {

void RegisterPresentationTypes() {
    RegisterServicesTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.Presentation");
    RT_CLASS(m, RequesterReleaser, "Quorim.AddressablesEssentials.RequesterReleaser") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, InstanceReleaser, "Quorim.AddressablesEssentials.InstanceReleaser") RT_BASE(engine::Behaviour) RT_END();
}

}  // namespace Quorim

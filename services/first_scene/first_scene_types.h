#pragma once
// The start-up scene's components (so scene files can name them) register with the rest of the
// services library through RegisterServicesTypes().
namespace rt {
class Module;
}

namespace Quorim::detail {

void RegisterFirstSceneTypesIn(rt::Module& m);

}  // namespace Quorim::detail

#pragma once
// Registers the presentation layer's types (and those of the layers below) with the type
// registry under the module "Quorim.Presentation"; idempotent.
namespace Quorim {
void RegisterPresentationTypes();
}

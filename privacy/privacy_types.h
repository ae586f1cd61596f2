#pragma once
// Registers the privacy layer's types (and those of the layers below) with the type registry
// under the module "Quorim.Privacy"; idempotent.
namespace Quorim {
void RegisterPrivacyTypes();
}

#pragma once
// Registers the settings panel's scene components with the type registry. Idempotent.
namespace Quorim {
void RegisterSettingsTypes();
}

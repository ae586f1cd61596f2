#pragma once
namespace Quorim {

// The remote settings' types (and those of the layers below). Safe to call more than once.
void RegisterRemoteSettingsTypes();

}  // namespace Quorim

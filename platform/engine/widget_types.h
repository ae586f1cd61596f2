#pragma once
// Registration of the UI, rendering and audio types (and cameras) with the type registry, module
// "Engine"; each is idempotent. RegisterEngineTypes calls RegisterWidgetTypes.
namespace engine {

void RegisterUiTypes();
void RegisterRenderingTypes();
void RegisterAudioTypes();
// Asset references and sprite atlases of the addressable-asset system.
void RegisterAddressablesTypes();
// The four above plus the camera.
void RegisterWidgetTypes();

}  // namespace engine

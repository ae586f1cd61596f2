#pragma once
// Registers the track builder's, the camera's, the background's, the effects' and the screens' reflected types.
namespace Quorim {

void RegisterRaceSceneTypes();

}  // namespace Quorim

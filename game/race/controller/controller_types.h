#pragma once
// Registers the race controllers' reflected types.
namespace Quorim {

void RegisterRaceControllerTypes();

}  // namespace Quorim

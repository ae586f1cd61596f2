#pragma once
// Registers the runners' and the track objects' reflected types.
namespace Quorim {

void RegisterRaceRunnerTypes();

}  // namespace Quorim

#pragma once

namespace Quorim {

// Registers the SDK bridges, attribution, conversion events, crash detector and performance
// telemetry (and the libraries below them). Safe to call again.
void RegisterAnalyticsBridgesTypes();

}  // namespace Quorim

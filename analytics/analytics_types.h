#pragma once

namespace Quorim {

// Registers the analytics types (records with their stored names, the hub and its trackers) and
// the layers below. Idempotent.
void RegisterAnalyticsTypes();

}  // namespace Quorim

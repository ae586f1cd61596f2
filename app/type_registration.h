#pragma once

namespace app {

// Registers the reflected types of every library, lowest layer first. Call once at start, before
// any other thread reads types.
void RegisterAllTypes();

}  // namespace app

#pragma once

namespace Quorim {

// Registers every reflected type of the foundation library (safe to call more than once).
void RegisterFoundationTypes();

}  // namespace Quorim

#pragma once
namespace Quorim {

// The player inventory's types (and those of the layers below). Safe to call more than once.
void RegisterInventoryTypes();

}  // namespace Quorim

#pragma once
namespace Quorim {
// Registers the meta game's types (chest room, popups, rating prompt) and those it stands on.
void RegisterMetaTypes();
}  // namespace Quorim

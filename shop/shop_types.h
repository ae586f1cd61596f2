#pragma once
namespace Quorim {
// Registers the shop's types (items, controller, views, previews, random-unlock buttons) with the
// type registry, with the libraries below it; idempotent.
void RegisterShopTypes();
}  // namespace Quorim

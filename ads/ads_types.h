#pragma once
// Registers the advertising library's types with the type registry (and the libraries below it).
namespace Quorim {
void RegisterAdsTypes();
}

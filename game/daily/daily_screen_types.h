#pragma once
// Registers the daily race controller's, its screens' and the notifications' reflected types.
namespace Quorim {

void RegisterDailyScreenTypes();

}  // namespace Quorim

#pragma once
// The device's connectivity as the online checker reports it.
namespace Quorim {

enum class OnlineStatus : int { ONLINE = 0, OFFLINE = 1 };

}  // namespace Quorim

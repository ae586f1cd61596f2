#pragma once
// The executable's side of the local notifications: the launching notification given as
// `--launch-notification FILE` (the intent payload, JSON), the device stand-ins, and the lines
// printed at quit for what the run scheduled.
#include <optional>
#include <string>
#include <vector>

namespace app {

// Installs the device stand-ins and, when given, the launching payload. A payload that is not
// valid JSON is reported on stderr and ignored. False (after a message) when the file cannot be read.
bool InstallNotificationsHost(const std::optional<std::string>& launchFile);
// "notification: <id> at <local fire time>" for each notification scheduled now.
std::vector<std::string> NotificationLines();

}  // namespace app

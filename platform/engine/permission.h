#pragma once
// The platform's runtime permission request. There is no dialog here: each permission is granted or
// not, and a request is answered by a scripted answer (delivered through the main queue, as a
// dialog's answer arrives in a later frame) or left pending until Answer() is called.
// An answer is given to the request's callbacks once; a request for a permission already granted is
// answered Granted, and after "denied, don't ask again" every request is answered so at once.
// Thread-safe; the callbacks run on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The three answers of a request. A handler may be cleared (set empty) at any time, also from
// inside a handler; an empty handler is skipped.
class PermissionCallbacks {
public:
    std::function<void(const std::string& permission)> PermissionGranted;
    std::function<void(const std::string& permission)> PermissionDenied;
    std::function<void(const std::string& permission)> PermissionDeniedAndDontAskAgain;
};

enum class PermissionAnswer { Granted, Denied, DeniedAndDontAskAgain };

class Permission {
public:
    static constexpr const char* PostNotifications = "android.permission.POST_NOTIFICATIONS";

    static bool HasUserAuthorizedPermission(const std::string& permission);
    static void RequestUserPermission(const std::string& permission, std::shared_ptr<PermissionCallbacks> callbacks = nullptr);

    // --- the host's and the tests' side ---
    static void SetAuthorized(const std::string& permission, bool granted);
    // The answer the "user" gives to later requests; nullopt leaves them pending.
    static void ScriptAnswer(const std::string& permission, std::optional<PermissionAnswer> answer);
    // Answers every pending request for the permission now, on the calling (main) thread.
    // Returns how many requests were answered.
    static int Answer(const std::string& permission, PermissionAnswer answer);
    static std::vector<std::string> Requests();         // every request made, in order
    static std::vector<std::string> PendingRequests();  // asked and not yet answered
    static void Reset();
};

}  // namespace engine

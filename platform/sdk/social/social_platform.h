#pragma once
// Stand-in of the engine's social-platform local user (the signed-in game-platform account that a
// login provider hands over): its profile, the underage flag and the friends list, loaded on
// request. Every call is recorded. Quiet default: LoadFriends loads the scripted friends and calls
// back with true at once. Scripted: the load fails (false, no friends), answers only when
// CompleteLoad is called, or never answers.
//
// Threading: every operation is safe from any thread; a late answer runs on the thread that calls
// CompleteLoad.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sdk/sdk_call_record.h"

namespace sdk {

struct SocialUserProfile {
    std::string id;
    std::string userName;
    bool isFriend = false;
};

class SocialLocalUser {
public:
    enum class LoadMode { AtOnce, Fails, Late, Never };
    struct Script {
        bool underage = false;
        std::vector<SocialUserProfile> friends;
        LoadMode load = LoadMode::AtOnce;
    };

    SocialLocalUser(std::string id, std::string userName);
    SocialLocalUser(std::string id, std::string userName, Script script);

    // The user as a profile.
    SocialUserProfile profile() const;
    // The friends loaded so far (none before a successful load).
    std::vector<SocialUserProfile> friends() const;
    bool underage() const;
    void LoadFriends(std::function<void(bool)> callback);
    // Answers the load waiting in Late mode (nothing when none waits).
    void CompleteLoad();

    void SetScript(Script script);
    CallRecord& Record() { return record_; }

private:
    void Answer(const std::function<void(bool)>& callback, bool success);

    mutable std::mutex mutex_;
    SocialUserProfile profile_;
    Script script_;
    std::vector<SocialUserProfile> loaded_;
    std::vector<std::function<void(bool)>> waiting_;
    mutable CallRecord record_;
};

}  // namespace sdk

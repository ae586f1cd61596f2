/*
 * Plays a signed-in user whose friends list is loaded as the script says. LoadFriends either
 * answers at once, stores the callback for CompleteLoad, or drops it. Answer copies the scripted
 * friends into the loaded list and then calls back.
 */
#include "platform/sdk/social/social_platform.h"

#include <utility>

namespace sdk {

SocialLocalUser::SocialLocalUser(std::string id, std::string userName)
    : SocialLocalUser(std::move(id), std::move(userName), Script{}) {}

SocialLocalUser::SocialLocalUser(std::string id, std::string userName, Script script)
    : profile_{std::move(id), std::move(userName), false}, script_(std::move(script)) {}

SocialUserProfile SocialLocalUser::profile() const {
    record_.Add("profile");
    std::lock_guard lock(mutex_);
    return profile_;
}

std::vector<SocialUserProfile> SocialLocalUser::friends() const {
    record_.Add("friends");
    std::lock_guard lock(mutex_);
    return loaded_;
}

bool SocialLocalUser::underage() const {
    record_.Add("underage");
    std::lock_guard lock(mutex_);
    return script_.underage;
}

void SocialLocalUser::LoadFriends(std::function<void(bool)> callback) {
    record_.Add("LoadFriends");
    LoadMode mode;
    {
        // The mode is copied out so that the lock is released before Answer, which takes the same
        // non-recursive mutex.
        std::lock_guard lock(mutex_);
        mode = script_.load;
        if (mode == LoadMode::Late) waiting_.push_back(std::move(callback));
    }
    switch (mode) {
        case LoadMode::AtOnce: Answer(callback, true); break;
        case LoadMode::Fails: Answer(callback, false); break;
        case LoadMode::Late:
        case LoadMode::Never: break;
    }
}

void SocialLocalUser::CompleteLoad() {
    std::vector<std::function<void(bool)>> waiting;
    {
        std::lock_guard lock(mutex_);
        // Emptying the list first means each callback is answered once, and a load requested from
        // within a callback waits for the next CompleteLoad.
        waiting.swap(waiting_);
    }
    for (const auto& callback : waiting) Answer(callback, true);
}

void SocialLocalUser::SetScript(Script script) {
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
}

void SocialLocalUser::Answer(const std::function<void(bool)>& callback, bool success) {
    {
        std::lock_guard lock(mutex_);
        // The friends come from the script in force at answer time. A failed load leaves an
        // earlier loaded list in place.
        if (success) {
            loaded_ = script_.friends;
            for (auto& f : loaded_) f.isFriend = true;
        }
    }
    // Called outside the lock, so the callback may use this object again.
    if (callback) callback(success);
}

}  // namespace sdk

/*
 * Keeps channels and scheduled notifications in one process-wide state and mirrors them to a JSON
 * file. Members that use the schedule go through WithState, which takes the lock, loads the file
 * on first use or after its path changes, and then runs the member's work. Changes are written
 * before the lock is released, and calls that change nothing leave the file alone. The launch
 * intent shares the lock but is neither loaded nor saved.
 */
#include "platform/engine/local_notifications.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine/application.h"
#include "platform/engine/atomic_file.h"
#include "platform/engine/debug_log.h"

namespace engine {
namespace {

using nlohmann::json;

// Guarded as a whole by the mutex. The map is ordered by id, which gives the listing order and,
// from its last entry, the highest stored id.
struct NotifState {
    std::mutex mutex;
    bool loaded = false;
    std::string loadedPath;
    int nextId = 1;
    std::vector<NotificationChannel> channels;
    std::map<int, ScheduledNotification> scheduled;
    std::optional<ScheduledNotification> lastIntent;
};

NotifState& State() {
    // Allocated once and never destroyed, so a call made during static destruction at exit still
    // finds a live mutex.
    static NotifState* s = new NotifState();
    return *s;
}

std::string CurrentPath() { return Application::persistentDataPath() + "/" + LocalNotifications::kFileName; }

json ToJson(const NotificationChannel& c) {
    // ChannelFrom reads these same keys with at(), so renaming one here alone makes saved files
    // fail to load. Enums go out as numbers, so renumbering them changes what saved files mean.
    return {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", static_cast<int>(c.importance)},
            {"lights", c.enableLights}, {"vibration", c.enableVibration}};
}

NotificationChannel ChannelFrom(const json& j) {
    return NotificationChannel{j.at("id").get<std::string>(), j.at("name").get<std::string>(),
                               j.at("description").get<std::string>(), static_cast<Importance>(j.at("importance").get<int>()),
                               j.at("lights").get<bool>(), j.at("vibration").get<bool>()};
}

json ToJson(const ScheduledNotification& s) {
    const auto& n = s.notification;
    json color = nullptr;
    // Stored as an array of four numbers, or null without a colour; the key is written either way
    // because ScheduledFrom requires it.
    if (n.color) color = {n.color->r, n.color->g, n.color->b, n.color->a};
    return {{"id", s.id}, {"channel", s.channelId}, {"title", n.title}, {"text", n.text},
            {"fireTicks", n.fireTime.Ticks()}, {"fireKind", static_cast<int>(n.fireTime.Kind())},
            {"smallIcon", n.smallIcon}, {"largeIcon", n.largeIcon}, {"intentData", n.intentData},
            {"color", color}, {"style", static_cast<int>(n.style)}};
}

ScheduledNotification ScheduledFrom(const json& j) {
    ScheduledNotification s;
    s.id = j.at("id").get<int>();
    s.channelId = j.at("channel").get<std::string>();
    auto& n = s.notification;
    n.title = j.at("title").get<std::string>();
    n.text = j.at("text").get<std::string>();
    n.fireTime = rt::DateTime(j.at("fireTicks").get<std::int64_t>(), static_cast<rt::DateTimeKind>(j.at("fireKind").get<int>()));
    n.smallIcon = j.at("smallIcon").get<std::string>();
    n.largeIcon = j.at("largeIcon").get<std::string>();
    n.intentData = j.at("intentData").get<std::string>();
    if (const auto& c = j.at("color"); !c.is_null())
        n.color = Color(c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(), c.at(3).get<float>());
    n.style = static_cast<NotificationStyle>(j.at("style").get<int>());
    return s;
}

// Called with the lock held.
void LoadLocked(NotifState& s, const std::string& path) {
    // Set before the read, so a missing or unreadable file counts as loaded and is not tried again
    // on every call.
    s.loaded = true;
    s.loadedPath = path;
    s.nextId = 1;
    s.channels.clear();
    s.scheduled.clear();
    // Declared outside the try so the handler can tell a failed read (still empty) from bad
    // content (text present).
    std::optional<std::string> text;
    try {
        text = AtomicFile::Read(path);
        if (!text) return;
        json doc = json::parse(*text);
        // Raised below if it lags: a counter of 3 beside a highest stored id of 7 becomes 8.
        s.nextId = doc.at("nextId").get<int>();
        for (const auto& c : doc.at("channels")) s.channels.push_back(ChannelFrom(c));
        for (const auto& n : doc.at("scheduled")) {
            auto sn = ScheduledFrom(n);
            s.scheduled[sn.id] = sn;
        }
        // Ids are never reused, even when the stored counter lags behind the stored schedule.
        if (!s.scheduled.empty()) s.nextId = std::max(s.nextId, s.scheduled.rbegin()->first + 1);
    } catch (const std::exception& e) {
        // The failure may come after some entries were added, so the partial result is dropped.
        s.nextId = 1;
        s.channels.clear();
        s.scheduled.clear();
        std::string where = text ? "moved to '" + AtomicFile::MoveAside(path) + "'" : "left in place";
        Debug::LogError("Local notifications file '" + path + "' could not be read (" + e.what() + "); it was " + where +
                        " and the schedule starts empty.");
    }
}

// Called with the lock held. A failed write is logged: the schedule stays in memory.
void SaveLocked(NotifState& s) {
    // The counter is saved with the lists: after ids 1 and 2 are sent and cancelled it is 3, so a
    // restart goes on from 3 although nothing is scheduled.
    json doc = {{"nextId", s.nextId}, {"channels", json::array()}, {"scheduled", json::array()}};
    for (const auto& c : s.channels) doc["channels"].push_back(ToJson(c));
    for (const auto& [id, n] : s.scheduled) doc["scheduled"].push_back(ToJson(n));
    try {
        // Texts that are not valid UTF-8 are written with replacement characters rather than lost.
        AtomicFile::Write(s.loadedPath, doc.dump(1, '\t', false, json::error_handler_t::replace));
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Local notifications could not be saved: ") + e.what());
    }
}

// Runs fn on the loaded state under the lock and returns its result by value. The mutex is not
// recursive, so fn must not call a public member that locks it. An exception from fn releases the
// lock and reaches the caller.
template <class Fn>
auto WithState(Fn&& fn) {
    auto& s = State();
    std::string path = CurrentPath();
    std::lock_guard lock(s.mutex);
    if (!s.loaded || s.loadedPath != path) LoadLocked(s, path);
    return fn(s);
}

}  // namespace

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    WithState([&](NotifState& s) {
        auto it = std::find_if(s.channels.begin(), s.channels.end(), [&](auto& c) { return c.id == channel.id; });
        if (it != s.channels.end()) {
            // Registering the same channels at each start therefore costs no file write; a changed
            // channel keeps its place in the list.
            if (*it == channel) return;
            *it = channel;
        } else {
            s.channels.push_back(channel);
        }
        SaveLocked(s);
    });
}

std::vector<NotificationChannel> LocalNotifications::GetChannels() {
    return WithState([](NotifState& s) { return s.channels; });
}

void LocalNotifications::DeleteChannel(const std::string& id) {
    WithState([&](NotifState& s) {
        auto before = s.channels.size();
        std::erase_if(s.channels, [&](auto& c) { return c.id == id; });
        // Matches on the channel id alone, so entries can go, and a save be needed, even when no
        // channel was removed.
        auto removed = std::erase_if(s.scheduled, [&](auto& kv) { return kv.second.channelId == id; });
        if (before != s.channels.size() || removed) SaveLocked(s);
    });
}

int LocalNotifications::SendNotification(const LocalNotification& notification, const std::string& channelId) {
    return WithState([&](NotifState& s) {
        bool known = std::any_of(s.channels.begin(), s.channels.end(), [&](auto& c) { return c.id == channelId; });
        // Thrown before the counter moves, so a refused call uses up no id.
        if (!known) throw std::invalid_argument("Unknown notification channel: " + channelId);
        int id = s.nextId++;
        s.scheduled[id] = ScheduledNotification{id, channelId, notification};
        SaveLocked(s);
        return id;
    });
}

void LocalNotifications::CancelNotification(int id) {
    WithState([&](NotifState& s) {
        if (s.scheduled.erase(id)) SaveLocked(s);
    });
}

void LocalNotifications::CancelAllScheduledNotifications() {
    WithState([](NotifState& s) {
        if (s.scheduled.empty()) return;
        s.scheduled.clear();
        SaveLocked(s);
    });
}

void LocalNotifications::CancelAllDisplayedNotifications() {}

void LocalNotifications::CancelAllNotifications() {
    CancelAllScheduledNotifications();
    CancelAllDisplayedNotifications();
}

std::vector<ScheduledNotification> LocalNotifications::ScheduledNotifications() {
    return WithState([](NotifState& s) {
        std::vector<ScheduledNotification> out;
        for (const auto& [id, n] : s.scheduled) out.push_back(n);
        return out;
    });
}

std::optional<ScheduledNotification> LocalNotifications::GetLastNotificationIntent() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.lastIntent;
}

void LocalNotifications::SetLastNotificationIntent(std::optional<ScheduledNotification> intent) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.lastIntent = std::move(intent);
}

void LocalNotifications::Reload() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Only marks the state stale; the next call through WithState reads the file. The intent is
    // kept, while changes whose save failed are lost.
    s.loaded = false;
}

std::string LocalNotifications::FilePath() { return CurrentPath(); }

}  // namespace engine

#pragma once
// On-screen toasts of captured log lines: a pooled text that rises 200 units over its life and
// fades out, and a full-screen vignette that flashes in the line's colour and fades, both in real
// (unscaled) time, as the per-type settings of the editor asset say. NotificationCommands is the
// exposed holder of the per-type switches, kept in the preferences store. Main thread only.
#include <string>
#include <vector>

#include "debugtools/console/log_entry.h"
#include "debugtools/console/notification_settings.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace engine {
class Text;
class CanvasGroup;
class Image;
}  // namespace engine

namespace Quorim::InGame::Editor {

class NotificationView;

class NotificationText : public engine::Behaviour {
public:
    void Awake() override;
    void Update() override;
    void Setup(NotificationView* parent) { _parentView = parent; }
    void Show(const LogEntry& entry, const NotificationsViewSettings& settings);
    void Hide();

    float Opacity() const;
    engine::Vector2 Position() const { return _currentPosition; }
    const std::string& ShownText() const;
    bool IsLive() const { return _remaining > 0; }

private:
    engine::CanvasGroup* _canvasGroup = nullptr;
    engine::Text* _text = nullptr;
    NotificationView* _parentView = nullptr;
    engine::Vector2 _startPosition{};
    engine::Vector2 _currentPosition{};
    float _total = 0, _remaining = 0;
};

class NotificationView : public engine::Behaviour {
public:
    void Awake() override;
    void Update() override;
    // Offers one captured line: shown when its type's switch (editor or device) is on.
    void TryShowNotification(const LogEntry& entry);
    void ShowNotification(const LogEntry& entry, const NotificationsViewSettings& settings);
    NotificationText* GetNotificationText();
    void OnTextHidden(NotificationText* text) { _pool.push_back(text); }
    void DoPushAnimation(const NotificationsViewSettings& settings);

    // The settings consulted (the editor asset's by default).
    NotificationSettings* settings = nullptr;
    float VignetteOpacity() const { return _vignetteAlpha; }
    engine::Color VignetteColor() const { return _vignetteColor; }
    std::size_t IdleCount() const { return _pool.size(); }
    std::size_t CreatedCount() const { return _created.size(); }
    const std::vector<NotificationText*>& Created() const { return _created; }

private:
    std::vector<NotificationText*> _pool;  // idle toasts, last in first out
    std::vector<NotificationText*> _created;
    float _vignetteRemaining = 0, _vignetteTotal = 0, _vignetteAlpha = 0;
    engine::Color _vignetteColor{};
};

// The exposed switches of the toasts, group "Error Notifications".
class NotificationCommands : public engine::Behaviour {
public:
    bool exceptionEnabled = false, errorEnabled = false, warningEnabled = false, assertEnabled = false, logEnabled = false;
    void Awake() override;
    // Copies the switches into the settings' device switches and the preferences.
    void Save();
    void SaveSettings();
    static bool GetEnabledValue(const std::string& key, int logType);
    NotificationSettings* settings = nullptr;  // the editor asset's when unset
};

void RegisterNotificationTypes();

}  // namespace Quorim::InGame::Editor

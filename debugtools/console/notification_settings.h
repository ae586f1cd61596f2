#pragma once
// Per-log-type settings of the on-screen toasts: colour, the two switches (on a device, inside
// the engine's editor) and the lifetimes of the text and of the vignette, in milliseconds.
#include "platform/engine/math.h"

namespace Quorim::InGame::Editor {

struct NotificationsViewSettings {
    engine::Color color{1, 1, 1, 1};
    bool enabledOnDevice = false;
    bool enabledOnEditor = false;
    float messageOnScreenTime = 0;
    float vignetteOnScreenTime = 0;

    NotificationsViewSettings() = default;
    NotificationsViewSettings(engine::Color c, bool device, bool editor, float messageMs, float vignetteMs)
        : color(c), enabledOnDevice(device), enabledOnEditor(editor), messageOnScreenTime(messageMs),
          vignetteOnScreenTime(vignetteMs) {}
};

struct NotificationSettings {
    NotificationsViewSettings _exception{{1, 0, 1, 1}, true, true, 2000, 1000};
    NotificationsViewSettings _error{{1, 0, 0, 1}, true, true, 2000, 1000};
    NotificationsViewSettings _warning{{1, 235.f / 255, 4.f / 255, 1}, true, false, 2000, 1000};
    NotificationsViewSettings _assert{{0, 1, 1, 1}, false, false, 2000, 1000};
    NotificationsViewSettings _log{{1, 1, 1, 1}, false, false, 2000, 1000};
    NotificationsViewSettings _empty;  // any other type; never stored

    // Error 0, Assert 1, Warning 2, Log 3, Exception 4; anything else: _empty.
    NotificationsViewSettings& GetSettings(int logType);
};

}  // namespace Quorim::InGame::Editor

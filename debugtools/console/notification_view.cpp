/*
 * Takes a captured log line through a settings check to a pooled toast and a vignette, and loads,
 * saves and registers the switches behind that check. TryShowNotification picks the settings of
 * the line's type, and ShowNotification hands them to one toast and to the vignette. From there
 * the two count down separately, each in its own Update and enabled only while its countdown runs;
 * a finished toast returns to the view's pool through OnTextHidden. NotificationCommands copies
 * its switches between the preferences and the settings that the check reads.
 */
#include "debugtools/console/notification_view.h"

#include <algorithm>
#include <memory>

#include "debugtools/editor/in_game_editor.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/preferences.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/text.h"
#include "platform/runtime/type_registry.h"
#include "services/editor_flags/expose_attributes.h"

namespace Quorim::InGame::Editor {
namespace {
// Without settings of its own, a caller gets the editor asset's through the singleton, so the
// editor instance has to exist by then.
NotificationSettings& SettingsOr(NotificationSettings* s) { return s ? *s : InGameEditor::Instance()->notificationSettings; }
}  // namespace

void NotificationText::Awake() {
    _canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
    if (!_canvasGroup) _canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
    _text = gameObject()->GetComponent<engine::Text>();
    if (!_text) _text = gameObject()->AddComponent<engine::Text>();
    _canvasGroup->set_alpha(0);
    _currentPosition = _startPosition;
    // Disabled directly and not through Hide, which would also push the toast into its view's
    // pool.
    set_enabled(false);
}

float NotificationText::Opacity() const { return _canvasGroup->alpha(); }
const std::string& NotificationText::ShownText() const { return _text->text; }

void NotificationText::Show(const LogEntry& entry, const NotificationsViewSettings& s) {
    // A lifetime of zero or less ends in Hide at once: the toast just taken from the pool goes
    // back, and Update never divides by a zero _total.
    if (s.messageOnScreenTime <= 0) {
        Hide();
        return;
    }
    _total = _remaining = s.messageOnScreenTime / 1000.f;
    _text->text = entry.LogShortDescription();
    _text->color = s.color;
    _canvasGroup->set_alpha(1);
    _currentPosition = _startPosition;
    set_enabled(true);
}

void NotificationText::Update() {
    _remaining -= engine::Time::unscaledDeltaTime();
    // t falls from 1 to 0. With 2000 ms _total is 2, so after 1.5 s t is 0.25 and the toast stands
    // 150 units above its start. The clamp stops it at 200 when the last frame overshoots.
    const float t = std::clamp(_remaining / _total, 0.f, 1.f);
    _currentPosition = {_startPosition.x, _startPosition.y + 200 * (1 - t)};
    if (_remaining <= 0) Hide();
}

void NotificationText::Hide() {
    _remaining = 0;
    _canvasGroup->set_alpha(0);
    if (_parentView) _parentView->OnTextHidden(this);
    set_enabled(false);
}

void NotificationView::Awake() {
    _vignetteAlpha = 0;
    set_enabled(false);
}

void NotificationView::TryShowNotification(const LogEntry& entry) {
    const NotificationsViewSettings& s = SettingsOr(settings).GetSettings(entry.LogType());
    // With the default settings a warning passes on a device but not in the engine's editor, and
    // an assert passes in neither.
    if (!(engine::Application::isEditor() ? s.enabledOnEditor : s.enabledOnDevice)) return;
    ShowNotification(entry, s);
}

void NotificationView::ShowNotification(const LogEntry& entry, const NotificationsViewSettings& s) {
    GetNotificationText()->Show(entry, s);
    DoPushAnimation(s);
}

NotificationText* NotificationView::GetNotificationText() {
    if (_pool.empty()) {
        auto* toast = engine::GameObject::Create("NotificationText", transform())->AddComponent<NotificationText>();
        toast->Setup(this);
        // _created keeps each toast for good, while _pool holds it only when idle; the new one is
        // pushed here just to be popped below like a reused one.
        _created.push_back(toast);
        _pool.push_back(toast);
    }
    NotificationText* top = _pool.back();
    _pool.pop_back();
    return top;
}

void NotificationView::DoPushAnimation(const NotificationsViewSettings& s) {
    // There is one vignette per view, so a new line restarts it in its own colour. A type without
    // vignette time returns here and leaves a running one untouched.
    if (s.vignetteOnScreenTime <= 0) return;
    _vignetteTotal = _vignetteRemaining = s.vignetteOnScreenTime / 1000.f;
    _vignetteColor = s.color;
    _vignetteAlpha = 1;
    set_enabled(true);
}

void NotificationView::Update() {
    _vignetteRemaining -= engine::Time::unscaledDeltaTime();
    _vignetteAlpha = std::clamp(_vignetteRemaining / _vignetteTotal, 0.f, 1.f);
    if (_vignetteRemaining <= 0) {
        _vignetteAlpha = 0;
        set_enabled(false);
    }
}

namespace {
// Ties a preferences key and the log type number that GetSettings takes to the member holding the
// switch. Awake and SaveSettings both walk the table, so they can't disagree on a key; a changed
// key no longer finds the value stored under the old one.
struct Switch {
    const char* key;
    int logType;
    bool NotificationCommands::*field;
};
constexpr Switch kSwitches[] = {
    {"InGameEditor.ErrorNotifications.Exception", 4, &NotificationCommands::exceptionEnabled},
    {"InGameEditor.ErrorNotifications.Error", 0, &NotificationCommands::errorEnabled},
    {"InGameEditor.ErrorNotifications.Warning", 2, &NotificationCommands::warningEnabled},
    {"InGameEditor.ErrorNotifications.Assert", 1, &NotificationCommands::assertEnabled},
    {"InGameEditor.ErrorNotifications.Log", 3, &NotificationCommands::logEnabled},
};
}  // namespace

bool NotificationCommands::GetEnabledValue(const std::string& key, int logType) {
    // A stored value wins and only 1 counts as on; with none stored, the device switch of the
    // editor asset decides.
    if (engine::Preferences::HasKey(key)) return engine::Preferences::GetInt(key) == 1;
    return InGameEditor::Instance()->notificationSettings.GetSettings(logType).enabledOnDevice;
}

void NotificationCommands::Awake() {
    for (const Switch& s : kSwitches) this->*s.field = GetEnabledValue(s.key, s.logType);
}

void NotificationCommands::Save() { SaveSettings(); }

void NotificationCommands::SaveSettings() {
    NotificationSettings& all = SettingsOr(settings);
    for (const Switch& s : kSwitches) {
        // GetSettings returns a reference, so this changes the live settings, while the preference
        // carries the value to the next Awake. enabledOnEditor is left alone.
        all.GetSettings(s.logType).enabledOnDevice = this->*s.field;
        engine::Preferences::SetInt(s.key, this->*s.field ? 1 : 0);
    }
}

void RegisterNotificationTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.InGameEditor");
    auto group = [](auto attribute) {
        attribute->GroupName = "Error Notifications";
        return attribute;
    };
    RT_CLASS(m, NotificationCommands, "Quorim.InGame.Editor.NotificationCommands")
        RT_BASE(engine::Behaviour) RT_ATTRIBUTE(std::make_shared<ExposeClassAttribute>())
        RT_FIELD(exceptionEnabled) RT_ATTRIBUTE(group(std::make_shared<ExposeFieldAttribute>()))
        RT_FIELD(errorEnabled) RT_ATTRIBUTE(group(std::make_shared<ExposeFieldAttribute>()))
        RT_FIELD(warningEnabled) RT_ATTRIBUTE(group(std::make_shared<ExposeFieldAttribute>()))
        RT_FIELD(assertEnabled) RT_ATTRIBUTE(group(std::make_shared<ExposeFieldAttribute>()))
        RT_FIELD(logEnabled) RT_ATTRIBUTE(group(std::make_shared<ExposeFieldAttribute>()))
        RT_METHOD(Save) RT_ATTRIBUTE([&] {
            auto a = group(std::make_shared<ExposeMethodAttribute>());
            // InGameEditorCell::InvokeMethod reads this flag and hides the console or editor after
            // Save instead of calling the popup.
            a->AutoCloseEditor = true;
            return a;
        }())
    RT_END();
    RT_CLASS(m, NotificationText, "Quorim.InGame.Editor.NotificationText") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, NotificationView, "Quorim.InGame.Editor.NotificationView") RT_BASE(engine::Behaviour) RT_END();
}

}  // namespace Quorim::InGame::Editor

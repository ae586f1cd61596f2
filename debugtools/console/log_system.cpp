/*
 * Captured log lines travel from a locked queue into `_logs`, which owns them, and from there into
 * display records and a sorted set of shown indexes that the row list reads. FillRoutine drives
 * the drain on a timer; filtering, clearing and leaving the detail view all end in UpdateViewport,
 * which refreshes the display state from `_logs`. An entry's index equals its position in both
 * `_logs` and `logsList_`, and lookups by row id depend on this. The type lists, the text matches
 * and `logsList_` hold bare pointers, so they must be emptied before their owners are.
 */
#include "debugtools/console/log_system.h"

#include <algorithm>
#include <optional>

#include "debugtools/console/notification_view.h"
#include "debugtools/editor/in_game_editor.h"
#include "foundation/scene_object_extensions.h"
#include "platform/engine/clipboard.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/world.h"
#include "platform/engine/ui/text.h"
#include "platform/runtime/culture.h"
#include "platform/runtime/date_time.h"
#include "services/application_id/application_id_service.h"
#include "services/core/services_manager.h"
#include "services/core/services_manager_events.h"
#include "services/editor_flags/in_game_editor.h"

namespace Quorim::InGame::Editor {
namespace {

// Turns 0 to 255 channels into 0 to 1 floats with full opacity; 33 becomes about 0.129. The float
// divisor matters, as an integer division would give 0 for anything below 255.
constexpr engine::Color Rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1}; }

void SetText(engine::Text* t, const std::string& s) {
    if (t) t->text = s;
}
void SetActive(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

// These are the names LogTypeName gives to types 0, 1 and 4, which share one button, counter and
// colour.
bool IsErrorType(const std::string& t) { return t == "Error" || t == "Assert" || t == "Exception"; }

// A type's colour: warnings amber, errors red, "Log" light grey; other texts have none.
std::optional<engine::Color> TypeColour(const std::string& logType) {
    if (logType == "Warning") return Rgb(255, 199, 0);
    if (IsErrorType(logType)) return Rgb(255, 1, 62);
    if (logType == "Log") return Rgb(235, 235, 235);
    return std::nullopt;
}

// Moves a rectangle's upper edge up by `by` (grows it at the top).
void ExtendTop(engine::Graphic* g, float by) {
    if (!g || !g->rectTransform()) return;
    engine::RectTransform* r = g->rectTransform();
    r->set_offsetMax(r->offsetMax() + engine::Vector2(0, by));
}
void SetHeight(engine::Graphic* g, float height) {
    if (g && g->rectTransform()) g->rectTransform()->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
}

// Lower case as the device culture writes it; the texts are UTF-8, so only ASCII letters change.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

LogSystem::LogSystem() = default;

LogSystem::~LogSystem() {
    // The callback holds `this`, so it must be gone before the object is. OnDisable zeroes the id,
    // which keeps it from being removed a second time here.
    if (callbackId_) engine::Debug::RemoveCallback(callbackId_);
    // Compared first, so that destroying an older console doesn't unset a newer one.
    if (_instance == this) _instance = nullptr;
}

void LogSystem::Awake() {
    // The qualification is needed: inside this namespace a plain InGameEditor names the editor
    // class with Instance(), not the one that holds the availability flag.
    if (!Quorim::InGameEditor::IsAvailable) {
        BehaviourExtensions::ForceDestroy(this, gameObject());
        return;
    }
    _instance = this;
    onActivateConsoleEvent.Invoke(Quorim::InGameEditor::IsAvailable);
    runningRoutine = StartCoroutine(FillRoutine());
}

void LogSystem::OnEnable() {
    if (!Quorim::InGameEditor::IsAvailable) {
        BehaviourExtensions::ForceDestroy(this, gameObject());
        return;
    }
    // A nonzero id means the callback is already registered; a second registration would capture
    // each line twice.
    if (!callbackId_)
        callbackId_ = engine::Debug::AddThreadedCallback(
            [this](const engine::LogEntry& e) { Capture(e.message, e.stackTrace, static_cast<int>(e.type)); });
}

void LogSystem::OnDisable() {
    if (callbackId_) engine::Debug::RemoveCallback(callbackId_);
    callbackId_ = 0;
}

void LogSystem::Start() {
    _isFilterTextOn = false;
    _isSelectedInfo = _isSelectedWarning = _isSelectedError = true;
    SetText(templatesRefs.infoLogsCount, "0");
    SetText(templatesRefs.warningLogsCount, "0");
    SetText(templatesRefs.errorLogsCount, "0");
    _defaultHeight = 0;
    _closed = true;
    // Add here and Remove in UpdateAppVersions build the handler from the same object and method,
    // so that the removal names the same subscription.
    ServicesManagerEvents::OnServicesInitialized().Add(ServiceEventHandler::Of(this, &LogSystem::UpdateAppVersions));
}

void LogSystem::Show() { InGame::Editor::InGameEditor::Instance()->Show(); }
void LogSystem::Switch() { InGame::Editor::InGameEditor::Instance()->Switch(); }
void LogSystem::Hide() {
    // Drops only display state. The captured lines stay in `_logs`, and the next UpdateViewport
    // makes their records again.
    EraseDisplayedLogs();
    InGame::Editor::InGameEditor::Instance()->Hide();
}

void LogSystem::UpdateAppVersions() {
    // Unsubscribes first, so the version text is filled in by one event only; without the id
    // service the text stays as it was.
    ServicesManagerEvents::OnServicesInitialized().Remove(ServiceEventHandler::Of(this, &LogSystem::UpdateAppVersions));
    if (auto* id = ServicesManager::Instance().GetService<ApplicationIdService>())
        SetText(templatesRefs.versionBuildInfo, "v" + id->Version() + " (" + std::to_string(id->BuildNumber()) + ")");
}

void LogSystem::Capture(const std::string& message, const std::string& stackTrace, int type) {
    std::unique_ptr<LogEntry> entry;
    const rt::DateTime now = rt::DateTime::UtcNow();
    // A trace with no line break, an empty one included, is left out, and the message serves as
    // both full and short text.
    if (stackTrace.find('\n') == std::string::npos) {
        entry = std::make_unique<LogEntry>(type, message, message, "[" + now.ToString(rt::Culture::Current()) + "]");
    } else {
        std::string joined = message + "\n" + stackTrace;
        // Drops the trace's last character, its closing line break when it ends in one. The trace
        // holds at least one '\n' here, so the size is never 0 and the subtraction can't wrap.
        std::string full = message + "\n" + stackTrace.substr(0, stackTrace.size() - 1);
        // A message "Boom" with trace "A\nB\n" joins to 9 characters, so the row shows all of it;
        // from 60 characters on, the row shows the message alone.
        std::string shortText = joined.size() < 60 ? joined : message;
        entry = std::make_unique<LogEntry>(type, std::move(full), std::move(shortText),
                                           "[" + now.ToString(rt::Culture::Invariant()) + "]");
    }
    // Taken only after the entry is built, so logging threads hold the lock just for the append.
    std::lock_guard lock(queueMutex_);
    logsQueue.push_back(std::move(entry));
}

std::size_t LogSystem::QueuedCount() const {
    std::lock_guard lock(queueMutex_);
    return logsQueue.size();
}

engine::Routine LogSystem::FillRoutine() {
    // The first wait comes before the first drain. The delay is read again for each wait, so
    // SetRoutineDelay takes effect from the next one.
    co_await engine::WaitForSecondsRealtime{_routineDelay};
    for (;;) {
        Drain();
        if (!isActiveAndEnabled()) co_return;
        co_await engine::WaitForSecondsRealtime{_routineDelay};
    }
}

void LogSystem::Drain() {
    std::vector<std::unique_ptr<LogEntry>> batch;
    {
        // The lock ends with this block. MoveAll calls the notification view, and a line logged
        // there re-enters Capture on this thread, which would deadlock on the non-recursive mutex
        // if it were still held.
        std::lock_guard lock(queueMutex_);
        batch.swap(logsQueue);
    }
    // With nothing captured, the walk over all lines in UpdateViewport is skipped.
    if (batch.empty()) return;
    MoveAll(batch);
    UpdateViewport();
}

void LogSystem::MoveAll(std::vector<std::unique_ptr<LogEntry>>& batch) {
    for (auto& owned : batch) {
        LogEntry* e = owned.get();
        // Set before the push, so the first line gets 0 and each index is the entry's position in
        // `_logs`. ClearLogs empties `_logs`, which restarts the numbering.
        e->SetIndex(static_cast<std::int32_t>(_logs.size()));
        // Moving the owner leaves `e` valid, because the entry itself stays where it is on the
        // heap.
        _logs.push_back(std::move(owned));
        switch (e->LogType()) {
            case 2: _logsWarning.push_back(e); break;
            case 3: _logsInfo.push_back(e); break;
            case 0: case 1: case 4: _logsError.push_back(e); break;
            // A type outside 0 to 4 is counted with the errors as well, which agrees with
            // UpdateLogListToDisplay, where everything but 2 and 3 follows the error switch.
            default:
                _unknownLogs.push_back(e);
                _logsError.push_back(e);
        }
        if (templatesRefs.notificationView) templatesRefs.notificationView->TryShowNotification(*e);
    }
}

// The order matters: the shading needs the set of shown indexes, and the scroller copies both into
// its records. While the console is closed the lists and counters are still kept up to date, and
// only the row records are left alone.
void LogSystem::UpdateViewport() {
    UpdateLogListToDisplay();
    UpdateLogsTransform();
    UpdateCounters();
    if (!_closed) scroller_.UpdateRecyclableScroller();
}

void LogSystem::UpdateLogListToDisplay() {
    for (const auto& owned : _logs) {
        LogEntry* e = owned.get();
        // Makes one record per entry. Walking `_logs` from the start, also after
        // EraseDisplayedLogs, keeps each record at the position given by its entry's index.
        if (!logsList_.Contains(e)) CreateLogEntryTransform(*e);
        bool on = e->LogType() == 2 ? _isSelectedWarning : e->LogType() == 3 ? _isSelectedInfo : _isSelectedError;
        // A line is shown when its type group is switched on and, with a text filter active, it is
        // among the matches.
        bool shown = on && (!_isFilterTextOn || _filterTextLogs.count(e) > 0);
        if (shown)
            _displayedLogsInts.insert(e->Index());
        else
            _displayedLogsInts.erase(e->Index());
    }
}

void LogSystem::CreateLogEntryTransform(LogEntry& entry) {
    auto c = std::make_unique<LogTemplateContainer>();
    c->logType = LogTypeName(entry.LogType());
    // The time becomes part of the record's text, so changing `showTime` affects only records made
    // afterwards. The text filter searches the entry and so doesn't see this prefix.
    const std::string prefix = showTime ? entry.Time() + " " : "";
    c->shortDescription = prefix + entry.LogShortDescription();
    c->longDescription = prefix + entry.LogDescription();
    c->id = entry.Index();
    c->isBackgroundActive = (++_defaultHeight) % 2 == 1;
    // The list keeps the bare pointer while `_logContainerList` takes ownership; the record stays
    // at the same address through the move.
    logsList_.AddLog(&entry, c.get());
    _logContainerList.push_back(std::move(c));
}

void LogSystem::UpdateLogsTransform() {
    _defaultHeight = 0;
    for (const auto& c : _logContainerList) {
        bool shown = _displayedLogsInts.count(c->id) > 0;
        c->isBackgroundActive = shown && (++_defaultHeight) % 2 == 1;
    }
}

void LogSystem::UpdateCounters() {
    // 999 is written out, and 1000 becomes "999+". The counts cover all captured lines, whatever
    // the filters hide.
    auto text = [](std::size_t n) { return n > 999 ? std::string("999+") : std::to_string(n); };
    SetText(templatesRefs.infoLogsCount, text(_logsInfo.size()));
    SetText(templatesRefs.warningLogsCount, text(_logsWarning.size()));
    SetText(templatesRefs.errorLogsCount, text(_logsError.size()));
}

void LogSystem::FilterText() {
    const std::string typed = templatesRefs.filterText ? templatesRefs.filterText->text : "";
    if (typed.empty()) {
        SetActive(templatesRefs.resetFilterText, false);
        if (_isFilterTextOn) {
            _filterTextLogs.clear();
            _isFilterTextOn = false;
        }
    } else {
        SetActive(templatesRefs.resetFilterText, true);
        const std::string needle = Lower(typed);
        // Tests every line again on each call, inserting matches and erasing the rest, so the set
        // fits the new text even when it replaces an earlier one. Case is ignored for ASCII
        // letters: "ERR" finds "Error".
        for (auto it = _logs.rbegin(); it != _logs.rend(); ++it) {
            if (Lower((*it)->LogDescription()).find(needle) != std::string::npos)
                _filterTextLogs.insert(it->get());
            else
                _filterTextLogs.erase(it->get());
        }
        _isFilterTextOn = true;
    }
    UpdateViewport();
}

void LogSystem::ResetFilterText() {
    if (!templatesRefs.filterText || templatesRefs.filterText->text.empty()) return;
    _filterTextLogs.clear();
    _isFilterTextOn = false;
    templatesRefs.filterText->text.clear();
    UpdateViewport();
}

// Each call flips the switch of one group. A name outside the groups flips nothing and recolours
// no button, though the view is still refreshed.
void LogSystem::FilterLogType(const std::string& filterType) {
    if (filterType == "Log")
        _isSelectedInfo = !_isSelectedInfo;
    else if (filterType == "Warning")
        _isSelectedWarning = !_isSelectedWarning;
    else if (filterType == "Error" || filterType == "Assert" || filterType == "Exception")
        _isSelectedError = !_isSelectedError;
    UpdateButtonsBackgroundColor(filterType);
    UpdateViewport();
}

void LogSystem::UpdateButtonsBackgroundColor(const std::string& filterType) {
    engine::Image *background = nullptr, *icon = nullptr;
    engine::Text* counter = nullptr;
    bool on = false;
    if (filterType == "Log") {
        background = templatesRefs.infoLogs, icon = templatesRefs.infoLogsSprite, counter = templatesRefs.infoLogsCount;
        on = _isSelectedInfo;
    } else if (filterType == "Warning") {
        background = templatesRefs.warningLogs, icon = templatesRefs.warningLogsSprite, counter = templatesRefs.warningLogsCount;
        on = _isSelectedWarning;
    } else if (IsErrorType(filterType)) {
        background = templatesRefs.errorLogs, icon = templatesRefs.errorLogsSprite, counter = templatesRefs.errorLogsCount;
        on = _isSelectedError;
    } else {
        return;
    }
    if (background) background->color = on ? Rgb(33, 34, 37) : Rgb(45, 46, 50);
    // The name is first reduced to "Log", "Error" or "Warning", for which TypeColour returns a
    // value, so the dereference is valid.
    if (icon) icon->color = on ? *TypeColour(filterType == "Log" ? "Log" : IsErrorType(filterType) ? "Error" : "Warning") : Rgb(102, 102, 102);
    if (counter) counter->color = on ? Rgb(255, 255, 255) : Rgb(125, 123, 123);
}

float LogSystem::HeightCalculation(const engine::Text& text) { return text.preferredHeight() + 120; }

void LogSystem::ShowLogDetails(const LogTemplate& row) {
    std::int32_t id = 0;
    if (row.index) id = static_cast<std::int32_t>(std::stol(row.index->text));
    ShowLogDetails(id, row.typeImage);
}

void LogSystem::ShowLogDetails(std::int32_t rowId) { ShowLogDetails(rowId, nullptr); }

void LogSystem::ShowLogDetails(std::int32_t rowId, const engine::Image* rowTypeImage) {
    ClearLogDetailList();  // a detail opened over another replaces its views
    _isLogDetail = true;
    _logDetailId = rowId;
    // The id serves as a position in `logsList_`. One past the end, or a negative one that the
    // cast turns into a huge value, makes at() throw.
    const LogTemplateContainer& record = *logsList_.GetLogList(static_cast<std::size_t>(rowId)).container;
    logDetailToCopy = record.longDescription;
    std::string rest = logDetailToCopy;
    // There is one more line than there are breaks: "a\nb" gives 2, "a\n" gives "a" and an empty
    // line, and an empty text gives one empty line.
    const auto lines = std::count(rest.begin(), rest.end(), '\n') + 1;
    for (long k = 0; k < lines; ++k) {
        auto nl = rest.find('\n');
        if (nl == std::string::npos) {
            detailLines_.push_back(rest);
            rest.clear();
        } else {
            detailLines_.push_back(rest.substr(0, nl));
            rest = rest.substr(nl + 1);
        }
    }
    // The lines and the copy text are ready by now, so they can be used even when there is no
    // template or world to build views with.
    if (!consoleRefs.logDetail || !consoleRefs.logDetailContent || !engine::World::Current()) return;
    const engine::RectTransform* templateRect = consoleRefs.logDetail->gameObject()->GetComponent<engine::RectTransform>();
    const float templateHeight = templateRect ? templateRect->rect().height : 0;
    float above = 0;  // the heights of the earlier lines
    for (std::size_t k = 0; k < detailLines_.size(); ++k) {
        engine::GameObject* copy = engine::World::Current()->Instantiate(*consoleRefs.logDetail->gameObject(), consoleRefs.logDetailContent);
        copy->SetActive(true);
        auto* view = copy->GetComponent<LogTemplate>();
        auto* rect = copy->GetComponent<engine::RectTransform>();
        if (!view || !rect) continue;
        rect->set_anchoredPosition({0, above + templateHeight});
        if (view->typeImage) {
            view->typeImage->sprite = nullptr;
            view->typeImage->color.a = 0;
        }
        // The header image belongs to the whole entry, so it is set once. Opening by id passes no
        // row image and keeps the present sprite, and a type without a colour keeps the present
        // tint.
        if (k == 0 && templatesRefs.detailedLogType) {
            if (rowTypeImage) templatesRefs.detailedLogType->sprite = rowTypeImage->sprite;
            if (auto colour = TypeColour(record.logType)) templatesRefs.detailedLogType->color = *colour;
        }
        if (view->background) view->background->color = k % 2 == 0 ? Rgb(33, 34, 37) : Rgb(20, 21, 23);
        float height = templateHeight;
        if (view->description) {
            view->description->text = detailLines_[k];
            view->description->lineSpacing = 1.5f;
            // Measured after the text and line spacing are set, because the preferred height is
            // read from the text view. A preferred height of 30 gives 150.
            height = HeightCalculation(*view->description);
        }
        const bool last = k + 1 == detailLines_.size();
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, last ? height + 20 : height);
        if (last) {
            ExtendTop(view->background, 20);
            ExtendTop(view->description, 20);
        }
        SetHeight(view->background, height);
        SetHeight(view->description, height);
        // Adds the height the rectangle ended up with, so the next line's offset accounts for
        // wrapped text in this one.
        above += rect->rect().height;
        logDetailList.push_back(view);
    }
    if (consoleRefs.scrollbar) consoleRefs.scrollbar->set_verticalNormalizedPosition(1);
}

// Leaves `logDetailToCopy` alone. ShowLogDetails overwrites it and BackToConsole clears it.
void LogSystem::ClearLogDetailList() {
    for (auto it = logDetailList.rbegin(); it != logDetailList.rend(); ++it) engine::Object::Destroy((*it)->gameObject());
    logDetailList.clear();
    detailLines_.clear();
    _isLogDetail = false;
}

void LogSystem::BackToConsole() {
    ClearLogDetailList();
    UpdateViewport();
    logDetailToCopy.clear();
}

void LogSystem::CopyToClipboard() {
    engine::Clipboard::Set(logDetailToCopy);
    StartCoroutine(TextCopiedRoutine());
}

engine::Routine LogSystem::TextCopiedRoutine() {
    SetActive(templatesRefs.copyTextPopup, true);
    co_await engine::WaitForSeconds{2};
    SetActive(templatesRefs.copyTextPopup, false);
}

void LogSystem::ClearLogsPopupRequest() {
    // With no captured lines there is nothing to confirm, so the request stays hidden.
    if (!_logs.empty()) SetActive(templatesRefs.clearLogsRequest, true);
}
void LogSystem::CancelClearLogs() { SetActive(templatesRefs.clearLogsRequest, false); }

void LogSystem::ClearLogs() {
    SetActive(templatesRefs.clearLogsRequest, false);
    ClearLogDetailList();
    // Comes before `_logs.clear()`, since the display list and the text matches point at entries
    // that `_logs` owns. Lines still in `logsQueue` are not touched and arrive with the next
    // drain, numbered from 0.
    EraseDisplayedLogs();
    _logsInfo.clear();
    _logsWarning.clear();
    _logsError.clear();
    _unknownLogs.clear();
    _logs.clear();
    UpdateCounters();
    UpdateViewport();
}

void LogSystem::EraseDisplayedLogs() {
    ClearLogDetailList();
    _displayedLogsInts.clear();
    // Emptied before `_logContainerList`, which owns the records this list points to.
    logsList_.Clear();
    _logContainerList.clear();
    _filterTextLogs.clear();
    _defaultHeight = 0;
}

void LogSystem::StopRestartRoutine() {
    // Stopping halts only the drain. Capture goes on filling the queue, and after a restart the
    // first drain, one delay later, moves everything that gathered meanwhile.
    if (runningRoutine) {
        StopCoroutine(runningRoutine);
        runningRoutine = {};
        if (templatesRefs.playPauseImage) templatesRefs.playPauseImage->sprite = templatesRefs.playSprite;
    } else {
        runningRoutine = StartCoroutine(FillRoutine());
        if (templatesRefs.playPauseImage) templatesRefs.playPauseImage->sprite = templatesRefs.pauseSprite;
    }
}

const std::vector<std::int32_t>& LogSystem::GenerateSortedLogInts() {
    // The std::set is already in ascending order, so a plain copy is sorted. The returned
    // reference is to a member that the next call overwrites.
    _displayedLogsIntsList.assign(_displayedLogsInts.begin(), _displayedLogsInts.end());
    return _displayedLogsIntsList;
}

void RecyclableScroller::InitData() {
    records.clear();
    const auto& shown = console_.GenerateSortedLogInts();
    // Bounded by both lengths, so a `dataLength` larger than the number of shown lines can't read
    // past the end.
    for (int i = 0; i < dataLength && i < static_cast<int>(shown.size()); ++i) {
        const LogTemplateContainer& c = *console_.logsList_.GetLogList(static_cast<std::size_t>(shown[i])).container;
        records.push_back({c.logType, c.shortDescription, std::to_string(c.id), c.isBackgroundActive});
    }
}

void RecyclableScroller::UpdateRecyclableScroller() {
    // The length must be set before InitData, which stops at it, and the records must be complete
    // before `reloadData`, since the list then reads them through GetItemCount and SetCell.
    dataLength = static_cast<int>(console_.GetDisplayedLogsIntCount());
    InitData();
    if (reloadData) reloadData();
}

void RecyclableScroller::SetCell(engine::Transform* cell, int index) {
    // A cell without a CellScript is skipped, while an index outside the records makes at() throw.
    if (auto* row = cell->gameObject()->GetComponent<CellScript>()) row->ConfigureLogCell(records.at(static_cast<std::size_t>(index)));
}

void CellScript::ConfigureLogCell(const LogTemplateInfo& info) {
    if (background) background->color = info.backgroundActive ? Rgb(33, 34, 37) : Rgb(20, 21, 23);
    UpdateLogType(typeLabel, info.logType);
    SetText(descriptionLabel, info.description);
    SetText(idLabel, info.id);
}

void CellScript::UpdateLogType(engine::Image* image, const std::string& logType) {
    if (!image) return;
    const bool warning = logType == "Warning", error = IsErrorType(logType);
    // Every name that is neither a warning nor an error is mapped to "Log", so TypeColour has a
    // value to dereference here.
    image->color = *TypeColour(warning ? "Warning" : error ? "Error" : "Log");
    // Without a live console the image is still tinted but keeps its present sprite.
    if (const LogSystem* console = LogSystem::GetInstance()) {
        const auto& refs = console->templatesRefs;
        image->sprite = warning ? refs.warningLogsAsset : error ? refs.errorLogsAsset : refs.infoLogsAsset;
    }
}

void LogButton::Awake() {
    if (!Quorim::InGameEditor::IsAvailable) BehaviourExtensions::ForceDestroy(this, gameObject());
}
// Repeats the check from Awake, so the button is also removed if the editor has become unavailable
// by the time it is enabled again.
void LogButton::OnEnable() {
    if (!Quorim::InGameEditor::IsAvailable) BehaviourExtensions::ForceDestroy(this, gameObject());
}

}  // namespace Quorim::InGame::Editor

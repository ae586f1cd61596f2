#pragma once
// The log console: captures every line the engine logs (any thread) into a locked hand-over
// queue, moves the queue to its lists on the main thread once per `_routineDelay` seconds, counts
// lines by type, filters them by type and text, keeps alternating shading of the shown rows,
// opens one line in a detail view, copies it to the clipboard and clears on request. Each moved
// line is offered to the toasts. Exists only where the debug editor is available: otherwise the
// component destroys its object when created or enabled and nothing is captured.
//
// Threading: the capture callback runs on the logging thread and only appends to `logsQueue`
// under `queueMutex_`. The drain swaps the queue out under that lock and works on the batch
// outside it, so a line logged during a drain (from any thread, the main one included) waits in
// the fresh queue for the next drain; each thread's lines keep their order. Everything else is
// main thread only.
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "debugtools/console/log_entry.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/ui_event.h"
#include "presentation/scroll/recycling_scroll_list.h"

namespace engine {
class Text;
class Image;
class GameObject;
class RectTransform;
class ScrollRect;
class Sprite;
}  // namespace engine

namespace Quorim::InGame::Editor {

class NotificationView;

struct LogTemplateInfo {
    std::string logType;
    std::string description;
    std::string id;
    bool backgroundActive = false;
};

class LogSystem;

// The view of one detail line, and the component of a list row that the detail view reads.
class LogTemplate : public engine::Behaviour {
public:
    engine::Image* background = nullptr;
    engine::Image* typeImage = nullptr;
    engine::Text* description = nullptr;
    engine::Text* index = nullptr;
};

// The detail view: the line template copied once per line, the area the copies go in and the
// view's scrolling (its vertical position: 1 is the top).
struct ConsoleRefs {
    LogTemplate* logDetail = nullptr;
    engine::RectTransform* logDetailContent = nullptr;
    engine::ScrollRect* scrollbar = nullptr;
};

// The row list's data source: one record per shown line, ascending by index.
class RecyclableScroller : public IScrollListDataSource {
public:
    explicit RecyclableScroller(LogSystem& console) : console_(console) {}
    int dataLength = 0;
    std::vector<LogTemplateInfo> records;
    // Called to make the list ask for its rows again (the list control, when one is attached).
    std::function<void()> reloadData;

    void InitData();
    void UpdateRecyclableScroller();
    int GetItemCount() override { return static_cast<int>(records.size()); }
    void SetCell(engine::Transform* cell, int index) override;

private:
    LogSystem& console_;
};

// The view of one row (background, type image, description and id texts).
class CellScript : public engine::Behaviour {
public:
    engine::Image* background = nullptr;
    engine::Image* typeLabel = nullptr;
    engine::Text* descriptionLabel = nullptr;
    engine::Text* idLabel = nullptr;
    void ConfigureLogCell(const LogTemplateInfo& info);
    // The type's picture from the console's templates, tinted by the type.
    static void UpdateLogType(engine::Image* image, const std::string& logType);
};

class LogSystem : public engine::Behaviour {
public:
    struct TemplatesRefs {
        engine::Text* filterText = nullptr;  // the text filter's field (its text)
        engine::GameObject* resetFilterText = nullptr;
        engine::Text* versionBuildInfo = nullptr;
        // Play/pause: the picture shown is the action a press takes.
        std::shared_ptr<engine::Sprite> playSprite, pauseSprite;
        engine::Image* playPauseImage = nullptr;
        engine::Image* detailedLogType = nullptr;  // the detail view's type image
        // Per type group: the rows' picture, the filter button's background and icon.
        std::shared_ptr<engine::Sprite> infoLogsAsset, warningLogsAsset, errorLogsAsset;
        engine::Image *infoLogs = nullptr, *warningLogs = nullptr, *errorLogs = nullptr;
        engine::Image *infoLogsSprite = nullptr, *warningLogsSprite = nullptr, *errorLogsSprite = nullptr;
        engine::Text* infoLogsCount = nullptr;
        engine::Text* warningLogsCount = nullptr;
        engine::Text* errorLogsCount = nullptr;
        engine::GameObject* clearLogsRequest = nullptr;
        engine::GameObject* copyTextPopup = nullptr;
        NotificationView* notificationView = nullptr;
        // Log sharing.
        engine::GameObject* validationPopupRequest = nullptr;
    };

    static constexpr const char* debugLogID = "InGameEditor: Sharing Logs: ";

    LogSystem();
    ~LogSystem() override;
    int ExecutionOrder() const override { return -800; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    static LogSystem* GetInstance() { return _instance; }

    TemplatesRefs templatesRefs;
    ConsoleRefs consoleRefs;
    bool showTime = true;
    // Raised once at creation with the availability flag.
    engine::UiEvent<bool> onActivateConsoleEvent;

    // The editor's views; Hide first drops the display state.
    void Show();
    void Hide();
    void Switch();
    // Overlay state (driven by the editor's Show and Hide).
    bool GetClosed() const { return _closed; }
    void SetClosed(bool closed) { _closed = closed; }
    float GetRoutineDelay() const { return _routineDelay; }
    void SetRoutineDelay(float seconds) { _routineDelay = seconds; }

    void FilterText();
    void ResetFilterText();
    void FilterLogType(const std::string& filterType);
    // Redraws the filter button of the type's group: switched on, a dark background and the
    // group's colour; off, greyed.
    void UpdateButtonsBackgroundColor(const std::string& filterType);
    // Opens the detail view for the pressed row (its index text names the line), one line view
    // per text line; the id form opens it without a row.
    void ShowLogDetails(const LogTemplate& row);
    void ShowLogDetails(std::int32_t rowId);
    // A detail line's height: the text's preferred height plus 120.
    static float HeightCalculation(const engine::Text& text);
    void BackToConsole();
    void CopyToClipboard();
    void ClearLogsPopupRequest();
    void CancelClearLogs();
    void ClearLogs();
    void StopRestartRoutine();
    void UpdateViewport();
    void EraseDisplayedLogs();
    bool IsDraining() const { return static_cast<bool>(runningRoutine); }

    std::size_t GetDisplayedLogsIntCount() const { return _displayedLogsInts.size(); }
    const std::vector<std::int32_t>& GenerateSortedLogInts();

    // What log sharing reads.
    const LogList& logsList() const { return logsList_; }
    std::size_t InfoCount() const { return _logsInfo.size(); }
    std::size_t WarningCount() const { return _logsWarning.size(); }
    std::size_t ErrorCount() const { return _logsError.size(); }
    bool IsLogDetail() const { return _isLogDetail; }
    std::int32_t LogDetailId() const { return _logDetailId; }
    const std::string& LogDetailToCopy() const { return logDetailToCopy; }
    const std::vector<std::unique_ptr<LogEntry>>& Logs() const { return _logs; }
    const std::vector<std::unique_ptr<LogTemplateContainer>>& Containers() const { return _logContainerList; }
    const std::vector<std::string>& DetailLines() const { return detailLines_; }
    const std::vector<LogTemplate*>& DetailViews() const { return logDetailList; }
    RecyclableScroller& recyclableScroller() { return scroller_; }

    // The capture step (the engine's threaded log callback calls it); public for the benchmark.
    void Capture(const std::string& message, const std::string& stackTrace, int type);
    // One drain step: moves what the queue holds and refreshes the view.
    void Drain();
    std::size_t QueuedCount() const;

private:
    void MoveAll(std::vector<std::unique_ptr<LogEntry>>& batch);
    void UpdateLogListToDisplay();
    void UpdateLogsTransform();
    void UpdateCounters();
    void CreateLogEntryTransform(LogEntry& entry);
    void ClearLogDetailList();
    void UpdateAppVersions();
    engine::Routine FillRoutine();
    engine::Routine TextCopiedRoutine();

    static inline LogSystem* _instance = nullptr;

    std::vector<std::unique_ptr<LogEntry>> _logs;
    std::vector<LogEntry*> _logsInfo, _logsWarning, _logsError, _unknownLogs;
    LogList logsList_;
    std::vector<std::unique_ptr<LogTemplateContainer>> _logContainerList;
    std::unordered_set<const LogEntry*> _filterTextLogs;
    bool _isFilterTextOn = false;
    bool _isSelectedInfo = true, _isSelectedWarning = true, _isSelectedError = true;
    std::set<std::int32_t> _displayedLogsInts;
    std::vector<std::int32_t> _displayedLogsIntsList;
    int _defaultHeight = 0;
    void ShowLogDetails(std::int32_t rowId, const engine::Image* rowTypeImage);
    std::vector<LogTemplate*> logDetailList;
    std::vector<std::string> detailLines_;
    bool _isLogDetail = false;
    std::int32_t _logDetailId = 0;
    std::string logDetailToCopy;
    bool _closed = true;
    float _routineDelay = 1;
    engine::Coroutine runningRoutine;
    int callbackId_ = 0;
    int servicesSubscription_ = 0;

    mutable std::mutex queueMutex_;
    std::vector<std::unique_ptr<LogEntry>> logsQueue;

    RecyclableScroller scroller_{*this};

    friend class RecyclableScroller;
};

// The console's open button: it only removes itself where the editor is unavailable.
class LogButton : public engine::Behaviour {
public:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace Quorim::InGame::Editor

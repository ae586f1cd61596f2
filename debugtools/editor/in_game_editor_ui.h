#pragma once
// The debug editor's overlay: the member tree rebuilt from discovery at each show, the favourites
// panel, the command line with the keys that drive it, the parameter memory, coalesced layout
// rebuilds and the open button. Destroys its own object when enabled where the editor is
// unavailable. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "debugtools/commands/auto_completer.h"
#include "debugtools/editor/editor_cell.h"
#include "debugtools/editor/in_game_editor.h"
#include "debugtools/editor/value_editors.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/input.h"
#include "platform/engine/routine.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace Quorim::InGame::Editor {

class MobileInputField;

struct OpenButtonRefs {
    engine::RectTransform* openButtonRectTransform = nullptr;
    engine::CanvasGroup* openButtonCanvasGroup = nullptr;
    engine::GameObject *squareSprite = nullptr, *rectSprite = nullptr;  // the two pictures
    bool squareShown = false, rectShown = false;                        // which picture shows
};
struct FPSCounterRef {
    engine::GameObject* fpsCounter = nullptr;
};
struct MemoryConsumptionRef {
    engine::GameObject* memoryConsumption = nullptr;
};

class InGameEditorUI : public engine::Behaviour {
public:
    // Screen parts (made by CreateScreen in place of the overlay template).
    engine::GameObject *mainView = nullptr, *background = nullptr, *cellsHolder = nullptr, *editor = nullptr,
                       *consoleElements = nullptr, *logContainer = nullptr, *editorFooter = nullptr,
                       *consoleFooter = nullptr, *invokeMethodPopup = nullptr, *favoriteView = nullptr,
                       *favCellsHolder = nullptr, *parametersImage = nullptr, *logsImage = nullptr;
    engine::Button *parametersButton = nullptr, *logsButton = nullptr;
    float maxCells = 5;
    float favoriteScrollHeight = 0;
    float favoriteArrowRotation = 0;
    engine::RectTransform *scrollViewRectTransform = nullptr, *favoriteToggleImgTransform = nullptr;
    OpenButtonRefs openButtonRefs;
    FPSCounterRef fpsCounterRef;
    MemoryConsumptionRef memoryConsumptionRef;
    // The command line's controls: the field and the five buttons, wired at creation.
    MobileInputField* _mobileInputField = nullptr;
    engine::ScrollRect* _editorScrollRect = nullptr;
    engine::Button *_autoCompleteButton = nullptr, *_historyUpButton = nullptr, *_historyDownButton = nullptr,
                   *_validatedButton = nullptr, *clearButton = nullptr;
    TypeSerializationTemplates templates = TypeSerializationTemplates::Defaults();
    float cellTemplateHeight = 0;

    CommandLine commandLine;
    AutoCompleter& _autoCompleter = commandLine.completer;
    CommandHistory& _commandHistory = commandLine.history;
    bool _inputCommandLock = false;  // the overlay is writing the field itself
    // The rows unfolded for the last completion, and each group's offset once scrolled to.
    CellGroup* _prevCellGroup = nullptr;
    CellGroupInstance* _prevCellGroupInstance = nullptr;
    std::map<const CellGroup*, engine::Vector2> _cellGroupToOffset;
    CellTree tree;
    float cellHeight = -1;
    bool toogle = false;
    bool _isIngameEditorShown = false;
    std::optional<engine::KeyCode> _openConsoleKeyCode;
    std::map<const ParentExposedRepresentation*, std::vector<std::pair<rt::Object*, InGameEditorCell*>>> favoriteCells;
    std::map<const ParentExposedRepresentation*, InGameEditorCell*> favoriteStaticCells;
    int layoutRebuilds = 0;  // layout passes run, for the coalescing
    bool isWaitingToRebuild = false, isWaitingToRebuildFavorite = false;

    // Builds the screen's objects under this one.
    void CreateScreen();
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void Start() override;  // one frame on, lays out the editor's rect
    void Update() override;

    void CreateUI();
    void UpdateFavoriteView();
    void RebuildLayout();
    void RebuildFavoriteLayout();
    InGameEditorCell* GetOrCreateFavoriteCell(const ParentExposedRepresentation* r, rt::Object* instance);
    void RemoveFavorite(const ParentExposedRepresentation* r, rt::Object* instance);
    int GetFavoriteCount() const;
    float GetCalculatedFavoritescrollViewHeight() const;
    void ToggleFavoriteShrink();
    void AddFavorite(const ParentExposedRepresentation* r, rt::Object* instance) { GetOrCreateFavoriteCell(r, instance); }
    void RemoveFavoriteCell(const ParentExposedRepresentation* r, rt::Object* instance);
    void EnableFavoriteView(bool enabled);
    void SetFavoriteScrollViewHeight(float height);

    // Tree folding: all groups or instances at once rebuild the layout once; by name, an unknown
    // group changes nothing.
    void SetAllGroupsVisibility(bool visible);
    void ToggleAllGroupsVisibility();
    void SetGroupVisibility(const std::string& groupName, bool visible, bool forceRebuild);
    void ToggleGroupVisibility(const std::string& groupName, bool forceRebuild);
    void SetAllInstancesVisibility(bool visible);
    void ToggleAllInstancesVisibility();
    void SetInstanceVisibility(CellGroupInstance* row, bool visible, bool forceRebuild);
    void SetInstanceVisibility(rt::Object* instance, bool visible, const std::string& groupName, bool forceRebuild);
    void ToggleInstanceVisibility(CellGroupInstance* row, bool forceRebuild);
    void ToggleInstanceVisibility(rt::Object* instance, const std::string& groupName, bool forceRebuild);
    // Folds the rows unfolded for the last completion.
    void CollapseTreeCells();
    // Unfolds the tree to the completer's group and instance, scrolling to the group.
    void ExpandTreeCells();
    void ScrollToCellGroup(CellGroup* group);

    // The command line as the overlay drives it: completion unfolds the tree to the command,
    // clearing the field folds it and shows the invoke confirmation.
    void SetupCommands() { commandLine.SetupCommands(classes); }
    void SetupInputField() { SetupCommands(); }
    void OnInputFieldChanged();
    void OnInputFieldChanged(const std::string& text);
    bool TryAutoComplete();
    void TryLaunchCommand();
    void ClearInput();
    void UpdateToPreviousCommand();
    void UpdateToNextCommand();

    void SetupButton(const OpenEditorButtonVariables& v);
    void SetupFPSCounter(const ShowFPS& v);
    void SetupMemoryConsumption(const ShowMemory& v);
    void ClearCommandsHistory() { commandLine.history.ClearCommandsHistory(); }
    void Hide();

    const std::vector<const rt::TypeInfo*>& GetExposedTypes();
    const Representations& GetExposedFields(const rt::TypeInfo& c);
    const Representations& GetExposedProperties(const rt::TypeInfo& c);
    const Representations& GetExposedMethods(const rt::TypeInfo& c);
    // The component of the class on the object, then those found the same way under each direct
    // child in order.
    static std::vector<rt::Object*> GetAllInstancesOf(engine::GameObject* object, const rt::TypeInfo& c);

    // The process-wide memory of method-parameter values.
    static bool HasPreviousValue(const ExposedParameterRepresentation& record, rt::Value& value);
    static void SaveMethodParameters(const ExposedParameterRepresentation& record);
    static std::vector<ExposedParameterRepresentation>& exposedParameterRepresentations();

private:
    void CreateClassesCells();
    engine::Routine RebuildLayoutAtFrameEnd(bool favorite);
    engine::Routine StartRoutine();
    engine::Routine ExpandTreeCellsRoutine();
    engine::Routine ScrollToCellGroupRoutine(CellGroup* group);
    void ShowCommandText(const std::string& text);
    std::vector<std::pair<engine::Button*, int>> _buttonListeners;
    int _inputListener = 0;
    std::optional<std::vector<const rt::TypeInfo*>> _exposedTypes;
    std::map<const rt::TypeInfo*, Representations> _exposedFields, _exposedProperties, _exposedMethods;
    std::vector<const rt::TypeInfo*> classes;
};

}  // namespace Quorim::InGame::Editor

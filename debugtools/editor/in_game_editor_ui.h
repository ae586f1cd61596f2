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
}  // namespace engine

namespace Quorim::InGame::Editor {

struct OpenButtonRefs {
    engine::RectTransform* openButtonRectTransform = nullptr;
    engine::CanvasGroup* openButtonCanvasGroup = nullptr;
    bool squareShown = false, rectShown = false;  // which picture shows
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
    OpenButtonRefs openButtonRefs;
    TypeSerializationTemplates templates = TypeSerializationTemplates::Defaults();
    float cellTemplateHeight = 0;

    CommandLine commandLine;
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
    void OnEnable() override;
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
    void SetAllGroupsVisibility(bool visible);
    void SetAllInstancesVisibility(bool visible);
    void SetupButton(const OpenEditorButtonVariables& v);
    void ClearCommandsHistory() { commandLine.history.ClearCommandsHistory(); }
    void Hide();

    const std::vector<const rt::TypeInfo*>& GetExposedTypes();
    const Representations& GetExposedFields(const rt::TypeInfo& c);
    const Representations& GetExposedProperties(const rt::TypeInfo& c);
    const Representations& GetExposedMethods(const rt::TypeInfo& c);

    // The process-wide memory of method-parameter values.
    static bool HasPreviousValue(const ExposedParameterRepresentation& record, rt::Value& value);
    static void SaveMethodParameters(const ExposedParameterRepresentation& record);
    static std::vector<ExposedParameterRepresentation>& exposedParameterRepresentations();

private:
    void CreateClassesCells();
    engine::Routine RebuildLayoutAtFrameEnd(bool favorite);
    std::optional<std::vector<const rt::TypeInfo*>> _exposedTypes;
    std::map<const rt::TypeInfo*, Representations> _exposedFields, _exposedProperties, _exposedMethods;
    std::vector<const rt::TypeInfo*> classes;
};

}  // namespace Quorim::InGame::Editor

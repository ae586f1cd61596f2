/*
 * Turns the exposed members of the program's types into a foldable tree of rows, and lets a
 * command line, keys and buttons act on it. CreateUI is the entry point: it discovers the types,
 * builds the tree, hands the same types to the command completer and starts everything folded.
 * Discovery results are cached per overlay, and rows keep raw pointers into those caches. Text
 * changes go through commandLine first and are then copied to the visible field under a lock. Work
 * that must wait for layout runs in coroutines, and two flags merge repeated rebuild requests.
 */
#include "debugtools/editor/in_game_editor_ui.h"

#include <algorithm>

#include "foundation/scene_object_extensions.h"
#include "debugtools/commands/mobile_input_field.h"
#include "foundation/type_reflection.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/selectable.h"
#include "services/editor_flags/in_game_editor.h"

namespace Quorim::InGame::Editor {

// The list is a function-local static, so remembered parameter values outlive the overlay and are
// shared by each instance of it.
std::vector<ExposedParameterRepresentation>& InGameEditorUI::exposedParameterRepresentations() {
    static std::vector<ExposedParameterRepresentation> records;
    return records;
}

// A record matches only when method name, parameter name and parameter type are all equal. On a
// miss the output is reset to an empty value, so whatever the caller had in it is lost either way.
bool InGameEditorUI::HasPreviousValue(const ExposedParameterRepresentation& r, rt::Value& value) {
    for (const auto& x : exposedParameterRepresentations())
        if (x.methodName == r.methodName && x.parameterName == r.parameterName && x.parameterType == r.parameterType) {
            value = x.parameterValue;
            return true;
        }
    value = rt::Value();
    return false;
}

// Overwrites the value of a matching record and appends only when there is none. Saving the same
// parameter twice therefore leaves one record, which HasPreviousValue finds as its first match.
void InGameEditorUI::SaveMethodParameters(const ExposedParameterRepresentation& r) {
    for (auto& x : exposedParameterRepresentations())
        if (x.methodName == r.methodName && x.parameterName == r.parameterName && x.parameterType == r.parameterType) {
            x.parameterValue = r.parameterValue;
            return;
        }
    exposedParameterRepresentations().push_back(r);
}

// Each part is created under the given parent, or directly under the overlay's own object when the
// parent is null. Parents must be made before their children: mainView before editor, editor
// before cellsHolder.
void InGameEditorUI::CreateScreen() {
    auto make = [&](const char* name, engine::GameObject* parent) {
        return engine::GameObject::Create(name, (parent ? parent : gameObject())->transform());
    };
    mainView = make("MainView", nullptr);
    background = make("Background", nullptr);
    editor = make("Editor", mainView);
    cellsHolder = make("Cells", editor);
    editorFooter = make("EditorFooter", mainView);
    consoleElements = make("ConsoleElements", mainView);
    logContainer = make("LogContainer", mainView);
    consoleFooter = make("ConsoleFooter", mainView);
    invokeMethodPopup = make("InvokeMethodPopup", mainView);
    invokeMethodPopup->SetActive(false);
    favoriteView = make("Favorites", mainView);
    favCellsHolder = make("FavoriteCells", favoriteView);
    parametersButton = make("ParametersButton", mainView)->AddComponent<engine::Button>();
    logsButton = make("LogsButton", mainView)->AddComponent<engine::Button>();
    parametersImage = make("ParametersImage", mainView);
    logsImage = make("LogsImage", mainView);
}

// Reads the settings once and wires the controls. Without a settings asset the templates keep
// their defaults and no open key is set. Controls that are null are skipped, so an overlay with
// only some of them still works.
void InGameEditorUI::Awake() {
    if (InGameEditor* s = InGameEditor::Instance()) {
        _openConsoleKeyCode = InputCommandHelper::ChartoKeycode(s->openInputChar);
        templates = TypeSerializationTemplates::FromRefs(s->templatesRefs);
    }
    const std::pair<engine::Button*, std::function<void()>> buttons[] = {
        {_autoCompleteButton, [this] { TryAutoComplete(); }},
        {_historyUpButton, [this] { UpdateToPreviousCommand(); }},
        {_historyDownButton, [this] { UpdateToNextCommand(); }},
        {_validatedButton, [this] { TryLaunchCommand(); }},
        {clearButton, [this] { ClearInput(); }},
    };
    // The handlers capture this, so each listener id is kept next to its button for OnDestroy to
    // remove. A listener left behind would call into a destroyed overlay.
    for (const auto& [button, handler] : buttons)
        if (button) _buttonListeners.emplace_back(button, button->onClick.AddListener(handler));
    if (_mobileInputField) _inputListener = _mobileInputField->inputUpdated.AddListener([this] { OnInputFieldChanged(); });
}

void InGameEditorUI::OnDestroy() {
    // A button may have been destroyed before the overlay, so it is checked for life before it is
    // touched.
    for (const auto& [button, id] : _buttonListeners)
        if (engine::Object::IsAlive(button)) button->onClick.RemoveListener(id);
    _buttonListeners.clear();
    if (_mobileInputField && engine::Object::IsAlive(_mobileInputField) && _inputListener)
        _mobileInputField->inputUpdated.RemoveListener(_inputListener);
    // Zero stands for no listener. Together with the emptied button list it makes a repeated call
    // harmless.
    _inputListener = 0;
}

void InGameEditorUI::Start() { StartCoroutine(StartRoutine()); }

engine::Routine InGameEditorUI::StartRoutine() {
    co_await engine::NextFrame{};
    if (editor) ++layoutRebuilds;  // the editor's rect laid out at once
}

void InGameEditorUI::OnEnable() {
    if (!Quorim::InGameEditor::IsAvailable) BehaviourExtensions::ForceDestroy(this, gameObject());
}

// Tab is handled before Return, so if both go down in one frame the text is completed first and
// then launched.
void InGameEditorUI::Update() {
    using K = engine::KeyCode;
    if (engine::Input::GetKeyDown(K::Tab)) TryAutoComplete();
    if (engine::Input::GetKeyDown(K::Return)) TryLaunchCommand();
    if (engine::Input::GetKeyDown(K::UpArrow)) UpdateToPreviousCommand();
    if (engine::Input::GetKeyDown(K::DownArrow)) UpdateToNextCommand();
    // The key is an optional that stays empty when Awake found no settings, which switches the
    // shortcut off.
    if (_openConsoleKeyCode && engine::Input::GetKeyDown(*_openConsoleKeyCode)) {
        InGameEditor* s = InGameEditor::Instance();
        if (_isIngameEditorShown)
            s->Hide();
        else
            s->Show();
        _isIngameEditorShown = !_isIngameEditorShown;
    }
}

// The optional separates "not searched yet" from "searched and found nothing", so an empty result
// is cached too and the registry is searched once per overlay.
const std::vector<const rt::TypeInfo*>& InGameEditorUI::GetExposedTypes() {
    if (!_exposedTypes) _exposedTypes = InGameEditor::FindExposedClasses();
    return *_exposedTypes;
}
// Results are cached by the type's address, as in the two methods below. The lists own the
// representations that tree rows and favourites refer to by raw pointer, so an entry must not be
// dropped while such rows exist. References returned here stay valid as more types are added,
// because map nodes do not move.
const Representations& InGameEditorUI::GetExposedFields(const rt::TypeInfo& c) {
    auto it = _exposedFields.find(&c);
    if (it == _exposedFields.end()) it = _exposedFields.emplace(&c, InGameEditor::FindExposedFields(c)).first;
    return it->second;
}
const Representations& InGameEditorUI::GetExposedProperties(const rt::TypeInfo& c) {
    auto it = _exposedProperties.find(&c);
    if (it == _exposedProperties.end()) it = _exposedProperties.emplace(&c, InGameEditor::FindExposedProperties(c)).first;
    return it->second;
}
const Representations& InGameEditorUI::GetExposedMethods(const rt::TypeInfo& c) {
    auto it = _exposedMethods.find(&c);
    if (it == _exposedMethods.end()) it = _exposedMethods.emplace(&c, InGameEditor::FindExposedMethods(c)).first;
    return it->second;
}

// Can be called repeatedly: the screen is made only the first time, while the rows are thrown away
// and rebuilt on each call.
void InGameEditorUI::CreateUI() {
    if (!cellsHolder) CreateScreen();
    cellHeight = cellTemplateHeight > 0 ? cellTemplateHeight : 156;
    for (engine::GameObject* holder : {cellsHolder, favCellsHolder})
        for (engine::GameObject* child : SceneObjectExtensions::GetChildren(holder)) engine::Object::Destroy(child);
    // These maps point at the cells just destroyed, so they must be emptied before anything looks
    // up a favourite.
    favoriteCells.clear();
    favoriteStaticCells.clear();
    classes = GetExposedTypes();
    CreateClassesCells();
    SetupCommands();
    // Both pointers refer to rows of the tree that was just replaced, and folding through them
    // later would touch dead rows.
    _prevCellGroup = nullptr;
    _prevCellGroupInstance = nullptr;
    // Folding groups and then instances asks for a layout rebuild twice, but the waiting flag
    // turns that into a single run.
    SetAllGroupsVisibility(false);
    SetAllInstancesVisibility(false);
    UpdateFavoriteView();
}

// Makes one row per member and live instance, in the order fields, properties, methods. With three
// instances, an instance member gets three rows and a static member one. A type without live
// instances adds none.
void InGameEditorUI::CreateClassesCells() {
    tree = CellTree();
    for (const rt::TypeInfo* c : classes) {
        const auto instances = InGameEditor::GetInstancesOfType(*c);
        // This is a copy, so appending properties and methods does not alter the cached field
        // list. The representations themselves are shared.
        Representations members = GetExposedFields(*c);
        for (const auto& p : GetExposedProperties(*c)) members.push_back(p);
        for (const auto& m : GetExposedMethods(*c)) members.push_back(m);
        for (const auto& m : members) {
            const auto& g = m->exposeAttribute->GroupName;
            // Members without a group name, or with an empty one, are grouped under their class's
            // simple name.
            const std::string group = g && !g->empty() ? *g : TypeReflection::GetSimpleName(*c);
            for (rt::Object* instance : instances) {
                // Static members are filed under a null instance, which is also how the
                // completer's instance is looked up in ExpandTreeCellsRoutine.
                rt::Object* rowInstance = m->isStatic ? nullptr : instance;
                tree.CreateGenericCellFor(*c, m.get(), group, rowInstance, AutoCompleter::GetInstanceName(rowInstance),
                                          cellsHolder, this);
                if (m->isStatic) break;
            }
        }
    }
    // With no rows at all a single placeholder group is shown, and its arrow is hidden because
    // there is nothing to unfold.
    if (tree.groups.empty()) tree.GetOrCreateGroup("NOTHING TO DISPLAY", cellsHolder, this)->cell->refs.arrowShown = false;
}

// Takes at most one component from each object, and a null object gives an empty list.
std::vector<rt::Object*> InGameEditorUI::GetAllInstancesOf(engine::GameObject* object, const rt::TypeInfo& c) {
    std::vector<rt::Object*> out;
    if (!object) return out;
    if (engine::Component* own = object->GetComponent(c)) out.push_back(own);
    for (engine::GameObject* child : SceneObjectExtensions::GetChildren(object))
        if (engine::Component* found = child->GetComponent(c)) out.push_back(found);
    return out;
}

// Each cell is told not to force a rebuild, so the whole pass costs one request at the end.
void InGameEditorUI::SetAllGroupsVisibility(bool visible) {
    for (auto& [name, g] : tree.groups) g->cell->SetChildrenVisibility(visible, false);
    RebuildLayout();
}

// Each group flips its own state, so a mix of open and folded groups stays a mix.
void InGameEditorUI::ToggleAllGroupsVisibility() {
    for (auto& [name, g] : tree.groups) g->cell->ToggleChildrenVisibility(false);
    RebuildLayout();
}

void InGameEditorUI::SetGroupVisibility(const std::string& groupName, bool visible, bool forceRebuild) {
    if (CellGroup* g = tree.GetGroup(groupName)) g->cell->SetChildrenVisibility(visible, forceRebuild);
}

void InGameEditorUI::ToggleGroupVisibility(const std::string& groupName, bool forceRebuild) {
    if (CellGroup* g = tree.GetGroup(groupName)) g->cell->ToggleChildrenVisibility(forceRebuild);
}

void InGameEditorUI::SetAllInstancesVisibility(bool visible) {
    for (CellGroupInstance* gi : tree.GetAllInstances()) gi->cell->SetChildrenVisibility(visible, false);
    RebuildLayout();
}

void InGameEditorUI::ToggleAllInstancesVisibility() {
    for (CellGroupInstance* gi : tree.GetAllInstances()) gi->cell->ToggleChildrenVisibility(false);
    RebuildLayout();
}

// A null row is ignored, which lets the overload that looks a row up by instance pass on a failed
// search unchecked.
void InGameEditorUI::SetInstanceVisibility(CellGroupInstance* row, bool visible, bool forceRebuild) {
    if (row && row->cell) row->cell->SetChildrenVisibility(visible, forceRebuild);
}

void InGameEditorUI::SetInstanceVisibility(rt::Object* instance, bool visible, const std::string& groupName,
                                           bool forceRebuild) {
    SetInstanceVisibility(tree.GetInstance(instance, groupName), visible, forceRebuild);
}

void InGameEditorUI::ToggleInstanceVisibility(CellGroupInstance* row, bool forceRebuild) {
    if (row && row->cell) row->cell->ToggleChildrenVisibility(forceRebuild);
}

void InGameEditorUI::ToggleInstanceVisibility(rt::Object* instance, const std::string& groupName, bool forceRebuild) {
    ToggleInstanceVisibility(tree.GetInstance(instance, groupName), forceRebuild);
}

// Both pointers are cleared after folding, so a second call does nothing. Rows the user opened by
// hand are not tracked here and stay open.
void InGameEditorUI::CollapseTreeCells() {
    if (_prevCellGroup && _prevCellGroup->cell) _prevCellGroup->cell->SetChildrenVisibility(false, true);
    _prevCellGroup = nullptr;
    if (_prevCellGroupInstance && _prevCellGroupInstance->cell) _prevCellGroupInstance->cell->SetChildrenVisibility(false, true);
    _prevCellGroupInstance = nullptr;
}

void InGameEditorUI::ExpandTreeCells() { StartCoroutine(ExpandTreeCellsRoutine()); }

engine::Routine InGameEditorUI::ExpandTreeCellsRoutine() {
    CollapseTreeCells();
    co_await engine::WaitForSeconds{0.1};
    // The command is read after the wait, so a completion made during the delay is the one that
    // gets shown.
    const InputCommand* command = _autoCompleter.PrevInputCommand();
    if (!command) co_return;
    // The name is copied because the command may change during the half-second wait below, and the
    // instance lookup needs the same group.
    const std::string groupName = command->GroupName;
    if (CellGroup* group = tree.GetGroup(groupName)) {
        StartCoroutine(ScrollToCellGroupRoutine(group));
        group->cell->SetChildrenVisibility(true, true);
        _prevCellGroup = group;
        co_await engine::WaitForSeconds{0.5};
    }
    const std::optional<rt::Object*> instance = _autoCompleter.PrevInstance();
    // An empty optional means no instance was completed. A null pointer inside it is different: it
    // is a valid key, the one static members are filed under.
    if (!instance) co_return;
    if (CellGroupInstance* row = tree.GetInstance(*instance, groupName)) {
        row->cell->SetChildrenVisibility(true, true);
        _prevCellGroupInstance = row;
    }
}

void InGameEditorUI::ScrollToCellGroup(CellGroup* group) { StartCoroutine(ScrollToCellGroupRoutine(group)); }

// Waits a frame, then moves the scroll content so that the group comes into view. The offset is
// measured on the first scroll to a group and reused afterwards, so it is not measured again if
// the layout changes.
engine::Routine InGameEditorUI::ScrollToCellGroupRoutine(CellGroup* group) {
    co_await engine::NextFrame{};
    if (!group || !group->cell) co_return;
    auto it = _cellGroupToOffset.find(group);
    if (it == _cellGroupToOffset.end()) {
        engine::Vector2 offset{0, 0};
        if (auto* rect = SceneObjectExtensions::GetRectTransform(group->cell->gameObject())) offset = rect->offsetMax();
        it = _cellGroupToOffset.emplace(group, offset).first;
    }
    if (_editorScrollRect && _editorScrollRect->content) {
        engine::RectTransform* content = _editorScrollRect->content;
        // The sign is flipped to move the content against the group's offset: an offset y of -312
        // puts the content at y 312. The horizontal position is kept.
        content->set_localPosition({content->localPosition().x, -it->second.y, 0});
    }
}

// Sets the command line's text and mirrors it in the visible field. The lock makes
// OnInputFieldChanged ignore updates raised during the write, which would otherwise be taken as
// typing. Callers may pass commandLine.fieldText itself, since assigning a string to itself leaves
// it unchanged.
void InGameEditorUI::ShowCommandText(const std::string& text) {
    commandLine.fieldText = text;
    if (!_mobileInputField) return;
    _inputCommandLock = true;
    _mobileInputField->SetTextProperty(text);
    _inputCommandLock = false;
}

void InGameEditorUI::OnInputFieldChanged() {
    if (_mobileInputField) OnInputFieldChanged(_mobileInputField->CurrentText());
}

// Handles typed text only. Emptying the field by hand also folds the rows opened for the last
// completion.
void InGameEditorUI::OnInputFieldChanged(const std::string& text) {
    if (_inputCommandLock) return;
    commandLine.OnInputFieldChanged(text);
    if (text.empty()) CollapseTreeCells();
}

// The field and the tree change only if a completion was found. The unfolding runs on in a
// coroutine after this returns.
bool InGameEditorUI::TryAutoComplete() {
    if (!commandLine.TryAutoComplete()) return false;
    ShowCommandText(commandLine.fieldText);
    StartCoroutine(ExpandTreeCellsRoutine());
    return true;
}

// A command that fails to launch leaves its text in the field, so it can be corrected. A
// successful one goes through ClearInput.
void InGameEditorUI::TryLaunchCommand() {
    if (!commandLine.TryLaunchCommand()) return;
    ClearInput();
}

void InGameEditorUI::ClearInput() {
    commandLine.ClearInput();
    ShowCommandText("");
    if (_mobileInputField) _mobileInputField->Clear();
    // Folding is explicit here because text written under the lock never reaches the folding in
    // OnInputFieldChanged.
    CollapseTreeCells();
    if (InGameEditor* s = InGameEditor::Instance()) s->InvokeMethodPopup();
}

void InGameEditorUI::UpdateToPreviousCommand() {
    commandLine.UpdateToPreviousCommand();
    ShowCommandText(commandLine.fieldText);
}

void InGameEditorUI::UpdateToNextCommand() {
    commandLine.UpdateToNextCommand();
    ShowCommandText(commandLine.fieldText);
}

// The flag is set before the coroutine starts and released after its last pass, so requests made
// in between are absorbed by the run in progress. The favourites panel has its own flag and does
// not hold back the main tree.
void InGameEditorUI::RebuildLayout() {
    if (isWaitingToRebuild) return;
    isWaitingToRebuild = true;
    StartCoroutine(RebuildLayoutAtFrameEnd(false));
}

void InGameEditorUI::RebuildFavoriteLayout() {
    if (isWaitingToRebuildFavorite) return;
    isWaitingToRebuildFavorite = true;
    StartCoroutine(RebuildLayoutAtFrameEnd(true));
}

// A run requested in frame 10 counts passes in frames 10, 11 and 12. The argument only selects
// which waiting flag is released at the end.
engine::Routine InGameEditorUI::RebuildLayoutAtFrameEnd(bool favorite) {
    // The layout of a holder settles over three passes: now, and at the end of the next two frames.
    ++layoutRebuilds;
    co_await engine::NextFrame{};
    co_await engine::EndOfFrame{};
    ++layoutRebuilds;
    co_await engine::NextFrame{};
    co_await engine::EndOfFrame{};
    ++layoutRebuilds;
    (favorite ? isWaitingToRebuildFavorite : isWaitingToRebuild) = false;
}

// Static members have one favourite cell per member, others one per member and instance. Asking
// again returns the existing cell, so adding a favourite twice creates no duplicate. The
// representation must not be null.
InGameEditorCell* InGameEditorUI::GetOrCreateFavoriteCell(const ParentExposedRepresentation* r, rt::Object* instance) {
    if (!instance) {
        auto& slot = favoriteStaticCells[r];
        if (!slot) slot = CellGroupInstance::CreateGenericCellFor(*r->type, r, nullptr, favCellsHolder, true, this);
        return slot;
    }
    auto& list = favoriteCells[r];
    for (auto& [o, cell] : list)
        if (o == instance) return cell;
    InGameEditorCell* cell = CellGroupInstance::CreateGenericCellFor(*r->type, r, instance, favCellsHolder, true, this);
    list.emplace_back(instance, cell);
    return cell;
}

void InGameEditorUI::RemoveFavorite(const ParentExposedRepresentation* r, rt::Object* instance) {
    // The cell is fetched and destroyed before its record is removed, because a lookup afterwards
    // would build a new cell.
    if (InGameEditorCell* cell = GetOrCreateFavoriteCell(r, instance)) engine::Object::Destroy(cell->gameObject());
    RemoveFavoriteCell(r, instance);
    UpdateFavoriteView();
}

// Touches only the bookkeeping; destroying the cell's object is up to the caller. A list left
// empty for a field or property may stay in the map, where it counts as zero.
void InGameEditorUI::RemoveFavoriteCell(const ParentExposedRepresentation* r, rt::Object* instance) {
    if (instance) {
        if (dynamic_cast<const ExposedMethodRepresentation*>(r)) {
            favoriteCells.erase(r);
        } else if (auto it = favoriteCells.find(r); it != favoriteCells.end()) {
            std::erase_if(it->second, [&](const auto& p) { return p.first == instance; });
        }
    } else {
        favoriteStaticCells.erase(r);
    }
}

void InGameEditorUI::EnableFavoriteView(bool enabled) {
    if (favoriteView) favoriteView->SetActive(enabled);
}

// The height is stored even without a scroll view, since ToggleFavoriteShrink decides from the
// stored value. The width is left as it was.
void InGameEditorUI::SetFavoriteScrollViewHeight(float height) {
    favoriteScrollHeight = height;
    if (scrollViewRectTransform) {
        const engine::Vector2 size = scrollViewRectTransform->sizeDelta();
        scrollViewRectTransform->set_sizeDelta({size.x, height});
    }
}

// Counts rows rather than favourites, because a method also needs room for its parameters: a
// method with two parameters, kept for one instance, counts as 3.
int InGameEditorUI::GetFavoriteCount() const {
    int count = static_cast<int>(favoriteStaticCells.size());
    for (const auto& [r, list] : favoriteCells) {
        count += static_cast<int>(list.size());
        if (auto* m = dynamic_cast<const ExposedMethodRepresentation*>(r)) count += static_cast<int>(m->ParameterInfos().size());
    }
    return count;
}

// Grows with the rows up to maxCells. With a cell height of 156 and a limit of 5, three rows give
// 468 and eight give 780. The cell height is -1 until CreateUI sets it, so the result is usable
// only after that.
float InGameEditorUI::GetCalculatedFavoritescrollViewHeight() const {
    return std::min(cellHeight * static_cast<float>(GetFavoriteCount()), cellHeight * maxCells);
}

// Hides the panel when there are no favourites. A panel the user has shrunk keeps height 0 when
// favourites are added or removed.
void InGameEditorUI::UpdateFavoriteView() {
    if (!favoriteView) return;
    EnableFavoriteView(GetFavoriteCount() > 0);
    SetFavoriteScrollViewHeight(toogle ? 0 : GetCalculatedFavoritescrollViewHeight());
    RebuildFavoriteLayout();
}

// Goes by the current height, where anything below 1 counts as shrunk, and records the outcome in
// toogle for UpdateFavoriteView. With no favourites the expanded height is also 0, so each call
// takes the expanding branch.
void InGameEditorUI::ToggleFavoriteShrink() {
    if (favoriteScrollHeight < 1) {
        SetFavoriteScrollViewHeight(GetCalculatedFavoritescrollViewHeight());
        favoriteArrowRotation = 0;
        toogle = false;
    } else {
        SetFavoriteScrollViewHeight(0);
        favoriteArrowRotation = 90;
        toogle = true;
    }
    if (favoriteToggleImgTransform) favoriteToggleImgTransform->set_localEulerAngles({0, 0, favoriteArrowRotation});
}

// A disabled button is only deactivated, and its placement is left alone. An invisible one stays
// active with alpha 0.
void InGameEditorUI::SetupButton(const OpenEditorButtonVariables& v) {
    engine::RectTransform* rect = openButtonRefs.openButtonRectTransform;
    if (!rect) return;
    rect->gameObject()->SetActive(v.enabled);
    if (!v.enabled) return;
    if (openButtonRefs.openButtonCanvasGroup) openButtonRefs.openButtonCanvasGroup->set_alpha(v.isInvisible ? 0 : 1);
    struct Row {
        bool square;
        engine::Vector2 anchor, size;
    };
    // Rows follow the order of EditorButtonPosition, whose value is the index, so the two must
    // change together. TopRight is 2 and picks a 200 by 200 square anchored at (1, 1).
    static const Row rows[] = {
        {true, {0, 1}, {200, 200}},   {false, {0.5f, 1}, {600, 162}}, {true, {1, 1}, {200, 200}},
        {true, {0, 0}, {200, 200}},   {false, {0.5f, 0}, {600, 162}}, {true, {1, 0}, {200, 200}},
    };
    const int i = static_cast<int>(v.position);
    // A stored position outside the enum would index past the table, so the picture and placement
    // are then left unchanged.
    if (i < 0 || i > 5) return;
    openButtonRefs.squareShown = rows[i].square;
    openButtonRefs.rectShown = !rows[i].square;
    if (openButtonRefs.squareSprite) openButtonRefs.squareSprite->SetActive(rows[i].square);
    if (openButtonRefs.rectSprite) openButtonRefs.rectSprite->SetActive(!rows[i].square);
    // Pivot and both anchors share one point, which keeps the button inside the screen edge. For
    // TopRight the offsets first give a 200 by 200 rect lying beyond the corner; zeroing the
    // anchored position last pulls its top right corner back onto the anchor.
    rect->set_pivot(rows[i].anchor);
    rect->set_anchorMin(rows[i].anchor);
    rect->set_anchorMax(rows[i].anchor);
    rect->set_offsetMin({0, 0});
    rect->set_offsetMax(rows[i].size);
    rect->set_anchoredPosition({0, 0});
}

void InGameEditorUI::SetupFPSCounter(const ShowFPS& v) {
    if (fpsCounterRef.fpsCounter) fpsCounterRef.fpsCounter->SetActive(v.enabled);
}

void InGameEditorUI::SetupMemoryConsumption(const ShowMemory& v) {
    if (memoryConsumptionRef.memoryConsumption) memoryConsumptionRef.memoryConsumption->SetActive(v.enabled);
}

// Forgets the unfolded rows without folding them, unlike ClearInput, and resets the typed text,
// the completion strings and the completer's matches together so that none refers to an older
// input. The tree and the favourites are not touched.
void InGameEditorUI::Hide() {
    _prevCellGroup = nullptr;
    _prevCellGroupInstance = nullptr;
    ShowCommandText("");
    commandLine.fieldText.clear();
    commandLine._currentCommandString = commandLine._autoCompletedCommandString = commandLine.fieldText;
    commandLine.completer.ClearCommands(commandLine.fieldText);
}

}  // namespace Quorim::InGame::Editor

/*
 * Runs the debug overlay: obtains its settings asset, finds its canvas in the world, switches
 * between the console and the member editor, and scans types for exposed members. OnGameStart
 * finds the canvas, keeps it across scene loads and hides it; Show, Hide and Switch then work
 * through the shared EditorCanvas pointer and skip the canvas work while it is null. The chosen
 * view is held in displayConsoleByDefault and saved in the preferences, from which Show reads it
 * back. The scan functions wrap marked members as representations, and GetInstancesOfType supplies
 * the objects to use them on.
 */
#include "debugtools/editor/in_game_editor.h"

#include <unordered_set>

#include "debugtools/console/log_system.h"
#include "debugtools/editor/in_game_editor_ui.h"
#include "foundation/scene_object_extensions.h"
#include "platform/engine/preferences.h"
#include "platform/engine/ui/selectable.h"
#include "foundation/type_reflection.h"
#include "platform/engine/component.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/world.h"
#include "platform/runtime/type_registry.h"
#include "services/editor_flags/expose_marks.h"

namespace Quorim::InGame::Editor {

// Returns a reference, so a change made by the caller lands in the stored entry. Numbers outside 0
// to 4 get _empty, so there is a result for every input.
NotificationsViewSettings& NotificationSettings::GetSettings(int logType) {
    switch (logType) {
        case 0: return _error;
        case 1: return _assert;
        case 2: return _warning;
        case 3: return _log;
        case 4: return _exception;
        default: return _empty;
    }
}

// The slot is made on first use and handed out by reference, so Instance, CreateOrFetchAsset and
// ResetForTests all work on the same pointer. Whichever of the first two runs first decides the
// asset that both return while it lives.
std::shared_ptr<InGameEditor>& InGameEditor::Slot() {
    static std::shared_ptr<InGameEditor> instance;
    return instance;
}

namespace {
std::shared_ptr<InGameEditor> LoadEditorAsset(const std::string& path) {
    // The cast gives null both when nothing was loaded and when the asset is of another class, so
    // callers simply go on to their next source.
    return std::dynamic_pointer_cast<InGameEditor>(engine::Resources::Load(path, rt::TypeOf<InGameEditor>()));
}
const std::string& AssetPath() {
    static const std::string path = std::string(InGameEditor::RESOURCES_FOLDER_NAME) + "/" + InGameEditor::FILE_NAME;
    return path;
}
}  // namespace

InGameEditor* InGameEditor::Instance() {
    auto& slot = Slot();
    // The shared pointer keeps the memory of an asset the engine has destroyed, so a non-null slot
    // alone does not prove that the asset can still be used.
    if (slot && slot->IsAlive()) return slot.get();
    slot = LoadEditorAsset(AssetPath());
    // shared_from_this makes the slot a co-owner of the singleton's object; a second owner built
    // from the raw pointer would delete it twice.
    if (!slot) slot = std::static_pointer_cast<InGameEditor>(AssetSingleton<InGameEditor>::Instance().shared_from_this());
    return slot.get();
}

// Tries the sources in order and stops at the first hit: the bare file name, an asset already in
// memory, the path with the folder, and last a new instance. The result goes into the shared slot,
// so Instance returns it too.
InGameEditor* InGameEditor::CreateOrFetchAsset() {
    auto& slot = Slot();
    if (slot && slot->IsAlive()) return slot.get();
    slot = LoadEditorAsset(FILE_NAME);
    if (!slot)
        for (InGameEditor* loaded : engine::Resources::FindObjectsOfTypeAll<InGameEditor>()) {
            slot = std::static_pointer_cast<InGameEditor>(loaded->shared_from_this());
            break;
        }
    if (!slot) slot = LoadEditorAsset(AssetPath());
    if (!slot) slot = engine::ScriptableObject::CreateInstance<InGameEditor>();
    return slot.get();
}

// The template is an overlay component whose object is not in a scene, the opposite of the test in
// FindEditorCanvas. The hit is cached in templatesRefs, so the search runs again only while
// nothing has been found.
InGameEditorUI* InGameEditor::EditorUITemplate() {
    if (!templatesRefs.editorUITemplate)
        if (engine::World* world = engine::World::Current())
            for (engine::Component* c : world->FindObjectsOfType(rt::TypeOf<InGameEditorUI>(), true))
                if (!SceneObjectExtensions::IsSceneObject(c->gameObject())) {
                    templatesRefs.editorUITemplate = static_cast<InGameEditorUI*>(c);
                    break;
                }
    return templatesRefs.editorUITemplate;
}

// Both holders have to be cleared: with only the slot reset, Instance could get the old object
// back from AssetSingleton.
void InGameEditor::ResetForTests() {
    Slot().reset();
    AssetSingleton<InGameEditor>::SetInstance(nullptr);
}

namespace {
// Accepts null, so a canvas with some references unset still switches the rest.
void Active(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
void Usable(engine::Button* b, bool on) {
    if (b) b->interactable = on;
}
}  // namespace

// Turns the two views on and off as opposites. The button of the view on show is disabled and its
// image lit: with the console showing, logsButton is off, logsImage is on and parametersButton can
// be pressed.
void InGameEditor::UpdatePreferencesView() {
    InGameEditorUI* ui = EditorCanvas;
    if (!ui) return;
    const bool c = displayConsoleByDefault;
    Active(ui->editor, !c);
    Active(ui->editorFooter, !c);
    Active(ui->consoleFooter, c);
    Active(ui->logContainer, c);
    Active(ui->consoleElements, c);
    Usable(ui->parametersButton, c);
    Active(ui->parametersImage, !c);
    Usable(ui->logsButton, !c);
    Active(ui->logsImage, c);
}

void InGameEditor::Show() {
    InGameEditorUI* ui = EditorCanvas;
    if (!ui) return;
    Active(ui->mainView, true);
    Active(ui->background, true);
    // Has to come before UpdatePreferencesView, which reads this field. With nothing stored the
    // default 1 opens the console; a stored value other than 1 opens the editor.
    displayConsoleByDefault = engine::Preferences::GetInt(DISPLAY_CONSOLE_BY_DEFAULT_KEY, 1) == 1;
    UpdatePreferencesView();
    ui->CreateUI();
    ui->UpdateFavoriteView();
    if (LogSystem* console = LogSystem::GetInstance()) {
        console->SetClosed(false);
        console->FilterText();
    }
}

void InGameEditor::Hide() {
    // Done before the canvas check, so the console is closed even when there is no canvas.
    if (LogSystem* console = LogSystem::GetInstance()) console->SetClosed(true);
    InGameEditorUI* ui = EditorCanvas;
    if (!ui) return;
    Active(ui->mainView, false);
    Active(ui->background, false);
    ui->UpdateFavoriteView();
}

// The choice is flipped and saved even without a canvas, since UpdatePreferencesView returns early
// on its own. The stored 1 or 0 matches the test in Show.
void InGameEditor::Switch() {
    const bool toConsole = !displayConsoleByDefault;
    displayConsoleByDefault = toConsole;
    UpdatePreferencesView();
    engine::Preferences::SetInt(DISPLAY_CONSOLE_BY_DEFAULT_KEY, toConsole ? 1 : 0);
    if (toConsole)
        if (LogSystem* console = LogSystem::GetInstance()) console->UpdateViewport();
}

void InGameEditor::InvokeMethodPopup(bool active) {
    if (EditorCanvas) Active(EditorCanvas->invokeMethodPopup, active);
}

void InGameEditor::InvokeMethodPopup() {
    if (InGameEditorUI* ui = EditorCanvas) ui->StartCoroutine(InvokeMethodPopupRoutine());
}

// Each step goes through EditorCanvas again, so no canvas pointer is held across the two-second
// wait.
engine::Routine InGameEditor::InvokeMethodPopupRoutine() {
    InvokeMethodPopup(true);
    co_await engine::WaitForSeconds{2};
    InvokeMethodPopup(false);
}

InGameEditorUI* InGameEditor::FindEditorCanvas() {
    if (engine::Object::IsAlive(EditorCanvas)) return EditorCanvas;
    // Drops the pointer to a destroyed canvas, so that it is not left behind when the search below
    // finds nothing.
    EditorCanvas = nullptr;
    if (engine::World* world = engine::World::Current()) {
        InGameEditorUI* loaded = nullptr;
        for (engine::Component* c : world->FindObjectsOfType(rt::TypeOf<InGameEditorUI>(), true)) {
            if (!SceneObjectExtensions::IsSceneObject(c->gameObject())) continue;
            // An active canvas wins and ends the search; the first inactive one is only a
            // fallback. With inactive A and B and active C the result is C, and without C it is A.
            if (c->gameObject()->activeInHierarchy()) {
                EditorCanvas = static_cast<InGameEditorUI*>(c);
                break;
            }
            if (!loaded) loaded = static_cast<InGameEditorUI*>(c);
        }
        if (!EditorCanvas) EditorCanvas = loaded;
    }
    if (!EditorCanvas) engine::Debug::Log("Couldn't find the InGame Editor in the Scene and no prefab was defined for instantiation.");
    return EditorCanvas;
}

void InGameEditor::OnGameStart() {
    InGameEditorUI* ui = FindEditorCanvas();
    if (!ui) return;
    engine::GameObject* object = ui->gameObject();
    // Detached first, because keeping an object across scene loads works on root objects.
    object->transform()->SetParent(nullptr, false);
    object->SetActive(true);
    engine::Object::DontDestroyOnLoad(object);
    // Comes after SetActive(true): Hide turns off only the main view and the background, so the
    // root object stays active while the overlay is out of sight.
    Hide();
    ui->CreateUI();
    // UI input needs an event system. One is added only when the scene has none, since two would
    // compete for the same input.
    if (!engine::EventSystem::current()) {
        engine::GameObject* events = engine::GameObject::Create("EventSystem");
        events->AddComponent<engine::EventSystem>();
        events->AddComponent<engine::StandaloneInputModule>();
    }
}

std::vector<const rt::TypeInfo*> InGameEditor::FindExposedClasses() {
    std::vector<const rt::TypeInfo*> out;
    for (const rt::TypeInfo* t : TypeReflection::GetAllTypes())
        if (ExposeMarks::ClassMark(*t)) out.push_back(t);
    return out;
}

namespace {
constexpr rt::BindingFlags kAll =
    rt::BindingFlags::Instance | rt::BindingFlags::Static | rt::BindingFlags::Public | rt::BindingFlags::NonPublic;

// A name seen nearer the scanned class hides the same name further up (properties and fields).
template <class M> std::vector<const M*> NearestByName(std::vector<const M*> members) {
    // Keeps the first member of each name, so it relies on the list running from the scanned class
    // up to its bases. Derived speed, base speed, base id becomes derived speed, base id.
    std::unordered_set<std::string> seen;
    std::vector<const M*> out;
    for (const M* m : members)
        if (seen.insert(m->Name()).second) out.push_back(m);
    return out;
}
}  // namespace

Representations InGameEditor::FindExposedFields(const rt::TypeInfo& type) {
    Representations out;
    // Names are filtered before the marks are tested, so an unmarked field in the scanned class
    // also hides a marked one of the same name in a base.
    for (const rt::FieldInfo* f : NearestByName(type.GetFields(kAll)))
        if (const auto* a = ExposeMarks::FieldMark(*f)) out.push_back(std::make_shared<ExposedFieldRepresentation>(type, *f, a));
    return out;
}

Representations InGameEditor::FindExposedProperties(const rt::TypeInfo& type) {
    Representations out;
    for (const rt::PropertyInfo* p : NearestByName(type.GetProperties(kAll)))
        if (const auto* a = ExposeMarks::PropertyMark(*p))
            out.push_back(std::make_shared<ExposedPropertyRepresentation>(type, *p, a));
    return out;
}

Representations InGameEditor::FindExposedMethods(const rt::TypeInfo& type) {
    Representations out;
    // Not filtered by name, unlike fields and properties, so marked overloads each get their own
    // representation.
    for (const rt::MethodInfo* m : type.GetMethods(kAll))
        if (const auto* a = ExposeMarks::MethodMark(*m)) out.push_back(std::make_shared<ExposedMethodRepresentation>(type, *m, a));
    return out;
}

// Handles components and settings assets; another type is logged and gives an empty list. The
// pointers returned are not owned, and they include inactive components but not those of prefabs.
std::vector<rt::Object*> InGameEditor::GetInstancesOfType(const rt::TypeInfo& type) {
    std::vector<rt::Object*> out;
    if (rt::TypeOf<engine::Component>().IsAssignableFrom(type)) {
        if (engine::World* world = engine::World::Current())
            for (engine::Component* c : world->FindObjectsOfType(type, true))
                if (SceneObjectExtensions::IsSceneObject(c->gameObject())) out.push_back(c);
        return out;
    }
    if (rt::TypeOf<engine::ScriptableObject>().IsAssignableFrom(type)) {
        // The template argument is fixed at compile time while the wanted class is known only at
        // run time, so all assets are fetched and then filtered. Assets of derived classes pass as
        // well.
        for (engine::ScriptableObject* o : engine::Resources::FindObjectsOfTypeAll<engine::ScriptableObject>())
            if (type.IsAssignableFrom(o->GetType())) out.push_back(o);
        return out;
    }
    engine::Debug::Log("Could not find instances of '" + TypeReflection::GetSimpleName(type) +
                       "': This type is not supported yet!");
    return out;
}

// Describes the settings types to the runtime's reflection by name. A field added to one of these
// types has to be listed here too before reflection can see it.
void RegisterEditorSettingsTypes() {
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.InGameEditor");
    RT_ENUM(m, EditorButtonPosition, "Quorim.InGame.Editor.EditorButtonPosition")
        RT_ENUM_VALUE(TopLeft) RT_ENUM_VALUE(TopCenter) RT_ENUM_VALUE(TopRight)
        RT_ENUM_VALUE(BottomLeft) RT_ENUM_VALUE(BottomCenter) RT_ENUM_VALUE(BottomRight)
    RT_END();
    RT_RECORD(m, OpenEditorButtonVariables, "Quorim.InGame.Editor.OpenEditorButtonVariables")
        RT_FIELD(enabled) RT_FIELD(position) RT_FIELD(isInvisible)
    RT_END();
    RT_RECORD(m, ShowFPS, "Quorim.InGame.Editor.ShowFPS") RT_FIELD(enabled) RT_END();
    RT_RECORD(m, ShowMemory, "Quorim.InGame.Editor.ShowMemory") RT_FIELD(enabled) RT_END();
    RT_RECORD(m, NotificationsViewSettings, "Quorim.InGame.Editor.NotificationsViewSettings")
        RT_FIELD(color) RT_FIELD(enabledOnDevice) RT_FIELD(enabledOnEditor) RT_FIELD(messageOnScreenTime)
        RT_FIELD(vignetteOnScreenTime)
    RT_END();
    // _empty is not listed, so the fallback entry of GetSettings stays out of the reflected
    // fields.
    RT_RECORD(m, NotificationSettings, "Quorim.InGame.Editor.NotificationSettings")
        RT_FIELD(_exception) RT_FIELD(_error) RT_FIELD(_warning) RT_FIELD(_assert) RT_FIELD(_log)
    RT_END();
    RT_RECORD(m, StringTypeSerializationEntry, "Quorim.InGame.Editor.StringTypeSerializationEntry")
        RT_FIELD(key) RT_FIELD(value)
    RT_END();
    RT_RECORD(m, TemplatesRefs, "Quorim.InGame.Editor.TemplatesRefs")
        RT_FIELD(unknownTypeSerialization) RT_FIELD(enumSerialization) RT_FIELD(typeSerializationsTemplates)
    RT_END();
    // displayConsoleByDefault is marked as not serialized; its lasting value is the preference
    // that Switch writes and Show reads.
    RT_CLASS(m, InGameEditor, "Quorim.InGame.Editor.InGameEditor")
        RT_BASE(engine::ScriptableObject) RT_SERIALIZABLE()
        RT_FIELD(openEditorButtonVariables) RT_FIELD(openInputChar) RT_FIELD(showFPSCounter) RT_FIELD(showMemory)
        RT_FIELD(defaultSlackChannel) RT_FIELD(notificationSettings) RT_FIELD(templatesRefs)
        RT_FIELD(displayConsoleByDefault) RT_NONSERIALIZED()
    RT_END();
}

}  // namespace Quorim::InGame::Editor

#pragma once
// The debug editor's settings asset "QuorimServices/DebugTools/InGameEditor" and the discovery of
// exposed classes, members and instances from the expose marks (inherited ones included).
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "debugtools/console/notification_settings.h"
#include "debugtools/editor/exposed_representation.h"
#include "platform/engine/routine.h"
#include "platform/engine/scriptable_object.h"
#include "platform/runtime/type_info.h"
#include "services/config/asset_singleton.h"

namespace Quorim::InGame::Editor {

class InGameEditorUI;

enum class EditorButtonPosition { TopLeft = 0, TopCenter = 1, TopRight = 2, BottomLeft = 3, BottomCenter = 4, BottomRight = 5 };

struct OpenEditorButtonVariables {
    bool enabled = true;
    EditorButtonPosition position = EditorButtonPosition::TopCenter;
    bool isInvisible = true;
};
struct ShowFPS {
    bool enabled = true;
};
struct ShowMemory {
    bool enabled = false;
};

// One entry of the type-name-to-editor table, as the asset stores it.
struct StringTypeSerializationEntry {
    std::string key;    // a type's full name
    std::string value;  // the value editor's class name
};

// The overlay's templates. Rows and widgets are built in code; the asset names, per type full
// name, the value editor to make ("IntSerialization", ...), over the code's own table.
struct TemplatesRefs {
    std::string unknownTypeSerialization = "UnknownSerialization";
    std::string enumSerialization = "EnumSerialization";
    std::vector<StringTypeSerializationEntry> typeSerializationsTemplates;  // StringTypeSerializationDictionary
    InGameEditorUI* editorUITemplate = nullptr;                      // the overlay template
};

struct IngameEditorVersion {
    static inline const std::string Version = "2.11.0-preview-develop.2";
};

using Representations = std::vector<std::shared_ptr<ParentExposedRepresentation>>;

class InGameEditor : public AssetSingleton<InGameEditor> {
public:
    static constexpr const char* RESOURCES_FOLDER_NAME = "QuorimServices/DebugTools";
    static constexpr const char* FILE_NAME = "InGameEditor";
    static constexpr const char* DISPLAY_CONSOLE_BY_DEFAULT_KEY = "displayConsoleByDefault";

    OpenEditorButtonVariables openEditorButtonVariables;
    std::uint16_t openInputChar = 178;  // the character "²", as a UTF-16 unit
    ShowFPS showFPSCounter;
    ShowMemory showMemory;
    std::string defaultSlackChannel = "#share-logs";
    NotificationSettings notificationSettings;
    bool displayConsoleByDefault = false;
    TemplatesRefs templatesRefs;
    InGameEditorUI* EditorCanvas = nullptr;  // the overlay in the scene, as stored

    // The editor's views: the member tree or the console (preference "displayConsoleByDefault").
    void Show();
    void Hide();
    void Switch();
    void UpdatePreferencesView();
    // The invoke confirmation: shown for 2 s of game time by each call without argument.
    void InvokeMethodPopup(bool active);
    void InvokeMethodPopup();
    engine::Routine InvokeMethodPopupRoutine();

    // The engine's hook once the first scene has loaded; it does nothing.
    static void OnGameStartStatic() {}
    // Prepares the overlay found by FindEditorCanvas: out of any parent, active, kept across scene
    // loads, hidden, its tree built; adds a UI event system when the scene has none.
    void OnGameStart();
    // The stored overlay, else the scene's active one, else a loaded overlay that is a scene
    // object (then stored); none, with a log line, when there is no overlay at all.
    InGameEditorUI* FindEditorCanvas();

    // The asset "QuorimServices/DebugTools/InGameEditor", else the shared-asset loader's.
    static InGameEditor* Instance();
    // When none is held: the resource "InGameEditor", the first loaded one, the resource
    // "QuorimServices/DebugTools/InGameEditor", else a new empty one.
    static InGameEditor* CreateOrFetchAsset();
    // The overlay template: the first loaded overlay that is not a scene object, kept.
    InGameEditorUI* EditorUITemplate();
    static void ResetForTests();
    const std::string& DefaultSlackChannel() const { return defaultSlackChannel; }

    // Every registered type marked (itself or through a base class), in registry order.
    static std::vector<const rt::TypeInfo*> FindExposedClasses();
    // The class's own members of any visibility and the non-private instance members it inherits,
    // each with its mark (or the mark of the member it overrides).
    static Representations FindExposedFields(const rt::TypeInfo& type);
    static Representations FindExposedProperties(const rt::TypeInfo& type);
    static Representations FindExposedMethods(const rt::TypeInfo& type);
    // Live instances: components of the type on scene objects (active or not), or loaded settings
    // assets of the type; for any other kind none, with a log line.
    static std::vector<rt::Object*> GetInstancesOfType(const rt::TypeInfo& type);

private:
    static std::shared_ptr<InGameEditor>& Slot();
};

void RegisterEditorSettingsTypes();

}  // namespace Quorim::InGame::Editor

/*
 * Describes the debug editor's behaviours to the runtime type registry by full dotted name, base
 * class and, for some, selected fields and methods. RegisterDebugToolsTypes first runs the
 * settings and notification registrations, then adds its own entries under the module name that
 * the notification types also use. Entries with Expose attributes matter to the editor itself,
 * whose cells are built from representations of exposed fields, properties and methods. The others
 * give a base and at most plain fields.
 */
#include "debugtools/debugtools_types.h"

#include <memory>

#include "debugtools/console/log_system.h"
#include "debugtools/console/notification_view.h"
#include "debugtools/editor/in_game_editor.h"
#include "debugtools/editor/in_game_editor_ui.h"
#include "debugtools/editor/numeric_editors.h"
#include "debugtools/editor/utility_functions.h"
#include "debugtools/sharing/log_sharing.h"
#include "platform/runtime/type_registry.h"
#include "services/editor_flags/expose_attributes.h"

namespace Quorim {

// The list is written by hand, so a new behaviour of the debug editor needs an entry here or in
// one of the two functions called first.
void RegisterDebugToolsTypes() {
    using namespace InGame::Editor;
    RegisterEditorSettingsTypes();
    RegisterNotificationTypes();
    rt::Module& m = rt::TypeRegistry::Instance().DefineModule("Quorim.InGameEditor");
    RT_CLASS(m, LogSystem, "Quorim.InGame.Editor.LogSystem") RT_BASE(engine::Behaviour) RT_FIELD(showTime) RT_END();
    RT_CLASS(m, LogButton, "Quorim.InGame.Editor.LogButton") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, CellScript, "Quorim.InGame.Editor.CellScript") RT_BASE(engine::Behaviour) RT_END();
    // These four fields are listed without Expose attributes: the registry knows them, but they
    // carry no group or editing options.
    RT_CLASS(m, LogTemplate, "Quorim.InGame.Editor.LogTemplate")
        RT_BASE(engine::Behaviour) RT_FIELD(background) RT_FIELD(typeImage) RT_FIELD(description) RT_FIELD(index)
    RT_END();
    RT_CLASS(m, InGameEditorCell, "Quorim.InGame.Editor.InGameEditorCell") RT_BASE(engine::Behaviour) RT_END();
    // Root of the value editors. Each entry below names its direct base, and that base is
    // registered above it; keep this order when adding an editor.
    RT_CLASS(m, TypeSerialization, "Quorim.InGame.Editor.TypeSerialization") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, BoolSerialization, "Quorim.InGame.Editor.BoolSerialization") RT_BASE(TypeSerialization) RT_END();
    RT_CLASS(m, EnumSerialization, "Quorim.InGame.Editor.EnumSerialization") RT_BASE(TypeSerialization) RT_END();
    RT_CLASS(m, StringSerialization, "Quorim.InGame.Editor.StringSerialization") RT_BASE(TypeSerialization) RT_END();
    // The base is the string editor and not TypeSerialization itself, so the entry has to follow
    // StringSerialization.
    RT_CLASS(m, UnknownSerialization, "Quorim.InGame.Editor.UnknownSerialization") RT_BASE(StringSerialization) RT_END();
    RT_CLASS(m, Vector2Serialization, "Quorim.InGame.Editor.Vector2Serialization") RT_BASE(TypeSerialization) RT_END();
    RT_CLASS(m, Vector3Serialization, "Quorim.InGame.Editor.Vector3Serialization") RT_BASE(TypeSerialization) RT_END();
    // Shared base of the eleven numeric editors that follow. SetupEditor finds it with a
    // dynamic_cast to pass on the numeric options, so a new numeric editor has to derive from it
    // to receive them.
    RT_CLASS(m, BaseNumericsSerialization, "Quorim.InGame.Editor.BaseNumericsSerialization") RT_BASE(TypeSerialization) RT_END();
    RT_CLASS(m, ByteSerialization, "Quorim.InGame.Editor.ByteSerialization") RT_BASE(BaseNumericsSerialization) RT_END();
    RT_CLASS(m, SbyteSerialization, "Quorim.InGame.Editor.SbyteSerialization") RT_BASE(BaseNumericsSerialization) RT_END();
    RT_CLASS(m, ShortSerialization, "Quorim.InGame.Editor.ShortSerialization") RT_BASE(BaseNumericsSerialization) RT_END();
    RT_CLASS(m, UshortSerialization, "Quorim.InGame.Editor.UshortSerialization") RT_BASE(BaseNumericsSerialization) RT_END();
    RT_CLASS(m, IntSerialization, "Quorim.InGame.Editor.IntSerialization") RT_BASE(BaseNumericsSerialization) RT_END();
    RT_CLASS(m, UintSerialization, "Quorim.InGame.Editor.UintSerialization") RT_BASE(BaseNumericsSerialization) RT_END();
    RT_CLASS(m, LongSerialization, "Quorim.InGame.Editor.LongSerialization") RT_BASE(BaseNumericsSerialization) RT_END();
    RT_CLASS(m, UlongSerialization, "Quorim.InGame.Editor.UlongSerialization") RT_BASE(BaseNumericsSerialization) RT_END();
    RT_CLASS(m, FloatSerialization, "Quorim.InGame.Editor.FloatSerialization") RT_BASE(BaseNumericsSerialization) RT_END();
    RT_CLASS(m, DoubleSerialization, "Quorim.InGame.Editor.DoubleSerialization") RT_BASE(BaseNumericsSerialization) RT_END();
    RT_CLASS(m, DecimalSerialization, "Quorim.InGame.Editor.DecimalSerialization") RT_BASE(BaseNumericsSerialization) RT_END();
    // Decimal members reach the editor boxed, shown by their own text.
    RT_STRUCT(m, Decimal, "System.Decimal") RT_TEXT_FORM() RT_END();
    RT_CLASS(m, NumericsSerializationBridge, "Quorim.InGame.Editor.NumericsSerializationBridge") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, FPSCounter, "Quorim.InGame.Editor.FPSCounter") RT_BASE(engine::Behaviour) RT_FIELD(frequency) RT_END();
    RT_CLASS(m, MemoryConsumption, "Quorim.InGame.Editor.MemoryConsumption")
        RT_BASE(engine::Behaviour) RT_FIELD(_minMemory) RT_FIELD(_maxMemory)
    RT_END();
    // Sets the group and returns the same pointer, so the call fits inside RT_ATTRIBUTE; the auto
    // parameter lets it take field and method attributes alike.
    auto utility = [](auto a) {
        a->GroupName = "Utility";
        return a;
    };
    // The first attribute belongs to the class, each later one to the field or method listed just
    // before it. closeAfterInvokingMethod is a static switch that InGameEditorCell::InvokeMethod
    // reads after each call, so it acts on the method rows of all types, not just on Apply.
    RT_CLASS(m, UtilityFunctions, "Quorim.InGame.Editor.UtilityFunctions")
        RT_BASE(engine::Behaviour) RT_ATTRIBUTE(std::make_shared<ExposeClassAttribute>())
        RT_FIELD(closeAfterInvokingMethod) RT_ATTRIBUTE(utility(std::make_shared<ExposeFieldAttribute>()))
        RT_FIELD(showConsole) RT_ATTRIBUTE(utility(std::make_shared<ExposeFieldAttribute>()))
        RT_FIELD(showFPS) RT_ATTRIBUTE(utility(std::make_shared<ExposeFieldAttribute>()))
        RT_FIELD(showFrameTiming) RT_ATTRIBUTE(utility(std::make_shared<ExposeFieldAttribute>()))
        RT_FIELD(showMemory) RT_ATTRIBUTE(utility(std::make_shared<ExposeFieldAttribute>()))
        RT_METHOD(Apply) RT_ATTRIBUTE(utility(std::make_shared<ExposeMethodAttribute>()))
    RT_END();
    // Exposes a single method, and its attribute is given no GroupName here, unlike those of
    // UtilityFunctions.
    RT_CLASS(m, InGameEditorUI, "Quorim.InGame.Editor.InGameEditorUI")
        RT_BASE(engine::Behaviour) RT_ATTRIBUTE(std::make_shared<ExposeClassAttribute>())
        RT_METHOD(ClearCommandsHistory) RT_ATTRIBUTE(std::make_shared<ExposeMethodAttribute>())
    RT_END();
    // This entry and the next give only a name and a base, so neither type offers members to the
    // editor through its registration.
    RT_CLASS(m, DropdownHandler, "Quorim.InGame.Editor.DropdownHandler") RT_BASE(engine::Behaviour) RT_END();
    RT_CLASS(m, LogSharing, "Quorim.InGame.Editor.LogSharing") RT_BASE(engine::Behaviour) RT_END();
}

}  // namespace Quorim

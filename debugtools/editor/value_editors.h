#pragma once
// The value editors of the member rows: the base TypeSerialization (periodic refresh, write-back
// to the row's member or to a method parameter) and the editors for bool, enumerations, text,
// two- and three-component vectors and any other type. Each editor is a component on its own
// object under the row's editor holder, with the engine widgets it edits; the table from a type's
// full name to the editor to make stands in for the settings' widget templates. Main thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"
#include "platform/runtime/value.h"

namespace engine {
class Toggle;
class Dropdown;
class InputField;
class GameObject;
}  // namespace engine

namespace Quorim::InGame::Editor {

class InGameEditorCell;
struct TemplatesRefs;

class TypeSerialization : public engine::Behaviour {
public:
    engine::Color readOnlyBgColor{63.f / 255, 61.f / 255, 63.f / 255, 1};
    engine::Color readOnlyTextcolor{106.f / 255, 106.f / 255, 106.f / 255, 1};
    InGameEditorCell* cell = nullptr;

    void OnEnable() override { OnWidgetEnabled(); }
    // Makes the editor's controls (the stand-in of its template); the factory calls it.
    virtual void Build() {}
    virtual void OnWidgetEnabled();
    virtual void Setup() {}
    virtual void DisplayValue(const rt::Value& value) = 0;
    virtual void ChangeValue(const rt::Value& value);
    virtual void SetReadOnly(bool readOnly) = 0;

protected:
    engine::Routine RetryNextFrame();
    engine::Routine FrameRefresh(int frames);
    engine::Routine RealTimeRefresh(float seconds);
    static void WarnCast(const rt::Value& value, const std::string& to);
};

class BoolSerialization : public TypeSerialization {
public:
    engine::Toggle* toggle = nullptr;
    void Build() override;
    void DisplayValue(const rt::Value& value) override;
    void SetReadOnly(bool readOnly) override;
    void OnInputChanged(bool on) { ChangeValue(rt::Value(on)); }
};

class EnumSerialization : public TypeSerialization {
public:
    engine::Dropdown* dropdown = nullptr;
    const rt::TypeInfo* type = nullptr;
    std::vector<std::string> names;
    void Build() override;
    void DisplayValue(const rt::Value& value) override;
    void SetReadOnly(bool readOnly) override;
    void OnInputChanged(int index);
};

class StringSerialization : public TypeSerialization {
public:
    engine::InputField* inputField = nullptr;
    void Build() override;
    void DisplayValue(const rt::Value& value) override;
    void SetReadOnly(bool readOnly) override;
    void OnInputChanged(const std::string& text) { ChangeValue(rt::Value(text)); }
};

class UnknownSerialization : public StringSerialization {
public:
    void Build() override;
    void SetReadOnly(bool) override {}
};

class Vector2Serialization : public TypeSerialization {
public:
    engine::InputField *inputFieldX = nullptr, *inputFieldY = nullptr;
    void Build() override;
    void DisplayValue(const rt::Value& value) override;
    void SetReadOnly(bool readOnly) override;
    void OnInputChanged(int component, const std::string& text);
    // The fields' change handlers.
    void OnInputXChanged(const std::string& text) { OnInputChanged(0, text); }
    void OnInputYChanged(const std::string& text) { OnInputChanged(1, text); }
};

class Vector3Serialization : public TypeSerialization {
public:
    engine::InputField *inputFieldX = nullptr, *inputFieldY = nullptr, *inputFieldZ = nullptr;
    void Build() override;
    void DisplayValue(const rt::Value& value) override;
    void SetReadOnly(bool readOnly) override;
    void OnInputChanged(int component, const std::string& text);
    // The fields' change handlers.
    void OnInputXChanged(const std::string& text) { OnInputChanged(0, text); }
    void OnInputYChanged(const std::string& text) { OnInputChanged(1, text); }
    void OnInputZChanged(const std::string& text) { OnInputChanged(2, text); }
};

// Makes an editor on a new object under the holder.
using EditorFactory = std::function<TypeSerialization*(engine::GameObject* holder)>;
struct TypeSerializationTemplates {
    std::map<std::string, EditorFactory> byTypeName;  // StringTypeSerializationDictionary
    EditorFactory enumSerialization;
    EditorFactory unknownTypeSerialization;
    // The editors of the built-in types: bool, text, the two vectors and the numeric types.
    static TypeSerializationTemplates Defaults();
    // The settings asset's table over the defaults; an unknown editor name keeps the default.
    static TypeSerializationTemplates FromRefs(const TemplatesRefs& refs);
    // Every value editor by its class name.
    static const std::map<std::string, EditorFactory>& EditorsByName();
};

// A new control object of type W under `parent`, with a background and text graphic.
engine::InputField* MakeInputField(engine::GameObject* parent, const std::string& name);

}  // namespace Quorim::InGame::Editor

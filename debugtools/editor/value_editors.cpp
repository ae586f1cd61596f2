#include "debugtools/editor/value_editors.h"

#include <algorithm>

#include "debugtools/editor/in_game_editor.h"
#include "debugtools/editor/editor_cell.h"
#include "debugtools/editor/in_game_editor_ui.h"
#include "debugtools/editor/numeric_editors.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/toggle.h"
#include "platform/runtime/culture.h"
#include "platform/runtime/number_format.h"
#include "platform/runtime/number_parse.h"
#include "platform/runtime/type_registry.h"

namespace Quorim::InGame::Editor {

// ---- base -------------------------------------------------------------------------------------

void TypeSerialization::OnWidgetEnabled() {
    if (!cell) {
        StartCoroutine(RetryNextFrame());
        return;
    }
    const ParentExposeAttribute* a = cell->representation ? cell->representation->exposeAttribute : nullptr;
    if (!a) return;
    if (a->AutoUpdateFrames > 0) StartCoroutine(FrameRefresh(a->AutoUpdateFrames));
    if (a->AutoUpdateRealTime > 0) StartCoroutine(RealTimeRefresh(a->AutoUpdateRealTime));
}

engine::Routine TypeSerialization::RetryNextFrame() {
    co_await engine::NextFrame{};
    OnWidgetEnabled();
}

engine::Routine TypeSerialization::FrameRefresh(int frames) {
    while (gameObject()->activeInHierarchy()) {
        for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
        if (cell) cell->UpdateVisualValue();
    }
}

engine::Routine TypeSerialization::RealTimeRefresh(float seconds) {
    const engine::WaitForSecondsRealtime wait{seconds};  // one wait object for every wait
    while (gameObject()->activeInHierarchy()) {
        co_await wait;
        if (cell) cell->UpdateVisualValue();
    }
}

void TypeSerialization::ChangeValue(const rt::Value& value) {
    if (!cell) return;
    if (!cell->parameterValue) {
        cell->SetValue(value);
        return;
    }
    cell->parameterValue = value;
    InGameEditorUI::SaveMethodParameters({cell->parentMethodName, cell->gameObject()->name(), value.Type(), value});
}

void TypeSerialization::WarnCast(const rt::Value& value, const std::string& to) {
    engine::Debug::LogWarning("Unable to cast `" + value.ToString() + "` to " + to);
}

namespace {
void ReadOnlyColours(engine::Selectable* s, engine::Graphic* text, const TypeSerialization& e, bool readOnly) {
    if (!s) return;
    s->interactable = !readOnly;
    if (!readOnly) return;
    if (s->targetGraphic) s->targetGraphic->color = e.readOnlyBgColor;
    if (text) text->color = e.readOnlyTextcolor;
}
engine::Graphic* TextOf(engine::InputField* f) { return f ? f->textComponent : nullptr; }

template <class W> W* Control(engine::GameObject* parent, const std::string& name) {
    auto* go = engine::GameObject::Create(name, parent->transform());
    auto* bg = go->AddComponent<engine::Image>();
    auto* w = go->AddComponent<W>();
    w->targetGraphic = bg;
    return w;
}
}  // namespace

engine::InputField* MakeInputField(engine::GameObject* parent, const std::string& name) {
    auto* f = Control<engine::InputField>(parent, name);
    f->textComponent = engine::GameObject::Create("Text", f->gameObject()->transform())->AddComponent<engine::Text>();
    return f;
}

// ---- bool -------------------------------------------------------------------------------------

void BoolSerialization::Build() {
    toggle = Control<engine::Toggle>(gameObject(), "Toggle");
    toggle->graphic = engine::GameObject::Create("Check", toggle->gameObject()->transform())->AddComponent<engine::Image>();
    toggle->onValueChanged.AddListener([this](bool on) { OnInputChanged(on); });
}
void BoolSerialization::DisplayValue(const rt::Value& value) {
    if (auto* b = value.TryGet<bool>())
        toggle->SetIsOnWithoutNotify(*b);
    else
        WarnCast(value, "bool");
}
void BoolSerialization::SetReadOnly(bool readOnly) { ReadOnlyColours(toggle, toggle->graphic, *this, readOnly); }

// ---- enumeration ------------------------------------------------------------------------------

void EnumSerialization::Build() {
    dropdown = Control<engine::Dropdown>(gameObject(), "Dropdown");
    dropdown->onValueChanged.AddListener([this](int i) { OnInputChanged(i); });
}
void EnumSerialization::DisplayValue(const rt::Value& value) {
    const rt::EnumValue* e = value.TryGet<rt::EnumValue>();
    if (!type && e) {
        type = e->type;
        names = type->GetEnumNames();
        dropdown->options = names;
    }
    if (!e) {
        WarnCast(value, "Enum");
        return;
    }
    const std::string text = value.ToString();
    auto it = std::find(names.begin(), names.end(), text);
    dropdown->SetValueWithoutNotify(it == names.end() ? -1 : static_cast<int>(it - names.begin()));
}
void EnumSerialization::SetReadOnly(bool readOnly) { ReadOnlyColours(dropdown, nullptr, *this, readOnly); }
void EnumSerialization::OnInputChanged(int index) {
    if (!type || index < 0 || index >= static_cast<int>(names.size())) return;
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const auto& all = type->GetEnumNames();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (lower(all[i]) == lower(names[index])) {
            ChangeValue(rt::Value(rt::EnumValue{type, type->GetEnumValues()[i]}));
            return;
        }
}

// ---- text and unknown -------------------------------------------------------------------------

void StringSerialization::Build() {
    inputField = MakeInputField(gameObject(), "InputField");
    inputField->onValueChanged.AddListener([this](const std::string& t) { OnInputChanged(t); });
}
void StringSerialization::DisplayValue(const rt::Value& value) {
    const std::string text = value.ToString();
    if (inputField->text() != text) inputField->SetTextWithoutNotify(text);
}
void StringSerialization::SetReadOnly(bool readOnly) { ReadOnlyColours(inputField, TextOf(inputField), *this, readOnly); }

void UnknownSerialization::Build() {
    inputField = MakeInputField(gameObject(), "InputField");
    inputField->interactable = false;
}

// ---- vectors ----------------------------------------------------------------------------------

namespace {
std::string FloatText(float f) { return rt::Value(f).ToString(); }
bool ParseFloat(const std::string& text, float& out) {
    return rt::ParseNumber(text, out, rt::NumberStyles::Float | rt::NumberStyles::AllowThousands, rt::Culture::Current()) ==
           rt::ParseStatus::Ok;
}
void ShowIfDifferent(engine::InputField* f, const std::string& text) {
    if (f->text() != text) f->SetTextWithoutNotify(text);
}
}  // namespace

void Vector2Serialization::Build() {
    inputFieldX = MakeInputField(gameObject(), "X");
    inputFieldY = MakeInputField(gameObject(), "Y");
    inputFieldX->onValueChanged.AddListener([this](const std::string& t) { OnInputXChanged(t); });
    inputFieldY->onValueChanged.AddListener([this](const std::string& t) { OnInputYChanged(t); });
}
void Vector2Serialization::DisplayValue(const rt::Value& value) {
    const auto* b = value.TryGet<rt::BoxedValue>();
    const auto* v = b ? std::any_cast<engine::Vector2>(&b->data) : nullptr;
    if (!v) {
        WarnCast(value, "Vector2");
        return;
    }
    ShowIfDifferent(inputFieldX, FloatText(v->x));
    ShowIfDifferent(inputFieldY, FloatText(v->y));
}
void Vector2Serialization::SetReadOnly(bool readOnly) {
    for (auto* f : {inputFieldX, inputFieldY}) ReadOnlyColours(f, TextOf(f), *this, readOnly);
}
void Vector2Serialization::OnInputChanged(int component, const std::string& text) {
    if (!cell) return;
    float f = 0;
    if (!ParseFloat(text, f)) return;
    auto v = rt::ValueCast<engine::Vector2>(cell->Value());
    (component == 0 ? v.x : v.y) = f;
    ChangeValue(rt::ToValue(v));
}

void Vector3Serialization::Build() {
    inputFieldX = MakeInputField(gameObject(), "X");
    inputFieldY = MakeInputField(gameObject(), "Y");
    inputFieldZ = MakeInputField(gameObject(), "Z");
    inputFieldX->onValueChanged.AddListener([this](const std::string& t) { OnInputXChanged(t); });
    inputFieldY->onValueChanged.AddListener([this](const std::string& t) { OnInputYChanged(t); });
    inputFieldZ->onValueChanged.AddListener([this](const std::string& t) { OnInputZChanged(t); });
}
void Vector3Serialization::DisplayValue(const rt::Value& value) {
    const auto* b = value.TryGet<rt::BoxedValue>();
    const auto* v = b ? std::any_cast<engine::Vector3>(&b->data) : nullptr;
    if (!v) {
        WarnCast(value, "Vector3");
        return;
    }
    ShowIfDifferent(inputFieldX, FloatText(v->x));
    ShowIfDifferent(inputFieldY, FloatText(v->y));
    ShowIfDifferent(inputFieldZ, FloatText(v->z));
}
void Vector3Serialization::SetReadOnly(bool readOnly) {
    for (auto* f : {inputFieldX, inputFieldY, inputFieldZ}) ReadOnlyColours(f, TextOf(f), *this, readOnly);
}
void Vector3Serialization::OnInputChanged(int component, const std::string& text) {
    if (!cell) return;
    float f = 0;
    if (!ParseFloat(text, f)) return;
    auto v = rt::ValueCast<engine::Vector3>(cell->Value());
    (component == 0 ? v.x : component == 1 ? v.y : v.z) = f;
    ChangeValue(rt::ToValue(v));
}

// ---- the widget table -------------------------------------------------------------------------

namespace {
template <class E> EditorFactory Make() {
    return [](engine::GameObject* holder) -> TypeSerialization* {
        engine::GameObject* go = engine::GameObject::Create(rt::TypeOf<E>().Name(), holder->transform());
        E* editor = go->template AddComponent<E>();
        editor->Build();
        return editor;
    };
}
}  // namespace

const std::map<std::string, EditorFactory>& TypeSerializationTemplates::EditorsByName() {
    static const std::map<std::string, EditorFactory> editors = {
        {"EnumSerialization", Make<EnumSerialization>()},       {"UnknownSerialization", Make<UnknownSerialization>()},
        {"BoolSerialization", Make<BoolSerialization>()},       {"StringSerialization", Make<StringSerialization>()},
        {"Vector2Serialization", Make<Vector2Serialization>()}, {"Vector3Serialization", Make<Vector3Serialization>()},
        {"ByteSerialization", MakeNumeric<ByteSerialization>()},     {"SbyteSerialization", MakeNumeric<SbyteSerialization>()},
        {"ShortSerialization", MakeNumeric<ShortSerialization>()},   {"UshortSerialization", MakeNumeric<UshortSerialization>()},
        {"IntSerialization", MakeNumeric<IntSerialization>()},       {"UintSerialization", MakeNumeric<UintSerialization>()},
        {"LongSerialization", MakeNumeric<LongSerialization>()},     {"UlongSerialization", MakeNumeric<UlongSerialization>()},
        {"FloatSerialization", MakeNumeric<FloatSerialization>()},   {"DoubleSerialization", MakeNumeric<DoubleSerialization>()},
        {"DecimalSerialization", MakeNumeric<DecimalSerialization>()},
    };
    return editors;
}

TypeSerializationTemplates TypeSerializationTemplates::Defaults() {
    static const std::pair<const char*, const char*> table[] = {
        {"System.Boolean", "BoolSerialization"}, {"System.String", "StringSerialization"},
        {"Engine.Vector2", "Vector2Serialization"}, {"Engine.Vector3", "Vector3Serialization"},
        {"System.Byte", "ByteSerialization"},     {"System.SByte", "SbyteSerialization"},
        {"System.Int16", "ShortSerialization"},   {"System.UInt16", "UshortSerialization"},
        {"System.Int32", "IntSerialization"},     {"System.UInt32", "UintSerialization"},
        {"System.Int64", "LongSerialization"},    {"System.UInt64", "UlongSerialization"},
        {"System.Single", "FloatSerialization"},  {"System.Double", "DoubleSerialization"},
        {"System.Decimal", "DecimalSerialization"},
    };
    const auto& editors = EditorsByName();
    TypeSerializationTemplates t;
    t.enumSerialization = editors.at("EnumSerialization");
    t.unknownTypeSerialization = editors.at("UnknownSerialization");
    for (const auto& [type, editor] : table) t.byTypeName[type] = editors.at(editor);
    return t;
}

TypeSerializationTemplates TypeSerializationTemplates::FromRefs(const TemplatesRefs& refs) {
    TypeSerializationTemplates t = Defaults();
    const auto& editors = EditorsByName();
    auto pick = [&](const std::string& name, EditorFactory& slot, const std::string& what) {
        if (auto it = editors.find(name); it != editors.end())
            slot = it->second;
        else
            engine::Debug::LogWarning("No value editor '" + name + "' for " + what + ": the built-in one is used");
    };
    pick(refs.enumSerialization, t.enumSerialization, "enumerations");
    pick(refs.unknownTypeSerialization, t.unknownTypeSerialization, "other types");
    for (const auto& [type, editor] : refs.typeSerializationsTemplates) {
        EditorFactory chosen = t.byTypeName.count(type) ? t.byTypeName[type] : t.unknownTypeSerialization;
        pick(editor, chosen, type);
        t.byTypeName[type] = chosen;
    }
    return t;
}

}  // namespace Quorim::InGame::Editor

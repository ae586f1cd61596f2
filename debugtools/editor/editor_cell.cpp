/*
 * Builds and runs the rows of the in-game editor: a tree of groups, the instances in them, and one
 * row for each exposed field, property or method. CellTree::CreateGenericCellFor finds or makes
 * the group, then the instance, then the row, whose value editor comes from a table keyed by type.
 * A finished row reads and writes its member by reflection, invokes its method with the values of
 * its parameter rows, and keeps its favourite mark in the local data cache. The overlay pointer
 * links rows to the favourites view and the layout, and may be null.
 */
#include "debugtools/editor/editor_cell.h"

#include "debugtools/console/log_system.h"
#include "debugtools/editor/in_game_editor.h"
#include "debugtools/editor/in_game_editor_ui.h"
#include "debugtools/editor/numeric_editors.h"
#include "debugtools/editor/utility_functions.h"
#include "data/local/data_cache_local.h"
#include "foundation/scene_object_extensions.h"
#include "foundation/type_reflection.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/runtime/parameter_names.h"
#include "services/core/services_manager.h"

namespace Quorim::InGame::Editor {

using DataCacheLocalNS::DataCacheLocal;

// Makes the objects common to all kinds of row; a null parent gives a row without a parent
// transform. The label sits on the row's own object, and the editor, the parameters and the
// sub-rows each get a child holder, so that sub-rows can be hidden without hiding the row.
InGameEditorCell* InGameEditorCell::CreateRow(const std::string& name, engine::GameObject* parent, CellKind kind) {
    auto* go = engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
    auto* cell = go->AddComponent<InGameEditorCell>();
    cell->kind = kind;
    cell->refs.text = go->AddComponent<engine::Text>();
    cell->refs.bgRawImage = engine::GameObject::Create("Background", go->transform())->AddComponent<engine::Image>();
    cell->refs.serializationHolder = engine::GameObject::Create("Serialization", go->transform());
    cell->refs.parameters = engine::GameObject::Create("Parameters", go->transform());
    cell->refs.cellSubContentHolder = engine::GameObject::Create("Content", go->transform());
    return cell;
}

std::string InGameEditorCell::Label() const { return refs.text ? refs.text->text : ""; }

rt::Value InGameEditorCell::Value() const {
    // The parameter value has to come first: a parameter row may also carry a fieldInfo, the first
    // field of the parameter's type, which says nothing about the argument. An instance field
    // without an instance isn't read.
    if (parameterValue) return *parameterValue;
    if (fieldInfo && (instance || fieldInfo->IsStatic())) return fieldInfo->GetValue(instance);
    if (propertyInfo) return propertyInfo->GetValue(instance);
    return {};
}

// Same precedence as Value, so an edit of a parameter row changes only the stored argument. A
// write to a property without a setter is dropped silently.
void InGameEditorCell::SetValue(const rt::Value& v) {
    if (parameterValue)
        parameterValue = v;
    else if (fieldInfo)
        fieldInfo->SetValue(instance, v);
    else if (propertyInfo && propertyInfo->CanWrite())
        propertyInfo->SetValue(instance, v);
}

const rt::TypeInfo* InGameEditorCell::ValueType() const {
    if (fieldInfo) return &fieldInfo->MemberType();
    if (propertyInfo) return &propertyInfo->MemberType();
    return nullptr;
}

void InGameEditorCell::UpdateVisualValue() {
    // Group, instance and method rows have no value editor, so for them this does nothing.
    if (typeSerialization) typeSerialization->DisplayValue(parameterValue ? *parameterValue : Value());
}

void InGameEditorCell::OnCellEnabled() {
    auto& bg = refs.bgRawImage;
    // Plain rows alternate colours by position among their siblings: index 0 is even, index 3 odd.
    const bool odd = transform()->GetSiblingIndex() % 2 == 1;
    if (bg) {
        switch (kind) {
            case CellKind::Group: bg->color = refs.groupColor; break;
            // The row of static members has no instance and takes the group colour.
            case CellKind::Instance: bg->color = instance ? refs.instanceColor : refs.groupColor; break;
            default: bg->color = odd ? refs.oddColor : refs.evenColor;
        }
    }
    if (kind != CellKind::Group && kind != CellKind::Instance) {
        UpdateVisualValue();
        UpdateFavoriteUI();
    }
}

void InGameEditorCell::OnDisable() {
    // A row can be disabled while the editor is being torn down, so both the singleton and its
    // canvas are checked first.
    if (auto* s = InGameEditor::Instance(); s && s->EditorCanvas) s->InvokeMethodPopup(false);
}

// Joins the member's key and the instance's key, so the same member on two objects can be marked
// separately. IsFavorite, SetFavorite and UnsetFavorite must all use this form, or stored marks
// are no longer found.
std::string InGameEditorCell::FavoriteKey() const {
    return (representation ? representation->GetFavoriteKey() : std::string()) + "_" + InstanceKey(instance);
}

// The service is cached only once its status is SUCCESS. Until then the result is null and the
// next call asks again, so callers must check it.
DataCacheLocal* InGameEditorCell::LocalStore() {
    if (!_dataCacheLocal && ServicesManager::Instance().GetServiceStatus<DataCacheLocal>() == ServiceStatus::SUCCESS)
        _dataCacheLocal = ServicesManager::Instance().GetService<DataCacheLocal>();
    return _dataCacheLocal;
}

bool InGameEditorCell::IsFavorite() {
    // Tested before the services, so a forced favourite counts even before they are initialized
    // and whatever the store holds.
    if (representation && representation->exposeAttribute && representation->exposeAttribute->ForceFavorite) return true;
    if (!ServicesManager::Instance().IsInitialized()) return false;
    DataCacheLocal* store = LocalStore();
    return store && store->GetBool(FavoriteKey(), false);
}

void InGameEditorCell::SetFavorite() {
    if (!ServicesManager::Instance().IsInitialized()) {
        engine::Debug::Log("ServicesManager not initialized yet, can't set favorites");
        return;
    }
    // Stored before the mark is refreshed, because UpdateFavoriteUI reads the state back through
    // IsFavorite.
    if (DataCacheLocal* store = LocalStore()) store->SetBool(FavoriteKey(), true);
    if (overlay && representation) {
        overlay->GetOrCreateFavoriteCell(representation, instance);
        overlay->UpdateFavoriteView();
    }
    UpdateFavoriteUI();
}

void InGameEditorCell::UnsetFavorite() {
    if (!ServicesManager::Instance().IsInitialized()) {
        engine::Debug::Log("ServicesManager not initialized yet, can't unset favorites");
        return;
    }
    if (DataCacheLocal* store = LocalStore()) store->SetBool(FavoriteKey(), false);
    // A forced favourite keeps its row in the favourites view, and IsFavorite goes on returning
    // true for it, even though false is stored.
    const bool forced = representation && representation->exposeAttribute && representation->exposeAttribute->ForceFavorite;
    if (!forced && overlay && representation) overlay->RemoveFavorite(representation, instance);
    UpdateFavoriteUI();
}

void InGameEditorCell::ToggleFavorite() {
    if (IsFavorite())
        UnsetFavorite();
    else
        SetFavorite();
}

void InGameEditorCell::UpdateFavoriteUI() { refs.favSelected = IsFavorite(); }

void InGameEditorCell::InvokeMethod() {
    std::vector<rt::Value> args;
    // Arguments go in the order of childrenCells, which CreateMethodCellFor fills in the order of
    // the method's parameters. The row must have a methodInfo.
    for (InGameEditorCell* p : childrenCells) args.push_back(p->parameterValue ? *p->parameterValue : rt::Value());
    methodInfo->Invoke(methodInfo->IsStatic() ? nullptr : instance, args);
    const bool autoClose = representation && representation->exposeAttribute && representation->exposeAttribute->AutoCloseEditor;
    // Either the global switch or the method's own attribute closes the view: the console if there
    // is one, otherwise the editor. The popup is called only when neither asks for closing.
    if (UtilityFunctions::closeAfterInvokingMethod || autoClose) {
        if (LogSystem* console = LogSystem::GetInstance())
            console->Hide();
        else if (InGameEditor* s = InGameEditor::Instance())
            s->Hide();
    } else if (InGameEditor* s = InGameEditor::Instance()) {
        s->InvokeMethodPopup();
    }
}

// Hides only the holder of the sub-rows, so the row itself stays visible. Pass forceRebuild as
// false while rows are still being built, to skip a layout pass; the arrow is turned either way.
void InGameEditorCell::SetChildrenVisibility(bool visible, bool forceRebuild) {
    refs.cellSubContentHolder->SetActive(visible);
    if (forceRebuild && overlay) overlay->RebuildLayout();
    refs.arrowRotation = visible ? -90.f : 0.f;
}

void InGameEditorCell::ToggleChildrenVisibility(bool forceRebuild) {
    SetChildrenVisibility(!refs.cellSubContentHolder->activeSelf(), forceRebuild);
}

// ---- tree -------------------------------------------------------------------------------------

rt::Value GetDefaultValue(const rt::TypeInfo& t) {
    using C = rt::TypeCode;
    // All listed numeric types start as the integer 0, even Single and Double; CreateMethodCellFor
    // then converts it to the parameter's type. A type found neither here nor among the two
    // vectors gets an empty value, which skips that conversion.
    switch (t.Code()) {
        case C::SByte: case C::Byte: case C::Int16: case C::UInt16: case C::Int32: case C::UInt32:
        case C::Int64: case C::UInt64: case C::Single: case C::Double:
            return rt::Value(0);
        case C::String: return rt::Value(std::string());
        case C::Boolean: return rt::Value(false);
        default: break;
    }
    if (&t == &rt::TypeOf<engine::Vector2>()) return rt::ToValue(engine::Vector2{});
    if (&t == &rt::TypeOf<engine::Vector3>()) return rt::ToValue(engine::Vector3{});
    return {};
}

namespace {

// Null stands for the static members. An object that isn't an engine::Object has no name to show
// and gives an empty string.
std::string InstanceDisplayName(rt::Object* instance) {
    if (!instance) return "Static";
    if (auto* o = dynamic_cast<engine::Object*>(instance)) return o->name();
    return "";
}

// With colourBy the colour is derived from that string alone, so a group and its instance rows,
// which both pass the group's name, match. Without it the text keeps its colour.
void SetLabel(InGameEditorCell* cell, const std::string& text, const std::optional<std::string>& colourBy) {
    cell->refs.text->text = text;
    if (colourBy) cell->refs.text->color = ColorExtensions::GetUniqueColor(*colourBy, 0.6f, 1);
}

// A row of a value: its editor from the widget table under the row's editor holder.
InGameEditorCell* GetCellForType(const rt::TypeInfo& t, engine::GameObject* parent, bool isParameter, CellKind kind,
                                 InGameEditorUI* overlay) {
    auto* cell = InGameEditorCell::CreateRow("Cell", parent, kind);
    cell->overlay = overlay;
    if (isParameter) cell->refs.favButtonShown = false;
    const TypeSerializationTemplates& table = overlay ? overlay->templates : TypeSerializationTemplates::Defaults();
    // Starts from the fallback editor. Enums are tested before the name table, so they all share
    // one editor; other types are looked up by full name, and a type without an entry keeps the
    // fallback.
    const EditorFactory* make = &table.unknownTypeSerialization;
    if (t.IsEnum())
        make = &table.enumSerialization;
    else if (auto it = table.byTypeName.find(t.FullName()); it != table.byTypeName.end())
        make = &it->second;
    cell->typeSerialization = (*make)(cell->refs.serializationHolder);
    // The editor needs its way back to the row before Setup runs. Setup is left to SetupEditor,
    // after the caller has filled in the member and the value.
    cell->typeSerialization->cell = cell;
    return cell;
}

// Numeric options are applied before Setup. The attribute may be null and is passed on as it is.
void SetupEditor(InGameEditorCell* cell, const ParentEditableExposeAttribute* attribute) {
    if (!cell || !cell->typeSerialization) return;
    if (auto* numeric = dynamic_cast<BaseNumericsSerialization*>(cell->typeSerialization)) numeric->SetupNumerics(attribute);
    cell->typeSerialization->Setup();
}

// Builds a method's row and, below it, a row for each parameter. The representation must have an
// exposeAttribute, which is read at once.
InGameEditorCell* CreateMethodCellFor(const rt::TypeInfo& c, const ExposedMethodRepresentation& m, rt::Object* instance,
                                      engine::GameObject* parent, InGameEditorUI* overlay) {
    const auto& params = m.ParameterInfos();
    const auto& args = m.exposeAttribute->Args;
    InGameEditorCell* row = nullptr;
    if (params.empty()) {
        row = InGameEditorCell::CreateRow(m.method->Name(), parent, CellKind::Method);
    } else {
        // Preset arguments must match the parameters in number: two presets for three parameters
        // log a warning and give no row. The test stands before CreateRow, so nothing is left
        // behind.
        if (args && args->size() != params.size()) {
            engine::Debug::LogWarning("Method '" + m.method->Name() + "' has not enough args in [ExposeMethod(Args)]");
            return nullptr;
        }
        row = InGameEditorCell::CreateRow(m.method->Name(), parent, CellKind::MethodWithParameters);
        const std::string fullName = MethodFullName(c, *m.method);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const rt::TypeInfo& pt = *params[i];
            const std::string pname = rt::ParameterName(*m.method, i);
            auto* p = GetCellForType(pt, row->refs.parameters, true, CellKind::Parameter, overlay);
            // The placeholder representation: only its options and kind are read.
            static const ExposeFieldAttribute kDefaults;
            const auto fields = pt.GetFields(rt::BindingFlags::Instance | rt::BindingFlags::Static | rt::BindingFlags::Public |
                                             rt::BindingFlags::NonPublic);
            if (!fields.empty()) {
                // The row owns this representation through the shared pointer, while
                // representation is just a raw view of it. It also points to kDefaults, which is
                // static and so outlives the row.
                p->ownedRepresentation = std::make_shared<ExposedFieldRepresentation>(c, *fields.front(), &kDefaults);
                p->representation = p->ownedRepresentation.get();
                p->fieldInfo = fields.front();
            }
            rt::Value start = args && !args->empty() ? (*args)[i] : GetDefaultValue(pt);
            rt::Value remembered;
            // The start value is the preset or the type's default. A value remembered for this
            // method, parameter, type and start value takes its place.
            const bool has = InGameEditorUI::HasPreviousValue({fullName, pname, &pt, start}, remembered);
            rt::Value value = has ? remembered : start;
            // Brings the value to the parameter's own type: for a float parameter without a
            // preset, the integer 0 becomes a float 0. Empty values and types that can't be
            // converted are left as they are.
            if (!value.IsNull() && rt::IsConvertibleType(pt)) value = rt::ChangeType(value, pt);
            p->classType = &c;
            p->gameObject()->set_name(pname);
            SetLabel(p, pname, std::nullopt);
            p->instance = instance;
            p->parentMethodName = fullName;
            p->parameterValue = value;
            p->UpdateFavoriteUI();
            // Runs after parameterValue is set, so the editor starts with the argument in place.
            SetupEditor(p, &kDefaults);
            row->childrenCells.push_back(p);
        }
    }
    row->classType = &c;
    row->representation = &m;
    row->methodInfo = m.method;
    SetLabel(row, m.method->Name() + "()", std::nullopt);
    row->instance = instance;
    row->overlay = overlay;
    row->UpdateFavoriteUI();
    return row;
}

}  // namespace

InGameEditorCell* CellGroupInstance::CreateGenericCellFor(const rt::TypeInfo& c, const ParentExposedRepresentation* r,
                                                          rt::Object* instance, engine::GameObject* parent, bool favorite,
                                                          InGameEditorUI* overlay) {
    InGameEditorCell* cell = nullptr;
    // The kind of representation picks the branch. A null r fails all three casts and reaches the
    // error message at the end, and a kind not handled here gives null without a message.
    if (auto* m = dynamic_cast<const ExposedMethodRepresentation*>(r)) {
        cell = CreateMethodCellFor(c, *m, instance, parent, overlay);
    } else if (auto* f = dynamic_cast<const ExposedFieldRepresentation*>(r)) {
        cell = GetCellForType(f->field->MemberType(), parent, false, CellKind::Field, overlay);
        cell->classType = &c;
        cell->representation = r;
        cell->fieldInfo = f->field;
        cell->gameObject()->set_name(f->field->Name());
        SetLabel(cell, f->field->Name(), std::nullopt);
        cell->instance = instance;
        cell->typeSerialization->SetReadOnly(r->editableExposeAttribute() && r->editableExposeAttribute()->ReadOnly);
    } else if (auto* p = dynamic_cast<const ExposedPropertyRepresentation*>(r)) {
        cell = GetCellForType(p->property->MemberType(), parent, false, CellKind::Property, overlay);
        cell->classType = &c;
        cell->representation = r;
        cell->propertyInfo = p->property;
        cell->gameObject()->set_name(p->property->Name());
        SetLabel(cell, p->property->Name(), std::nullopt);
        cell->instance = instance;
        cell->typeSerialization->SetReadOnly(r->editableExposeAttribute() && r->editableExposeAttribute()->ReadOnly);
    } else if (r == nullptr) {
        engine::Debug::LogError("Field null!!!");
    }
    // Also reached when a method's preset arguments don't match its parameters, so callers can get
    // null.
    if (!cell) return nullptr;
    cell->overlay = overlay;
    cell->isInFavoriteView = favorite;
    // A row in the favourites view names its object, for example "[Player] speed". It must not
    // take the other branch: SetFavorite asks the overlay for a favourite row, which is the kind
    // being built here.
    if (favorite) {
        cell->refs.text->text = "[" + InstanceDisplayName(instance) + "] " + cell->refs.text->text;
        cell->OnCellEnabled();
    } else if (cell->IsFavorite()) {
        // Puts an already marked or forced member into the favourites view when its ordinary row
        // is built; the overlay assigned above is needed for this.
        cell->SetFavorite();
    }
    // Method rows have no editor of their own, and their parameter rows were set up when they were
    // made.
    if (cell->typeSerialization) SetupEditor(cell, r ? r->editableExposeAttribute() : nullptr);
    return cell;
}

InGameEditorCell* CellGroupInstance::GetCellFor(const ParentExposedRepresentation* r) const {
    for (const auto& [rep, cell] : representations)
        if (rep == r) return cell;
    return nullptr;
}

InGameEditorCell* CellGroupInstance::GetOrCreateCellFor(const ParentExposedRepresentation* r, const rt::TypeInfo& c,
                                                        InGameEditorUI* overlay) {
    for (auto& [rep, row] : representations)
        if (rep == r && engine::Object::IsAlive(row)) return row;
    // The row goes under this instance's content holder as an ordinary row, not a favourite.
    InGameEditorCell* row = CreateGenericCellFor(c, r, instance, cell->refs.cellSubContentHolder, false, overlay);
    representations.emplace_back(r, row);
    return row;
}

// Instances are matched by address; null means the static members, kept apart from the list.
CellGroupInstance* CellGroup::GetInstanceCellFor(rt::Object* instance) const {
    if (!instance) return staticInstance.get();
    for (const auto& [o, gi] : groupInstances)
        if (o == instance) return gi.get();
    return nullptr;
}

CellGroupInstance* CellGroup::GetOrCreateInstanceCell(rt::Object* instance, const std::string& name, const rt::TypeInfo& c,
                                                      InGameEditorUI* overlay) {
    // An instance has one row per group, so name and type count only on the first call for it.
    if (CellGroupInstance* existing = GetInstanceCellFor(instance)) return existing;
    auto gi = std::make_unique<CellGroupInstance>();
    gi->instance = instance;
    gi->type = &c;
    gi->cell = InGameEditorCell::CreateRow(name, cell->refs.cellSubContentHolder, CellKind::Instance);
    gi->cell->overlay = overlay;
    gi->cell->instance = instance;
    gi->cell->classType = &c;
    gi->cell->groupName = cell->groupName;
    SetLabel(gi->cell, name, cell->groupName);
    gi->cell->SetupIndent(1);
    // Instances start collapsed, with no layout pass for each new row.
    gi->cell->SetChildrenVisibility(false, false);
    // Taken before the move below empties gi. The object stays where it is on the heap, so the
    // pointer holds when the list grows.
    CellGroupInstance* out = gi.get();
    if (!instance)
        staticInstance = std::move(gi);
    else
        groupInstances.emplace_back(instance, std::move(gi));
    return out;
}

CellGroup* CellTree::GetGroup(const std::string& name) const {
    for (const auto& [n, g] : groups)
        if (n == name) return g.get();
    return nullptr;
}

CellGroup* CellTree::GetOrCreateGroup(const std::string& name, engine::GameObject* holder, InGameEditorUI* overlay) {
    // Group names are unique in the tree, and an existing group keeps the holder it was first
    // given.
    if (CellGroup* g = GetGroup(name)) return g;
    auto g = std::make_unique<CellGroup>();
    g->cell = InGameEditorCell::CreateRow(name, holder, CellKind::Group);
    g->cell->overlay = overlay;
    g->cell->groupName = name;
    SetLabel(g->cell, name, name);
    g->cell->SetupIndent(0);
    CellGroup* out = g.get();
    groups.emplace_back(name, std::move(g));
    return out;
}

// Leaves out the static entries, which live in staticInstance. The pointers still belong to the
// groups.
std::vector<CellGroupInstance*> CellTree::GetAllInstances() const {
    std::vector<CellGroupInstance*> out;
    for (const auto& [n, g] : groups)
        for (const auto& [o, gi] : g->groupInstances) out.push_back(gi.get());
    return out;
}

CellGroupInstance* CellTree::GetInstance(rt::Object* instance, const std::string& groupName) const {
    for (const auto& [n, g] : groups) {
        // An empty name searches all groups in the order they were added, and the first match
        // wins. With a null instance that is the first group with a static entry.
        if (!groupName.empty() && n != groupName) continue;
        if (CellGroupInstance* gi = g->GetInstanceCellFor(instance)) return gi;
    }
    return nullptr;
}

InGameEditorCell* CellTree::CreateGenericCellFor(const rt::TypeInfo& c, const ParentExposedRepresentation* r,
                                                 const std::string& groupName, rt::Object* instance,
                                                 const std::string& instanceName, engine::GameObject* holder,
                                                 InGameEditorUI* overlay) {
    // Each level is reused if present, so adding a second member of the same object and group
    // creates just its row. The result can be null when no row could be built, though the group
    // and the instance then remain.
    CellGroup* group = GetOrCreateGroup(groupName, holder, overlay);
    CellGroupInstance* gi = group->GetOrCreateInstanceCell(instance, instanceName, c, overlay);
    return gi->GetOrCreateCellFor(r, c, overlay);
}

}  // namespace Quorim::InGame::Editor

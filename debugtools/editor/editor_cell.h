#pragma once
// The member tree of the debug editor: group rows, instance rows under them and member rows
// (field, property, method, method parameter) under those, each an InGameEditorCell on its own
// scene object; a member row carries a value editor or an invoke button. Rows are built in code
// (the stand-in of the row templates): a row's children are its content holder (child rows), its
// parameters holder and its editor holder. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "debugtools/editor/exposed_representation.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/runtime/value.h"

namespace engine {
class GameObject;
class Text;
class Image;
}  // namespace engine

namespace Quorim::DataCacheLocalNS {
class DataCacheLocal;
}

namespace Quorim::InGame::Editor {

class TypeSerialization;
class InGameEditorUI;

enum class CellKind { Group, Instance, Field, Property, Method, MethodWithParameters, Parameter };

struct InGameEditorCellRefs {
    engine::Color groupColor{0.25f, 0.25f, 0.3f, 1}, instanceColor{0.2f, 0.2f, 0.25f, 1};
    engine::Color evenColor{0.13f, 0.13f, 0.15f, 1}, oddColor{0.16f, 0.16f, 0.18f, 1};
    float indentSize = 25;
    engine::GameObject* cellSubContentHolder = nullptr;
    engine::GameObject* parameters = nullptr;
    engine::GameObject* serializationHolder = nullptr;
    engine::Text* text = nullptr;
    engine::Image* bgRawImage = nullptr;
    float arrowRotation = 0;  // degrees about the screen axis
    bool arrowShown = true;
    bool favButtonShown = true;
    bool favSelected = false;  // which favourite picture shows
    float indent = 0;          // left inset of the indented content
};

class InGameEditorCell : public engine::Behaviour {
public:
    InGameEditorCellRefs refs;
    CellKind kind = CellKind::Group;
    std::string groupName;
    rt::Object* instance = nullptr;
    const rt::TypeInfo* classType = nullptr;
    const rt::MethodInfo* methodInfo = nullptr;
    const rt::FieldInfo* fieldInfo = nullptr;
    const rt::PropertyInfo* propertyInfo = nullptr;
    const ParentExposedRepresentation* representation = nullptr;
    std::shared_ptr<ParentExposedRepresentation> ownedRepresentation;  // a parameter row's placeholder
    TypeSerialization* typeSerialization = nullptr;
    bool isInFavoriteView = false;
    std::optional<rt::Value> parameterValue;
    std::vector<InGameEditorCell*> childrenCells;
    std::string parentMethodName;
    InGameEditorUI* overlay = nullptr;

    // Builds an empty row object (label, background, holders) under `parent`.
    static InGameEditorCell* CreateRow(const std::string& name, engine::GameObject* parent, CellKind kind);

    rt::Value Value() const;
    void SetValue(const rt::Value& v);
    const rt::TypeInfo* ValueType() const;
    void UpdateVisualValue();
    bool IsFavorite();
    void SetFavorite();
    void UnsetFavorite();
    void ToggleFavorite();
    void UpdateFavoriteUI();
    void InvokeMethod();
    void ToggleChildrenVisibility(bool forceRebuild = true);
    void SetChildrenVisibility(bool visible, bool forceRebuild);
    void SetupIndent(int level) { refs.indent = refs.indentSize * static_cast<float>(level); }
    void OnCellEnabled();
    void OnEnable() override { OnCellEnabled(); }
    void OnDisable() override;
    std::string FavoriteKey() const;
    std::string Label() const;

private:
    DataCacheLocalNS::DataCacheLocal* LocalStore();
    DataCacheLocalNS::DataCacheLocal* _dataCacheLocal = nullptr;
};

struct CellGroupInstance {
    InGameEditorCell* cell = nullptr;
    rt::Object* instance = nullptr;
    const rt::TypeInfo* type = nullptr;
    std::vector<std::pair<const ParentExposedRepresentation*, InGameEditorCell*>> representations;

    InGameEditorCell* GetCellFor(const ParentExposedRepresentation* r) const;
    InGameEditorCell* GetOrCreateCellFor(const ParentExposedRepresentation* r, const rt::TypeInfo& c, InGameEditorUI* overlay);
    static InGameEditorCell* CreateGenericCellFor(const rt::TypeInfo& c, const ParentExposedRepresentation* r,
                                                  rt::Object* instance, engine::GameObject* parent, bool favorite,
                                                  InGameEditorUI* overlay);
};

struct CellGroup {
    InGameEditorCell* cell = nullptr;
    std::vector<std::pair<rt::Object*, std::unique_ptr<CellGroupInstance>>> groupInstances;
    std::unique_ptr<CellGroupInstance> staticInstance;

    CellGroupInstance* GetInstanceCellFor(rt::Object* instance) const;
    CellGroupInstance* GetOrCreateInstanceCell(rt::Object* instance, const std::string& name, const rt::TypeInfo& c,
                                               InGameEditorUI* overlay);
};

struct CellTree {
    std::vector<std::pair<std::string, std::unique_ptr<CellGroup>>> groups;

    CellGroup* GetGroup(const std::string& name) const;
    CellGroup* GetOrCreateGroup(const std::string& name, engine::GameObject* holder, InGameEditorUI* overlay);
    std::vector<CellGroupInstance*> GetAllInstances() const;
    CellGroupInstance* GetInstance(rt::Object* instance, const std::string& groupName) const;
    InGameEditorCell* CreateGenericCellFor(const rt::TypeInfo& c, const ParentExposedRepresentation* r,
                                           const std::string& groupName, rt::Object* instance,
                                           const std::string& instanceName, engine::GameObject* holder,
                                           InGameEditorUI* overlay);
};

// The start value of a parameter row: zero for numbers, "" for text, false, the zero vectors; none otherwise.
rt::Value GetDefaultValue(const rt::TypeInfo& type);

}  // namespace Quorim::InGame::Editor

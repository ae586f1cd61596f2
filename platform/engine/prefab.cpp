/*
 * Turns JSON descriptions of scenes, templates and settings objects into live objects. The Check
 * functions compare the data with the reflected types and throw a LoadError naming file and field;
 * the build functions read the same keys without testing their types again, so data must pass the
 * checks first. A tree is built in a fixed order: nodes and plain fields, then queued references,
 * then stored calls, then load validation. References wait in a BuildContext because a path may
 * name an object that is created later in the same file.
 */
#include "platform/engine/prefab.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "platform/engine/debug_log.h"
#include "platform/engine/former_field_name.h"
#include "platform/engine/game_object.h"
#include "platform/engine/load_faults.h"
#include "platform/engine/load_validation.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/resources.h"
#include "platform/engine/stored_calls.h"
#include "platform/engine/world.h"
#include "platform/runtime/json_reader.h"
#include "platform/runtime/json_utility.h"
#include "platform/runtime/type_registry.h"

namespace engine {
namespace loader {
namespace {

using nlohmann::json;

// Includes non-public fields; FindField then narrows the result to serialized instance fields, so
// these flags alone do not decide what data may set.
constexpr auto kAllFields = rt::BindingFlags::Instance | rt::BindingFlags::Public | rt::BindingFlags::NonPublic;

// Does not return, so code after a failed check can rely on the condition it tested.
[[noreturn]] void Fail(const std::string& file, const std::string& what) { throw LoadError(file + ": " + what); }

std::string KindOf(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number";
        case json::value_t::string: return "a text";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        default: return "an unknown value";
    }
}

// Accepts null or an object with exactly one known key holding a text. Resolve depends on this: it
// reads the first member without looking for others.
bool IsReferenceValue(const json& v) {
    if (v.is_null()) return true;
    if (!v.is_object() || v.size() != 1) return false;
    auto it = v.begin();
    return (it.key() == "ref" || it.key() == "resource" || it.key() == "template") && it->is_string();
}

// Picks out the fields that ApplyFields must queue instead of setting at once.
bool HoldsReferences(const rt::Storage& s) {
    return s.kind == rt::StorageKind::Reference ||
           (s.kind == rt::StorageKind::Sequence && s.element().kind == rt::StorageKind::Reference);
}

// Range of the integer type codes, as doubles (exact enough for the check).
bool IntegerFits(rt::TypeCode code, const json& v) {
    // The JSON library keeps parsed non-negative integers as unsigned, so this branch takes the
    // ordinary positive values. Reading one above the int64 maximum as signed would make it
    // negative. For a Byte, 300 fails here on u <= 255, while -1 goes to the signed branch and
    // fails on i >= 0.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        switch (code) {
            case rt::TypeCode::SByte: return u <= 127;
            case rt::TypeCode::Byte: return u <= 255;
            case rt::TypeCode::Int16: return u <= 32767;
            case rt::TypeCode::UInt16: return u <= 65535;
            case rt::TypeCode::Int32: return u <= 2147483647u;
            case rt::TypeCode::UInt32: return u <= 4294967295u;
            case rt::TypeCode::Int64: return u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
            default: return true;
        }
    }
    int64_t i = v.get<int64_t>();
    switch (code) {
        case rt::TypeCode::SByte: return i >= -128 && i <= 127;
        case rt::TypeCode::Byte: return i >= 0 && i <= 255;
        case rt::TypeCode::Int16: return i >= -32768 && i <= 32767;
        case rt::TypeCode::UInt16: return i >= 0 && i <= 65535;
        case rt::TypeCode::Int32: return i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max();
        case rt::TypeCode::UInt32: return i >= 0 && i <= 4294967295LL;
        case rt::TypeCode::UInt64: return i >= 0;
        default: return true;
    }
}

// Compares type identity, so the field's type must be StoredCalls itself.
bool HoldsStoredCalls(const rt::Storage& s) {
    return s.kind == rt::StorageKind::Inline && &s.type() == &rt::TypeOf<StoredCalls>();
}

// The shape of a stored-call list (stored_calls.h); what the calls bind to is checked at build.
void CheckStoredCalls(const json& v, const std::string& file, const std::string& where) {
    if (!v.is_array()) Fail(file, "field \"" + where + "\" expects an array of calls, found " + KindOf(v));
    for (size_t i = 0; i < v.size(); ++i) {
        const json& c = v[i];
        const std::string at = where + "[" + std::to_string(i) + "]";
        if (!c.is_object()) Fail(file, "field \"" + at + "\" expects a call object, found " + KindOf(c));
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "argument")
                Fail(file, "field \"" + at + "\": unknown key \"" + it.key() + "\"");
        // Indexing a const JSON object with an absent key is undefined, so each lookup is guarded
        // by contains, including the one that words the message.
        if (!c.contains("target") || !c["target"].is_string())
            Fail(file, "field \"" + at + ".target\" expects an object path, found " + (c.contains("target") ? KindOf(c["target"]) : "nothing"));
        if (!c.contains("method") || !c["method"].is_string() || c["method"].get<std::string>().empty())
            Fail(file, "field \"" + at + ".method\" expects a method name, found " + (c.contains("method") ? KindOf(c["method"]) : "nothing"));
        if (c.contains("component")) {
            if (!c["component"].is_string()) Fail(file, "field \"" + at + ".component\" expects a type name, found " + KindOf(c["component"]));
            const std::string name = c["component"].get<std::string>();
            // Only the existence of the type is tested here. Whether the target object carries
            // such a component cannot be known until the tree is built.
            if (!rt::TypeRegistry::Instance().FindByFullName(name))
                Fail(file, "field \"" + at + ".component\": unknown type \"" + name + "\"");
        }
        if (c.contains("argument") && !c["argument"].is_boolean() && !c["argument"].is_number() && !c["argument"].is_string())
            Fail(file, "field \"" + at + ".argument\" expects a boolean, a number or a text, found " + KindOf(c["argument"]));
    }
}

// Walks the storage description and the JSON together, recursing through CheckFields for inline
// objects and through itself for sequences. `where` grows on the way, so a fault deep in the data
// reads like "items[2].name". It changes nothing; a mismatch throws.
void CheckValue(const rt::Storage& s, const json& v, const std::string& file, const std::string& where) {
    if (HoldsStoredCalls(s)) return CheckStoredCalls(v, file, where);
    const rt::TypeInfo& type = s.type();
    // Throws through Fail, so the statements after a call to it run only for a value of the
    // expected kind.
    auto wrong = [&](const std::string& expected) {
        Fail(file, "field \"" + where + "\" (" + type.FullName() + ") expects " + expected + ", found " + KindOf(v));
    };
    switch (s.kind) {
        case rt::StorageKind::Scalar: {
            // Enums are stored as numbers, so a member's name given as text is refused. Whether
            // the number matches a declared member is not tested.
            if (type.IsEnum()) {
                if (!v.is_number_integer()) wrong("an integer");
                return;
            }
            switch (type.Code()) {
                case rt::TypeCode::Boolean:
                    if (!v.is_boolean()) wrong("a boolean");
                    return;
                case rt::TypeCode::SByte: case rt::TypeCode::Byte: case rt::TypeCode::Int16: case rt::TypeCode::UInt16:
                case rt::TypeCode::Int32: case rt::TypeCode::UInt32: case rt::TypeCode::Int64: case rt::TypeCode::UInt64:
                    if (!v.is_number_integer()) wrong("an integer");
                    if (!IntegerFits(type.Code(), v))
                        Fail(file, "field \"" + where + "\" (" + type.FullName() + "): " + v.dump() + " is out of range");
                    return;
                case rt::TypeCode::Single: case rt::TypeCode::Double:
                    if (v.is_number()) return;
                    // JSON has no literals for these three values, so they are written as texts.
                    if (v.is_string() && (v == "NaN" || v == "Infinity" || v == "-Infinity")) return;
                    wrong("a number");
                    return;
                case rt::TypeCode::String:
                    if (!v.is_string() && !v.is_null()) wrong("a text");
                    return;
                default: return;  // a dynamic value takes anything
            }
        }
        case rt::StorageKind::Inline:
            if (!v.is_object()) wrong("an object");
            CheckFields(v, type, file, where);
            return;
        case rt::StorageKind::Reference:
            if (!IsReferenceValue(v)) wrong("a reference ({\"ref\"|\"resource\"|\"template\": \"path\"} or null)");
            return;
        case rt::StorageKind::Sequence: {
            // Entries are checked one by one with their index in the path; an empty array passes.
            if (!v.is_array()) wrong("an array");
            const rt::Storage& e = s.element();
            for (size_t i = 0; i < v.size(); ++i) CheckValue(e, v[i], file, where + "[" + std::to_string(i) + "]");
            return;
        }
        case rt::StorageKind::Opaque:
            Fail(file, "field \"" + where + "\" (" + type.FullName() + ") cannot be loaded from data");
    }
}

std::string Join(const std::string& where, const std::string& name) { return where.empty() ? name : where + "." + name; }

// A current name wins over a former one: the attributes are searched only when no field has the
// given name. Static and non-serialized fields give null, so callers report them as unknown.
const rt::FieldInfo* FindField(const rt::TypeInfo& type, const std::string& name) {
    const rt::FieldInfo* f = type.GetField(name, kAllFields);
    if (!f)
        for (const rt::FieldInfo* candidate : type.GetFields(kAllFields))
            if (const auto* former = candidate->GetAttribute<FormerFieldName>(); former && former->Name() == name) {
                f = candidate;
                break;
            }
    return f && !f->IsStatic() && f->IsSerialized() ? f : nullptr;
}

// A reference field waiting for the whole tree to exist.
struct PendingRef {
    std::weak_ptr<const Object> keep;  // the object holding the field
    // Not owning. When the holder is an engine Object, `keep` tells whether this pointer may still
    // be used; for other targets `keep` is empty from the start.
    rt::Object* target;
    const rt::FieldInfo* field;
    // A copy, so the entry does not depend on the JSON it was read from.
    json desc;
    std::string where;
};

// State of one build pass. A nested template gets a context of its own, so its paths are resolved
// inside that template and not in the file that uses it.
struct BuildContext {
    std::string file;
    // Chooses how FindAtPath reads a path: from a named top object in a scene, or from the root in
    // a template.
    bool scene = false;
    // Nodes built without a parent, in file order; reference paths start from these.
    std::vector<GameObject*> tops;
    std::vector<PendingRef> refs;
    // Stored-call lists, bound once the tree exists (same shape: the field and its data).
    std::vector<PendingRef> calls;
    // Components that check their data once the whole tree is set (see load_validation.h).
    std::vector<std::weak_ptr<Object>> validated;
};

// Runs the data checks of the components built in this pass, in build order.
void ValidateAll(BuildContext& ctx) {
    auto pending = std::move(ctx.validated);
    ctx.validated.clear();
    for (auto& w : pending) {
        // An earlier check may have destroyed a later component, hence the weak pointers and the
        // IsAlive test. The locked pointer also keeps the object in memory during its own check.
        auto o = w.lock();
        if (!o || !o->IsAlive()) continue;
        if (auto* v = dynamic_cast<ILoadValidated*>(o.get())) v->OnLoadValidate(ctx.file);
    }
}

// Sets the plain fields at once and queues the reference fields and stored-call lists (`calls` is
// null where no scene objects exist to call).
void ApplyFields(const json& fields, const rt::TypeInfo& type, rt::Object& target, const std::string& file,
                 const std::string& where, std::vector<PendingRef>& refs, std::vector<PendingRef>* calls) {
    // Gathers what can be set now, so that it goes through the JSON reader in one call after the
    // loop.
    json plain = json::object();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const rt::FieldInfo* f = FindField(type, it.key());
        if (!f) Fail(file, "unknown field \"" + Join(where, it.key()) + "\" in " + type.FullName());
        const bool isCalls = HoldsStoredCalls(f->GetStorage());
        if (isCalls && !calls) Fail(file, "field \"" + Join(where, it.key()) + "\": a settings object cannot call scene objects");
        if (isCalls || HoldsReferences(f->GetStorage())) {
            // Takes a weak pointer where the target is an engine Object, so that later passes can
            // notice its destruction.
            auto* eo = dynamic_cast<const Object*>(&target);
            (isCalls ? *calls : refs)
                .push_back({eo ? eo->weak_from_this() : std::weak_ptr<const Object>{}, &target, f, *it, Join(where, it.key())});
        } else {
            plain[f->Name()] = *it;  // under the field's own name when the data uses a former one
        }
    }
    if (plain.empty()) return;
    try {
        // Failures of any standard exception type are rethrown as LoadError, the type that
        // Prefab::Instantiate catches, with the type and place added.
        rt::JsonUtility::FromJsonOverwrite(plain.dump(), type, type.FromObject(&target));
    } catch (const std::exception& e) {
        Fail(file, "fields of " + type.FullName() + (where.empty() ? "" : " at \"" + where + "\"") + ": " + e.what());
    }
}

// The inner fault an outer message carries: " (<file>: <field>: <what>)".
std::string Because(const std::string& inner) { return inner.empty() ? "" : " (" + inner + ")"; }

// The object at a reference path of the file being built; null when there is none.
GameObject* FindAtPath(const BuildContext& ctx, const std::string& path) {
    // The first segment names a top object and the rest is searched below it:
    // "Canvas/Panel/Button" splits into "Canvas" and "Panel/Button". With duplicate names the
    // first top object decides, even if the rest is missing under it and present under another.
    if (ctx.scene) {
        const size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
        for (GameObject* g : ctx.tops)
            if (g->name() == first) {
                Transform* t = rest.empty() ? g->transform() : g->transform()->Find(rest);
                return t ? t->gameObject() : nullptr;
            }
        return nullptr;
    }
    // In a template the path is relative to the root, whose own name is not part of it; an empty
    // path means the root itself.
    if (ctx.tops.empty()) return nullptr;
    Transform* t = path.empty() ? ctx.tops[0]->transform() : ctx.tops[0]->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Turns one checked reference into an object. Null stays null, "resource" and "template" go
// through Resources, and the remaining key, "ref", is looked up in the tree being built. Anything
// that cannot be found throws, so a null result means the data said null.
std::shared_ptr<rt::Object> Resolve(const json& desc, const rt::TypeInfo& declared, const BuildContext* ctx,
                                    const std::string& file, const std::string& where) {
    if (desc.is_null()) return nullptr;
    const std::string& key = desc.begin().key();
    const std::string path = desc.begin()->get<std::string>();
    // Has a return type although Fail throws, so that `return fault(...)` fits this function.
    auto fault = [&](const std::string& why) -> std::shared_ptr<rt::Object> {
        Fail(file, "field \"" + where + "\": " + why);
    };
    if (key == "resource") {
        auto o = Resources::Load(path, declared);
        if (!o) return fault("no settings object \"" + path + "\" of type " + declared.FullName() + Because(Resources::LastError()));
        return o;
    }
    if (key == "template") {
        auto p = Resources::LoadPrefab(path);
        if (!p) return fault("no template \"" + path + "\"" + Because(Resources::LastError()));
        return p;
    }
    // Without a context there is no tree to search, which is the case for settings objects.
    if (!ctx) return fault("a settings object cannot refer to scene objects");
    GameObject* found = FindAtPath(*ctx, path);
    if (!found) return fault("no object at \"" + path + "\"");
    // A field declared as a game object type takes the object itself; otherwise the declared type
    // is looked up among its components.
    if (declared.IsAssignableFrom(found->GetType())) return found->shared_from_this();
    if (Component* c = found->GetComponent(declared)) return c->shared_from_this();
    return fault("the object at \"" + path + "\" has no " + declared.FullName());
}

void ResolveAll(std::vector<PendingRef>& refs, const BuildContext* ctx, const std::string& file) {
    for (auto& r : refs) {
        if (r.keep.expired() && dynamic_cast<Object*>(r.target)) continue;  // destroyed meanwhile
        const rt::Storage& s = r.field->GetStorage();
        rt::Value value;
        if (s.kind == rt::StorageKind::Reference) {
            value = rt::Value(Resolve(r.desc, s.type(), ctx, file, r.where));
        } else {
            // With this attribute a faulty entry is reported and skipped, and later entries move
            // up: of three references with a bad second one, the list keeps two. Null entries are
            // no fault and stay. Without the attribute the first bad entry ends the build.
            const bool leaveOut = r.field->GetAttribute<LeaveOutFaultyEntries>() != nullptr;
            rt::Value::List list;
            for (size_t i = 0; i < r.desc.size(); ++i) {
                try {
                    list.push_back(rt::Value(
                        Resolve(r.desc[i], s.element().type(), ctx, file, r.where + "[" + std::to_string(i) + "]")));
                } catch (const LoadError& e) {
                    if (!leaveOut) throw;
                    LoadFaults::Report(file, std::string(e.what()) + "; left out", false);
                }
            }
            value = rt::Value(std::move(list));
        }
        // Assignment can still refuse the value; its error is given the field path and becomes a
        // LoadError.
        try {
            r.field->SetValue(r.target, value);
        } catch (const std::exception& e) {
            Fail(file, "field \"" + r.where + "\": " + e.what());
        }
    }
    refs.clear();
}

rt::Value ArgumentValue(const json& v) {
    if (v.is_boolean()) return rt::Value(v.get<bool>());
    // Integers that fit int64 stay integers. A larger unsigned one, such as 9223372036854775808,
    // falls through to the next line and becomes a double, because the signed conversion would
    // make it negative.
    if (v.is_number_integer() && !(v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())))
        return rt::Value(v.get<int64_t>());
    if (v.is_number()) return rt::Value(v.get<double>());
    if (v.is_string()) return rt::Value(v.get<std::string>());
    return {};
}

// Binds the stored-call lists of the tree (stored_calls.h); the first binding that cannot be
// made fails the build.
void BindAllCalls(BuildContext& ctx) {
    for (auto& p : ctx.calls) {
        if (p.keep.expired()) continue;  // destroyed meanwhile
        // FromObject turns the base pointer into the address of the declaring type, which the
        // field's address is computed from.
        auto* list = static_cast<StoredCalls*>(p.field->Address(p.field->DeclaringType().FromObject(p.target)));
        // Starts from an empty list, so the bindings are those the data names and nothing the
        // object held before.
        list->Clear();
        for (size_t i = 0; i < p.desc.size(); ++i) {
            const json& c = p.desc[i];
            const std::string at = p.where + "[" + std::to_string(i) + "]";
            const std::string path = c["target"].get<std::string>();
            GameObject* target = FindAtPath(ctx, path);
            if (!target) Fail(ctx.file, "field \"" + at + ".target\": no object at \"" + path + "\"");
            // "target" and "method" are read directly because CheckStoredCalls requires them. An
            // omitted component becomes an empty name and an omitted argument an empty value.
            StoredCalls::Binding binding{c.value("component", std::string()), c["method"].get<std::string>(),
                                   c.contains("argument") ? ArgumentValue(c["argument"]) : rt::Value()};
            if (auto fault = list->Add(binding, *target)) Fail(ctx.file, "field \"" + at + "." + fault->key + "\": " + fault->what);
        }
    }
    ctx.calls.clear();
}

Vector3 ReadVector3(const json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }
Vector2 ReadVector2(const json& v) { return {v[0].get<float>(), v[1].get<float>()}; }

// The loop stops at the first entry that is not a number. For n = 3, both [1, 2] and [1, 2, "x"]
// fail, and the message shows the value found.
void CheckNumbers(const json& v, size_t n, const std::string& file, const std::string& where) {
    bool ok = v.is_array() && v.size() == n;
    for (size_t i = 0; ok && i < n; ++i) ok = v[i].is_number();
    if (!ok) Fail(file, "\"" + where + "\" expects an array of " + std::to_string(n) + " numbers, found " + v.dump());
}

// Declared ahead because ApplyNode and BuildNode call each other, one level of the tree at a time.
GameObject* BuildNode(World& world, const json& node, Transform* parent, BuildContext& ctx);

// Sets what a node says about an object that exists already (new or instantiated from a template).
void ApplyNode(World& world, GameObject* g, const json& node, BuildContext& ctx) {
    if (node.contains("name")) g->set_name(node["name"].get<std::string>());
    if (node.contains("layer")) g->set_layer(node["layer"].get<int>());
    if (node.contains("tag")) g->set_tag(node["tag"].get<std::string>());
    if (node.contains("rect")) {
        auto* rt = dynamic_cast<RectTransform*>(g->transform());
        if (!rt) rt = g->AddComponent<RectTransform>();
        const json& r = node["rect"];
        if (r.contains("anchorMin")) rt->set_anchorMin(ReadVector2(r["anchorMin"]));
        if (r.contains("anchorMax")) rt->set_anchorMax(ReadVector2(r["anchorMax"]));
        if (r.contains("pivot")) rt->set_pivot(ReadVector2(r["pivot"]));
        if (r.contains("sizeDelta")) rt->set_sizeDelta(ReadVector2(r["sizeDelta"]));
        if (r.contains("anchoredPosition")) rt->set_anchoredPosition(ReadVector2(r["anchoredPosition"]));
    }
    // Read after the rect step, which may add a RectTransform, so that the lines below and the
    // children use the transform the object has now.
    Transform* t = g->transform();
    if (node.contains("position")) t->set_localPosition(ReadVector3(node["position"]));
    if (node.contains("rotation")) t->set_localEulerAngles(ReadVector3(node["rotation"]));
    if (node.contains("scale")) t->set_localScale(ReadVector3(node["scale"]));
    if (node.contains("components")) {
        const json& list = node["components"];
        for (size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            const std::string typeName = c["type"].get<std::string>();
            const rt::TypeInfo* type = rt::TypeRegistry::Instance().FindByFullName(typeName);
            Component* added = type ? g->AddComponent(*type) : nullptr;
            if (!added) Fail(ctx.file, "cannot add the component \"" + typeName + "\" to \"" + g->name() + "\"");
            // Applies to behaviours; on other components the setting has no effect.
            if (c.contains("enabled"))
                if (auto* b = dynamic_cast<Behaviour*>(added)) b->set_enabled(c["enabled"].get<bool>());
            // The prefix puts object and component into messages, as in "Player/Health.speed".
            // References and calls are queued here, since their targets may not exist yet.
            if (c.contains("fields"))
                ApplyFields(c["fields"], added->GetType(), *added, ctx.file, g->name() + "/" + type->Name(), ctx.refs, &ctx.calls);
            if (dynamic_cast<ILoadValidated*>(added)) ctx.validated.push_back(added->weak_from_this());
        }
    }
    // For a node made from a template these children are added to those the template brought
    // along.
    if (node.contains("children"))
        for (const json& child : node["children"]) BuildNode(world, child, t, ctx);
    // Applied last, when the node's components and children are already in place.
    if (node.contains("active")) g->SetActive(node["active"].get<bool>());
}

// Creates the object or instantiates a template, then applies the node on top, so values in the
// node override those of the template. The template has finished its own references, calls and
// validation by then.
GameObject* BuildNode(World& world, const json& node, Transform* parent, BuildContext& ctx) {
    GameObject* g = nullptr;
    if (node.contains("template")) {
        auto prefab = Resources::LoadPrefab(node["template"].get<std::string>());
        if (!prefab) Fail(ctx.file, "no template \"" + node["template"].get<std::string>() + "\"" + Because(Resources::LastError()));
        g = prefab->Instantiate(parent);
        // Instantiate reports its fault and returns null instead of throwing; this turns it back
        // into a LoadError so that the enclosing build fails too.
        if (!g)
            Fail(ctx.file, "the template \"" + node["template"].get<std::string>() + "\" failed to build" +
                               Because(LoadFaults::Last()));
    } else {
        g = world.CreateGameObject(node.value("name", std::string("New Game Object")), parent);
    }
    // Must come before the references are resolved, because FindAtPath starts from this list.
    if (!parent) ctx.tops.push_back(g);
    ApplyNode(world, g, node, ctx);
    return g;
}

}  // namespace

// Throws LoadError for a file that cannot be opened as well as for bad content, so callers handle
// one exception type.
nlohmann::json ReadJsonFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(file + ": file not found");
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return rt::ReadJson(ss.str());
    } catch (const rt::JsonReadError& e) {
        // Malformed text and numbers out of range alike: "<file>: <field>: <what>".
        throw LoadError(file + ": " + (e.field().empty() ? "" : e.field() + ": ") + "bad JSON: " + e.reason());
    }
}

// Checks an object's members against the serialized fields of `type`; an unknown name is an error,
// so misspelt fields do not pass unnoticed. Fields missing from the data are accepted. CheckValue
// calls back here for inline objects, with `where` as the prefix.
void CheckFields(const json& fields, const rt::TypeInfo& type, const std::string& file, const std::string& where) {
    if (!fields.is_object()) Fail(file, "\"" + (where.empty() ? std::string("fields") : where) + "\" must be an object");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (where.empty() && it.key() == "$type") continue;
        const rt::FieldInfo* f = FindField(type, it.key());
        if (!f) Fail(file, "unknown field \"" + Join(where, it.key()) + "\" in " + type.FullName());
        CheckValue(f->GetStorage(), *it, file, Join(where, it.key()));
    }
}

// Checks a node and its children recursively without creating anything. ApplyNode and BuildNode
// read these keys unguarded, so a key added there needs its check and its entry in `keys` here.
void CheckNode(const json& node, const std::string& file, const std::string& where) {
    static const char* const keys[] = {"name", "active", "layer", "tag", "position", "rotation", "scale",
                                       "rect", "components", "children", "template"};
    if (!node.is_object()) Fail(file, "object \"" + where + "\" must be a JSON object");
    // `where` already ends in a slash for a child, so this gives "Canvas/Panel". A node without a
    // usable name appears as "?".
    const std::string here = where + (node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "?");
    for (auto it = node.begin(); it != node.end(); ++it)
        if (std::find(std::begin(keys), std::end(keys), it.key()) == std::end(keys))
            Fail(file, "unknown key \"" + it.key() + "\" in object \"" + here + "\"");
    // `ok` is evaluated before the call, so each use below repeats the contains test to avoid
    // indexing an absent key.
    auto expect = [&](const char* key, bool ok, const char* what) {
        if (node.contains(key) && !ok) Fail(file, "\"" + here + "." + key + "\" expects " + what + ", found " + KindOf(node[key]));
    };
    expect("name", node.contains("name") && node["name"].is_string(), "a text");
    expect("active", node.contains("active") && node["active"].is_boolean(), "a boolean");
    expect("layer", node.contains("layer") && node["layer"].is_number_integer(), "an integer");
    expect("tag", node.contains("tag") && node["tag"].is_string(), "a text");
    expect("template", node.contains("template") && node["template"].is_string(), "a text");
    for (const char* k : {"position", "rotation", "scale"})
        if (node.contains(k)) CheckNumbers(node[k], 3, file, here + "." + k);
    if (node.contains("rect")) {
        const json& r = node["rect"];
        if (!r.is_object()) Fail(file, "\"" + here + ".rect\" expects an object");
        for (auto it = r.begin(); it != r.end(); ++it) {
            static const char* const rectKeys[] = {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"};
            if (std::find_if(std::begin(rectKeys), std::end(rectKeys), [&](const char* k) { return it.key() == k; }) ==
                std::end(rectKeys))
                Fail(file, "unknown key \"" + it.key() + "\" in \"" + here + ".rect\"");
            CheckNumbers(*it, 2, file, here + ".rect." + it.key());
        }
    }
    if (node.contains("components")) {
        const json& list = node["components"];
        if (!list.is_array()) Fail(file, "\"" + here + ".components\" expects an array");
        for (const json& c : list) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                Fail(file, "a component of \"" + here + "\" needs a \"type\" text");
            for (auto it = c.begin(); it != c.end(); ++it)
                if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                    Fail(file, "unknown key \"" + it.key() + "\" in a component of \"" + here + "\"");
            const std::string typeName = c["type"].get<std::string>();
            const rt::TypeInfo* type = rt::TypeRegistry::Instance().FindByFullName(typeName);
            if (!type) Fail(file, "unknown type \"" + typeName + "\" in \"" + here + "\"");
            // Rejects registered types that are no components, and component types that cannot be
            // instantiated, before the build tries to add them.
            if (!rt::TypeOf<Component>().IsAssignableFrom(*type) || !type->CanCreateInstance())
                Fail(file, "type \"" + typeName + "\" in \"" + here + "\" is not a component that can be created");
            if (c.contains("enabled") && !c["enabled"].is_boolean())
                Fail(file, "\"enabled\" of " + typeName + " in \"" + here + "\" expects a boolean");
            if (c.contains("fields")) CheckFields(c["fields"], *type, file, "");
        }
    }
    if (node.contains("children")) {
        const json& kids = node["children"];
        if (!kids.is_array()) Fail(file, "\"" + here + ".children\" expects an array");
        for (const json& k : kids) CheckNode(k, file, here + "/");
    }
}

void CheckScene(const json& scene, const std::string& file) {
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        Fail(file, "a scene file needs an \"objects\" array");
    for (auto it = scene.begin(); it != scene.end(); ++it)
        if (it.key() != "objects") Fail(file, "unknown key \"" + it.key() + "\" in the scene");
    for (const json& n : scene["objects"]) CheckNode(n, file, "");
}

// Fills an object that stands outside any tree. The null call list makes ApplyFields refuse stored
// calls, and the null context makes Resolve refuse "ref" paths, so references can lead to
// resources and templates only.
void ApplySettingsFields(const json& fields, const rt::TypeInfo& type, rt::Object& target, const std::string& file) {
    json own = fields;
    // Removed from a copy because ApplyFields would report it as an unknown field; the caller's
    // data stays as it was.
    own.erase("$type");
    std::vector<PendingRef> refs;
    ApplyFields(own, type, target, file, "", refs, nullptr);
    ResolveAll(refs, nullptr, file);
    // Settings objects that build run-time state from their data (a mixer's groups) do it here.
    if (auto* v = dynamic_cast<ILoadValidated*>(&target)) v->OnLoadValidate(file);
}

// Expects data that CheckScene accepts. All top objects are built before any reference is
// resolved, so objects may refer to each other regardless of their order in the file. A LoadError
// passes through to the caller.
void BuildScene(World& world, const json& scene, const std::string& file) {
    BuildContext ctx;
    ctx.file = file;
    ctx.scene = true;
    for (const json& n : scene["objects"]) BuildNode(world, n, nullptr, ctx);
    ResolveAll(ctx.refs, &ctx, file);
    BindAllCalls(ctx);
    ValidateAll(ctx);
}

}  // namespace loader

// Builds a new tree from the stored root node. A LoadError does not leave this function: it is
// reported to LoadFaults and the result is null, so callers must test it.
GameObject* Prefab::Instantiate(Transform* parent) const {
    World& world = World::Require();
    loader::BuildContext ctx;
    ctx.file = file_;
    // Stays open for the whole build. A template used inside this one opens its own batch
    // meanwhile, so batches have to nest.
    world.BeginActivationBatch();
    GameObject* top = nullptr;
    std::string fault;
    try {
        LoadFaults::Scope loading;
        // Built without a parent on purpose: that is what puts the root into ctx.tops, where
        // FindAtPath starts. Passing `parent` here would leave the list empty and no "ref" could
        // be resolved. The parent is attached right after, before references, calls and
        // validation.
        top = loader::BuildNode(world, root_, nullptr, ctx);
        if (parent) top->transform()->SetParent(parent, false);
        loader::ResolveAll(ctx.refs, &ctx, file_);
        loader::BindAllCalls(ctx);
        loader::ValidateAll(ctx);
    } catch (const LoadError& e) {
        fault = e.what();
    }
    if (!fault.empty()) {
        LoadFaults::Report(file_, fault, true);
        if (top) world.DestroyImmediate(top);
        top = nullptr;
    }
    world.EndActivationBatch();
    return top;
}

}  // namespace engine

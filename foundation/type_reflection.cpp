/*
 * Answers questions about the registered types by walking the registry's modules and filtering by
 * assignability, direct base or generic definition. The asset lookup goes further and yields an
 * object per matching type, preferring one the engine has loaded over a new one. It reaches the
 * engine through hooks kept in a single slot behind a mutex, the only state here. The hooks have
 * to be set before a lookup to take part in it.
 */
#include "foundation/type_reflection.h"

#include <mutex>

#include "foundation/member_reflection.h"
#include "platform/engine/object.h"

namespace Quorim {

namespace {

// `lock` guards `hooks`; both the setter and the lookup hold it while they touch them.
struct HookSlot {
    std::mutex lock;
    AssetInstanceHooks hooks;
};

// The slot is built on first use, so it can be reached even while other static objects are still
// being initialised.
HookSlot& Hooks() {
    static HookSlot slot;
    return slot;
}

std::string LastPiece(std::string_view text, char separator) {
    std::size_t cut = text.rfind(separator);
    return std::string(cut == std::string_view::npos ? text : text.substr(cut + 1));
}

}  // namespace

TypeReflection::Types TypeReflection::GetAllTypes() {
    Types all;
    for (const rt::Module* m : rt::TypeRegistry::Instance().GetModules()) {
        Types types = m->GetTypes();
        all.insert(all.end(), types.begin(), types.end());
    }
    return all;
}

TypeReflection::Types TypeReflection::GetTypesThatImplementsInterface(const rt::TypeInfo& type) {
    Types out;
    for (const rt::TypeInfo* t : GetAllTypes())
        if (type.IsAssignableFrom(*t) && !t->IsInterface() && !t->IsAbstract()) out.push_back(t);
    return out;
}

// Entries are added in the interface loop, while the base test is made once per type. A type with
// a matching base and two interfaces is therefore listed twice, and callers that need distinct
// types must remove the repeats.
TypeReflection::Types TypeReflection::GetAllTypesImplementingOpenGenericInterface(const rt::TypeInfo& openGenericType) {
    Types out;
    for (const rt::TypeInfo* x : GetAllTypes()) {
        const rt::TypeInfo* y = x->BaseType();
        bool baseOk = y && y->IsGenericType() && openGenericType.IsAssignableFrom(*y->GetGenericTypeDefinition());
        for (const rt::TypeInfo* z : x->GetInterfaces()) {
            bool interfaceOk = z->IsGenericType() && openGenericType.IsAssignableFrom(*z->GetGenericTypeDefinition());
            if (baseOk || interfaceOk) out.push_back(x);
        }
    }
    return out;
}

TypeReflection::Types TypeReflection::GetTypesThatImplementsGenericClass(const rt::TypeInfo& type) {
    Types out;
    for (const rt::TypeInfo* x : GetAllTypes()) {
        const rt::TypeInfo* base = x->BaseType();
        // Definitions are compared by address and only for the direct base, so a class derived
        // from a matching class is not listed itself.
        if (base && base->IsGenericType() && base->GetGenericTypeDefinition() == &type) out.push_back(x);
    }
    return out;
}

// A name shorter than the prefix compares unequal and is left out; an empty prefix matches every
// module.
std::vector<const rt::Module*> TypeReflection::ModulesWithPrefix(std::optional<std::string_view> prefix) {
    std::vector<const rt::Module*> out;
    for (const rt::Module* m : rt::TypeRegistry::Instance().GetModules())
        if (!prefix || m->FullName().compare(0, prefix->size(), *prefix) == 0) out.push_back(m);
    return out;
}

void TypeReflection::SetAssetInstanceHooks(AssetInstanceHooks hooks) {
    std::lock_guard lock(Hooks().lock);
    Hooks().hooks = std::move(hooks);
}

std::vector<std::shared_ptr<rt::Object>> TypeReflection::AssetInstances(
    const rt::TypeInfo& target, const std::vector<std::shared_ptr<rt::Object>>& alreadyFound,
    std::optional<std::string_view> prefix, const std::function<bool(const std::shared_ptr<rt::Object>&)>& isT) {
    AssetInstanceHooks hooks;
    {
        // The hooks are copied under the lock and called after its release. A hook that called
        // SetAssetInstanceHooks would otherwise block on a mutex its own thread holds.
        std::lock_guard lock(Hooks().lock);
        hooks = Hooks().hooks;
    }
    std::vector<std::shared_ptr<rt::Object>> result;
    for (const rt::Module* m : ModulesWithPrefix(prefix)) {
        for (const rt::TypeInfo* t : m->GetTypes()) {
            if (!target.IsAssignableFrom(*t) || t->IsAbstract() || t->IsInterface() || t == &target) continue;
            bool found = false;
            for (const auto& a : alreadyFound) {
                auto* live = dynamic_cast<const engine::Object*>(a.get());
                // The type must match exactly: a live object of a derived class does not stand in
                // for its base class, which still gets an instance of its own.
                if (engine::Object::IsAlive(live) && &a->GetType() == t) found = true;
            }
            if (found) continue;
            std::shared_ptr<rt::Object> taken;
            if (hooks.findObjectsOfType)
                for (auto& o : hooks.findObjectsOfType(*t))
                    if (o && isT(o)) {
                        taken = o;
                        break;
                    }
            // Nothing loaded was usable, so one is made: by the engine's hook if set, else by the
            // type's own factory. A null result, or one that fails `isT`, is dropped without an
            // error.
            if (!taken) taken = hooks.createSettingsAsset ? hooks.createSettingsAsset(*t) : t->CreateInstance();
            if (taken && isT(taken)) result.push_back(std::move(taken));
        }
    }
    return result;
}

std::string TypeReflection::GetSimpleName(const rt::TypeInfo& t) {
    std::string text = t.FullName();
    if (IntrospectionExtensions::IsList(&t)) {
        // For a text ending in "[Ns.Item]" the part after the bracket is "Ns.Item]", its last
        // piece is "Item]", and pop_back removes the bracket to leave "Item".
        std::size_t open = text.find('[');
        std::string piece = LastPiece(std::string_view(text).substr(open + 1), '.');
        if (!piece.empty()) piece.pop_back();
        return "List<" + piece + ">";
    }
    return LastPiece(LastPiece(text, '.'), '+');
}

// Follows base classes only, not interfaces, and a null `toCheck` gives false.
bool TypeReflection::IsSubclassOfRawGeneric(const rt::TypeInfo* toCheck, const rt::TypeInfo& generic) {
    const rt::TypeInfo& root = rt::TypeOf<rt::Object>();
    for (; toCheck && toCheck != &root; toCheck = toCheck->BaseType()) {
        const rt::TypeInfo* cur = toCheck->IsGenericType() ? toCheck->GetGenericTypeDefinition() : toCheck;
        if (!cur->IsGenericType()) continue;
        // Looked up only once a generic class is met, so a non-generic `generic` gives false for a
        // chain without generic classes and throws for others. Comparing definitions makes the
        // type arguments irrelevant.
        const rt::TypeInfo* definition = generic.GetGenericTypeDefinition();
        if (!definition) throw rt::InvalidOperationException("This operation is only valid on generic types.");
        if (definition == cur->GetGenericTypeDefinition()) return true;
    }
    return false;
}

}  // namespace Quorim

#pragma once
// A process-wide bus of named events. Handlers run in registration order; a handler whose listener
// was disposed is dropped at the next trigger of its event. Values travel untyped (rt::Value) and
// reach each handler converted to its type: the value itself when it is one, else through the
// runtime's general conversion, else the type's default.
//
// Main thread only: the tables are static and unlocked.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/runtime/type_registry.h"
#include "services/events/cloneable.h"
#include "services/events/handler.h"

namespace Quorim::Services::DevTools::Event {

struct EventdispatcherVersion {
    static constexpr const char* Version = "1.0.1-preview.3";
};

class EventDispatcher {
public:
    template <class T>
    static int Listen(std::shared_ptr<IListenerRef> listener, const std::string& eventName, std::function<void(T)> action,
                      std::function<bool(const T&)> filter = nullptr) {
        std::function<void(T)> run = std::move(action);
        if (filter) {
            run = [inner = std::move(run), filter = std::move(filter)](T value) {
                if (filter(value)) inner(std::move(value));
            };
        }
        auto untyped = [run = std::move(run)](const rt::Value& value) { run(ConvertTo<T>(value)); };
        return Add(std::move(listener), eventName, std::move(untyped));
    }

    // 1 removed; -1 no handler list for that name; -2 no handler with that id under it.
    static int Unlisten(const std::string& eventName, int handlerId);
    // A handler that throws stops the trigger; the exception reaches the caller.
    static void Trigger(const std::string& eventName, const rt::Value& value = {});
    // The next handler id (1, 2, 3, ... for the process).
    static int GetId();

    // A copy of an object that can clone itself, else the value itself.
    template <class T> static T GetValue(const T& value) {
        if constexpr (std::is_same_v<T, rt::Value>) {
            const auto* object = value.template TryGet<std::shared_ptr<rt::Object>>();
            const auto* cloneable = object ? dynamic_cast<const ICloneable*>(object->get()) : nullptr;
            return cloneable ? rt::Value(cloneable->Clone()) : value;
        } else if constexpr (rt::detail::IsSharedPtr<T>::value) {
            const auto* cloneable = dynamic_cast<const ICloneable*>(value.get());
            return cloneable ? std::dynamic_pointer_cast<typename T::element_type>(cloneable->Clone()) : value;
        } else {
            return value;
        }
    }

    template <class T> static T ConvertTo(const rt::Value& value) {
        if constexpr (std::is_same_v<T, rt::Value>) {
            return value;
        } else if constexpr (rt::detail::IsSharedPtr<T>::value) {
            // Objects do not take part in the general conversion: either a T or nothing.
            const auto* object = value.TryGet<std::shared_ptr<rt::Object>>();
            return object ? std::dynamic_pointer_cast<typename T::element_type>(*object) : T{};
        } else {
            const rt::TypeInfo* type = value.Type();
            const rt::TypeInfo& target = rt::TypeOf<T>();
            if (type == &target) return rt::ValueCast<T>(value);
            if (type && rt::IsConvertibleType(*type)) return rt::ValueCast<T>(rt::ChangeType(value, target));
            return T{};
        }
    }

    // Forgets every handler and restarts the ids (tests).
    static void ResetForTesting();

private:
    using HandlerList = std::vector<std::shared_ptr<Handler>>;
    static int Add(std::shared_ptr<IListenerRef> listener, const std::string& eventName,
                   std::function<void(const rt::Value&)> action);
};

}  // namespace Quorim::Services::DevTools::Event

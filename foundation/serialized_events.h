#pragma once
// The one-argument events that components expose for wiring in data: listeners are called in the
// order they were added. Each named event is a plain subclass with nothing of its own.
// Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace Quorim {

template <class T> class InspectorEvent {
public:
    void AddListener(std::function<void(const T&)> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t GetListenerCount() const { return listeners_.size(); }
    void Invoke(const T& value) const {
        auto copy = listeners_;  // a listener may add or remove listeners
        for (auto& l : copy) l(value);
    }

private:
    std::vector<std::function<void(const T&)>> listeners_;
};

class StringEvent : public InspectorEvent<std::string> {};
class IntEvent : public InspectorEvent<int> {};
class BoolEvent : public InspectorEvent<bool> {};
class FloatEvent : public InspectorEvent<float> {};
class DoubleEvent : public InspectorEvent<double> {};
class Vector2Event : public InspectorEvent<engine::Vector2> {};
class Vector3Event : public InspectorEvent<engine::Vector3> {};
class Vector4Event : public InspectorEvent<engine::Vector4> {};
class SceneObjectEvent : public InspectorEvent<engine::GameObject*> {};
class BehaviourEvent : public InspectorEvent<engine::Behaviour*> {};
class ListBoolEvent : public InspectorEvent<std::vector<bool>> {};
class ListStringEvent : public InspectorEvent<std::vector<std::string>> {};
class ListIntEvent : public InspectorEvent<std::vector<int>> {};
class ListFloatEvent : public InspectorEvent<std::vector<float>> {};
class ListDoubleEvent : public InspectorEvent<std::vector<double>> {};
class ListVector2Event : public InspectorEvent<std::vector<engine::Vector2>> {};
class ListVector3Event : public InspectorEvent<std::vector<engine::Vector3>> {};
class ListVector4Event : public InspectorEvent<std::vector<engine::Vector4>> {};
class ListSceneObjectEvent : public InspectorEvent<std::vector<engine::GameObject*>> {};
class ListBehaviourEvent : public InspectorEvent<std::vector<engine::Behaviour*>> {};

}  // namespace Quorim

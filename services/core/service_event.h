#pragma once
// A parameterless event as the service runtime raises it: handlers run in subscription order and
// stay subscribed; adding first removes an equal handler (same target object and operation), so a
// handler subscribed twice is held once. Main thread only.
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Quorim {

class ServiceEventHandler {
public:
    // Any callable, with the identity by which an equal handler is recognised.
    ServiceEventHandler(const void* target, std::string operation, std::function<void()> call)
        : target_(target), operation_(std::move(operation)), call_(std::move(call)) {}

    // A member function of an object: equal to every handler made for the same object and function.
    template <class T>
    static ServiceEventHandler Of(T* target, void (T::*method)()) {
        return ServiceEventHandler(target, typeid(T).name() + Bytes(method), [target, method] { (target->*method)(); });
    }
    // A free or static function.
    static ServiceEventHandler Of(void (*function)()) {
        return ServiceEventHandler(nullptr, Bytes(function), function);
    }

    void operator()() const { call_(); }
    bool operator==(const ServiceEventHandler& other) const {
        return target_ == other.target_ && operation_ == other.operation_;
    }

private:
    template <class P>
    static std::string Bytes(P pointer) {
        std::string bytes(sizeof pointer, '\0');
        std::memcpy(bytes.data(), &pointer, sizeof pointer);
        return bytes;
    }

    const void* target_;
    std::string operation_;
    std::function<void()> call_;
};

class ServiceEvent {
public:
    void Add(ServiceEventHandler handler) {
        Remove(handler);
        handlers_.push_back(std::move(handler));
    }
    void Remove(const ServiceEventHandler& handler) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (*it == handler) {
                handlers_.erase(it);
                return;
            }
        }
    }
    // Calls the handlers subscribed when the call starts (a handler may unsubscribe itself).
    void Invoke() const {
        const auto snapshot = handlers_;
        for (const auto& h : snapshot) h();
    }
    size_t Count() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    std::vector<ServiceEventHandler> handlers_;
};

}  // namespace Quorim

#pragma once
// A value shared by a test and the threads of its fake servers, read and written only under its
// own lock.
#include <mutex>
#include <utility>

namespace test_support {

template <class T>
class Guarded {
public:
    T Get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void Set(T value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }
    // Runs `change` on the value under the lock; gives what it returns.
    template <class Change>
    auto Update(Change change) {
        std::lock_guard lock(mutex_);
        return change(value_);
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

}  // namespace test_support

#pragma once
// Errors raised by tasks, cancellation and timers, named after the runtime errors callers expect.
#include <exception>
#include <stdexcept>
#include <string>

namespace rt {

// An operation ended because cancellation was requested. Awaiting a cancelled task throws it.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
    using std::runtime_error::runtime_error;
};

// The form stored in a task that ended cancelled.
class TaskCanceledException : public OperationCanceledException {
public:
    TaskCanceledException() : OperationCanceledException("A task was canceled.") {}
    using OperationCanceledException::OperationCanceledException;
};

// Use of a cancellation source after Dispose.
class ObjectDisposedException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A call that is not valid in the object's current state (completing a task twice, for instance).
// A missing object where one was needed (a null callback, an absent instance).
class NullReferenceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class ArgumentOutOfRangeException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// One or more errors of a task, as a task's own error report shows them. Construct it inside the
// handler of the inner error: it keeps that error as its nested exception.
class AggregateException : public std::runtime_error, public std::nested_exception {
public:
    explicit AggregateException(const std::string& innerMessage)
        : std::runtime_error("One or more errors occurred. (" + innerMessage + ")") {}
};

}  // namespace rt

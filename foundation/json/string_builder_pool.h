#pragma once
// A process-wide pool of text builders shared by the JSON writer and parser, so that steady-state
// writing and parsing reuse their buffers. Unbounded.
//
// Threading: safe from any thread (one builder kept per thread, one mutex around the queue).

#include <string>

namespace Quorim {

class StringBuilderPool {
public:
    // A builder from the queue, or a new one when the queue is empty; always empty.
    static std::string Take();
    // Empties the builder (keeping its capacity) and queues it.
    static void Return(std::string&& builder);
};

// Takes a builder for a scope and returns it on the way out, also when an error passes.
class PooledStringBuilder {
public:
    PooledStringBuilder() : m_Builder(StringBuilderPool::Take()) {}
    ~PooledStringBuilder() { StringBuilderPool::Return(std::move(m_Builder)); }
    PooledStringBuilder(const PooledStringBuilder&) = delete;
    PooledStringBuilder& operator=(const PooledStringBuilder&) = delete;

    std::string& operator*() { return m_Builder; }
    std::string* operator->() { return &m_Builder; }

private:
    std::string m_Builder;
};

}  // namespace Quorim

#pragma once
// The memory a parsed document's nodes live in: one arena per parse, handed out in growing blocks
// and given back whole when the last node made from it is gone. Nodes stay ordinary shared nodes
// (std::allocate_shared with ArenaAllocator); each keeps the arena alive, so a member kept after
// its document is dropped stays valid. A hold is taken for each node's memory when it is handed
// out and given back when it is returned (once per node), not for each copy of the allocator.
//
// Threading: one parse allocates from an arena, on one thread; once it has ended, its nodes may be
// released on any thread (the count of holders is atomic then).

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace Quorim::detail {

class NodeArena {
public:
    // A new arena with its first block sized for about `expected` bytes of nodes; one holder.
    static NodeArena* Create(std::size_t expected);
    void* Allocate(std::size_t size, std::size_t align);
    void Retain() noexcept {
        if (m_Building) {
            ++m_BuildHolders;
            return;
        }
        m_Holders.fetch_add(1, std::memory_order_relaxed);
    }
    void Release() noexcept {
        if (m_Building) {
            --m_BuildHolders;  // the builder's own hold keeps the count above zero
            return;
        }
        ReleaseShared();
    }
    // While one thread builds a document no other thread can hold its nodes, so the holds that
    // thread takes and gives back (several for each node made) are counted without atomics and
    // added to the shared count in one step at the end. The builder keeps a hold of its own
    // throughout.
    void BeginBuilding() noexcept { m_Building = true; }
    void EndBuilding() noexcept {
        m_Building = false;
        if (m_BuildHolders > 0) {
            m_Holders.fetch_add(static_cast<std::size_t>(m_BuildHolders), std::memory_order_relaxed);
        } else if (m_BuildHolders < 0) {
            m_Holders.fetch_sub(static_cast<std::size_t>(-m_BuildHolders), std::memory_order_acq_rel);
        }
        m_BuildHolders = 0;
    }

private:
    explicit NodeArena(std::size_t nextBlock) : m_NextBlock(nextBlock) {}
    void Grow(std::size_t atLeast);
    void ReleaseShared() noexcept;

    std::atomic<std::size_t> m_Holders{1};
    bool m_Building = false;
    std::ptrdiff_t m_BuildHolders = 0;
    std::vector<std::unique_ptr<std::byte[]>> m_Blocks;
    std::byte* m_Free = nullptr;
    std::size_t m_Left = 0;
    std::size_t m_NextBlock;
};

// The arena as std::allocate_shared wants it. Copies hold nothing themselves: the memory handed
// out holds the arena until it is given back (a copy lives only inside a node's block, or with the
// caller, who keeps a hold of their own).
template <class T> class ArenaAllocator {
public:
    using value_type = T;

    explicit ArenaAllocator(NodeArena* arena) noexcept : m_Arena(arena) {}
    ArenaAllocator(const ArenaAllocator& other) noexcept = default;
    template <class U> ArenaAllocator(const ArenaAllocator<U>& other) noexcept : m_Arena(other.Arena()) {}
    ArenaAllocator& operator=(const ArenaAllocator&) = delete;

    T* allocate(std::size_t n) {
        T* const at = static_cast<T*>(m_Arena->Allocate(n * sizeof(T), alignof(T)));
        m_Arena->Retain();
        return at;
    }
    // The memory itself goes back with the arena.
    void deallocate(T*, std::size_t) noexcept { m_Arena->Release(); }
    NodeArena* Arena() const noexcept { return m_Arena; }

    template <class U> bool operator==(const ArenaAllocator<U>& other) const noexcept {
        return m_Arena == other.Arena();
    }

private:
    NodeArena* m_Arena;
};

}  // namespace Quorim::detail

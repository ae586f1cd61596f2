/*
 * Serves node memory by moving a pointer through blocks whose size doubles up to a limit, and
 * frees them together when the last hold is given back. Allocate calls Grow when the current block
 * is too short; what was left in that block stays unused.
 */
#include "foundation/json/node_arena.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace Quorim::detail {
namespace {
constexpr std::size_t kSmallestBlock = 1024;
constexpr std::size_t kLargestBlock = std::size_t{4} << 20;
}  // namespace

NodeArena* NodeArena::Create(std::size_t expected) {
    // The first block lives in the same allocation, right after the arena (a small document then
    // costs one allocation).
    const std::size_t first = std::clamp(expected, kSmallestBlock, kLargestBlock);
    void* memory = ::operator new(sizeof(NodeArena) + first);
    auto* arena = new (memory) NodeArena(std::min(first * 2, kLargestBlock));
    arena->m_Free = reinterpret_cast<std::byte*>(arena + 1);
    arena->m_Left = first;
    return arena;
}

void* NodeArena::Allocate(std::size_t size, std::size_t align) {
    // The mask needs a power-of-two alignment: at an address ending in hex 6 with align 8,
    // misalign is 6 and pad is 2.
    auto misalign = reinterpret_cast<std::uintptr_t>(m_Free) & (align - 1);
    std::size_t pad = misalign ? align - misalign : 0;
    if (pad + size > m_Left) {
        // The extra align bytes cover the largest padding, so the request fits wherever the new
        // block starts.
        Grow(size + align);
        misalign = reinterpret_cast<std::uintptr_t>(m_Free) & (align - 1);
        pad = misalign ? align - misalign : 0;
    }
    std::byte* at = m_Free + pad;
    m_Free = at + size;
    m_Left -= pad + size;
    return at;
}

void NodeArena::ReleaseShared() noexcept {
    if (m_Holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        this->~NodeArena();
        ::operator delete(this);
    }
}

void NodeArena::Grow(std::size_t atLeast) {
    const std::size_t size = std::max(m_NextBlock, atLeast);
    m_Blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
    m_Free = m_Blocks.back().get();
    m_Left = size;
    m_NextBlock = std::min(size * 2, kLargestBlock);
}

}  // namespace Quorim::detail

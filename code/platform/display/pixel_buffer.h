#pragma once
// Storage for 32-bit pixels that a decoder fills completely: growing it leaves the new pixels
// unwritten instead of zeroing them first. Same thread rules as std::vector.
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Qorv::Platform {

// An allocator whose value-less construct default-initialises (for integers: leaves them unwritten).
template <class T>
struct NoInitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = NoInitAllocator<U>;
    };
    NoInitAllocator() = default;
    template <class U>
    NoInitAllocator(const NoInitAllocator<U>&) noexcept {}

    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// ARGB pixels (alpha in the top byte), row-major, top row first.
using PixelBuffer = std::vector<std::uint32_t, NoInitAllocator<std::uint32_t>>;

} // namespace Qorv::Platform

#include "platform/display/pixel_buffer.h"

#include <sys/mman.h>

#include <cstdint>

namespace Qorv::Platform {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

// Asks for huge pages over the whole 2 MiB pages inside the block, before anything is written to it. A
// hint only: where the system has none to give, the block is faulted in page by page as before.
void AdviseHugePages(void* block, std::size_t bytes)
{
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

} // namespace

std::unique_ptr<std::uint32_t[]> PixelBuffer::Allocate(std::size_t count)
{
    if (count == 0) return nullptr;
    std::unique_ptr<std::uint32_t[]> block(new std::uint32_t[count]);
    const std::size_t bytes = count * sizeof(std::uint32_t);
    if (bytes >= kHugePage) AdviseHugePages(block.get(), bytes);
    return block;
}

} // namespace Qorv::Platform

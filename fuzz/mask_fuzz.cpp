// Feeds arbitrary bytes to the mask reader (a one-bit grey PNG into a bit set), as the resource manager
// hands a ".mask" file to it, and reads every bit of a mask that loads.
#include "qorv/filesystem/a_mem_file.h"
#include "qorv/gfx/a_mask.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Qorv::aFileSystem::aMemFile file;
    if (size)
        std::memcpy(file.Allocate(static_cast<std::uint32_t>(size)), data, size);
    Qorv::aMask mask;
    if (!mask.Load(file, L"fuzz", nullptr, nullptr))
        return 0;
    if (mask.mMask->size() != std::size_t(mask.mMaskWidth) * mask.mMaskHeight)
        std::abort();
    std::size_t set = 0;
    for (std::uint32_t y = 0; y < mask.mMaskHeight; ++y)
        for (std::uint32_t x = 0; x < mask.mMaskWidth; ++x)
            set += mask.CheckPosition(int(x), int(y));
    if (set != mask.mMask->count())
        std::abort();
    return 0;
}

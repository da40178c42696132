// Feeds arbitrary bytes to the JNG converter: header, chunk walk, JPEG colour stream, zlib alpha with
// its row filters, and the TGA it writes.
#include "qorv/gfx/a_jng2tga.h"

#include <cstddef>
#include <cstdint>

namespace {

std::uint32_t ReadBE32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Large pictures whose colour stream is mostly missing spend the run decoding filler rows; inputs
    // that claim more than 2048 × 2048 pixels are passed over.
    if (size >= 24 && std::uint64_t(ReadBE32(data + 16)) * ReadBE32(data + 20) > 2048ull * 2048ull) return 0;
    Qorv::aJng2Tga converter;
    std::size_t outSize = 0;
    const std::uint8_t* tga = converter.Processing(data, size, outSize);
    if (tga && outSize > 0) {
        volatile std::uint8_t sink = tga[outSize - 1];
        (void)sink;
    }
    return 0;
}

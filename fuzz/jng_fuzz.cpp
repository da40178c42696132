// Feeds arbitrary bytes to the JNG converter: header, chunk walk, JPEG colour stream, zlib alpha with
// its row filters, and the TGA it writes.
#include "qorv/gfx/a_jng2tga.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Qorv::aJng2Tga converter;
    std::size_t outSize = 0;
    const std::uint8_t* tga = converter.Processing(data, size, outSize);
    if (tga && outSize > 0) {
        volatile std::uint8_t sink = tga[outSize - 1];
        (void)sink;
    }
    return 0;
}

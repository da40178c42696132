#pragma once
// Converts a JNG picture held in memory (JPEG colour + zlib/PNG-filtered alpha) into an uncompressed
// 32-bit bottom-up TGA in memory, for the texture loader that does not read JNG.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Qorv {

class aJng2Tga {
public:
    aJng2Tga() = default;
    aJng2Tga(const aJng2Tga&) = delete;
    aJng2Tga& operator=(const aJng2Tga&) = delete;

    // The first eight bytes are the JNG signature.
    static bool IsJng(const void* data, std::size_t size);

    // Converts; the result stays owned by the converter until the next conversion or its destruction.
    // Null (and outSize 0) on failure.
    const std::uint8_t* Processing(const void* data, std::size_t size, std::size_t& outSize);

    // Undoes one PNG row filter in place (one byte per pixel); `previous` is the row above.
    static void Processing_PNG_Filters(int filterType, std::uint8_t* row, const std::uint8_t* previous,
                                       std::size_t length);

private:
    std::vector<std::uint8_t> mOutput;
};

} // namespace Qorv

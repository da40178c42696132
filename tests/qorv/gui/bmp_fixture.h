#pragma once
// One-bit Windows bitmaps for the region tests, written as common tools write them: a 40-byte info
// header, a two-colour palette, rows from the bottom up padded to 4 bytes, leftmost pixel in the high bit.
#include <cstdint>
#include <string>
#include <vector>

namespace QorvTest {

inline void PutU32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// rows: the picture's rows from the top, '1' for a set bit. firstColour: palette entry 0 (0 black).
inline std::vector<uint8_t> OneBitBmp(const std::vector<std::string>& rows, uint32_t firstColour = 0,
                                      uint32_t infoHeaderSize = 40)
{
    const uint32_t height = static_cast<uint32_t>(rows.size());
    const uint32_t width = height ? static_cast<uint32_t>(rows[0].size()) : 0;
    const uint32_t stride = 4 * ((width + 31) / 32);
    const uint32_t offset = 14 + infoHeaderSize + 8;
    std::vector<uint8_t> bytes(offset + stride * height, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutU32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    PutU32(bytes, 10, offset);
    PutU32(bytes, 14, infoHeaderSize);
    PutU32(bytes, 18, width);
    PutU32(bytes, 22, height);
    bytes[26] = 1; // planes
    bytes[28] = 1; // bits per pixel
    PutU32(bytes, 14 + infoHeaderSize, firstColour);
    PutU32(bytes, 14 + infoHeaderSize + 4, firstColour == 0 ? 0xFFFFFFu : 0);
    for (uint32_t row = 0; row < height; ++row) {
        const std::size_t line = offset + stride * (height - 1 - row);
        for (uint32_t x = 0; x < width; ++x)
            if (rows[row][x] == '1') bytes[line + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    return bytes;
}

} // namespace QorvTest

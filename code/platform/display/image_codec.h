#pragma once
// Decoding of picture files held in memory (PNG, JPEG, BMP, TGA, DDS) into 32-bit pixels, of one-bit
// masks, and the storage rules of the texture formats. Safe on any thread: it touches no GL state.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Qorv::Platform {

// Texture formats by their Direct3D numbers; DXT formats are four-character codes.
enum TextureFormat : std::int32_t {
    kFormatR8G8B8 = 20,
    kFormatA8R8G8B8 = 21,
    kFormatX8R8G8B8 = 22,
    kFormatR5G6B5 = 23,
    kFormatX1R5G5B5 = 24,
    kFormatA1R5G5B5 = 25,
    kFormatA4R4G4B4 = 26,
    kFormatDXT1 = 0x31545844,
    kFormatDXT2 = 0x32545844,
    kFormatDXT3 = 0x33545844,
    kFormatDXT4 = 0x34545844,
    kFormatDXT5 = 0x35545844,
};

bool IsKnownTextureFormat(std::int32_t format);

// Pixels as A8R8G8B8 values (alpha in the top byte), top row first, width × height of them.
struct DecodedImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;
};

// Largest side accepted from a file header (as for JNG pictures); larger claims are refused before
// anything is allocated.
constexpr std::uint32_t kMaxImageSide = 8192;

// Decodes a whole picture file. Every size the header claims is checked against the bytes present (and
// against maxSide, which cannot exceed kMaxImageSide) before the pixels are allocated; a picture cut
// short fails. On failure returns false and a short reason in `error`.
bool DecodeImage(const void* data, std::size_t size, DecodedImage& out, std::string& error,
                 std::uint32_t maxSide = kMaxImageSide);

// A one-bit picture: rows of (width + 7) / 8 bytes, top row first, the leftmost pixel in the high bit.
struct DecodedMask {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> bits;
};

// Decodes a one-bit grey PNG (a mask) with the same checks as DecodeImage; any other PNG fails.
bool DecodeMask(const void* data, std::size_t size, DecodedMask& out, std::string& error,
                std::uint32_t maxSide = kMaxImageSide);

// Applies what storing in `format` keeps of each pixel: 16-bit formats drop the low bits of each
// channel (a 5-bit red of 31 reads as 248), formats without alpha read alpha 255, 1-bit alpha becomes
// 0 or 255. 32-bit, 24-bit and DXT formats keep the pixels as they are.
void StoreInFormat(DecodedImage& image, std::int32_t format);

} // namespace Qorv::Platform

/*
 * Turns a picture of 32-bit pixels into an uncompressed 24-bit BMP: header fields and pixel rows
 * are gathered in one byte vector, low byte first, and written to disk in a single call. Null
 * pixels or a zero side give false before the path is touched.
 */
#include "platform/display/render_device.h"

#include <cstdio>
#include <vector>

namespace Qorv::Platform {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

bool WriteBmp(const std::string& path, uint32_t width, uint32_t height, const uint32_t* argb)
{
    if (!argb || width == 0 || height == 0) return false;
    // Rows are padded to a multiple of four bytes: width 5 gives 15 bytes of pixels, stored as 16.
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * height;
    std::vector<uint8_t> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + imageBytes); // file size
    Put32(out, 0);
    Put32(out, 54);              // pixel offset
    Put32(out, 40);              // info header size
    Put32(out, width);
    Put32(out, height);          // positive: bottom row first
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);               // no compression
    Put32(out, imageBytes);
    Put32(out, 2835);            // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (uint32_t row = height; row-- > 0;) {
        const uint32_t* src = argb + static_cast<size_t>(row) * width;
        for (uint32_t x = 0; x < width; ++x) {
            // Blue, green, red; the alpha byte is dropped.
            out.push_back(static_cast<uint8_t>(src[x]));
            out.push_back(static_cast<uint8_t>(src[x] >> 8));
            out.push_back(static_cast<uint8_t>(src[x] >> 16));
        }
        for (uint32_t pad = width * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose comes first so the file is closed even after a short write, and a failed final flush
    // also gives false.
    return std::fclose(f) == 0 && ok;
}

} // namespace Qorv::Platform

#pragma once
// Picture files made in memory for tests: PNG (libpng), JPEG (libjpeg), BMP, TGA and DDS written byte
// by byte. Pixels are given as ARGB values, top row first.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace QorvTest {

using Bytes = std::vector<std::uint8_t>;

inline void PutLE16(Bytes& b, std::uint32_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
inline void PutLE32(Bytes& b, std::uint32_t v)
{
    PutLE16(b, v & 0xFFFF);
    PutLE16(b, v >> 16);
}

// ARGB pixels, top row first; compressed once, into a buffer of the largest size the image can take.
inline Bytes MakePng(std::uint32_t w, std::uint32_t h, const std::vector<std::uint32_t>& argb)
{
    std::vector<std::uint8_t> rgba(argb.size() * 4);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint32_t p = argb[i];
        rgba[i * 4] = std::uint8_t(p >> 16);
        rgba[i * 4 + 1] = std::uint8_t(p >> 8);
        rgba[i * 4 + 2] = std::uint8_t(p);
        rgba[i * 4 + 3] = std::uint8_t(p >> 24);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) size = 0;
    out.resize(size);
    return out;
}

// RGB pixels (alpha ignored), quality 100.
inline Bytes MakeJpeg(std::uint32_t w, std::uint32_t h, const std::vector<std::uint32_t>& argb)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    jpeg_mem_dest(&c, &mem, &memSize);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<std::uint8_t> row(w * 3);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint32_t p = argb[y * w + x];
            row[x * 3] = std::uint8_t(p >> 16);
            row[x * 3 + 1] = std::uint8_t(p >> 8);
            row[x * 3 + 2] = std::uint8_t(p);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes out(mem, mem + memSize);
    std::free(mem);
    return out;
}

// 24-bit bottom-up BMP.
inline Bytes MakeBmp(std::uint32_t w, std::uint32_t h, const std::vector<std::uint32_t>& argb)
{
    const std::uint32_t stride = (w * 3 + 3) & ~3u;
    Bytes b{'B', 'M'};
    PutLE32(b, 54 + stride * h);
    PutLE32(b, 0);
    PutLE32(b, 54);
    PutLE32(b, 40);
    PutLE32(b, w);
    PutLE32(b, h);
    PutLE16(b, 1);
    PutLE16(b, 24);
    for (int i = 0; i < 6; ++i) PutLE32(b, 0);
    for (std::uint32_t y = h; y-- > 0;) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint32_t p = argb[y * w + x];
            b.push_back(std::uint8_t(p));
            b.push_back(std::uint8_t(p >> 8));
            b.push_back(std::uint8_t(p >> 16));
        }
        for (std::uint32_t pad = w * 3; pad < stride; ++pad) b.push_back(0);
    }
    return b;
}

// 32-bit uncompressed TGA, top-left origin, or rows stored bottom-up with a bottom-left origin.
inline Bytes MakeTga(std::uint32_t w, std::uint32_t h, const std::vector<std::uint32_t>& argb, bool topDown = true)
{
    Bytes b{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutLE16(b, w);
    PutLE16(b, h);
    b.push_back(32);
    b.push_back(topDown ? 0x28 : 0x08); // 8 alpha bits, origin
    for (std::uint32_t i = 0; i < h; ++i) {
        const std::uint32_t y = topDown ? i : h - 1 - i;
        for (std::uint32_t x = 0; x < w; ++x) PutLE32(b, argb[y * w + x]);
    }
    return b;
}

// 32-bit run-length TGA, top-left origin: a run packet for each row's first two pixels when they are
// equal, literal packets for the rest.
inline Bytes MakeTgaRle(std::uint32_t w, std::uint32_t h, const std::vector<std::uint32_t>& argb)
{
    Bytes b{0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutLE16(b, w);
    PutLE16(b, h);
    b.push_back(32);
    b.push_back(0x28);
    for (std::uint32_t y = 0; y < h; ++y) {
        const std::uint32_t* row = argb.data() + std::size_t(y) * w;
        std::uint32_t x = 0;
        if (w >= 2 && row[0] == row[1]) {
            b.push_back(0x81); // two of the same
            PutLE32(b, row[0]);
            x = 2;
        }
        if (x < w) {
            b.push_back(std::uint8_t(w - x - 1)); // the rest as they are
            for (; x < w; ++x) PutLE32(b, row[x]);
        }
    }
    return b;
}

// A PNG chunk with its CRC; its length field may claim more than the data it holds.
inline Bytes PngChunk(const char* type, const Bytes& data, std::uint32_t claimedLength)
{
    Bytes b;
    for (int shift : {24, 16, 8, 0}) b.push_back(std::uint8_t(claimedLength >> shift));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    b.insert(b.end(), typed.begin(), typed.end());
    const std::uint32_t crc = std::uint32_t(crc32(0, typed.data(), uInt(typed.size())));
    for (int shift : {24, 16, 8, 0}) b.push_back(std::uint8_t(crc >> shift));
    return b;
}

inline Bytes PngChunk(const char* type, const Bytes& data)
{
    return PngChunk(type, data, std::uint32_t(data.size()));
}

// A PNG whose header claims w × h pixels, followed by the chunks given and a little deflated data.
inline Bytes PngClaiming(std::uint32_t w, std::uint32_t h, int depth, int colourType, const Bytes& extra = {})
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    for (std::uint32_t v : {w, h})
        for (int shift : {24, 16, 8, 0}) header.push_back(std::uint8_t(v >> shift));
    header.insert(header.end(), {std::uint8_t(depth), std::uint8_t(colourType), 0, 0, 0});
    const Bytes ihdr = PngChunk("IHDR", header);
    png.insert(png.end(), ihdr.begin(), ihdr.end());
    png.insert(png.end(), extra.begin(), extra.end());
    Bytes zeros(64, 0), packed(128);
    uLongf packedSize = packed.size();
    compress(packed.data(), &packedSize, zeros.data(), zeros.size());
    packed.resize(packedSize);
    for (const Bytes& chunk : {PngChunk("IDAT", packed), PngChunk("IEND", {})})
        png.insert(png.end(), chunk.begin(), chunk.end());
    return png;
}

// A 4 × 4 DXT1 picture: colour 0 where the index is 0, colour 1 where it is 1.
inline Bytes MakeDxt1(std::uint16_t colour0, std::uint16_t colour1, std::uint32_t indices)
{
    Bytes b{'D', 'D', 'S', ' '};
    PutLE32(b, 124);
    PutLE32(b, 0x1007); // caps, height, width, pixel format
    PutLE32(b, 4);      // height
    PutLE32(b, 4);      // width
    for (int i = 0; i < 14; ++i) PutLE32(b, 0); // pitch, depth, mip levels, reserved
    PutLE32(b, 32); // pixel format size
    PutLE32(b, 4);  // FOURCC
    b.insert(b.end(), {'D', 'X', 'T', '1'});
    for (int i = 0; i < 5; ++i) PutLE32(b, 0);
    PutLE32(b, 0x1000);
    for (int i = 0; i < 4; ++i) PutLE32(b, 0);
    PutLE16(b, colour0);
    PutLE16(b, colour1);
    PutLE32(b, indices);
    return b;
}

} // namespace QorvTest

#include "platform/display/image_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <stb/stb_image.h>

namespace Qorv::Platform {

namespace {

bool SizeAcceptable(std::uint64_t w, std::uint64_t h)
{
    return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide;
}

std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

std::uint32_t ReadLE32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

// ---- PNG (libpng's simplified reader) ----
bool DecodePng(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = image.message;
        return false;
    }
    if (!SizeAcceptable(image.width, image.height)) {
        png_image_free(&image);
        error = "picture size out of range";
        return false;
    }
    image.format = PNG_FORMAT_BGRA;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    out.width = image.width;
    out.height = image.height;
    out.pixels.resize(std::size_t(out.width) * out.height);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const std::uint8_t* p = bytes.data() + i * 4;
        out.pixels[i] = Argb(p[3], p[2], p[1], p[0]);
    }
    return true;
}

// ---- JPEG (libjpeg, with an error manager that returns instead of ending the process) ----
struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr info)
{
    auto* e = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->jump, 1);
}

void JpegQuiet(j_common_ptr) {}

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error)
{
    jpeg_decompress_struct info{};
    JpegError jerr{};
    info.err = jpeg_std_error(&jerr.base);
    jerr.base.error_exit = JpegErrorExit;
    jerr.base.output_message = JpegQuiet;
    if (setjmp(jerr.jump)) {
        error = jerr.message;
        jpeg_destroy_decompress(&info);
        out.pixels.clear();
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!SizeAcceptable(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        error = "picture size out of range";
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const std::uint32_t w = info.output_width;
    out.width = w;
    out.height = info.output_height;
    out.pixels.resize(std::size_t(w) * out.height);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, w * 3, 1);
    while (info.output_scanline < info.output_height) {
        const std::uint32_t y = info.output_scanline;
        if (jpeg_read_scanlines(&info, row, 1) != 1) {
            jpeg_destroy_decompress(&info);
            error = "scanline missing";
            return false;
        }
        for (std::uint32_t x = 0; x < w; ++x)
            out.pixels[std::size_t(y) * w + x] = Argb(255, row[0][x * 3], row[0][x * 3 + 1], row[0][x * 3 + 2]);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// ---- BMP and TGA (stb's readers) ----
bool DecodeWithStb(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error)
{
    if (size > 0x7FFFFFFF) {
        error = "file too large";
        return false;
    }
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(data, int(size), &w, &h, &n) || !SizeAcceptable(w, h)) {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "picture size out of range";
        return false;
    }
    unsigned char* rgba = stbi_load_from_memory(data, int(size), &w, &h, &n, 4);
    if (!rgba) {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "unreadable picture";
        return false;
    }
    out.width = std::uint32_t(w);
    out.height = std::uint32_t(h);
    out.pixels.resize(std::size_t(w) * h);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const unsigned char* p = rgba + i * 4;
        out.pixels[i] = Argb(p[3], p[0], p[1], p[2]);
    }
    stbi_image_free(rgba);
    return true;
}

// ---- DDS: level 0 of DXT1-5 and uncompressed masked formats ----
std::uint32_t Expand565(std::uint16_t c)
{
    const std::uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return Argb(255, (r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
}

// Decodes the colour half of a DXT block into 16 pixels; `fourColours` forces the opaque palette.
void DecodeColourBlock(const std::uint8_t* block, bool fourColours, std::uint32_t* px)
{
    const std::uint16_t c0 = std::uint16_t(block[0] | (block[1] << 8));
    const std::uint16_t c1 = std::uint16_t(block[2] | (block[3] << 8));
    std::uint32_t palette[4];
    palette[0] = Expand565(c0);
    palette[1] = Expand565(c1);
    auto channel = [](std::uint32_t c, int shift) { return int((c >> shift) & 0xFF); };
    auto mix = [&](int wa, int wb, int div) {
        std::uint32_t v = 0xFF000000u;
        for (int shift : {16, 8, 0})
            v |= std::uint32_t((channel(palette[0], shift) * wa + channel(palette[1], shift) * wb) / div) << shift;
        return v;
    };
    if (fourColours || c0 > c1) {
        palette[2] = mix(2, 1, 3);
        palette[3] = mix(1, 2, 3);
    } else {
        palette[2] = mix(1, 1, 2);
        palette[3] = 0; // transparent black
    }
    const std::uint32_t bits = ReadLE32(block + 4);
    for (int i = 0; i < 16; ++i)
        px[i] = palette[(bits >> (2 * i)) & 3];
}

void SetAlpha(std::uint32_t& p, std::uint32_t a)
{
    p = (p & 0x00FFFFFFu) | (a << 24);
}

bool DecodeDds(const std::uint8_t* data, std::size_t size, DecodedImage& out, std::string& error)
{
    if (size < 128) {
        error = "DDS header truncated";
        return false;
    }
    const std::uint8_t* h = data + 4;
    const std::uint32_t height = ReadLE32(h + 8), width = ReadLE32(h + 12);
    const std::uint8_t* pf = h + 72; // DDS_PIXELFORMAT
    const std::uint32_t pfFlags = ReadLE32(pf + 4), fourCC = ReadLE32(pf + 8), bitCount = ReadLE32(pf + 12);
    const std::uint32_t rMask = ReadLE32(pf + 16), gMask = ReadLE32(pf + 20), bMask = ReadLE32(pf + 24),
                        aMask = ReadLE32(pf + 28);
    if (!SizeAcceptable(width, height)) {
        error = "picture size out of range";
        return false;
    }
    const std::uint8_t* body = data + 128;
    const std::size_t bodySize = size - 128;
    out.width = width;
    out.height = height;
    out.pixels.assign(std::size_t(width) * height, 0);

    if (pfFlags & 0x4) { // FOURCC
        int kind = 0;
        if (fourCC == std::uint32_t(kFormatDXT1)) kind = 1;
        else if (fourCC == std::uint32_t(kFormatDXT2) || fourCC == std::uint32_t(kFormatDXT3)) kind = 3;
        else if (fourCC == std::uint32_t(kFormatDXT4) || fourCC == std::uint32_t(kFormatDXT5)) kind = 5;
        if (!kind) {
            error = "unsupported DDS compression";
            return false;
        }
        const std::size_t blockBytes = kind == 1 ? 8 : 16;
        const std::size_t bw = (width + 3) / 4, bh = (height + 3) / 4;
        if (bw * bh * blockBytes > bodySize) {
            error = "DDS data truncated";
            return false;
        }
        std::uint32_t px[16];
        for (std::size_t by = 0; by < bh; ++by)
            for (std::size_t bx = 0; bx < bw; ++bx) {
                const std::uint8_t* block = body + (by * bw + bx) * blockBytes;
                const std::uint8_t* colour = kind == 1 ? block : block + 8;
                DecodeColourBlock(colour, kind != 1, px);
                if (kind == 3) {
                    for (int i = 0; i < 16; ++i) {
                        const std::uint32_t a4 = (block[i / 2] >> ((i & 1) * 4)) & 0xF;
                        SetAlpha(px[i], a4 * 17);
                    }
                } else if (kind == 5) {
                    std::uint32_t a[8];
                    a[0] = block[0];
                    a[1] = block[1];
                    if (a[0] > a[1]) {
                        for (int i = 1; i < 7; ++i) a[i + 1] = ((7 - i) * a[0] + i * a[1]) / 7;
                    } else {
                        for (int i = 1; i < 5; ++i) a[i + 1] = ((5 - i) * a[0] + i * a[1]) / 5;
                        a[6] = 0;
                        a[7] = 255;
                    }
                    std::uint64_t bits = 0;
                    for (int i = 0; i < 6; ++i) bits |= std::uint64_t(block[2 + i]) << (8 * i);
                    for (int i = 0; i < 16; ++i) SetAlpha(px[i], a[(bits >> (3 * i)) & 7]);
                }
                for (int i = 0; i < 16; ++i) {
                    const std::size_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                    if (x < width && y < height) out.pixels[y * width + x] = px[i];
                }
            }
        return true;
    }

    if (!(pfFlags & 0x40) || (bitCount != 16 && bitCount != 24 && bitCount != 32)) { // DDPF_RGB
        error = "unsupported DDS pixel format";
        return false;
    }
    const std::size_t bytesPerPixel = bitCount / 8;
    if (std::size_t(width) * height * bytesPerPixel > bodySize) {
        error = "DDS data truncated";
        return false;
    }
    auto extract = [](std::uint32_t value, std::uint32_t mask) -> std::uint32_t {
        if (!mask) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        const std::uint32_t max = mask >> shift;
        return ((value & mask) >> shift) * 255u / max;
    };
    const bool hasAlpha = (pfFlags & 0x1) && aMask;
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const std::uint8_t* p = body + i * bytesPerPixel;
        std::uint32_t v = 0;
        for (std::size_t b = 0; b < bytesPerPixel; ++b) v |= std::uint32_t(p[b]) << (8 * b);
        out.pixels[i] = Argb(hasAlpha ? extract(v, aMask) : 255, extract(v, rMask), extract(v, gMask),
                             extract(v, bMask));
    }
    return true;
}

} // namespace

bool IsKnownTextureFormat(std::int32_t format)
{
    switch (format) {
    case kFormatR8G8B8: case kFormatA8R8G8B8: case kFormatX8R8G8B8: case kFormatR5G6B5:
    case kFormatX1R5G5B5: case kFormatA1R5G5B5: case kFormatA4R4G4B4: case kFormatDXT1:
    case kFormatDXT2: case kFormatDXT3: case kFormatDXT4: case kFormatDXT5:
        return true;
    default:
        return false;
    }
}

bool DecodeImage(const void* data, std::size_t size, DecodedImage& out, std::string& error)
{
    out = DecodedImage{};
    error.clear();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (!bytes || size < 4) {
        error = "no picture data";
        return false;
    }
    bool ok;
    if (size >= 8 && std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0)
        ok = DecodePng(bytes, size, out, error);
    else if (bytes[0] == 0xFF && bytes[1] == 0xD8)
        ok = DecodeJpeg(bytes, size, out, error);
    else if (std::memcmp(bytes, "DDS ", 4) == 0)
        ok = DecodeDds(bytes, size, out, error);
    else
        ok = DecodeWithStb(bytes, size, out, error); // BMP, TGA
    if (!ok) {
        out = DecodedImage{};
        if (error.empty()) error = "unreadable picture";
    }
    return ok;
}

void StoreInFormat(DecodedImage& image, std::int32_t format)
{
    auto apply = [&](auto fn) {
        for (auto& p : image.pixels) p = fn(p);
    };
    switch (format) {
    case kFormatR8G8B8:
    case kFormatX8R8G8B8:
        apply([](std::uint32_t p) { return p | 0xFF000000u; });
        break;
    case kFormatR5G6B5:
        apply([](std::uint32_t p) { return (p & 0x00F8FCF8u) | 0xFF000000u; });
        break;
    case kFormatX1R5G5B5:
        apply([](std::uint32_t p) { return (p & 0x00F8F8F8u) | 0xFF000000u; });
        break;
    case kFormatA1R5G5B5:
        apply([](std::uint32_t p) { return (p & 0x00F8F8F8u) | ((p >> 31) ? 0xFF000000u : 0u); });
        break;
    case kFormatA4R4G4B4:
        apply([](std::uint32_t p) { return p & 0xF0F0F0F0u; });
        break;
    default:
        break;
    }
}

} // namespace Qorv::Platform

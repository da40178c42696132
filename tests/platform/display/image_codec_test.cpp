#include "platform/display/image_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <vector>

using namespace Qorv::Platform;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A 3 × 2 picture as A8R8G8B8, top row first.
const std::vector<std::uint32_t> kPicture = {0xFFFF0000, 0x8000FF00, 0x000000FF,
                                             0xFF102030, 0xC0FFFFFF, 0xFF000000};

void Put16(Bytes& b, unsigned v) { b.push_back(std::uint8_t(v)); b.push_back(std::uint8_t(v >> 8)); }
void Put32(Bytes& b, std::uint32_t v) { Put16(b, v & 0xFFFF); Put16(b, v >> 16); }

Bytes MakePng()
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 2;
    image.format = PNG_FORMAT_BGRA;
    Bytes bgra;
    for (std::uint32_t p : kPicture) {
        bgra.push_back(std::uint8_t(p));
        bgra.push_back(std::uint8_t(p >> 8));
        bgra.push_back(std::uint8_t(p >> 16));
        bgra.push_back(std::uint8_t(p >> 24));
    }
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, bgra.data(), 0, nullptr);
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, bgra.data(), 0, nullptr));
    out.resize(size);
    return out;
}

Bytes MakeJpeg(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = w;
    info.image_height = h;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    Bytes row;
    for (int x = 0; x < w; ++x) row.insert(row.end(), {r, g, b});
    while (info.next_scanline < info.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// 24-bit BMP, bottom-up rows padded to 4 bytes.
Bytes MakeBmp24()
{
    const int w = 3, h = 2, stride = 12;
    Bytes b = {'B', 'M'};
    Put32(b, 54 + stride * h);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, w);
    Put32(b, h);
    Put16(b, 1);
    Put16(b, 24);
    Put32(b, 0);
    Put32(b, stride * h);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = kPicture[y * w + x];
            b.insert(b.end(), {std::uint8_t(p), std::uint8_t(p >> 8), std::uint8_t(p >> 16)});
        }
        b.insert(b.end(), {0, 0, 0});
    }
    return b;
}

// 32-bit uncompressed TGA; bottom-up unless `topDown`.
Bytes MakeTga32(bool topDown)
{
    Bytes b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(b, 3);
    Put16(b, 2);
    b.push_back(32);
    b.push_back(topDown ? 0x28 : 0x08);
    for (int i = 0; i < 2; ++i) {
        const int y = topDown ? i : 1 - i;
        for (int x = 0; x < 3; ++x) {
            const std::uint32_t p = kPicture[y * 3 + x];
            b.insert(b.end(), {std::uint8_t(p), std::uint8_t(p >> 8), std::uint8_t(p >> 16), std::uint8_t(p >> 24)});
        }
    }
    return b;
}

Bytes DdsHeader(std::uint32_t w, std::uint32_t h, std::uint32_t pfFlags, std::uint32_t fourCC, std::uint32_t bits,
                std::uint32_t r, std::uint32_t g, std::uint32_t bl, std::uint32_t a)
{
    Bytes b = {'D', 'D', 'S', ' '};
    Put32(b, 124);
    Put32(b, 0x1007);
    Put32(b, h);
    Put32(b, w);
    for (int i = 0; i < 14; ++i) Put32(b, 0); // pitch, depth, mips, reserved[11]
    Put32(b, 32);
    Put32(b, pfFlags);
    Put32(b, fourCC);
    Put32(b, bits);
    Put32(b, r);
    Put32(b, g);
    Put32(b, bl);
    Put32(b, a);
    for (int i = 0; i < 5; ++i) Put32(b, 0); // caps[4], reserved
    EXPECT_EQ(b.size(), 128u);
    return b;
}

void ExpectPicture(const DecodedImage& img, const std::vector<std::uint32_t>& expected, std::uint32_t ignoreMask = 0)
{
    ASSERT_EQ(img.width, 3u);
    ASSERT_EQ(img.height, 2u);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(img.pixels[i] | ignoreMask, expected[i] | ignoreMask) << "pixel " << i;
}

} // namespace

TEST(ImageCodec, PngBmpAndTgaDecodeToTopDownArgb)
{
    std::vector<std::uint32_t> opaque;
    for (std::uint32_t p : kPicture) opaque.push_back(p | 0xFF000000u);
    struct Case { const char* name; Bytes data; std::vector<std::uint32_t> expected; };
    const Case cases[] = {
        {"png", MakePng(), kPicture},
        {"bmp 24", MakeBmp24(), opaque},
        {"tga bottom-up", MakeTga32(false), kPicture},
        {"tga top-down", MakeTga32(true), kPicture},
    };
    for (const Case& c : cases) {
        DecodedImage img;
        std::string error;
        ASSERT_TRUE(DecodeImage(c.data.data(), c.data.size(), img, error)) << c.name << ": " << error;
        SCOPED_TRACE(c.name);
        ExpectPicture(img, c.expected);
    }
}

TEST(ImageCodec, JpegDecodesFlatColourWithinRounding)
{
    const Bytes jpeg = MakeJpeg(16, 8, 200, 100, 50);
    DecodedImage img;
    std::string error;
    ASSERT_TRUE(DecodeImage(jpeg.data(), jpeg.size(), img, error)) << error;
    ASSERT_EQ(img.width, 16u);
    ASSERT_EQ(img.height, 8u);
    const std::uint32_t p = img.pixels[5 * 16 + 7];
    EXPECT_EQ(p >> 24, 255u);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 200, 2);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 100, 2);
    EXPECT_NEAR(int(p & 0xFF), 50, 2);
}

TEST(ImageCodec, DdsDxtBlocksAndMaskedPixelsDecode)
{
    // DXT1 4×4, colour0 pure red (0xF800) > colour1 pure blue (0x001F): indices 0,1,2,3 per row.
    Bytes dxt1 = DdsHeader(4, 4, 0x4, kFormatDXT1, 0, 0, 0, 0, 0);
    dxt1.insert(dxt1.end(), {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4});
    DecodedImage img;
    std::string error;
    ASSERT_TRUE(DecodeImage(dxt1.data(), dxt1.size(), img, error)) << error;
    ASSERT_EQ(img.pixels.size(), 16u);
    EXPECT_EQ(img.pixels[0], 0xFFFF0000u);
    EXPECT_EQ(img.pixels[1], 0xFF0000FFu);
    EXPECT_EQ(img.pixels[2], 0xFFAA0055u); // 2/3 red + 1/3 blue
    EXPECT_EQ(img.pixels[3], 0xFF5500AAu);

    // DXT5: alpha endpoints 255 and 0, every alpha index 1 (= 0); colour all index 0 (white).
    Bytes dxt5 = DdsHeader(4, 4, 0x4, kFormatDXT5, 0, 0, 0, 0, 0);
    dxt5.insert(dxt5.end(), {255, 0, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24});
    dxt5.insert(dxt5.end(), {0xFF, 0xFF, 0x00, 0x00, 0, 0, 0, 0});
    ASSERT_TRUE(DecodeImage(dxt5.data(), dxt5.size(), img, error)) << error;
    EXPECT_EQ(img.pixels[0], 0x00FFFFFFu);
    EXPECT_EQ(img.pixels[15], 0x00FFFFFFu);

    // Uncompressed A8R8G8B8 2×1.
    Bytes argb = DdsHeader(2, 1, 0x41, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    Put32(argb, 0x80112233);
    Put32(argb, 0xFFFFEEDD);
    ASSERT_TRUE(DecodeImage(argb.data(), argb.size(), img, error)) << error;
    EXPECT_EQ(img.pixels, (std::vector<std::uint32_t>{0x80112233, 0xFFFFEEDD}));
}

TEST(ImageCodec, BrokenFilesFailWithReasonAndNoCrash)
{
    Bytes png = MakePng();
    Bytes truncatedPng(png.begin(), png.begin() + png.size() / 2);
    Bytes corruptPng = png;
    for (std::size_t i = 40; i < corruptPng.size() - 12; ++i) corruptPng[i] ^= 0xA5;
    Bytes jpeg = MakeJpeg(16, 16, 1, 2, 3);
    Bytes truncatedJpeg(jpeg.begin(), jpeg.begin() + 20);
    Bytes hugePng = png;
    hugePng[16] = 0x7F; // width far beyond the limit (CRC now wrong too)
    Bytes shortDds = DdsHeader(64, 64, 0x4, kFormatDXT1, 0, 0, 0, 0, 0);
    Bytes hugeDds = DdsHeader(0x7FFFFFFF, 0x7FFFFFFF, 0x4, kFormatDXT5, 0, 0, 0, 0, 0);
    const Bytes junk = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Bytes cases[] = {truncatedPng, corruptPng, truncatedJpeg, hugePng, shortDds, hugeDds, junk, Bytes{}};
    for (const Bytes& data : cases) {
        DecodedImage img;
        std::string error;
        EXPECT_FALSE(DecodeImage(data.data(), data.size(), img, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(img.pixels.empty());
    }
}

TEST(ImageCodec, SixteenBitFormatsKeepOnlyTheirBits)
{
    struct Case { std::int32_t format; std::uint32_t in, out; };
    const Case cases[] = {
        {kFormatA8R8G8B8, 0x7F123456, 0x7F123456},
        {kFormatX8R8G8B8, 0x00123456, 0xFF123456},
        {kFormatR5G6B5, 0x00FFFFFF, 0xFFF8FCF8},
        {kFormatA1R5G5B5, 0x80FFFFFF, 0xFFF8F8F8},
        {kFormatA1R5G5B5, 0x7FFFFFFF, 0x00F8F8F8},
        {kFormatA4R4G4B4, 0xFFFFFFFF, 0xF0F0F0F0},
        {kFormatDXT5, 0x12345678, 0x12345678},
    };
    for (const Case& c : cases) {
        DecodedImage img{1, 1, {c.in}};
        StoreInFormat(img, c.format);
        EXPECT_EQ(img.pixels[0], c.out) << std::hex << c.format << " " << c.in;
    }
}

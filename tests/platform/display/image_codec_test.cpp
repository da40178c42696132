#include "platform/display/image_codec.h"

#include <gtest/gtest.h>

#include "support/picture_files.h"

#include <cstring>
#include <vector>

using namespace Qorv::Platform;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A 3 × 2 picture as A8R8G8B8, top row first.
const std::vector<std::uint32_t> kPicture = {0xFFFF0000, 0x8000FF00, 0x000000FF,
                                             0xFF102030, 0xC0FFFFFF, 0xFF000000};

void Put32(Bytes& b, std::uint32_t v) { QorvTest::PutLE32(b, v); }

Bytes MakePng() { return QorvTest::MakePng(3, 2, kPicture); }

Bytes MakeJpeg(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return QorvTest::MakeJpeg(w, h, std::vector<std::uint32_t>(w * h, (std::uint32_t(r) << 16) | (g << 8) | b));
}

Bytes MakeBmp24() { return QorvTest::MakeBmp(3, 2, kPicture); }

Bytes MakeTga32(bool topDown) { return QorvTest::MakeTga(3, 2, kPicture, topDown); }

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

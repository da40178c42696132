/*
 * Feeds DecodeImage pictures built in memory (PNG, BMP, TGA, JPEG and DDS) and compares the result
 * with known pixels in top-down ARGB order. The same builders also supply cut, corrupt and falsely
 * sized files, for which decoding must return false with a reason. Helpers at the top make the
 * valid files, and later ones overwrite the size fields of a valid file to make it claim more than
 * it holds. One test switches on the remembering of decoded pictures and switches it off again
 * before it ends, because that setting outlives a single call.
 */
#include "platform/display/image_codec.h"

#include <gtest/gtest.h>

#include "platform/testing/display_hooks.h"
#include "qorv/gfx/png_writer.h"
#include "support/allocation_watch.h"
#include "support/picture_files.h"

#include <cstring>
#include <string>
#include <vector>

using namespace Qorv::Platform;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A 3 × 2 picture as A8R8G8B8, top row first.
const std::vector<std::uint32_t> kPicture = {0xFFFF0000, 0x8000FF00, 0x000000FF,
                                             0xFF102030, 0xC0FFFFFF, 0xFF000000};

void Put32(Bytes& b, std::uint32_t v) { QorvTest::PutLE32(b, v); }

// The parts are not masked, so each must be at most 255 or it spills into the one above it.
std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

Bytes MakePng() { return QorvTest::MakePng(3, 2, kPicture); }

Bytes MakeJpeg(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return QorvTest::MakeJpeg(w, h, std::vector<std::uint32_t>(w * h, (std::uint32_t(r) << 16) | (g << 8) | b));
}

// 24-bit BMP has no alpha, so the alpha in kPicture is lost here. Its rows of 3 × 3 = 9 bytes are
// padded to 12, which makes this small picture test the padding too.
Bytes MakeBmp24() { return QorvTest::MakeBmp(3, 2, kPicture); }

Bytes MakeTga32(bool topDown) { return QorvTest::MakeTga(3, 2, kPicture, topDown); }

// Writes the 4-byte mark and the 124-byte header, both sizes checked at the end; the caller
// appends the pixel data. Compressed formats are named by fourCC with bits and masks at zero,
// while plain pixels leave fourCC at zero and give the bit count and the four channel masks.
Bytes DdsHeader(std::uint32_t w, std::uint32_t h, std::uint32_t pfFlags, std::uint32_t fourCC, std::uint32_t bits,
                std::uint32_t r, std::uint32_t g, std::uint32_t bl, std::uint32_t a)
{
    Bytes b = {'D', 'D', 'S', ' '};
    Put32(b, 124);
    Put32(b, 0x1007);
    // Height comes before width in a DDS header.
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

// Serves only pictures of 3 × 2. Bits set in ignoreMask are set on both sides before comparing, so
// they cannot differ. The size assertions return from this helper alone; the calling test goes on.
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
    // The form a format without alpha must give: 0x8000FF00 becomes 0xFF00FF00.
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

// A single colour leaves JPEG no detail to lose, so only the rounding of the colour conversion
// remains, and 2 steps per channel cover it. JPEG has no alpha, so it must come out as 255.
TEST(ImageCodec, JpegDecodesFlatColourWithinRounding)
{
    const Bytes jpeg = MakeJpeg(16, 8, 200, 100, 50);
    DecodedImage img;
    std::string error;
    ASSERT_TRUE(DecodeImage(jpeg.data(), jpeg.size(), img, error)) << error;
    ASSERT_EQ(img.width, 16u);
    ASSERT_EQ(img.height, 8u);
    // Column 7 of row 5, away from the edges.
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
    // Both colours are stored low byte first. 0xE4 is 11 10 01 00 in binary and is read from the
    // low bits up, so each row uses indices 0, 1, 2, 3. The first colour being the larger selects
    // the mode with two blended colours rather than one blend and transparent black.
    dxt1.insert(dxt1.end(), {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4});
    DecodedImage img;
    std::string error;
    ASSERT_TRUE(DecodeImage(dxt1.data(), dxt1.size(), img, error)) << error;
    ASSERT_EQ(img.pixels.size(), 16u);
    EXPECT_EQ(img.pixels[0], 0xFFFF0000u);
    EXPECT_EQ(img.pixels[1], 0xFF0000FFu);
    // 255 × 2/3 = 170 (0xAA) and 255 × 1/3 = 85 (0x55); the next pixel swaps the two.
    EXPECT_EQ(img.pixels[2], 0xFFAA0055u); // 2/3 red + 1/3 blue
    EXPECT_EQ(img.pixels[3], 0xFF5500AAu);

    // DXT5: alpha endpoints 255 and 0, every alpha index 1 (= 0); colour all index 0 (white).
    Bytes dxt5 = DdsHeader(4, 4, 0x4, kFormatDXT5, 0, 0, 0, 0, 0);
    // The alpha indices take 3 bits each, so three bytes hold eight of them; 49 92 24 is 001
    // repeated eight times, and the group appears twice for the 16 pixels.
    dxt5.insert(dxt5.end(), {255, 0, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24});
    dxt5.insert(dxt5.end(), {0xFF, 0xFF, 0x00, 0x00, 0, 0, 0, 0});
    ASSERT_TRUE(DecodeImage(dxt5.data(), dxt5.size(), img, error)) << error;
    // The colour stays white although alpha is 0: decoding must not multiply colour by alpha.
    EXPECT_EQ(img.pixels[0], 0x00FFFFFFu);
    EXPECT_EQ(img.pixels[15], 0x00FFFFFFu);

    // Uncompressed A8R8G8B8 2×1.
    Bytes argb = DdsHeader(2, 1, 0x41, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    // The masks in the header match the ARGB layout, so each stored number must come back
    // unchanged.
    Put32(argb, 0x80112233);
    Put32(argb, 0xFFFFEEDD);
    ASSERT_TRUE(DecodeImage(argb.data(), argb.size(), img, error)) << error;
    EXPECT_EQ(std::vector<std::uint32_t>(img.pixels.begin(), img.pixels.end()),
              (std::vector<std::uint32_t>{0x80112233, 0xFFFFEEDD}));
}

TEST(ImageCodec, BrokenFilesFailWithReasonAndNoCrash)
{
    Bytes png = MakePng();
    Bytes truncatedPng(png.begin(), png.begin() + png.size() / 2);
    Bytes corruptPng = png;
    // Damages the middle of the file only. The signature and the header chunk fill the first 33
    // bytes and the end chunk the last 12, so the file still looks like a PNG with a valid size
    // and the failure must come from its content.
    for (std::size_t i = 40; i < corruptPng.size() - 12; ++i) corruptPng[i] ^= 0xA5;
    Bytes jpeg = MakeJpeg(16, 16, 1, 2, 3);
    Bytes truncatedJpeg(jpeg.begin(), jpeg.begin() + 20);
    Bytes hugePng = png;
    // PNG stores the width at offset 16, high byte first, so 3 becomes 0x7F000003.
    hugePng[16] = 0x7F; // width far beyond the limit (CRC now wrong too)
    // A 64 × 64 DXT1 picture needs 16 × 16 blocks of 8 bytes, 2048 in all, and none follow the
    // header.
    Bytes shortDds = DdsHeader(64, 64, 0x4, kFormatDXT1, 0, 0, 0, 0, 0);
    // The product of these sides does not fit in 32 bits, so a size computed there could wrap to a
    // small number and pass as valid.
    Bytes hugeDds = DdsHeader(0x7FFFFFFF, 0x7FFFFFFF, 0x4, kFormatDXT5, 0, 0, 0, 0, 0);
    const Bytes junk = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}; // not a format of ours
    // The last case has no bytes at all, for which data() may be null.
    const Bytes cases[] = {truncatedPng, corruptPng, truncatedJpeg, hugePng, shortDds, hugeDds, junk, gif, Bytes{}};
    for (const Bytes& data : cases) {
        // Fresh objects for each case, so a reason left by an earlier failure cannot satisfy the
        // checks.
        DecodedImage img;
        std::string error;
        EXPECT_FALSE(DecodeImage(data.data(), data.size(), img, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(img.pixels.empty());
    }
}

// Pixels stay 32 bits wide; storing only clears what the format could not hold. With 5 bits 0xFF
// becomes 0xF8, with 6 bits 0xFC and with 4 bits 0xF0, the lost low bits being zero rather than
// filled in. One-bit alpha turns 0x80 into 255 and 0x7F into 0, a format without alpha gives 255,
// and DXT5 leaves the pixel as it is.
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

namespace {

// Sample c (0 red or grey, 1 green, 2 blue, 3 alpha) of pixel (x, y) of the test pictures, 16 bits.
std::uint32_t Sample16(int x, int y, int c)
{
    // 257 × an 8-bit value plus a little (below 65535): scaled to 8 bits it rounds back to that value.
    const std::uint32_t value8 = std::uint32_t(x * 37 + y * 71 + c * 53 + 11) & 0xFF;
    // 200 gives 200 × 257 + 100 = 51500. Its nearest 8-bit value is 200 but its high byte is 201,
    // so a decoder that just drops the low byte is caught. 255 gets nothing added, as 65535 is
    // already the top.
    return value8 * 257 + (value8 < 255 ? 100 : 0);
}
// The 8-bit value expected from a 16-bit sample: the division by 257 drops the small addition and
// recovers value8.
std::uint32_t Sample8(int x, int y, int c)
{
    return Sample16(x, y, c) / 257;
}

// One colour type and bit depth to test; depth counts the bits of one sample, or of one index for
// palettes.
struct PngCase {
    const char* name;
    int colourType;
    int depth;
};

// The rows of a test picture as stored, and the pixels it must decode to.
std::string MakeTestPng(const PngCase& c, bool interlaced, int w, int h, std::vector<std::uint32_t>& expected)
{
    const bool grey = c.colourType == PNG_COLOR_TYPE_GRAY || c.colourType == PNG_COLOR_TYPE_GRAY_ALPHA;
    const bool alpha = c.colourType & PNG_COLOR_MASK_ALPHA;
    const bool palette = c.colourType == PNG_COLOR_TYPE_PALETTE;
    // One sample per pixel for grey or a palette index, three for RGB, and one more for alpha.
    const int channels = palette ? 1 : (grey ? 1 : 3) + (alpha ? 1 : 0);
    QorvTest::PngOptions options;
    options.interlaced = interlaced;
    if (palette) {
        // 16 entries suit both palette depths: a 4-bit index reaches all of them, and the 8-bit
        // case uses indices up to 15 too.
        for (int i = 0; i < 16; ++i)
            options.palette.push_back({png_byte(i * 16), png_byte(255 - i * 9), png_byte(i * 5)});
        options.alphas = {0, 128, 255, 7}; // entries 4 to 15 opaque
    }
    expected.clear();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (palette) {
                const int i = (x + 3 * y) % 16;
                const png_color& p = options.palette[i];
                expected.push_back(Argb(i < 4 ? options.alphas[i] : 255, p.red, p.green, p.blue));
            } else if (c.depth < 8) {
                const std::uint32_t max = (1u << c.depth) - 1, v = (x + 2 * y) % (max + 1);
                // Spreads a small grey over 0 to 255: at 2 bits the values 0, 1, 2, 3 become 0,
                // 85, 170, 255.
                const std::uint32_t g = v * 255 / max;
                expected.push_back(Argb(255, g, g, g));
            } else {
                // An 8-bit picture stores the high byte of the sample, so that byte is what must
                // come back. It can differ from Sample8: for 51500 the high byte is 201 and
                // Sample8 gives 200.
                const auto sample = [&](int channel) { return c.depth == 16 ? Sample8(x, y, channel) : Sample16(x, y, channel) >> 8; };
                const std::uint32_t a = alpha ? sample(grey ? 1 : 3) : 255;
                expected.push_back(grey ? Argb(a, sample(0), sample(0), sample(0)) : Argb(a, sample(0), sample(1), sample(2)));
            }
        }
    return QorvTest::PngBytes(w, h, c.colourType, c.depth, [&](std::vector<png_byte>& row, int y) {
        // Cleared because packed samples are combined into the bytes with OR. The size is rounded
        // up to whole bytes: 13 pixels of 1 bit take 2.
        row.assign((w * channels * c.depth + 7) / 8, 0);
        for (int x = 0; x < w; ++x) {
            if (c.depth < 8 || palette) {
                const int v = palette ? (x + 3 * y) % 16 : (x + 2 * y) % (1 << c.depth);
                const int bit = x * c.depth;
                // Packed samples fill each byte from its high bits down. At depth 2, pixel 5
                // starts at bit 10, so it goes into byte 1, shifted left by 8 - 2 - 2 = 4. At
                // depth 8 the shift is 0.
                row[bit / 8] |= png_byte(v << (8 - c.depth - bit % 8));
            } else {
                for (int k = 0; k < channels; ++k) {
                    const int channel = grey && k == 1 ? 1 : (!grey && k == 3 ? 3 : k);
                    const std::uint32_t v16 = Sample16(x, y, channel);
                    if (c.depth == 16) {
                        // PNG stores 16-bit samples high byte first.
                        row[(x * channels + k) * 2] = png_byte(v16 >> 8);
                        row[(x * channels + k) * 2 + 1] = png_byte(v16);
                    } else {
                        row[x * channels + k] = png_byte(v16 >> 8);
                    }
                }
            }
        }
    }, options);
}

} // namespace

// Every PNG form decodes to the same ARGB pixels whether interlaced or not; 16-bit samples are scaled
// to the nearest 8-bit value.
TEST(ImageCodec, PngOfEveryColourTypeAndDepthDecodesInterlacedOrNot)
{
    const PngCase cases[] = {
        {"grey 1", PNG_COLOR_TYPE_GRAY, 1},          {"grey 2", PNG_COLOR_TYPE_GRAY, 2},
        {"grey 4", PNG_COLOR_TYPE_GRAY, 4},          {"grey 8", PNG_COLOR_TYPE_GRAY, 8},
        {"grey 16", PNG_COLOR_TYPE_GRAY, 16},        {"grey alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"grey alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16}, {"rgb 8", PNG_COLOR_TYPE_RGB, 8},
        {"rgb 16", PNG_COLOR_TYPE_RGB, 16},          {"rgba 8", PNG_COLOR_TYPE_RGBA, 8},
        {"rgba 16", PNG_COLOR_TYPE_RGBA, 16},        {"palette 4 with alphas", PNG_COLOR_TYPE_PALETTE, 4},
        {"palette 8 with alphas", PNG_COLOR_TYPE_PALETTE, 8},
    };
    constexpr int w = 13, h = 11; // odd sides: every Adam7 pass is uneven
    for (const PngCase& c : cases)
        for (bool interlaced : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (interlaced ? " interlaced" : ""));
            std::vector<std::uint32_t> expected;
            const std::string png = MakeTestPng(c, interlaced, w, h, expected);
            DecodedImage img;
            std::string error;
            ASSERT_TRUE(DecodeImage(png.data(), png.size(), img, error)) << error;
            ASSERT_EQ(img.width, std::uint32_t(w));
            ASSERT_EQ(img.height, std::uint32_t(h));
            // Stops at the first wrong pixel and names its column and row, since one mistake in a
            // pass would otherwise report many.
            for (std::size_t i = 0; i < expected.size(); ++i)
                ASSERT_EQ(img.pixels[i], expected[i]) << "pixel " << i % w << "," << i / w;
        }
}

namespace {

// A TGA (34 bytes) or BMP (70 bytes) header claiming w × h pixels with 16 bytes of pixels.
Bytes TgaClaiming(std::uint32_t w, std::uint32_t h)
{
    Bytes tga = QorvTest::MakeTga(2, 2, {1, 2, 3, 4});
    // Width and height take two bytes each, low byte first, so a claim can reach 65535 at most;
    // 16384 is stored as 00 40.
    tga[12] = std::uint8_t(w);
    tga[13] = std::uint8_t(w >> 8);
    tga[14] = std::uint8_t(h);
    tga[15] = std::uint8_t(h >> 8);
    return tga;
}

Bytes BmpClaiming(std::uint32_t w, std::uint32_t h)
{
    Bytes bmp = QorvTest::MakeBmp(2, 2, {1, 2, 3, 4});
    for (int i = 0; i < 4; ++i) {
        // BMP keeps the sides as 32-bit numbers at offsets 18 and 22, low byte first. The rest of
        // the file still describes a 2 × 2 picture.
        bmp[18 + i] = std::uint8_t(w >> (8 * i));
        bmp[22 + i] = std::uint8_t(h >> (8 * i));
    }
    return bmp;
}

// A small JPEG whose frame header claims w × h pixels.
Bytes JpegClaiming(std::uint16_t w, std::uint16_t h)
{
    Bytes jpeg = MakeJpeg(16, 16, 10, 20, 30);
    // The search starts after the two-byte start mark, and its bound keeps all four writes inside
    // the file. Only the first frame header is changed. JPEG stores these sizes high byte first,
    // with the height ahead of the width.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) { // start of frame: length, precision, height, width
            jpeg[i + 5] = std::uint8_t(h >> 8);
            jpeg[i + 6] = std::uint8_t(h);
            jpeg[i + 7] = std::uint8_t(w >> 8);
            jpeg[i + 8] = std::uint8_t(w);
            break;
        }
    return jpeg;
}

} // namespace

// Headers that claim more than the engine's largest picture, or more than the bytes present can hold,
// fail before the pixels are allocated: no allocation of more than a few megabytes.
TEST(ImageCodec, SizeClaimsAreCheckedBeforeAllocating)
{
    struct Case {
        const char* name;
        Bytes data;
    };
    const Case cases[] = {
        {"DDS 16384 x 16384", DdsHeader(16384, 16384, 0x4, kFormatDXT5, 0, 0, 0, 0, 0)},
        {"DDS 8192 x 8192, no data", DdsHeader(8192, 8192, 0x4, kFormatDXT5, 0, 0, 0, 0, 0)},
        {"DDS 8192 x 8192 ARGB, no data", DdsHeader(8192, 8192, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)},
        {"PNG 16384 x 16384", QorvTest::PngClaiming(16384, 16384, 8, PNG_COLOR_TYPE_RGBA)},
        {"PNG 8192 x 8192 from 100 bytes", QorvTest::PngClaiming(8192, 8192, 8, PNG_COLOR_TYPE_RGBA)},
        {"PNG text chunk of 1.6 GB", QorvTest::PngClaiming(1, 1, 8, PNG_COLOR_TYPE_RGBA, QorvTest::PngChunk("tEXt", Bytes(200, 'a'), 0x60000000u))},
        {"TGA 16384 x 16384", TgaClaiming(16384, 16384)},
        {"TGA 8000 x 8000", TgaClaiming(8000, 8000)},
        {"BMP 16384 x 16384", BmpClaiming(16384, 16384)},
        {"BMP 8000 x 8000", BmpClaiming(8000, 8000)},
        {"JPEG 8192 x 8192", JpegClaiming(8192, 8192)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made after the case's data exists and just before decoding, so that it measures the
        // decoder's allocations.
        QorvTest::LargestAllocation watch;
        DecodedImage img;
        std::string error;
        EXPECT_FALSE(DecodeImage(c.data.data(), c.data.size(), img, error));
        EXPECT_FALSE(error.empty());
        // Where allocations cannot be watched, the case still checks that decoding fails with a
        // reason.
        if (QorvTest::LargestAllocation::Available()) {
            // 8 MiB is far below what the claims would need: 8192 × 8192 pixels of 4 bytes take
            // 256 MiB, and even 8000 × 8000 take 256 million bytes.
            EXPECT_LT(watch.Bytes(), 8u << 20);
        }
    }
    // The limit a caller asks for is kept as well.
    const Bytes png = MakePng();
    DecodedImage img;
    std::string error;
    // The last argument limits the sides: this valid picture is 3 pixels wide, so a limit of 2
    // must refuse it, and for its size rather than for damage.
    EXPECT_FALSE(DecodeImage(png.data(), png.size(), img, error, 2));
    EXPECT_EQ(error, "picture size out of range");
}

// A picture cut anywhere before its last byte fails: no invented pixels.
TEST(ImageCodec, PicturesCutShortFail)
{
    std::vector<std::uint32_t> pixels;
    // Gives every pixel its own colour. The largest product, 127 × 0x010203, still fits in 24
    // bits, so alpha stays 255.
    for (std::uint32_t i = 0; i < 16 * 8; ++i)
        pixels.push_back(0xFF000000u | (i * 0x010203u));
    std::vector<std::uint32_t> runs = pixels;
    // Two equal neighbours at each row start give the run-length coder a repeat to store, while
    // the differing pixels after them need literal ones. Cuts therefore fall in both kinds of
    // packet.
    for (std::uint32_t y = 0; y < 8; ++y) runs[y * 16 + 1] = runs[y * 16]; // a run at each row start
    Bytes dxt1 = DdsHeader(4, 4, 0x4, kFormatDXT1, 0, 0, 0, 0, 0);
    dxt1.insert(dxt1.end(), {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4});
    std::vector<std::uint32_t> expected;
    const std::string interlaced = MakeTestPng({"rgba 16", PNG_COLOR_TYPE_RGBA, 16}, true, 16, 8, expected);
    struct Case {
        const char* name;
        Bytes data;
    };
    const Case cases[] = {
        {"JPEG", QorvTest::MakeJpeg(16, 8, pixels)},
        {"BMP", QorvTest::MakeBmp(15, 8, pixels)}, // rows padded to 48 bytes
        {"TGA", QorvTest::MakeTga(16, 8, pixels)},
        {"TGA run-length", QorvTest::MakeTgaRle(16, 8, runs)},
        {"PNG", MakePng()},
        {"PNG interlaced 16-bit", Bytes(interlaced.begin(), interlaced.end())},
        {"DDS", dxt1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage img;
        std::string error;
        // The whole file must decode first; otherwise the failures of its shorter forms would
        // prove nothing.
        ASSERT_TRUE(DecodeImage(c.data.data(), c.data.size(), img, error)) << error;
        // Tries every length from 0 to one byte short and counts the successes, so one comparison
        // reports how many cuts were wrongly accepted. The last cut can leave all the pixel data
        // present and still must fail.
        int decoded = 0;
        for (std::size_t size = 0; size < c.data.size(); ++size)
            decoded += DecodeImage(c.data.data(), size, img, error);
        EXPECT_EQ(decoded, 0);
    }
}

// Remembered decodings (the plays' start): the same bytes give the same pixels, a copy the caller may change;
// other bytes, a broken file and a lower side limit are decoded as always.
TEST(ImageCodec, RememberedPicturesComeBackAsDecodedAndOtherBytesAreDecodedAnew)
{
    Qorv::Platform::Test::RememberDecodedPictures(true);
    // These bytes are reused below, first to be remembered, then to be asked for again, cut short
    // and limited.
    const Bytes png = MakePng();
    DecodedImage first;
    std::string error;
    ASSERT_TRUE(DecodeImage(png.data(), png.size(), first, error)) << error;
    first.pixels[0] = 0x12345678; // what a caller does to its copy stays its own
    DecodedImage again;
    ASSERT_TRUE(DecodeImage(png.data(), png.size(), again, error)) << error;
    EXPECT_EQ(std::vector<std::uint32_t>(again.pixels.begin(), again.pixels.end()), kPicture);

    const std::vector<std::uint32_t> other = {0xFF000000, 0xFF111111, 0xFF222222, 0xFF333333, 0xFF444444, 0xFF555555};
    // The same size as the first picture but with other pixels, so remembering by width and height
    // alone would return the wrong one.
    const Bytes otherPng = QorvTest::MakePng(3, 2, other);
    DecodedImage decoded;
    ASSERT_TRUE(DecodeImage(otherPng.data(), otherPng.size(), decoded, error)) << error;
    EXPECT_EQ(std::vector<std::uint32_t>(decoded.pixels.begin(), decoded.pixels.end()), other);

    // A cut file begins with the very bytes that were remembered, so a match must take in the
    // length as well as the leading bytes.
    const Bytes cut(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2));
    EXPECT_FALSE(DecodeImage(cut.data(), cut.size(), decoded, error));
    // The caller's limit counts even when the picture is already remembered: it is 3 wide, and an
    // earlier success without this limit must not let it through.
    EXPECT_FALSE(DecodeImage(png.data(), png.size(), decoded, error, 2)) << "a side above the limit";
    // Switched off so that later tests decode afresh; the last decoding shows that the same bytes
    // still give the same pixels without it.
    Qorv::Platform::Test::RememberDecodedPictures(false);
    ASSERT_TRUE(DecodeImage(png.data(), png.size(), decoded, error)) << error;
    EXPECT_EQ(std::vector<std::uint32_t>(decoded.pixels.begin(), decoded.pixels.end()), kPicture);
}

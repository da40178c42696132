/*
 * Builds JNG pictures byte by byte, runs them through the converter and compares the whole TGA it
 * returns. Colour goes in as a JPEG and alpha as filtered, zlib-packed rows. As JPEG loses detail,
 * expected colours come from decoding the same JPEG separately, not from the source pixels. The
 * broken inputs are patches to a good picture at computed offsets, so those offsets depend on the
 * chunk layout the helpers write.
 */
#include "qorv/gfx/a_jng2tga.h"
#include "support/capture_log.h"
#include "support/picture_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using JngBytes = std::vector<std::uint8_t>;

// JNG stores numbers with the highest byte first: 16 becomes 00 00 00 10.
void PutBE32(JngBytes& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v >> 24));
    out.push_back(std::uint8_t(v >> 16));
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

// Adds length, four-letter type, data and checksum, so a chunk takes its data size plus 12 bytes.
// The offsets used in the tests count on that. The type must have at least four characters; its
// terminator is not written.
void PutChunk(JngBytes& out, const char* type, const JngBytes& data)
{
    PutBE32(out, std::uint32_t(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBE32(out, 0); // CRC: not checked by the converter
}

// Encodes RGB pixels (row-major, top row first) as a baseline JPEG of the highest quality.
JngBytes EncodeJpeg(const JngBytes& rgb, int w, int h)
{
    // MakeJpeg takes one ARGB word per pixel, so the byte triples are packed first, with full
    // alpha.
    std::vector<std::uint32_t> argb(w * h);
    for (int i = 0; i < w * h; ++i)
        argb[i] = 0xFF000000u | (std::uint32_t(rgb[i * 3]) << 16) | (rgb[i * 3 + 1] << 8) | rgb[i * 3 + 2];
    return QorvTest::MakeJpeg(w, h, argb);
}

// Decodes a JPEG the plain way, to know the colours the converter must produce.
JngBytes DecodeJpeg(const JngBytes& jpeg)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr err{};
    // The standard handler ends the process on a fatal error, so this helper is only for streams
    // known to be valid. It has to be set before the decompressor is created.
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), jpeg.size());
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    JngBytes rgb(info.output_width * info.output_height * 3);
    while (info.output_scanline < info.output_height) {
        // The library moves output_scanline on after each read, so the target row is worked out
        // anew on each pass.
        JSAMPROW row = rgb.data() + info.output_scanline * info.output_width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return rgb;
}

// Applies a PNG filter forward (one byte per pixel) so the converter's inverse can be checked.
JngBytes FilterRow(int type, const JngBytes& row, const JngBytes& above)
{
    // The row above must be as long as this one. Predictions use unfiltered neighbours; reading
    // them from out would give a stream that does not decode back to the row.
    JngBytes out(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        // Left, above and above-left. At the first pixel the two on the left count as 0.
        const int a = i ? row[i - 1] : 0, b = above[i], c = i ? above[i - 1] : 0;
        int pred = 0;
        switch (type) {
        case 1: pred = a; break;
        case 2: pred = b; break;
        case 3: pred = (a + b) / 2; break;
        case 4: {
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            // Paeth picks the neighbour closest to a + b - c, with ties going to left, then above.
            // With a = 10, b = 20, c = 5 the estimate is 25, the distances are 15, 5 and 20, and b
            // is chosen.
            pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
            break;
        }
        default: break;
        }
        // The difference wraps modulo 256: 3 minus a prediction of 5 is stored as 254, and adding
        // 5 again gives 3.
        out[i] = std::uint8_t(row[i] - pred);
    }
    return out;
}

// Holds w * h * 3 colour bytes and w * h alpha bytes.
struct Picture {
    int w, h;
    JngBytes rgb;   // top row first
    JngBytes alpha; // top row first
};

// The filter list repeats down the rows, so {2, 3, 4} over five rows gives 2, 3, 4, 2, 3. The list
// must not be empty, and idatPieces must be at least 1.
JngBytes MakeJng(const Picture& pic, const std::vector<int>& filters, const JngBytes& jpeg, int idatPieces = 1)
{
    JngBytes raw;
    // The first row has no row above it, and the PNG rules take zeros in its place.
    JngBytes above(pic.w, 0);
    for (int y = 0; y < pic.h; ++y) {
        JngBytes row(pic.alpha.begin() + y * pic.w, pic.alpha.begin() + (y + 1) * pic.w);
        const int type = filters[y % filters.size()];
        raw.push_back(std::uint8_t(type));
        const JngBytes filtered = FilterRow(type, row, above);
        raw.insert(raw.end(), filtered.begin(), filtered.end());
        above = row;
    }
    // zsize goes in as the room available and comes back as the length used, hence the resize
    // afterwards.
    uLongf zsize = compressBound(raw.size());
    JngBytes z(zsize);
    compress(z.data(), &zsize, raw.data(), raw.size());
    z.resize(zsize);

    JngBytes jng = {0x8B, 0x4A, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    JngBytes jhdr;
    PutBE32(jhdr, pic.w);
    PutBE32(jhdr, pic.h);
    jhdr.insert(jhdr.end(), {10, 8, 8, 0, 8, 8, 0, 0});
    PutChunk(jng, "JHDR", jhdr);
    PutChunk(jng, "JDAT", jpeg);
    // Rounded up so that nothing is left over: 10 bytes in 3 pieces become 4, 4 and 2. The split
    // falls anywhere in the zlib stream, so a reader must join the pieces before unpacking.
    const std::size_t piece = (z.size() + idatPieces - 1) / idatPieces;
    for (std::size_t at = 0; at < z.size(); at += piece)
        PutChunk(jng, "IDAT", JngBytes(z.begin() + at, z.begin() + std::min(z.size(), at + piece)));
    PutChunk(jng, "IEND", {});
    return jng;
}

// Values follow from the pixel index, so each run sees the same picture. The factors make
// neighbours differ, and the colour channels stay within 21..240 without wrapping.
Picture MakePicture(int w, int h)
{
    Picture pic{w, h, JngBytes(w * h * 3), JngBytes(w * h)};
    for (int i = 0; i < w * h; ++i) {
        pic.rgb[i * 3 + 0] = std::uint8_t(40 + (i * 37) % 200);
        pic.rgb[i * 3 + 1] = std::uint8_t(10 + (i * 91) % 230);
        pic.rgb[i * 3 + 2] = std::uint8_t(200 - (i * 13) % 180);
        pic.alpha[i] = std::uint8_t((i * 53 + 7) % 256);
    }
    return pic;
}

JngBytes ExpectedTga(const Picture& pic, const JngBytes& decodedRgb, bool opaque = false)
{
    // An 18-byte header for uncompressed true colour with 32 bits per pixel, 8 of them alpha.
    // Sizes are stored low byte first. The origin bit stays clear, which means bottom row first.
    JngBytes tga(18, 0);
    tga[2] = 2;
    tga[12] = std::uint8_t(pic.w);
    tga[13] = std::uint8_t(pic.w >> 8);
    tga[14] = std::uint8_t(pic.h);
    tga[15] = std::uint8_t(pic.h >> 8);
    tga[16] = 32;
    tga[17] = 8;
    // Starts with the last row to match that order, and writes each pixel as blue, green, red,
    // alpha.
    for (int y = pic.h - 1; y >= 0; --y)
        for (int x = 0; x < pic.w; ++x) {
            const int i = y * pic.w + x;
            tga.push_back(decodedRgb[i * 3 + 2]);
            tga.push_back(decodedRgb[i * 3 + 1]);
            tga.push_back(decodedRgb[i * 3 + 0]);
            tga.push_back(opaque ? 255 : pic.alpha[i]);
        }
    return tga;
}

} // namespace

TEST(Jng2Tga, ConvertsToBottomUpBgraTgaForEveryFilterKind)
{
    struct Case { int w, h; std::vector<int> filters; int pieces; };
    const Case cases[] = {
        {3, 2, {0}, 1},          // the 42-byte picture
        {7, 5, {2, 3, 4}, 1},    // Up, Average and Paeth, starting on the first row
        {16, 9, {1, 4, 0, 3, 2}, 3}, // alpha spread over several IDAT chunks
    };
    for (const Case& c : cases) {
        const Picture pic = MakePicture(c.w, c.h);
        const JngBytes jpeg = EncodeJpeg(pic.rgb, c.w, c.h);
        const JngBytes jng = MakeJng(pic, c.filters, jpeg, c.pieces);
        Qorv::aJng2Tga converter;
        ASSERT_TRUE(Qorv::aJng2Tga::IsJng(jng.data(), jng.size()));
        std::size_t size = 0;
        // The result is read while the converter is still alive, and the test does not free it.
        const std::uint8_t* tga = converter.Processing(jng.data(), jng.size(), size);
        ASSERT_NE(tga, nullptr) << c.w << "x" << c.h;
        ASSERT_EQ(size, std::size_t(c.w * c.h * 4 + 18));
        EXPECT_EQ(JngBytes(tga, tga + size), ExpectedTga(pic, DecodeJpeg(jpeg))) << c.w << "x" << c.h;
    }
}

TEST(Jng2Tga, PictureWithoutAlphaChunksIsOpaque)
{
    const Picture pic = MakePicture(4, 3);
    const JngBytes jpeg = EncodeJpeg(pic.rgb, 4, 3);
    // Built with alpha first and then cut, so the rest of the stream is the same as in a normal
    // picture.
    JngBytes jng = MakeJng(pic, {0}, jpeg);
    // Cut the IDAT chunk out: keep signature, JHDR and JDAT, then an IEND.
    const std::size_t jdatEnd = 8 + 12 + 16 + 12 + jpeg.size();
    jng.resize(jdatEnd);
    PutChunk(jng, "IEND", {});
    Qorv::aJng2Tga converter;
    std::size_t size = 0;
    const std::uint8_t* tga = converter.Processing(jng.data(), jng.size(), size);
    ASSERT_NE(tga, nullptr);
    EXPECT_EQ(JngBytes(tga, tga + size), ExpectedTga(pic, DecodeJpeg(jpeg), true));
}

// Filter types end at 4, so 5 must leave a log entry and the row as it was.
TEST(Jng2Tga, UnknownFilterLogsAndLeavesRowUnchanged)
{
    QorvTest::CaptureLog log;
    std::uint8_t row[3] = {1, 2, 3};
    const std::uint8_t above[3] = {9, 9, 9};
    Qorv::aJng2Tga::Processing_PNG_Filters(5, row, above, 3);
    EXPECT_EQ(row[0], 1);
    EXPECT_EQ(row[2], 3);
    EXPECT_TRUE(log.HasError(L"Qorv::aJng2Tga::Processing_PNG_Filters(). Unknow filter type!"));
}

TEST(Jng2Tga, BrokenInputFailsWithLogAndNoCrash)
{
    const Picture pic = MakePicture(8, 8);
    const JngBytes jpeg = EncodeJpeg(pic.rgb, 8, 8);
    const JngBytes good = MakeJng(pic, {0}, jpeg);

    // A null message means that the input must be refused without logging an error.
    struct Case { const char* name; JngBytes data; const wchar_t* message; };
    std::vector<Case> cases;
    cases.push_back({"png signature", JngBytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0}, nullptr});
    // 30 bytes end inside the JHDR data, which runs from 16 to 32.
    cases.push_back({"header only", JngBytes(good.begin(), good.begin() + 30), L"Error decode JPEG chunk!"});
    JngBytes corruptJpeg = good;
    // The JPEG data begins at 44: signature 8, JHDR chunk 28, then length and type of JDAT 8. Its
    // first 20 and last 10 bytes are kept, so the stream still starts and ends like a JPEG.
    for (std::size_t i = 44 + 20; i < 44 + jpeg.size() - 10; ++i) corruptJpeg[i] ^= 0x5A;
    cases.push_back({"corrupt jpeg", corruptJpeg, L"Error decode JPEG chunk!"});
    JngBytes hugeSize = good;
    // Bytes 16 to 19 hold the width, highest byte first, right after the signature and the JHDR
    // length and type.
    hugeSize[16] = 0x7F; // width in the hundreds of millions
    cases.push_back({"lying width", hugeSize, L"Error decode JPEG chunk!"});
    JngBytes otherSize = good;
    otherSize[19] = 9; // header says 9 wide, the colour stream 8
    cases.push_back({"size differs from jpeg", otherSize, L"Error decode JPEG chunk!"});
    JngBytes jpegTooLong = good;
    jpegTooLong[36] = 0x7F; // JPEG chunk length far past the data
    cases.push_back({"jpeg length past end", jpegTooLong, L"Error decode JPEG chunk!"});
    JngBytes badAlpha = good;
    // Offset of the IDAT chunk's length field. Its type follows at +4 and its data at +8.
    const std::size_t idat = 8 + 12 + 16 + 12 + jpeg.size();
    for (std::size_t i = idat + 8; i < idat + 12; ++i) badAlpha[i] = 0xFF; // not a zlib stream
    cases.push_back({"corrupt alpha", badAlpha, L"Error decode IDAT chunk!"});
    JngBytes idatPastEnd = good;
    idatPastEnd[idat] = 0x7F; // IDAT length past the end of the data
    cases.push_back({"idat past end", idatPastEnd, L"Error decode IDAT chunk!"});

    for (const Case& c : cases) {
        QorvTest::CaptureLog log;
        Qorv::aJng2Tga converter;
        // Starts at a non-zero value, so a zero afterwards proves that the failing call wrote it.
        std::size_t size = 99;
        EXPECT_EQ(converter.Processing(c.data.data(), c.data.size(), size), nullptr) << c.name;
        EXPECT_EQ(size, 0u) << c.name;
        // The macros can stand in an if and else without braces, as gtest guards them against a
        // dangling else.
        if (c.message)
            EXPECT_TRUE(log.HasError(c.message)) << c.name;
        else
            EXPECT_TRUE(log.errors.empty()) << c.name;
    }
}

/*
 * Checks the video stream from encoded bytes to pixels. The helpers below encode small clips whose
 * colour tells the frame number, VideoFiles puts them where "vid:" paths find them, and a test
 * then opens a stream, advances its clock and converts the new frame. Besides decoding, the tests
 * cover looping, pausing, the position and seek files beside a video, damaged or mixed files, and
 * how many frames one update may decode. Open already decodes frame 0, so a picture can be
 * rendered before the first Advance.
 */
#include "platform/system/checked_range.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/video/a_theora_stream.h"
#include "support/capture_log.h"
#include "support/file_size_limit.h"
#include "support/float_texts.h"
#include "support/mutation_run.h"
#include "theora_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

using namespace Qorv;
using namespace QorvTest;
using Qorv::aFileSystem::aPath;

namespace {

// Frame f shows red 20 + 20 f; the alpha half holds grey bands 8 pixels wide.
Rgb FrameColor(int frame) { return {20 + 20 * (frame % 10), 100, 200}; }
// The integer division makes the steps: x = 3 gives 30 and x = 20 gives 30 + 2 x 40 = 110.
int Band(int x) { return 30 + (x / 8) * 40; }

// One flat colour fills each frame. The red value repeats after ten frames, so in longer clips the
// colour alone does not tell which frame is shown.
TestVideo PlainVideo(int frames = 10)
{
    TestVideo setup;
    setup.frames = frames;
    setup.color = [](int f, int, int) { return FrameColor(f); };
    return setup;
}

// Mostly still frames, so the encoder codes key frames only where forced (every fourth frame).
TestVideo StillVideo(int frames)
{
    TestVideo setup;
    setup.frames = frames;
    setup.color = [](int f, int x, int y) { return x < 8 && y < 8 ? FrameColor(f) : Rgb{90, 90, 90}; };
    return setup;
}

// Pixels are stored row by row without padding, so pixel (x, y) is at y * width + x.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// Converts the stream's new frame into a picture filled with `fill` first.
Picture Render(aTheoraStream& stream, uint32_t fill = 0xFF000000u)
{
    Picture p;
    p.width = stream.GetWidth();
    p.height = stream.GetHeight();
    p.pixels.assign(static_cast<size_t>(p.width * p.height), fill);
    // Conversion succeeds only while a new frame is waiting, so calling this helper twice without
    // an Advance between fails the test. The last argument is the row length in pixels.
    EXPECT_TRUE(stream.RenderFrame(p.pixels.data(), p.width));
    return p;
}

// Pixels are packed with alpha at shift 24, red at 16, green at 8 and blue at 0.
int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

::testing::AssertionResult RgbNear(uint32_t pixel, const Rgb& expected, int tolerance = 8)
{
    // The codec is lossy and the conversion works with rounded integer tables, so colours are
    // compared within a few levels.
    const int r = Channel(pixel, 16), g = Channel(pixel, 8), b = Channel(pixel, 0);
    if (std::abs(r - expected.r) > tolerance || std::abs(g - expected.g) > tolerance ||
        std::abs(b - expected.b) > tolerance)
        return ::testing::AssertionFailure() << "rgb " << r << "," << g << "," << b << " is not near " << expected.r
                                             << "," << expected.g << "," << expected.b;
    return ::testing::AssertionSuccess();
}

// The file with the frame rate of its identification header (alone on the first page) set to
// numerator / denominator, the page's check sum made again.
std::string WithFrameRate(std::string file, uint32_t numerator, uint32_t denominator)
{
    // An Ogg page header has 27 fixed bytes, the last of which (at 26) is the number of segments,
    // followed by one length byte for each segment. The 42-byte identification header fits in one
    // segment, so this is 28 and the rate starts at byte 50.
    const size_t headerLength = 27 + static_cast<unsigned char>(file[26]);
    const size_t rate = headerLength + 22; // "\x80theora", version, sizes, then FRN and FRD, big-endian
    for (int i = 0; i < 4; ++i) {
        file[rate + size_t(i)] = static_cast<char>(numerator >> (24 - 8 * i));
        file[rate + 4 + size_t(i)] = static_cast<char>(denominator >> (24 - 8 * i));
    }
    size_t bodyLength = 0;
    // The segment lengths add up to the size of the page body.
    for (size_t i = 27; i < headerLength; ++i) bodyLength += static_cast<unsigned char>(file[i]);
    ogg_page page{};
    page.header = reinterpret_cast<unsigned char*>(file.data());
    page.header_len = static_cast<long>(headerLength);
    page.body = page.header + headerLength;
    page.body_len = static_cast<long>(bodyLength);
    // The page points into the string's own buffer, so the new check sum lands in the text that is
    // returned. Without it libogg would throw the changed page away and the header would never be
    // seen.
    ogg_page_checksum_set(&page);
    return file;
}

} // namespace

TEST(TheoraColorTables, IntegerTablesRoundDownAndClampCoversTheRange)
{
    aTheoraStream::ColorTables t;
    aTheoraStream::BuildColorTables(t);
    EXPECT_EQ(t.y[0], -19); // (298 x -16) >> 8 = -18.6 rounded down
    EXPECT_EQ(t.y[16], 0);
    // 298 x (235 - 16) = 65262, and shifted right by 8 that is 254.9 cut to 254.
    EXPECT_EQ(t.y[235], 254);
    EXPECT_EQ(t.rv[0], -204);
    EXPECT_EQ(t.rv[128], 0);
    EXPECT_EQ(t.gv[255], 103);
    EXPECT_EQ(t.gu[0], -50);
    EXPECT_EQ(t.bu[0], -258);
    EXPECT_EQ(t.bu[255], 256);
    // The table is indexed with sums that have not been limited yet, so it has to take negative
    // indices: y[0] + bu[0] is -19 - 258 = -277. At the top, (298 x 239) >> 8 = 278 for the
    // largest luma plus 256 is 534, also inside the checked range from -384 to 639.
    EXPECT_EQ(t.Clamp()[-384], 0);
    EXPECT_EQ(t.Clamp()[-1], 0);
    EXPECT_EQ(t.Clamp()[77], 77);
    EXPECT_EQ(t.Clamp()[256], 255);
    EXPECT_EQ(t.Clamp()[639], 255);
}

TEST(TheoraStream, FrameClockDecodesOneFramePerDurationAndConvertsOnlyTheLast)
{
    VideoFiles files;
    files.Write("clip.ogv", EncodeTheora(PlainVideo()));
    aTheoraStream stream;
    // After the path come the loop flag, whether a seek file is used, and the layout text that
    // says where an alpha half lies.
    ASSERT_TRUE(stream.Open(aPath(L"vid:clip.ogv"), 0, false, L""));
    EXPECT_TRUE(stream.IsPlaying());
    EXPECT_EQ(stream.GetWidth(), 64);
    EXPECT_EQ(stream.GetHeight(), 48);
    EXPECT_FLOAT_EQ(stream.GetFrameDuration(), 0.1f);
    EXPECT_EQ(stream.GetCurrentFrame(), 0);
    Picture first = Render(stream);
    EXPECT_TRUE(RgbNear(first.At(10, 10), FrameColor(0)));
    EXPECT_EQ(Channel(first.At(10, 10), 24), 255); // no layout: alpha kept

    // At 0.1 s a frame, 0.35 s decode frames 1, 2 and 3 and leave 0.05 s over. The return value is
    // how far the frame clock moved, 0.3, and not the time passed in.
    const float change = stream.Advance(0.35f, -1.0f);
    EXPECT_EQ(stream.GetCurrentFrame(), 3);
    EXPECT_NEAR(change, 0.3f, 1e-4f);
    EXPECT_TRUE(stream.IsNewFrame());
    // Without a layout only red, green and blue are written, so the 0x12 of the fill must come
    // through as alpha.
    Picture third = Render(stream, 0x12000000u);
    EXPECT_TRUE(RgbNear(third.At(40, 30), FrameColor(3)));
    EXPECT_EQ(Channel(third.At(40, 30), 24), 0x12);
    // The flag is cleared by the conversion; nothing new until the next frame.
    std::vector<uint32_t> again(64 * 48);
    EXPECT_FALSE(stream.RenderFrame(again.data(), 64));
    // The 0.05 s left over plus 0.02 s are less than one frame, so nothing is decoded.
    EXPECT_FLOAT_EQ(stream.Advance(0.02f, -1.0f), 0.0f);
    EXPECT_EQ(stream.GetCurrentFrame(), 3);
}

#ifdef QORV_ADDRESS_SANITIZER
// The conversion's rows are checked as wholes: a picture one row short gets the sanitizer's report of a
// write at its first byte past the end.
TEST(TheoraStream, AConversionPastItsPictureIsReportedUnderTheAddressSanitizer)
{
    // This style starts the test program anew for the child process instead of only forking it,
    // which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    VideoFiles files;
    files.Write("clip.ogv", EncodeTheora(PlainVideo(1)));
    for (const wchar_t* layout : {L"", L"HRGBA"}) {
        SCOPED_TRACE(testing::Message() << "layout \"" << (layout[0] ? "HRGBA" : "") << "\"");
        // The block runs in a child process. If the video does not open there, it aborts without
        // the expected report, so the test fails instead of passing for the wrong reason.
        EXPECT_DEATH(
            {
                aTheoraStream stream;
                if (!stream.Open(aPath(L"vid:clip.ogv"), 0, false, layout)) std::abort();
                std::vector<uint32_t> shortPicture(size_t(stream.GetWidth() * (stream.GetHeight() - 1)));
                stream.RenderFrame(shortPicture.data(), stream.GetWidth());
            },
            "heap-buffer-overflow.*WRITE of size 1");
    }
}
#endif

TEST(TheoraStream, AlphaHalfGivesTheRedOfTheSamePlaceInThatHalf)
{
    struct Case {
        const wchar_t* layout;
        int width, height;
        bool horizontal; // where the alpha half lies in the encoded picture
    };
    // The letters of a layout may be in either case. H splits the picture into left and right
    // halves and V into top and bottom ones, and the stream then reports the size of the colour
    // half: 64 / 2 = 32 wide or 48 / 2 = 24 high.
    const Case cases[] = {{L"hRgBa", 32, 48, true}, {L"VRGBA", 64, 24, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << (c.horizontal ? "H" : "V"));
        VideoFiles files;
        TestVideo setup = PlainVideo(3);
        const bool horizontal = c.horizontal;
        setup.color = [horizontal](int f, int x, int y) {
            const bool alpha = horizontal ? x >= 32 : y >= 24;
            if (!alpha) return FrameColor(f);
            const int level = Band(horizontal ? x - 32 : x);
            return Rgb{level, level, level};
        };
        files.Write("a.ogv", EncodeTheora(setup));

        aTheoraStream plain; // the whole picture, for the red of the alpha half
        // "none" is no layout, so this stream shows the full 64 x 48 picture, alpha half included.
        ASSERT_TRUE(plain.Open(aPath(L"vid:a.ogv"), 0, false, L"none"));
        const Picture whole = Render(plain);
        aTheoraStream layered;
        ASSERT_TRUE(layered.Open(aPath(L"vid:a.ogv"), 0, false, c.layout));
        EXPECT_EQ(layered.GetWidth(), c.width);
        EXPECT_EQ(layered.GetHeight(), c.height);
        // Filled with 0, so any alpha found in the result was written by the conversion.
        const Picture out = Render(layered, 0);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const uint32_t pixel = out.At(x, y);
                // The expected alpha is read from the plain stream's decoded picture and not from
                // Band, so the coding loss is the same on both sides and the comparison can be
                // exact. Only the checks after the loop, against the drawn values, need a
                // tolerance.
                const uint32_t alphaSource = horizontal ? whole.At(x + 32, y) : whole.At(x, y + 24);
                ASSERT_EQ(Channel(pixel, 24), Channel(alphaSource, 16)) << x << "," << y;
                ASSERT_EQ(pixel & 0xFFFFFFu, whole.At(x, y) & 0xFFFFFFu) << x << "," << y;
            }
        EXPECT_NEAR(Channel(out.At(3, 5), 24), Band(3), 8);
        EXPECT_NEAR(Channel(out.At(20, 20), 24), Band(20), 8);
        EXPECT_TRUE(RgbNear(out.At(1, 1), FrameColor(0)));
    }
}

TEST(TheoraStream, EndOfDataStopsOrLoopsWithANegativeClockChange)
{
    VideoFiles files;
    files.Write("clip.ogv", EncodeTheora(PlainVideo(5)));
    aTheoraStream once;
    ASSERT_TRUE(once.Open(aPath(L"vid:clip.ogv"), 0, false, L""));
    // Four steps reach frame 4, the last of five, and the stream still plays. Only the next step,
    // which finds no more data, closes it.
    for (int i = 0; i < 4; ++i) once.Advance(0.1f, -1.0f);
    EXPECT_EQ(once.GetCurrentFrame(), 4);
    EXPECT_TRUE(once.IsPlaying());
    once.Advance(0.1f, -1.0f);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_EQ(once.GetState(), aTheoraStream::kClosed);
    EXPECT_FLOAT_EQ(once.Advance(0.1f, -1.0f), 0.0f);

    aTheoraStream looped;
    ASSERT_TRUE(looped.Open(aPath(L"vid:clip.ogv"), 1, false, L""));
    EXPECT_TRUE(looped.IsLooped());
    for (int i = 0; i < 4; ++i) looped.Advance(0.1f, -1.0f);
    EXPECT_EQ(looped.GetCurrentFrame(), 4);
    // The clock jumps from the last frame back to the first, so the change is negative. A caller
    // that adds up these changes stays in step with the picture.
    EXPECT_LT(looped.Advance(0.1f, -1.0f), 0.0f);
    EXPECT_TRUE(looped.IsPlaying());
    EXPECT_EQ(looped.GetCurrentFrame(), 0);
    Picture p = Render(looped);
    EXPECT_TRUE(RgbNear(p.At(5, 5), FrameColor(0)));
}

// A looping stream counts each turn back to its start, on over a new open (a wait on its end reads the
// changes); a stream played once counts none.
TEST(TheoraStream, ALoopingStreamCountsItsTurnsBackToTheStart)
{
    VideoFiles files;
    files.Write("clip.ogv", EncodeTheora(PlainVideo(5)));
    aTheoraStream once;
    ASSERT_TRUE(once.Open(aPath(L"vid:clip.ogv"), 0, false, L""));
    // Four steps reach the last frame and the fifth ends the stream.
    for (int i = 0; i < 5; ++i) once.Advance(0.1f, -1.0f);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_EQ(once.GetLoopsEnded(), 0u);

    aTheoraStream looped;
    ASSERT_TRUE(looped.Open(aPath(L"vid:clip.ogv"), 1, false, L""));
    for (int i = 0; i < 4; ++i) looped.Advance(0.1f, -1.0f);
    EXPECT_EQ(looped.GetLoopsEnded(), 0u);
    looped.Advance(0.1f, -1.0f);
    EXPECT_EQ(looped.GetLoopsEnded(), 1u);
    // From frame 0 it again takes four steps to the last frame and a fifth to turn back.
    for (int i = 0; i < 5; ++i) looped.Advance(0.1f, -1.0f);
    EXPECT_EQ(looped.GetLoopsEnded(), 2u);
    ASSERT_TRUE(looped.Open(aPath(L"vid:clip.ogv"), 1, false, L""));
    EXPECT_EQ(looped.GetLoopsEnded(), 2u);
}

TEST(TheoraStream, PauseStopsTheClockAndReopeningAPausedStreamStartsAfresh)
{
    VideoFiles files;
    files.Write("clip.ogv", EncodeTheora(PlainVideo(5)));
    aTheoraStream stream;
    ASSERT_TRUE(stream.Open(aPath(L"vid:clip.ogv"), 0, false, L""));
    stream.Advance(0.2f, -1.0f);
    stream.SetPause(true);
    EXPECT_TRUE(stream.IsPaused());
    // Time passed in during a pause is not counted, so the frame stays at 2.
    EXPECT_FLOAT_EQ(stream.Advance(0.3f, -1.0f), 0.0f);
    EXPECT_EQ(stream.GetCurrentFrame(), 2);
    // Opening again clears the pause as well as the position.
    ASSERT_TRUE(stream.Open(aPath(L"vid:clip.ogv"), 0, false, L""));
    EXPECT_TRUE(stream.IsPlaying());
    EXPECT_EQ(stream.GetCurrentFrame(), 0);
    stream.SetPause(false); // playing stays playing
    EXPECT_TRUE(stream.IsPlaying());
}

TEST(TheoraStream, PositionFileNumbersOnlyNonBlankLines)
{
    VideoFiles files;
    files.Write("clip.ogv", EncodeTheora(PlainVideo(5)));
    // Blank lines take no number, so "3.5 -4" belongs to frame 1, "junk" to frame 2 and "7" to
    // frame 3. A field that is no number or is not there reads as 0, and frame 4, which has no
    // line, gives (0, 0).
    files.Write("clip.pos", "1 2\r\n\r\n  3.5   -4  \r\n\t\r\njunk\r\n7\r\n");
    aTheoraStream stream;
    ASSERT_TRUE(stream.Open(aPath(L"vid:clip.ogv"), 0, false, L""));
    ASSERT_EQ(stream.GetPositions().size(), 4u);
    const aVector2 expected[] = {{1.0f, 2.0f}, {3.5f, -4.0f}, {0.0f, 0.0f}, {7.0f, 0.0f}, {0.0f, 0.0f}};
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(stream.GetCurrentFrame(), frame);
        EXPECT_EQ(stream.GetPosition(), expected[frame]);
        stream.Advance(0.1f, -1.0f);
    }
}

TEST(TheoraStream, BrokenFilesFailWithTheirLogLinesAndTruncatedDataStops)
{
    const std::string good = EncodeTheora(PlainVideo(10));
    VideoFiles files;
    files.Write("head.ogv", good.substr(0, 120));
    files.Write("garbage.ogv", std::string(9000, 'x'));
    // Without its last 150 bytes the file ends inside a page, yet its headers are whole, so it
    // opens.
    files.Write("half.ogv", good.substr(0, good.size() - 150));
    files.Write("empty.ogv", "");
    // A whole video whose file goes on (sparse) past 4 GiB, where a 32-bit read offset would wrap.
    files.Write("big.ogv", good);
    std::filesystem::resize_file(files.dir.Path() / "big.ogv", (std::uint64_t{4} << 30) + 4096);
    const std::wstring endOfFile =
        L"aTheoraStream::ParseHeaders() - End of file while searching for codec headers.";
    struct Case {
        const wchar_t* path;
        bool opens;
        std::vector<std::wstring> errors;
    };
    // A missing or an empty file fails without an error line. Only a file that has data but not
    // the full headers, or one that is too large, is reported.
    const Case cases[] = {
        {L"vid:missing.ogv", false, {}},
        {L"vid:empty.ogv", false, {}},
        {L"vid:head.ogv", false, {endOfFile}},
        {L"vid:garbage.ogv", false, {endOfFile}},
        {L"vid:half.ogv", true, {}},
        {L"vid:big.ogv", false, {L"fileread error. \"vid:big.ogv\" is 4 GiB or larger."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.path, c.path + wcslen(c.path)));
        CaptureLog log;
        aTheoraStream stream;
        EXPECT_EQ(stream.Open(aPath(c.path), 1, true, L""), c.opens);
        EXPECT_EQ(log.errors, c.errors);
        if (!c.opens) continue;
        int frames = 0;
        // The looping stream does not stop by itself, so the count has to end this loop.
        while (stream.IsPlaying() && frames < 100) {
            stream.Advance(0.1f, -1.0f);
            ++frames;
        }
        EXPECT_TRUE(stream.IsPlaying()); // the loop restarts after the last whole page
        EXPECT_LT(stream.GetCurrentFrame(), 10);
    }
}

TEST(TheoraStream, SeekFileIsWrittenBesideTheVideoAfterTheFirstPlayAndReadOnTheSecond)
{
    const std::string bytes = EncodeTheora(StillVideo(10));
    VideoFiles files;
    files.Write("clip.ogv", bytes);
    const aPath seekPath(L"vid:clip.seek");
    const auto written = files.dir.Path() / "clip.seek";
    // The checksum covers only the header of the first page: 27 bytes plus one for each segment.
    const uint32_t expectedChecksum =
        VideoSeekTable::Checksum(reinterpret_cast<const unsigned char*>(bytes.data()),
                                 27 + static_cast<unsigned char>(bytes[26]));
    {
        aTheoraStream stream;
        ASSERT_TRUE(stream.Open(aPath(L"vid:clip.ogv"), 0, true, L""));
        EXPECT_EQ(stream.GetSeekPath().GetText(), seekPath.GetText());
        EXPECT_EQ(stream.GetSeekTable().GetState(), VideoSeekTable::kCollecting);
        // Half of the one-second clip has played, so the table is still being collected and no
        // file may exist yet.
        stream.Advance(0.5f, -1.0f);
        EXPECT_FALSE(std::filesystem::exists(written)); // closed before its end: nothing written
        stream.Advance(1.0f, -1.0f);
        EXPECT_FALSE(stream.IsPlaying());
    }
    ASSERT_TRUE(std::filesystem::exists(written));
    // The file belongs beside the video, so no folder for it may turn up in the user data.
    EXPECT_FALSE(std::filesystem::exists(files.UserData() / "VideoSeek"));
    aFileSystem::aOptionsFile seek;
    ASSERT_TRUE(seek.Load(seekPath));
    EXPECT_EQ(seek.GetSectionValue(L"File", L"Version"), L"0.5a");
    EXPECT_EQ(seek.GetSectionValue(L"File", L"FileSize"), std::to_wstring(bytes.size()));
    EXPECT_EQ(seek.GetSectionValue(L"File", L"Checksum"), std::to_wstring(expectedChecksum));
    EXPECT_EQ(seek.GetSectionValue(L"General", L"TotalFrames"), L"10");
    // Key frames are forced at every fourth frame, so ten frames have them at 0, 4 and 8.
    EXPECT_EQ(seek.GetSectionValue(L"General", L"KeyFrames"), L"0 4 8");
    const float totalTime = seek.GetFloat(L"General", L"TotalTime", -1.0f);
    EXPECT_NEAR(totalTime, 1.0f, 1e-5f); // the end of the last frame

    // The second play finds the file complete and does not rewrite it.
    std::filesystem::last_write_time(written, std::filesystem::file_time_type{});
    {
        aTheoraStream stream;
        ASSERT_TRUE(stream.Open(aPath(L"vid:clip.ogv"), 0, true, L""));
        EXPECT_EQ(stream.GetSeekTable().GetState(), VideoSeekTable::kComplete);
        EXPECT_EQ(stream.GetSeekTable().GetTotalFrames(), 10u);
        EXPECT_FLOAT_EQ(stream.GetSeekTable().GetTotalTime(), totalTime);
        stream.Advance(2.0f, -1.0f);
    }
    EXPECT_EQ(std::filesystem::last_write_time(written), std::filesystem::file_time_type{});
}

// A folder whose files cannot be written: the video plays on without its seek file, the failure is
// logged once for the folder, and an old seek file there is left whole.
TEST(TheoraStream, AnUnwritableFolderPlaysWithoutItsSeekFileAndIsReportedOnce)
{
    VideoFiles files;
    files.Write("clip.ogv", EncodeTheora(StillVideo(10)));
    // The old version number makes this file stale, so the stream collects a new table and tries
    // to write it at the end of each play.
    files.Write("clip.seek", "[File]\r\nVersion=0.4\r\n");
    CaptureLog log;
    // Each pass has a new stream, so a single report over both means that the memory of the
    // reported folder outlives the stream.
    for (int play = 0; play < 2; ++play) {
        QorvTest::FileSizeLimit limit(8);
        aTheoraStream stream;
        ASSERT_TRUE(stream.Open(aPath(L"vid:clip.ogv"), 0, true, L""));
        EXPECT_EQ(stream.GetSeekTable().GetState(), VideoSeekTable::kCollecting);
        stream.Advance(2.0f, -1.0f);
        EXPECT_FALSE(stream.IsPlaying());
    }
    std::size_t reports = 0;
    // The report goes out as an ordinary message and not as an error, which the check on
    // log.errors confirms.
    for (const std::wstring& line : log.messages)
        if (line.find(L"VideoSeekTable. The folder") != std::wstring::npos) ++reports;
    EXPECT_EQ(reports, 1u);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(files.dir.Read("clip.seek"), "[File]\r\nVersion=0.4\r\n");
}

TEST(TheoraStream, StaleOrForeignSeekFilesAreIgnoredAndRewritten)
{
    const std::string bytes = EncodeTheora(PlainVideo(6));
    VideoFiles files;
    files.Write("clip.ogv", bytes);
    // Version, size and checksum fit the video, but the 77 frames are deliberately not its real 6.
    // That number shows later whether the table came from this file or was collected by playing.
    const std::string valid = "[File]\r\nVersion=0.5a\r\nFileSize=" + std::to_string(bytes.size()) +
                              "\r\nChecksum=" +
                              std::to_string(VideoSeekTable::Checksum(
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  27 + static_cast<unsigned char>(bytes[26]))) +
                              "\r\n[General]\r\nTotalFrames=77\r\nTotalTime=7.5\r\n";
    struct Case {
        const char* what;
        std::string file; // beside the video, "" for none
        bool complete;
    };
    const Case cases[] = {
        {"none", "", false},
        {"valid", valid, true},
        {"old version", "[File]\r\nVersion=0.4\r\n[General]\r\n", false},
        {"other size", "[File]\r\nVersion=0.5a\r\nFileSize=1\r\nChecksum=0\r\n[General]\r\n", false},
        {"no General", "[File]\r\nVersion=0.5a\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass leaves a seek file behind, which would otherwise be taken as valid by the next
        // one.
        std::filesystem::remove(files.dir.Path() / "clip.seek");
        if (!c.file.empty()) files.Write("clip.seek", c.file);
        aTheoraStream stream;
        ASSERT_TRUE(stream.Open(aPath(L"vid:clip.ogv"), 0, true, L""));
        EXPECT_EQ(stream.GetSeekTable().GetState(), c.complete ? VideoSeekTable::kComplete : VideoSeekTable::kCollecting);
        if (c.complete) {
            EXPECT_EQ(stream.GetSeekTable().GetTotalFrames(), 77u);
        }
        stream.Advance(1.0f, -1.0f);
        EXPECT_FALSE(stream.IsPlaying());
        aFileSystem::aOptionsFile seek;
        ASSERT_TRUE(seek.Load(aPath(L"vid:clip.seek")));
        // A file that was accepted keeps its 77, while one that was missing or refused is replaced
        // by the 6 frames counted during the play.
        EXPECT_EQ(seek.GetSectionValue(L"General", L"TotalFrames"), c.complete ? L"77" : L"6");
    }
}

TEST(TheoraStream, SeekFileOfTheNextVideoHoldsOnlyItsOwnKeyFrames)
{
    VideoFiles files;
    files.Write("long.ogv", EncodeTheora(StillVideo(10)));
    files.Write("short.ogv", EncodeTheora(StillVideo(3)));
    aTheoraStream stream;
    // One stream object plays both clips. The first leaves key frames 0, 4 and 8, so anything not
    // cleared by the second Open would show up in the short clip's list.
    for (const wchar_t* name : {L"vid:long.ogv", L"vid:short.ogv"}) {
        ASSERT_TRUE(stream.Open(aPath(name), 0, true, L""));
        stream.Advance(2.0f, -1.0f);
        EXPECT_FALSE(stream.IsPlaying());
    }
    aFileSystem::aOptionsFile seek;
    ASSERT_TRUE(seek.Load(aPath(L"vid:short.seek")));
    EXPECT_EQ(seek.GetSectionValue(L"General", L"TotalFrames"), L"3");
    EXPECT_EQ(seek.GetSectionValue(L"General", L"KeyFrames"), L"0");
}

TEST(TheoraStream, MutatedFilesNeverCrashTheDecoder)
{
    VideoFiles files;
    TestVideo setup = PlainVideo(4);
    setup.width = 32;
    setup.height = 32;
    setup.keyInterval = 2;
    const std::string seed = EncodeTheora(setup);
    int round = 0;
    // Each of the mutated files is opened, rendered and advanced for a few steps. There is nothing
    // to compare: the test passes if no input brings the process down, and a file that does not
    // open is a normal outcome.
    RunMutations({FuzzInput(seed.begin(), seed.end())}, 150, [&](const uint8_t* data, size_t size) {
        CaptureLog quiet;
        files.Write("m.ogv", std::string(reinterpret_cast<const char*>(data), size));
        aTheoraStream stream;
        // The counter switches looping on and off from one file to the next, so both ways of
        // reaching the end are run.
        if (!stream.Open(aPath(L"vid:m.ogv"), round++ % 2, true, L"hrgba")) return;
        // A changed header can give a different picture size, so the buffer follows what the
        // stream reports. At least one pixel is kept so that there is always storage behind the
        // pointer.
        std::vector<uint32_t> pixels(static_cast<size_t>(std::max(1, stream.GetWidth() * stream.GetHeight())));
        // A looping stream may play for ever, so the steps are limited.
        for (int step = 0; step < 12 && stream.IsPlaying(); ++step) {
            stream.RenderFrame(pixels.data(), stream.GetWidth());
            stream.Advance(0.25f, -1.0f);
        }
    });
}

TEST(TheoraStream, PagesOfOtherLogicalStreamsAreSkipped)
{
    // A foreign stream's beginning page first, and one of its data pages between the video's pages.
    ogg_stream_state other;
    // 77 is the serial number written into the foreign pages; pages of different streams in one
    // file are told apart by it.
    ogg_stream_init(&other, 77);
    std::string foreignHead, foreignData;
    std::string payload = "\x01vorbis-not-really";
    ogg_packet packet{};
    packet.packet = reinterpret_cast<unsigned char*>(payload.data());
    packet.bytes = static_cast<long>(payload.size());
    // The first packet of a stream must be marked as its beginning, and Ogg wants the beginning
    // pages of all streams before any data page. That is why the foreign head is put in front of
    // the video below.
    packet.b_o_s = 1;
    ogg_stream_packetin(&other, &packet);
    TakePages(other, foreignHead, true);
    std::string body(3000, 'z');
    packet.packet = reinterpret_cast<unsigned char*>(body.data());
    packet.bytes = static_cast<long>(body.size());
    packet.b_o_s = 0;
    packet.packetno = 1;
    ogg_stream_packetin(&other, &packet);
    TakePages(other, foreignData, true);
    ogg_stream_clear(&other);

    const std::string video = EncodeTheora(PlainVideo(4));
    // Length of the video's first page: the 27 fixed bytes, the segment table and the sum of the
    // segment lengths.
    const size_t firstPage = 27 + static_cast<unsigned char>(video[26]) +
                             [&] {
                                 size_t sum = 0;
                                 for (int i = 0; i < static_cast<unsigned char>(video[26]); ++i)
                                     sum += static_cast<unsigned char>(video[27 + i]);
                                 return sum;
                             }();
    const size_t middle = video.size() - 200;
    // Cut the middle at a page boundary: find the capture pattern of a page after it.
    const size_t cut = video.find("OggS", middle);
    ASSERT_NE(cut, std::string::npos);
    const std::string file = foreignHead + video.substr(0, firstPage) + video.substr(firstPage, cut - firstPage) +
                             foreignData + video.substr(cut);
    VideoFiles files;
    files.Write("mux.ogv", file);
    CaptureLog log;
    aTheoraStream stream;
    ASSERT_TRUE(stream.Open(aPath(L"vid:mux.ogv"), 0, false, L""));
    // The frames must follow one another with the right pictures although a foreign page lies
    // among the video's data.
    for (int frame = 1; frame < 4; ++frame) {
        stream.Advance(0.1f, -1.0f);
        EXPECT_EQ(stream.GetCurrentFrame(), frame);
        Picture p = Render(stream);
        EXPECT_TRUE(RgbNear(p.At(30, 30), FrameColor(frame)));
    }
    stream.Advance(0.1f, -1.0f);
    EXPECT_FALSE(stream.IsPlaying());
    EXPECT_TRUE(log.errors.empty());
}

// However its header's frame rate reads and whatever time step it is given, an update of the frame clock
// decodes a bounded number of frames: a rate of billions a second (a frame duration the clock cannot
// wear down) neither hangs a looping video nor races a plain one to its end, a rate of 0 steps one frame
// an update, and a step that is not finite counts as none.
TEST(TheoraStream, EveryFrameRateAndTimeStepDecodesABoundedNumberOfFramesAnUpdate)
{
    const int bound = aTheoraStream::kMaxFramesPerAdvance;
    // Three times the bound, so two full updates end at frame 2 x bound, short of the end. A
    // looped clip has not turned back by then either, and the frame number equals the number of
    // frames decoded.
    const std::string clip = EncodeTheora(PlainVideo(3 * bound));
    struct Step {
        float dt;
        int frame; // after it
    };
    struct Case {
        const char* what;
        uint32_t numerator, denominator;
        int loop;
        std::vector<Step> steps;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // At 0xFFFFFFFF frames a second, 0.016 s would owe about 69 million frames, so the bound
    // decides. One frame in 2^32 s lasts about 4.29e9 s, and a step of 1e10 s therefore gives 2
    // frames. A negative step does count: -0.5 + 0.6 leaves 0.1 s, one frame, where ignoring it
    // would give six.
    const Case cases[] = {
        {"4e9 frames a second", 0xFFFFFFFFu, 1, 0, {{0.016f, bound}, {0.016f, 2 * bound}}},
        {"4e9 frames a second, looped", 0xFFFFFFFFu, 1, 1, {{0.016f, bound}, {0.016f, 2 * bound}}},
        {"1e9 frames a second, a step of 1e10 s", 1000000000u, 1, 0, {{1e10f, bound}, {1e10f, 2 * bound}}},
        {"0/0", 0, 0, 0, {{0.016f, 1}, {0.016f, 2}}},
        {"0/1", 0, 1, 0, {{0.016f, 1}, {0.016f, 2}}},
        {"1/0", 1, 0, 0, {{0.016f, 1}, {0.016f, 2}}},
        {"one frame in 2^32 s", 1, 0xFFFFFFFFu, 0, {{1.0f, 0}, {1e10f, 2}}},
        {"ten a second, fractions of a frame", 10, 1, 0, {{0.05f, 0}, {0.05f, 1}}},
        {"ten a second, a step of 1e10 s", 10, 1, 0, {{1e10f, bound}, {1e10f, 2 * bound}}},
        {"ten a second, a step of 1e-39 s", 10, 1, 0, {{1e-39f, 0}, {0.1f, 1}}},
        {"ten a second, a negative step", 10, 1, 0, {{-0.5f, 0}, {0.6f, 1}}},
        {"ten a second, a step that is not a number", 10, 1, 0, {{nan, 0}, {0.1f, 1}}},
        {"ten a second, an infinite step", 10, 1, 0, {{inf, 0}, {0.1f, 1}}},
        {"ten a second, a step of minus infinity", 10, 1, 0, {{-inf, 0}, {0.1f, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VideoFiles files;
        files.Write("rate.ogv", WithFrameRate(clip, c.numerator, c.denominator));
        CaptureLog quiet;
        aTheoraStream stream;
        // A refused file is accepted as a result only for a rate with a zero in it; any other rate
        // has to open.
        if (!stream.Open(aPath(L"vid:rate.ogv"), c.loop, false, L"")) {
            // The decoder may refuse a header with a rate of 0: that is handled too.
            EXPECT_TRUE(c.numerator == 0 || c.denominator == 0);
            continue;
        }
        for (const Step& step : c.steps) {
            stream.Advance(step.dt, -1.0f);
            EXPECT_EQ(stream.GetCurrentFrame(), step.frame) << "after a step of " << step.dt;
        }
        EXPECT_TRUE(stream.IsPlaying());
    }
}

// A long step (a stall, a room load) puts the clock many frames ahead: the frames beyond one update's
// bound are decoded by the next updates, not dropped, so after ordinary steps the stream shows the frame
// of the clock's time, looped or not, and that frame's picture.
TEST(TheoraStream, AStreamBehindItsClockCatchesUpOverTheNextUpdates)
{
    const int bound = aTheoraStream::kMaxFramesPerAdvance;
    struct Case {
        const char* what;
        int fps, frames, loop;
        float longStep;
    };
    // The long steps owe 1.5 x 60 = 90, again 90, and 20 x 10 = 200 frames. The looped clip has
    // only 60 frames, so its expected numbers wrap round.
    const Case cases[] = {
        {"60 a second, a step of 1.5 s", 60, 150, 0, 1.5f},
        {"60 a second, looped, a step of 1.5 s", 60, 60, 1, 1.5f},
        {"10 a second, a step of 20 s", 10, 240, 0, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VideoFiles files;
        TestVideo setup = PlainVideo(c.frames);
        setup.fps = c.fps;
        files.Write("clip.ogv", EncodeTheora(setup));
        aTheoraStream stream;
        ASSERT_TRUE(stream.Open(aPath(L"vid:clip.ogv"), c.loop, false, L""));
        const float step = 1.0f / static_cast<float>(c.fps);
        stream.Advance(c.longStep, -1.0f);
        // The added 0.5 rounds to the nearest frame, since the product may fall just short of a
        // whole number.
        const int owed = static_cast<int>(c.longStep * static_cast<float>(c.fps) + 0.5f);
        EXPECT_EQ(stream.GetCurrentFrame(), std::min(owed, bound) % c.frames);
        double elapsed = c.longStep;
        // Ten ordinary steps follow, in which the stream must pay off its debt and keep pace as
        // well. In the last case that is about 210 frames over 11 updates, so the test holds only
        // while kMaxFramesPerAdvance is large enough for that.
        for (int update = 0; update < 10; ++update) {
            stream.Advance(step, -1.0f);
            elapsed += step;
        }
        const int expected = static_cast<int>(elapsed * c.fps + 0.5) % c.frames;
        // One frame either way is allowed, as the added float steps may end just before or just
        // after a frame's start.
        EXPECT_NEAR(stream.GetCurrentFrame(), expected, 1);

        // The picture is that frame's, decoded in order from the start.
        const Picture shown = Render(stream);
        // Frames build on the ones before them, so a second stream is stepped one frame at a time
        // from the start. Equal pixels show that the stream that caught up left no frame
        // undecoded.
        aTheoraStream reference;
        ASSERT_TRUE(reference.Open(aPath(L"vid:clip.ogv"), 0, false, L""));
        while (reference.GetCurrentFrame() < stream.GetCurrentFrame()) reference.Step();
        EXPECT_EQ(shown.pixels, Render(reference).pixels);
    }
}

// A step no clock could ever pay off (1e10 s) makes the stream decode the bound an update only until its
// bounded debt is paid; then it keeps its pace again.
TEST(TheoraStream, AnEndlessDebtIsForgottenAndTheStreamKeepsItsPaceAfterwards)
{
    const int bound = aTheoraStream::kMaxFramesPerAdvance;
    const int frames = 2 * bound; // longer than one update's frames, so each update's count is plain
    VideoFiles files;
    files.Write("clip.ogv", EncodeTheora(PlainVideo(frames)));
    aTheoraStream stream;
    ASSERT_TRUE(stream.Open(aPath(L"vid:clip.ogv"), 1, false, L""));
    stream.Advance(1e10f, -1.0f);
    EXPECT_EQ(stream.GetCurrentFrame(), bound);
    // Each update decodes at most the bound while its own 0.1 s adds one more frame, so the debt
    // shrinks by bound - 1. The 2 covers the remainder of the division and leaves a spare update.
    const int updates = aTheoraStream::kMaxFramesBehind / (bound - 1) + 2;
    for (int update = 0; update < updates; ++update) stream.Advance(0.1f, -1.0f);
    int decoded = 0;
    for (int update = 0; update < 10; ++update) {
        const int before = stream.GetCurrentFrame();
        stream.Advance(0.1f, -1.0f);
        // Adding the clip length before the remainder handles the turn back to the start: from
        // frame frames - 1 to frame 1 the count is 2. This works because one update decodes less
        // than a whole clip.
        const int count = (stream.GetCurrentFrame() - before + frames) % frames;
        // Rounding can push a frame from one update into the next, so a single update may show
        // two, but ten updates must still come to about ten frames.
        EXPECT_LE(count, 2);
        decoded += count;
    }
    EXPECT_NEAR(decoded, 10, 1);
    EXPECT_TRUE(stream.IsPlaying());
}

// The numbers of a video's side files read as every reader of floats in game files reads them: one that is
// not finite is a word that is not a number, so a position field gives 0 and the seek file's total time
// (which a cut scene's end fade counts down from) the 0 of an unreadable value.
TEST(TheoraStream, SideFileNumbersNotFiniteReadAsNoNumber)
{
    const std::string bytes = EncodeTheora(PlainVideo(2));
    // The text ends right behind "TotalTime=", so each case below only has to add its number. The
    // stamp fits the video, otherwise the file would be ignored and its time not read.
    const std::string stamp = "[File]\r\nVersion=0.5a\r\nFileSize=" + std::to_string(bytes.size()) + "\r\nChecksum=" +
                              std::to_string(VideoSeekTable::Checksum(
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  27 + static_cast<unsigned char>(bytes[26]))) +
                              "\r\n[General]\r\nTotalFrames=2\r\nTotalTime=";
    VideoFiles files;
    files.Write("clip.ogv", bytes);
    for (const auto& c : kFloatTexts) {
        const std::string text(c.text, c.text + wcslen(c.text));
        SCOPED_TRACE(text);
        // The first line has the case as its only field, so y has no text and is 0. The second has
        // it behind a good number, which must survive whatever follows.
        files.Write("clip.pos", text + "\r\n1 " + text + "\r\n");
        files.Write("clip.seek", stamp + text + "\r\n");
        aTheoraStream stream;
        ASSERT_TRUE(stream.Open(aPath(L"vid:clip.ogv"), 0, true, L""));
        const std::map<int, aVector2> expected{{0, {ReadOr(c, 0.0f), 0.0f}}, {1, {1.0f, ReadOr(c, 0.0f)}}};
        EXPECT_EQ(stream.GetPositions(), expected);
        // An unreadable total time does not make the seek file stale: the table still counts as
        // complete, with a time of 0.
        ASSERT_EQ(stream.GetSeekTable().GetState(), VideoSeekTable::kComplete);
        EXPECT_EQ(stream.GetSeekTable().GetTotalTime(), ReadOr(c, 0.0f));
    }
}

/*
 * Checks the subtitle track, which parses an .srt file into timed entries and moves a cursor over
 * them with the video's time, and the seek table's checksum and save rules. SubtitleEnv supplies
 * the video folder and the resource manager that lines starting with # are looked up in. Cursor
 * tests depend on the order of their steps, because each step adds to the time left by the one
 * before.
 */
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv/video/a_subtitle_track.h"
#include "qorv/video/a_video_seek_table.h"
#include "support/capture_log.h"
#include "support/file_size_limit.h"
#include "theora_fixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qorv;
using namespace QorvTest;
using Qorv::aFileSystem::aPath;

namespace {

using Lines = std::vector<std::wstring>;

// Load hands the track no manager, yet "#WELCOME" finds its text, so an environment must be alive
// while a track loads. The destructor lets the manager go before the files.
struct SubtitleEnv {
    SubtitleEnv()
    {
        manager = std::make_unique<aResManager>();
        manager->AddResource(L"WELCOME", L"", std::make_shared<aStringResource>(L"Welcome aboard"));
    }
    ~SubtitleEnv() { manager.reset(); }

    SubtitleTrack Load(const std::string& text)
    {
        files.Write("s.srt", text);
        SubtitleTrack track;
        track.Load(aPath(L"vid:s.srt"));
        return track;
    }

    VideoFiles files;
    std::unique_ptr<aResManager> manager;
};

// A null result means that no entry is on screen. The marker text keeps that apart from an entry
// that is shown but has no lines.
Lines Shown(const SubtitleTrack& track)
{
    const Lines* lines = track.GetCurrentLines();
    return lines ? *lines : Lines{L"<none>"};
}

} // namespace

TEST(SubtitleTrack, EntriesTakeTimingTextAndStringResources)
{
    SubtitleEnv env;
    const SubtitleTrack track = env.Load("1\r\n00:00:01,500 --> 00:00:03,000\r\nHello\r\n\r\n2\r\n"
                                         "00:00:04,000 --> 00:00:05,250\r\n#WELCOME\r\n");
    const auto& entries = track.GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FLOAT_EQ(entries[0].start, 1.5f);
    EXPECT_FLOAT_EQ(entries[0].end, 3.0f);
    EXPECT_EQ(entries[0].lines, Lines{L"Hello"}); // the index line "2" was dropped
    EXPECT_FLOAT_EQ(entries[1].start, 4.0f);
    EXPECT_FLOAT_EQ(entries[1].end, 5.25f);
    EXPECT_EQ(entries[1].lines, Lines{L"Welcome aboard"});
}

TEST(SubtitleTrack, TextLinesBreakAtBackslashNAndEachTimingLineDropsTheLineBeforeIt)
{
    SubtitleEnv env;
    CaptureLog log;
    // Trace: the backslash and n in the first text line become a line break inside one line, the
    // line of blanks is skipped, and "last line" falls to the next timing line. "7 " and
    // "#MISSING" are dropped the same way, which leaves the second and third entries empty.
    const SubtitleTrack track =
        env.Load("preamble ignored\n1\n01:02:03,004 --> 01:02:04,000\nfirst\\nsecond\n \t\nlast line\n"
                 "00:10:00,000 --> 00:10:01,000\n7 \n00:11:00,000 --> 00:11:01,000\n#MISSING\n"
                 "2000000000:00:00,000 --> 2000000000:00:01,000\nfar\n");
    const auto& entries = track.GetEntries();
    ASSERT_EQ(entries.size(), 4u);
    // 1 x 3600 + 2 x 60 + 3 + 0.004 = 3723.004 seconds.
    EXPECT_FLOAT_EQ(entries[0].start, 3723.004f);
    // The last line of the previous entry goes before every timing line, an index line or not.
    EXPECT_EQ(entries[0].lines, Lines{L"first\nsecond"});
    EXPECT_EQ(entries[1].lines, Lines{});
    EXPECT_EQ(entries[2].lines, Lines{});
    // Hours far out of range give a far time, not an overflow.
    EXPECT_FLOAT_EQ(entries[3].start, 7.2e12f);
    EXPECT_EQ(entries[3].lines, Lines{L"far"});
    EXPECT_FALSE(log.errors.empty()); // the missing string resource is reported
}

TEST(SubtitleTrack, CursorFollowsTheVideoTimeBothWays)
{
    SubtitleEnv env;
    SubtitleTrack track = env.Load("1\n00:00:01,500 --> 00:00:03,000\nA\n\n2\n00:00:04,000 --> 00:00:05,250\nB\n");
    struct Step {
        float delta;
        size_t index;
        Lines shown;
    };
    // The times reached are 1.4, 1.5, 3.0, 3.5, 4.5, 5.5, 5.5, 5.0, 3.5, 1.5 and 0.5. An entry
    // shows from its start up to but not including its end, so at 3.0 the first is gone. In the
    // gap at 3.5 the index is 1 on the way forward and 0 on the way back, and an index of 2 means
    // past the last entry.
    const Step steps[] = {
        {1.4f, 0, {L"<none>"}}, {0.1f, 0, {L"A"}},      {1.5f, 1, {L"<none>"}}, {0.5f, 1, {L"<none>"}},
        {1.0f, 1, {L"B"}},      {1.0f, 2, {L"<none>"}}, {0.0f, 2, {L"<none>"}},
        // The video looped: the cursor walks back onto the last entry and further.
        {-0.5f, 1, {L"B"}},     {-1.5f, 0, {L"<none>"}}, {-2.0f, 0, {L"A"}},    {-1.0f, 0, {L"<none>"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "after " << s.delta << " at " << track.GetCursorTime());
        track.Advance(s.delta);
        EXPECT_EQ(track.GetCursorIndex(), s.index);
        EXPECT_EQ(Shown(track), s.shown);
    }
    track.Clear();
    EXPECT_TRUE(track.GetEntries().empty());
    EXPECT_FLOAT_EQ(track.GetCursorTime(), 0.0f);
    EXPECT_EQ(track.GetCurrentLines(), nullptr);
    track.Load(aPath(L"vid:none.srt"));
    EXPECT_TRUE(track.GetEntries().empty());
}

TEST(VideoSeekTable, ChecksumAddsEachByteAndXorsItsIndex)
{
    const unsigned char bytes[] = {1, 2, 3};
    // Each step adds the byte and then XORs the sum with the index: (0 + 1) ^ 0 = 1, (1 + 2) ^ 1 =
    // 2, (2 + 3) ^ 2 = 7.
    EXPECT_EQ(VideoSeekTable::Checksum(bytes, 3), 7u);
    EXPECT_EQ(VideoSeekTable::Checksum(bytes, 0), 0u);
    const unsigned char high[] = {0xFF, 0xFF};
    EXPECT_EQ(VideoSeekTable::Checksum(high, 2), (0xFFu + 0xFFu) ^ 1u);
}

TEST(VideoSeekTable, SaveNeedsACompleteTableWithPages)
{
    VideoFiles files;
    VideoSeekTable table;
    const aPath path(L"vid:t.seek");
    EXPECT_FALSE(table.Save(path));
    ogg_page page{};
    table.Finish(path); // not collecting: nothing
    EXPECT_EQ(table.GetState(), VideoSeekTable::kNone);
    table.BeginCollect(nullptr, page);
    table.Finish(path); // no pages recorded: complete but not written
    EXPECT_EQ(table.GetState(), VideoSeekTable::kComplete);
    EXPECT_FALSE(files.dir.Exists("t.seek"));
}

// A seek file that cannot be written is a failed save, also when an older one is still there.
TEST(VideoSeekTable, SaveReportsAFailedWriteOverAnOldFile)
{
    VideoFiles files;
    VideoSeekTable table;
    const aPath path(L"vid:t.seek");
    ogg_page page{};
    table.BeginCollect(nullptr, page);
    table.AddPage(page);
    // In a Theora packet two clear top bits mark a key frame, so each packet added below counts as
    // one and the saved list starts 0 1 2.
    unsigned char frame[] = {0x00};
    ogg_packet packet{};
    packet.packet = frame;
    packet.bytes = 1;
    for (int i = 0; i < 40; ++i)
        table.AddPacket(packet, i, i / 25.0f);
    table.Finish(path);
    ASSERT_TRUE(files.dir.Exists("t.seek"));
    EXPECT_TRUE(table.Save(path));
    {
        // The limit holds only inside this block, so the save after it must work again on the same
        // table.
        QorvTest::FileSizeLimit limit(16);
        EXPECT_FALSE(table.Save(path));
    }
    EXPECT_TRUE(table.Save(path));
    EXPECT_NE(files.dir.Read("t.seek").find("KeyFrames=0 1 2"), std::string::npos);
}

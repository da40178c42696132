// The microscope in a small room of its own: its settings as read, a scan's reveal, and a comparison
// scan that finds no free frame.
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/Microscope.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "puzzle_room_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using RoomsTest::LinesFrom;

// A scan reveals full height / duration per second, rounded, never more than the height, and finishes
// only once the elapsed time exceeds the duration.
TEST(MicroscopeSampler, ScanRevealsByItsRateAndFinishesAfterItsDuration)
{
    MicroscopeSampler sampler;
    Qorv::RectSet(sampler.full, 10, 20, 120, 90);
    sampler.visible = sampler.full;
    sampler.visible.height = 0;
    sampler.duration = 1.0f;
    sampler.rate = 90.0f;
    EXPECT_FALSE(sampler.ScanStep(0.25f));
    EXPECT_EQ(sampler.visible.height, 23); // 22.5 rounds up
    EXPECT_FALSE(sampler.ScanStep(0.75f)); // exactly the duration: still revealing
    EXPECT_EQ(sampler.visible.height, 90);
    EXPECT_FALSE(sampler.ScanStep(0.0f));
    EXPECT_TRUE(sampler.ScanStep(0.01f));
    EXPECT_EQ(sampler.visible.height, 90);
    EXPECT_EQ(sampler.visible.x, 10);
}

// A scan of no time or less ("timeScan" 0 or below) finishes at its first step that takes time; a frame of
// no time before it reveals nothing (no 0 x infinity).
TEST(MicroscopeSampler, AScanOfNoTimeFinishesAtItsFirstStep)
{
    const struct {
        float seconds;
        float firstStep;
        bool finished;
    } cases[] = {{0.0f, 0.02f, true}, {-1.0f, 0.0f, true}, {-1.0f, 0.02f, true}, {0.0f, 0.0f, false}};
    for (const auto& c : cases) {
        MicroscopeSampler sampler;
        Qorv::RectSet(sampler.full, 0, 0, 40, 30);
        sampler.visible = sampler.full;
        sampler.visible.height = 0;
        sampler.duration = c.seconds;
        sampler.rate = static_cast<float>(sampler.full.height) / c.seconds;
        EXPECT_EQ(sampler.ScanStep(c.firstStep), c.finished) << c.seconds << " " << c.firstStep;
        EXPECT_EQ(sampler.visible.height, c.finished ? 30 : 0) << c.seconds << " " << c.firstStep;
        EXPECT_FALSE(std::isnan(sampler.progress));
        EXPECT_TRUE(sampler.ScanStep(0.02f));
    }
}

// A saved scan of any duration and rate ends within two hours (the main slide's twice an hour; one not a
// number at once), and the part shown stays within the picture: none for a rate below 0.
TEST(MicroscopeSampler, AScanOfAnyDurationEnds)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float duration, rate;
        std::uint16_t firstHeight;
    } cases[] = {{nan, nan, 30}, {inf, 0.0f, 0}, {1e30f, 1e-28f, 0}, {7200.0f, -1e30f, 0}, {1.0f, 1e30f, 30},
                 {-inf, 1.0f, 30}};
    for (const auto& c : cases) {
        MicroscopeSampler sampler;
        Qorv::RectSet(sampler.full, 0, 0, 40, 30);
        sampler.visible = sampler.full;
        sampler.visible.height = 0;
        sampler.duration = c.duration;
        sampler.rate = c.rate;
        int steps = 1;
        const bool first = sampler.ScanStep(0.5f);
        EXPECT_EQ(sampler.visible.height, c.firstHeight) << c.duration << " " << c.rate;
        for (bool done = first; !done && steps < 1000; ++steps)
            done = sampler.ScanStep(60.0f);
        EXPECT_LE(steps, 121) << c.duration << " " << c.rate;
        EXPECT_EQ(sampler.visible.height, 30) << c.duration << " " << c.rate;
    }
}

TEST(MicroscopeSampler, RegistersUnderItsKey)
{
    EXPECT_FALSE(IsRoomClassNotBuilt(L"Microscope"));
    EXPECT_EQ(RoomClassRegistry().at(L"Microscope")()->GetClassName(), L"Microscope");
}

namespace {

// Every item a 20 x 20 square at its place.
const std::vector<PuzzleTest::ItemSpec> kItems = {
    {"PLACE", 100, 100}, {"S1_H", 10, 200},   {"S1_HX", 10, 200},  {"S1_HO", 10, 200},  {"S2_H", 40, 200},
    {"S2_HX", 40, 200},  {"S2_HO", 40, 200},  {"S3_H", 70, 200},   {"S3_HX", 70, 200},  {"S3_HO", 70, 200},
    {"S1_T", 100, 100},  {"S2_T", 100, 100},  {"S3_T", 100, 100},  {"FR1", 200, 100},   {"FR1_ON", 200, 100},
    {"S1_D", 300, 100},  {"S2_D", 300, 140},  {"S3_D", 300, 180},  {"BTN1", 400, 100},  {"SCAN", 100, 300},
    {"SCAN_PUSH", 100, 300},
};

class MicroscopeRoom : public PuzzleTest::PuzzleRoomTest {
protected:
    // One frame for two comparisons; a test button without its colour; a winning sampler that is not there.
    CMicroscope& Open()
    {
        std::string ext = "[SETUP]\nMicroscop=BENCH\nSamplers=S1, S2, S3\nWinSampler=S9\n\n"
                          "[BENCH]\nitemPlace=PLACE\nframeOn=_ON\nframeRect=FR1\nframeCoord=\nButtons=BTN1:0\n"
                          "scanButton=SCAN\ndeleteWindow=\n\n";
        for (int i = 1; i <= 3; ++i) {
            const std::string s = "S" + std::to_string(i);
            ext += "[" + s + "]\nitemSampler=" + s + "_H\nitemSamplerX=" + s + "_HX\nitemSamplerOpen=" + s +
                   "_HO\nitemSamplerTest=" + s + "_T\nitemDisplayTest=" + s + "_D\nisMain=" + (i == 1 ? "1" : "0") +
                   "\nTest=1\n\n";
        }
        return PuzzleRoomTest::Open<CMicroscope>("Microscope", kItems, ext);
    }
};

} // namespace

// The settings: one frame, no test button (its entry lacks the colour, logged), three samplers, no winner. A comparison scan with no free frame left sets the scanning state, starts no scan and
// ends at the next step: the sample stays unscanned on the stage.
TEST_F(MicroscopeRoom, ScanWithoutAFreeFrameStartsNoScan)
{
    QorvTest::CaptureLog log;
    CMicroscope& room = Open();
    ASSERT_EQ(room.GetState(), RoomState::Active);
    EXPECT_EQ(room.GetBench().frames.size(), 1u);
    EXPECT_TRUE(room.GetBench().buttons.empty());
    EXPECT_FLOAT_EQ(room.GetBench().timeScan, 1.0f);
    ASSERT_EQ(room.GetSamplers().size(), 3u);
    EXPECT_EQ(room.GetWinIndex(), -1);
    const std::vector<std::wstring> lines = LinesFrom(log, L"CMicroscope::");
    EXPECT_EQ(lines, (std::vector<std::wstring>{
                         L"CMicroscope::AfterLoadInit(). Room \"Puzzle\", button BTN1:0 needs a test index and a colour"}));

    room.RunUserFuncFromCode(L"OnMainTest");
    EXPECT_EQ(room.GetBench().mainSampler, 0);
    EXPECT_TRUE(room.GetSamplers()[0].scanned);
    EXPECT_EQ(room.GetPuzzleState(), CMicroscope::Arranging);

    Click(room, L"S2_H");
    EXPECT_EQ(room.GetHeldItem(), room.GetItem(L"S2_T"));
    Click(room, L"PLACE");
    EXPECT_EQ(room.GetSamplers()[1].onStage, 1);
    EXPECT_EQ(room.GetSelected(), 1);
    Click(room, L"SCAN");
    EXPECT_EQ(room.GetPuzzleState(), CMicroscope::Scanning);
    for (int frame = 0; frame < 60 && room.GetPuzzleState() == CMicroscope::Scanning; ++frame)
        room.Update(0.02f, false);
    EXPECT_EQ(room.GetPuzzleState(), CMicroscope::Arranging);
    EXPECT_EQ(room.GetBench().frames[0].sampler, 1);

    Click(room, L"S3_H");
    Click(room, L"PLACE");
    EXPECT_EQ(room.GetSelected(), 2);
    EXPECT_EQ(room.GetSamplers()[1].onStage, 0);
    EXPECT_NE(room.GetBench().stageSampler, 2);
    Click(room, L"SCAN");
    EXPECT_EQ(room.GetBench().stageSampler, 2) << "the button sets scanning also without a frame";
    room.Update(0.02f, false);
    EXPECT_EQ(room.GetPuzzleState(), CMicroscope::Arranging);
    EXPECT_FALSE(room.GetSamplers()[2].scanned);
    EXPECT_EQ(room.GetSamplers()[2].onStage, 1);
    EXPECT_EQ(room.GetBench().frames[0].sampler, 1);
    EXPECT_TRUE(LinesFrom(log, L"CMicroscope::ProcessMouse").empty());
}

// A comparison slide refused before the main scan goes back to its holder and stays selected; taken out
// and laid on the stage again, the previously selected sampler (itself) returns to its holder.
TEST_F(MicroscopeRoom, TheSelectedSamplerLaidDownAgainReturnsToItsHolder)
{
    CMicroscope& room = Open();
    Click(room, L"S2_H");
    Click(room, L"PLACE");
    ASSERT_EQ(room.GetSelected(), 1);
    Click(room, L"SCAN");
    EXPECT_EQ(room.GetPuzzleState(), CMicroscope::Arranging);
    EXPECT_EQ(room.GetSamplers()[1].onStage, 0);
    EXPECT_EQ(room.GetSelected(), 1);

    Click(room, L"S2_HX");
    ASSERT_EQ(room.GetHeldItem(), room.GetItem(L"S2_T"));
    Click(room, L"PLACE");
    EXPECT_EQ(room.GetHeldItem(), nullptr);
    EXPECT_EQ(room.GetSamplers()[1].onStage, 0);
    EXPECT_FALSE(room.GetItem(L"S2_T")->IsVisible());
    EXPECT_TRUE(room.GetItem(L"S2_HX")->IsVisible());
    EXPECT_FALSE(room.GetItem(L"S2_HO")->IsVisible());
    EXPECT_EQ(room.GetSelected(), 1);
}

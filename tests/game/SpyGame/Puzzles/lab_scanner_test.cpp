// The lab scanner's look-up table, its filtered photo, its win test and its registration.
#include "game/SpyGame/Puzzles/PS_Lab_Scanner.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/gfx/a_image.h"
#include "puzzle_room_env.h"
#include "support/capture_log.h"
#include "support/engine/headless_engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// The table of (contrast, brightness, gamma): contrast around 128, brightness as a factor, gamma as
// 255 x (e / 255)^(1 / g), clamped to 0..255 and rounded; gamma is clamped to 1e-6 .. 1.
TEST(LabScanner, LookUpTableForContrastBrightnessAndGamma)
{
    struct Case {
        std::int32_t contrast, brightness;
        float gamma;
        int index, expected;
    };
    const Case cases[] = {
        {0, 0, 1.0f, 0, 0},      {0, 0, 1.0f, 100, 100},    {0, 0, 1.0f, 255, 255},
        {0, 10, 1.0f, 100, 110}, {0, 10, 1.0f, 240, 255},   // brightness saturates
        {10, 0, 1.0f, 0, 0},     {10, 0, 1.0f, 28, 18},     {10, 0, 1.0f, 228, 238},
        {-10, -10, 1.0f, 0, 12}, {-10, -10, 1.0f, 255, 218},
        {0, 0, 0.5f, 64, 16},    {0, 0, 0.5f, 128, 64},     {0, 0, 0.5f, 255, 255},
        {0, 0, 0.03f, 250, 132}, {0, 0, 0.0f, 254, 0},      {0, 0, 0.0f, 255, 255}, // gamma 0 taken as 1e-6
        {0, 0, 2.0f, 100, 100},  // above 1 taken as 1
    };
    for (const Case& c : cases) {
        const auto table = LabScannerPhotoFilter::BuildTable(c.contrast, c.brightness, c.gamma);
        EXPECT_EQ(table[static_cast<std::size_t>(c.index)], c.expected)
            << "c " << c.contrast << " b " << c.brightness << " g " << c.gamma << " at " << c.index;
    }
}

// Values from a save may be anything: a contrast or brightness at the ends of an int saturates the table
// instead of overflowing, and a gamma that is not a number gives 0 but where the curve is 1 (the top).
TEST(LabScanner, LookUpTableOfAnyValuesStaysInItsBytes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    const std::int32_t least = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t contrast, brightness;
        float gamma;
        int index, expected;
    };
    const Case cases[] = {
        {most, 0, 1.0f, 0, 0},     {most, 0, 1.0f, 255, 255},  {most, 0, 1.0f, 128, 128}, {least, 0, 1.0f, 0, 255},
        {least, 0, 1.0f, 255, 0},  {0, most, 1.0f, 1, 255},    {0, least, 1.0f, 200, 0},  {0, 0, nan, 100, 0},
        {0, 0, nan, 255, 255},     {most, most, nan, 0, 0},
    };
    for (const Case& c : cases) {
        const auto table = LabScannerPhotoFilter::BuildTable(c.contrast, c.brightness, c.gamma);
        EXPECT_EQ(table[static_cast<std::size_t>(c.index)], c.expected)
            << "c " << c.contrast << " b " << c.brightness << " g " << c.gamma << " at " << c.index;
    }
}

// Right: no turn with the horizontal mirror, or half a turn with the vertical one; gamma below 0.04,
// brightness within (-1, 2), contrast within (-1, 1).
TEST(LabScanner, PhotoIsRightInTwoOrientationsWithTheValuesInTheirWindows)
{
    const std::vector<float> good{0.0f, 0.0f, 0.03f};
    EXPECT_TRUE(CPS_Lab_Scanner::IsCorrect(0, true, false, good));
    EXPECT_TRUE(CPS_Lab_Scanner::IsCorrect(2, false, true, good));
    EXPECT_FALSE(CPS_Lab_Scanner::IsCorrect(0, true, true, good));
    EXPECT_FALSE(CPS_Lab_Scanner::IsCorrect(2, true, false, good));
    EXPECT_FALSE(CPS_Lab_Scanner::IsCorrect(1, true, false, good));
    EXPECT_FALSE(CPS_Lab_Scanner::IsCorrect(0, false, false, good));
    EXPECT_FALSE(CPS_Lab_Scanner::IsCorrect(0, true, false, {0.0f, 0.0f, 0.04f}));
    EXPECT_TRUE(CPS_Lab_Scanner::IsCorrect(0, true, false, {1.9f, 0.9f, 0.01f}));
    EXPECT_FALSE(CPS_Lab_Scanner::IsCorrect(0, true, false, {2.0f, 0.0f, 0.01f}));
    EXPECT_FALSE(CPS_Lab_Scanner::IsCorrect(0, true, false, {-1.0f, 0.0f, 0.01f}));
    EXPECT_FALSE(CPS_Lab_Scanner::IsCorrect(0, true, false, {0.0f, 1.0f, 0.01f}));
    EXPECT_FALSE(CPS_Lab_Scanner::IsCorrect(0, true, false, {0.0f, -1.0f, 0.01f}));
}

TEST(LabScanner, RegistersUnderItsKey)
{
    EXPECT_FALSE(IsRoomClassNotBuilt(L"PS_Lab_Scanner"));
    EXPECT_EQ(RoomClassRegistry().at(L"PS_Lab_Scanner")()->GetClassName(), L"PS_Lab_Scanner");
}

class LabScannerFilter : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        MakeServers();
    }
};

// The work image keeps the source's alpha and passes each colour byte through the table; the values are
// truncated toward zero; a filter without a source stays empty.
TEST_F(LabScannerFilter, WorkImageIsTheSourceThroughTheTable)
{
    Qorv::aImage source(2, 1);
    Qorv::aImage::LockInfo info;
    ASSERT_TRUE(source.lock(info));
    info.data[0] = 0x80644000u;
    info.data[1] = 0xFFFF00C8u;
    source.unlock();

    LabScannerPhotoFilter filter;
    filter.SetSource(&source);
    EXPECT_EQ(filter.GetWorkImage().GetPixel(0, 0), 0x80644000u);
    filter.Apply(0.0f, 10.9f, 1.0f); // brightness 10
    EXPECT_EQ(filter.GetWorkImage().GetPixel(0, 0), 0x806E4600u);
    EXPECT_EQ(filter.GetWorkImage().GetPixel(1, 0), 0xFFFF00DCu);
    filter.Apply(-0.5f, -0.9f, 1.0f); // both truncate to 0
    EXPECT_EQ(filter.GetWorkImage().GetPixel(1, 0), 0xFFFF00C8u);

    LabScannerPhotoFilter empty;
    empty.SetSource(nullptr);
    EXPECT_TRUE(empty.IsEmpty());
    empty.Apply(1.0f, 1.0f, 0.5f);
}

namespace {

class LabScannerRoom : public PuzzleTest::PuzzleRoomTest {
protected:
    // Without [Laser] in "room.ini" (unless given) and without "LASER_FIN".
    CPS_Lab_Scanner& Open(const std::string& roomIni = "")
    {
        std::vector<PuzzleTest::ItemSpec> items = {
            {"EDIT_FOTO", 200, 100, 40, 30, 0xFF644020u}, {"CLIP_RECT", 190, 90, 60, 50}, {"LASER", 150, 100, 8, 8},
            {"BTN_FLIPH", 10, 300},  {"BTN_FLIPV", 40, 300},   {"BTN_RL", 70, 300},     {"BTN_RR", 100, 300},
            {"BTN_B", 130, 300},     {"BTN_C", 160, 300},      {"BTN_G", 190, 300},     {"SLB_MIN", 10, 350},
            {"SLB_THUMB", 40, 350},  {"SLB_RANGE", 200, 350},  {"SLB_MAX", 230, 350},   {"SLD_OK", 260, 350},
            {"SLD_CANCEL", 290, 350},
        };
        return PuzzleRoomTest::Open<CPS_Lab_Scanner>("PS_Lab_Scanner", items, "", roomIni);
    }
};

} // namespace

// Without [Laser] the sweep takes 1 s as its duration: half a second out, then a second at half speed
// while the photo is uncovered; clicks before the whole photo shows change nothing.
TEST_F(LabScannerRoom, SweepTakesOneAndAHalfSecondsAndEditingWaitsForIt)
{
    CPS_Lab_Scanner& room = Open();
    ASSERT_EQ(room.GetState(), RoomState::Active);
    EXPECT_FLOAT_EQ(room.GetLaserDuration(), 1.0f);
    Click(room, L"BTN_FLIPH");
    EXPECT_FALSE(room.IsMirroredH());
    int frames = 2;
    for (; frames < 25; ++frames)
        room.Update(0.02f, false);
    EXPECT_EQ(room.GetReveal(), 0.0f);
    for (; frames < 50; ++frames)
        room.Update(0.02f, false);
    EXPECT_GT(room.GetReveal(), 0.4f);
    EXPECT_LT(room.GetReveal(), 0.6f);
    while (room.GetReveal() < 1.0f && frames < 100) {
        room.Update(0.02f, false);
        ++frames;
    }
    EXPECT_GE(frames, 75); // 1.5 s at 50 frames a second, and the frame that sees the end
    EXPECT_LE(frames, 77);
}

// After the sweep: the slider with no value chosen changes nothing; turning left from 0 gives 3; the
// gamma taken down by the minus button twenty times solves the photo mirrored; the scanner starts over
// when its resources are made ready again.
TEST_F(LabScannerRoom, GammaDownWithTheMirrorSolvesAndStartsOverWithItsResources)
{
    CPS_Lab_Scanner& room = Open();
    for (int frame = 0; frame < 100 && room.GetReveal() < 1.0f; ++frame)
        room.Update(0.02f, false);
    ASSERT_EQ(room.GetReveal(), 1.0f);
    Click(room, L"SLB_MAX");
    EXPECT_EQ(room.GetValues(), (std::vector<float>{0.0f, 0.0f, 1.0f}));
    Click(room, L"BTN_RL");
    EXPECT_EQ(room.GetRotation(), 3);
    Click(room, L"BTN_RR");
    Click(room, L"BTN_FLIPH");
    Click(room, L"BTN_G");
    EXPECT_EQ(room.GetChosenValue(), CPS_Lab_Scanner::Gamma);
    for (int click = 0; click < 19; ++click)
        Click(room, L"SLB_MIN");
    EXPECT_FALSE(room.IsSolved()); // 0.0595
    Click(room, L"SLB_MIN");
    EXPECT_TRUE(room.IsSolved());
    EXPECT_NEAR(room.GetValues()[2], 0.01f, 1e-4f);
    room.InitAfterResources();
    EXPECT_FALSE(room.IsSolved());
    EXPECT_FALSE(room.IsMirroredH());
    EXPECT_EQ(room.GetReveal(), 0.0f);
    EXPECT_EQ(room.GetValues(), (std::vector<float>{0.0f, 0.0f, 1.0f}));
}

// A sweep longer than an hour is logged and takes an hour, so the photo is uncovered and can be edited
// whatever the data says; an hour and less are taken as written.
TEST_F(LabScannerRoom, EverySweepEndsWithinAnHour)
{
    const struct {
        const char* speed;
        float duration;
        bool cut;
    } cases[] = {{"1e30", 3600.0f, true}, {"3e38", 3600.0f, true}, {"3600", 3600.0f, false}, {"0.5", 0.5f, false}};
    for (const auto& c : cases) {
        QorvTest::CaptureLog log;
        CPS_Lab_Scanner& room = Open(std::string("[Laser]\nSpeed = ") + c.speed + "\n");
        EXPECT_EQ(room.GetLaserDuration(), c.duration) << c.speed;
        int frames = 0;
        for (; room.GetReveal() < 1.0f && frames < 200; ++frames)
            room.Update(60.0f, false);
        EXPECT_EQ(room.GetReveal(), 1.0f) << c.speed;
        EXPECT_LE(frames, 92) << c.speed; // an hour and a half at a minute a frame, and the frame that sees it
        const std::string speed = c.speed;
        EXPECT_EQ(log.CountErrors(L"[Laser] Speed = " + std::wstring(speed.begin(), speed.end()) +
                                  L": above 3600; 3600 is taken"),
                  c.cut ? 1u : 0u)
            << c.speed;
        env.reset(); // the next case in a world of its own
        env = std::make_unique<RoomsTest::Env>();
    }
}

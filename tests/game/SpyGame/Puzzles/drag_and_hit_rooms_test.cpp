// The sliding lid, the gum machine and the trapdoor on rooms of their own: the slide by the pointer's
// motion and the fall, the pointer's steps and its random start, the hits, wobbles, dents and dust.
#include "support/capture_log.h"
#include "game/SpyGame/Puzzles/BSInteriorCat.h"
#include "game/SpyGame/Puzzles/GumMachine.h"
#include "game/SpyGame/Puzzles/Trapdoor.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "puzzle_room_env.h"
#include "qorv/util/a_random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 0.02f;

TEST(DragAndHitRooms, RegisterUnderTheirKeys)
{
    for (const std::wstring key : {L"BSInteriorCat", L"GumMachine", L"Trapdoor"}) {
        EXPECT_FALSE(IsRoomClassNotBuilt(key)) << key;
        ASSERT_TRUE(RoomClassRegistry().count(key)) << key;
        EXPECT_EQ(RoomClassRegistry().at(key)()->GetClassName(), key);
    }
}

class DragAndHitRoom : public PuzzleTest::PuzzleRoomTest {
protected:
    // One frame with the left button in that state and the pointer at (x, y), the mouse's raw movement
    // that of the pointer.
    void Frame(CRoomBase& room, int x, int y, std::int32_t button, float dt = kDt)
    {
        input->mRawMouse.lX = x - input->mMouseX;
        input->mRawMouse.lY = y - input->mMouseY;
        MoveMouse(x, y);
        input->mButtonStates[0] = button;
        room.Update(dt, false);
    }
    static constexpr std::int32_t kUp = Qorv::aInputServer::STATE_UP;
    static constexpr std::int32_t kPressed = Qorv::aInputServer::STATE_PRESSED;
    static constexpr std::int32_t kHeld = Qorv::aInputServer::STATE_HELD;
};

class GumRoom : public DragAndHitRoom {
protected:
    CGumMachine& OpenGum(const std::string& roomExt)
    {
        std::vector<PuzzleTest::ItemSpec> items = {{"STRELKA", 0, 0, 10, 10}, {"LEVER", 400, 300}};
        for (int n = 1; n <= 5; ++n)
            items.push_back({"STRELKA" + std::to_string(n), 40 * n, 50, 10, 10});
        return Open<CGumMachine>("GumMachine", items, roomExt);
    }
    // Presses the lever and runs frames until the pull has ended.
    void Pull(CGumMachine& room)
    {
        Click(room, L"LEVER");
        for (int frame = 0; frame < 100 && room.IsLeverPulled(); ++frame)
            room.Update(kDt, false);
        ASSERT_FALSE(room.IsLeverPulled());
    }
};

// ---- Sliding lid -------------------------------------------------------------------------------------------

// Step 140 at 0.02 s: 2.8 pixels a frame of leftward motion whatever its size; vertical motion and motion
// back past the start do not move it; past 14 pixels it opens once, and its copy falls, faster every frame,
// until it is below the room.
TEST_F(DragAndHitRoom, LidSlidesByThePointersDirectionAndFallsOutOfTheRoom)
{
    CBSInteriorCat& room = Open<CBSInteriorCat>(
        "BSInteriorCat",
        {{"BACKGROUND", 0, 0, 500, 400}, {"LID", 100, 100, 60, 20}, {"LID_FALL", 100, 100, 60, 20}, {"DIR_ARROW", 0, 0}},
        "[SETUP]\nStep=140\nAccel=40\nVelDown=10\n");
    room.GetItem(L"LID_FALL")->SetVisible(false);
    const Qorv::aVector2 centre = room.GetItem(L"LID")->GetCenter();
    int x = static_cast<int>(centre.x);
    const int y = static_cast<int>(centre.y);
    Frame(room, x, y, kPressed);
    ASSERT_TRUE(room.IsHolding());
    Frame(room, x, y + 30, kHeld); // straight down
    EXPECT_EQ(room.GetSlide(), 0.0f);
    Frame(room, x += 20, y, kHeld); // to the right at the start: stays
    EXPECT_EQ(room.GetSlide(), 0.0f);
    Frame(room, x -= 1, y, kHeld);
    EXPECT_NEAR(room.GetSlide(), 2.8f, 1e-4f);
    Frame(room, x -= 50, y, kHeld);
    EXPECT_NEAR(room.GetSlide(), 5.6f, 1e-4f);
    Frame(room, x += 5, y, kHeld);
    EXPECT_NEAR(room.GetSlide(), 2.8f, 1e-4f);
    for (int frame = 0; frame < 3; ++frame)
        Frame(room, x -= 5, y, kHeld);
    EXPECT_NEAR(room.GetSlide(), 11.2f, 1e-4f);
    EXPECT_EQ(room.GetLidState(), CBSInteriorCat::Closed);
    // 14 pixels after one more frame (to float rounding), past them after the next.
    for (int frame = 0; frame < 2 && room.GetLidState() == CBSInteriorCat::Closed; ++frame)
        Frame(room, x -= 5, y, kHeld);
    EXPECT_EQ(room.GetLidState(), CBSInteriorCat::Falling);
    EXPECT_NEAR(room.GetSlide(), 14.0f, 1e-4f);
    EXPECT_FALSE(room.IsHolding());
    EXPECT_FALSE(room.GetItem(L"LID")->IsVisible());
    EXPECT_TRUE(room.GetItem(L"LID_FALL")->IsVisible());
    EXPECT_EQ(room.GetItem(L"LID_FALL")->GetPos(), room.GetItem(L"LID")->GetPos() + Qorv::aVector2(313.0f, 366.0f));
    float previous = room.GetItem(L"LID_FALL")->GetPos().y;
    float step = 0.0f;
    int frames = 0;
    while (room.GetLidState() == CBSInteriorCat::Falling && frames++ < 200) {
        Frame(room, x, y, kUp);
        const float now = room.GetItem(L"LID_FALL")->GetPos().y;
        if (room.GetLidState() == CBSInteriorCat::Falling) {
            EXPECT_GT(now - previous, step) << frames; // faster every frame
            step = now - previous;
        }
        previous = now;
    }
    EXPECT_EQ(room.GetLidState(), CBSInteriorCat::Fallen);
    EXPECT_GT(previous, 400.0f); // below the room's 400 pixels
    EXPECT_FALSE(room.GetItem(L"LID_FALL")->IsVisible());
}

// Letting go ends the grip; a new press grips again.
TEST_F(DragAndHitRoom, LidIsLetGoWhenTheButtonComesUp)
{
    CBSInteriorCat& room = Open<CBSInteriorCat>(
        "BSInteriorCat", {{"BACKGROUND", 0, 0, 500, 400}, {"LID", 100, 100, 60, 20}, {"LID_FALL", 0, 0}}, "");
    const Qorv::aVector2 centre = room.GetItem(L"LID")->GetCenter();
    const int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y);
    Frame(room, x, y, kPressed);
    Frame(room, x - 10, y, kHeld);
    EXPECT_NEAR(room.GetSlide(), 0.1f, 1e-5f); // the default step: 5 pixels a second
    Frame(room, x - 20, y, Qorv::aInputServer::STATE_RELEASED);
    EXPECT_FALSE(room.IsHolding());
    EXPECT_NEAR(room.GetSlide(), 0.1f, 1e-5f);
}

// ---- Gum machine -------------------------------------------------------------------------------------------

// Over many resets the pointer starts on every losing place and never on the winning one.
TEST_F(GumRoom, PointerStartsOnLosingPlacesOnly)
{
    CGumMachine& room = OpenGum("[SETUP]\nWinIndex=2\n");
    ASSERT_EQ(room.GetPositionCount(), 5u);
    EXPECT_EQ(room.GetWinningIndices(), (std::vector<std::int32_t>{2}));
    std::set<std::int32_t> starts;
    Qorv::SRand(7);
    for (int round = 0; round < 60; ++round) {
        room.Reset(true);
        starts.insert(room.GetPointerIndex());
    }
    EXPECT_EQ(starts, (std::set<std::int32_t>{0, 1, 3, 4}));
}

// Each pull moves the pointer on by one place, round from the last place to the first, onto the place's
// item. (Pictures have no animation to wait for: the pull ends in its own frame.)
TEST_F(GumRoom, PullStepsThePointerRound)
{
    CGumMachine& room = OpenGum("[SETUP]\nWinIndex=2\n");
    for (int pulls = 0; pulls < 5 && room.GetPointerIndex() != 4; ++pulls)
        Pull(room);
    ASSERT_EQ(room.GetPointerIndex(), 4);
    EXPECT_EQ(room.GetItem(L"STRELKA")->GetPos(), room.GetItem(L"STRELKA5")->GetPos());
    Pull(room);
    EXPECT_EQ(room.GetPointerIndex(), 0);
    EXPECT_EQ(room.GetItem(L"STRELKA")->GetPos(), room.GetItem(L"STRELKA1")->GetPos());
}

// Every place winning leaves nothing to draw the start from: logged, the pointer on the first place.
TEST_F(GumRoom, EveryPlaceWinningIsLoggedAndStartsOnTheFirst)
{
    QorvTest::CaptureLog log;
    CGumMachine& room = OpenGum("[SETUP]\nWinIndex=0, 1 2,3,4\n");
    EXPECT_EQ(room.GetWinningIndices(), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(room.GetPointerIndex(), 0);
    EXPECT_TRUE(log.HasError(L"no losing position")) << (log.errors.empty() ? L"" : log.errors.back());
}

// ---- Trapdoor ----------------------------------------------------------------------------------------------

class TrapdoorRoom : public DragAndHitRoom {
protected:
    // A 100 x 100 door with three dents; the hammer from the room itself on the cursor.
    CTrapdoor& OpenDoor(const std::string& roomExt)
    {
        CTrapdoor& room = Open<CTrapdoor>("Trapdoor",
                                          {{"DOOR", 200, 100, 100, 100}, {"#S0_DOOR", 0, 0, 10, 10},
                                           {"#S1_DOOR", 0, 0, 10, 10}, {"#S2_DOOR", 0, 0, 10, 10},
                                           {"DUST", 0, 300}, {"DUST_FINAL", 0, 300}, {"CICK", 0, 300},
                                           {"HAMMER", 400, 300}, {"STICK", 440, 300}},
                                          roomExt);
        return room;
    }
    // A press on the door at its point (x, y) with the item on the cursor, then a frame with the button up.
    // Returns the screen point of the press.
    Qorv::aVector2 Hit(CTrapdoor& room, const wchar_t* tool, int x, int y)
    {
        room.SetHeldItem(room.GetItem(tool));
        const Qorv::aVector2 at = DoorPoint(room, x, y);
        const int sx = static_cast<int>(at.x), sy = static_cast<int>(at.y);
        Frame(room, sx, sy, kPressed);
        Frame(room, sx, sy, kUp);
        return Qorv::aVector2(static_cast<float>(sx), static_cast<float>(sy));
    }
    // The screen point of a point of the door (its top-left corner is (0, 0)).
    static Qorv::aVector2 DoorPoint(CTrapdoor& room, int x, int y)
    {
        return room.GetItem(L"DOOR")->GetPos() + Qorv::aVector2(static_cast<float>(x), static_cast<float>(y));
    }
    void RunWobble(CTrapdoor& room)
    {
        for (int frame = 0; frame < 30 && room.IsWobbling(); ++frame)
            room.Update(kDt, false);
        ASSERT_FALSE(room.IsWobbling());
    }
};

// KickCount 5, three dents: each hit before the last wobbles the door for a fifth of a second (3 to 5
// steps) and returns it exactly to rest; the first three show a dent centred on the point hit, later ones
// none; the fifth breaks the door.
TEST_F(TrapdoorRoom, HitsWobbleDentAndTheLastBreaksTheDoor)
{
    QorvTest::CaptureLog log;
    CTrapdoor& room = OpenDoor("[SETUP]\nKickCount=5\nKickTool=HAMMER\n");
    EXPECT_EQ(room.GetDustCount(), 5u);
    EXPECT_FALSE(log.HasError(L"CloneItem")) << (log.errors.empty() ? L"" : log.errors.back());
    CSpyItem& door = *room.GetItem(L"DOOR");
    const Qorv::aVector2 restZoom = door.GetZoom();
    const float restAngle = door.GetAngle();
    const int points[][2] = {{20, 20}, {50, 50}, {80, 80}, {30, 70}};
    for (int hit = 0; hit < 4; ++hit) {
        const Qorv::aVector2 point = Hit(room, L"HAMMER", points[hit][0], points[hit][1]);
        EXPECT_EQ(room.GetHits(), hit + 1);
        ASSERT_TRUE(room.IsWobbling()) << hit;
        EXPECT_GE(room.GetWobbleSteps(), 3u);
        EXPECT_LE(room.GetWobbleSteps(), 5u);
        int frames = 2; // the hit's two frames
        for (; frames < 30 && room.IsWobbling(); ++frames)
            room.Update(kDt, false);
        EXPECT_GE(frames, 10); // 0.2 s at 0.02 s a frame
        EXPECT_LE(frames, 12);
        EXPECT_EQ(door.GetZoom(), restZoom);
        EXPECT_EQ(door.GetAngle(), restAngle);
        if (hit < 3) {
            const CSpyItem& dent = *room.GetItem(L"#S" + std::to_wstring(hit) + L"_DOOR");
            EXPECT_TRUE(dent.IsVisible());
            EXPECT_EQ(dent.GetCenter(), point);
        }
    }
    EXPECT_EQ(room.GetNextDent(), -1);
    EXPECT_TRUE(door.IsVisible());
    Hit(room, L"HAMMER", 50, 50);
    EXPECT_EQ(room.GetHits(), 5);
    EXPECT_FALSE(room.IsWobbling());
    EXPECT_FALSE(door.IsVisible());
    EXPECT_TRUE(room.GetItem(L"DUST_FINAL")->IsVisible());
}

// A hit during the wobble, or with another item, goes to the room's own handling and does not count.
TEST_F(TrapdoorRoom, HitDuringTheWobbleDoesNotCount)
{
    CTrapdoor& room = OpenDoor("[SETUP]\nKickCount=3\nKickTool=HAMMER\n");
    Hit(room, L"HAMMER", 50, 50);
    ASSERT_TRUE(room.IsWobbling());
    Hit(room, L"HAMMER", 60, 60);
    EXPECT_EQ(room.GetHits(), 1);
    EXPECT_EQ(room.GetNextDent(), 1);
    RunWobble(room);
    Hit(room, L"STICK", 50, 50);
    EXPECT_EQ(room.GetHits(), 1);
    EXPECT_FALSE(room.IsWobbling());
}

// Without a count the first hit breaks the door; a count of 0 clones no dust; a huge count clones a bounded
// number of clouds (logged) and the hits go round them.
TEST_F(TrapdoorRoom, KickCountsOfOneZeroAndTooManyAreSafe)
{
    struct Case {
        const char* setup;
        std::size_t clouds;
        bool logged;
    };
    const Case cases[] = {
        {"[SETUP]\nKickTool=HAMMER\n", 1, false},
        {"[SETUP]\nKickCount=0\nKickTool=HAMMER\n", 0, false},
        {"[SETUP]\nKickCount=1000000\nKickTool=HAMMER\n", CTrapdoor::kMaxDustClouds, true},
    };
    for (const Case& c : cases) {
        QorvTest::CaptureLog log;
        CTrapdoor& room = OpenDoor(c.setup);
        EXPECT_EQ(room.GetDustCount(), c.clouds) << c.setup;
        EXPECT_EQ(log.HasError(L"dust clouds"), c.logged) << c.setup;
        Hit(room, L"HAMMER", 50, 50);
        EXPECT_EQ(room.GetHits(), 1) << c.setup;
        EXPECT_EQ(room.GetItem(L"DOOR")->IsVisible(), c.clouds == static_cast<std::size_t>(CTrapdoor::kMaxDustClouds)) << c.setup;
        env.reset();
        env = std::make_unique<RoomsTest::Env>();
    }
}

// Without the settings section no item hits the door.
TEST_F(TrapdoorRoom, WithoutSettingsNothingHits)
{
    CTrapdoor& room = OpenDoor("");
    EXPECT_EQ(room.GetToolName(), L"");
    Hit(room, L"HAMMER", 50, 50);
    EXPECT_EQ(room.GetHits(), 0);
    EXPECT_TRUE(room.GetItem(L"DOOR")->IsVisible());
}

} // namespace

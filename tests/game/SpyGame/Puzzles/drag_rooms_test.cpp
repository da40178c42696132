// The drag rooms of the second hall: the table's covers and bug, the wiring, the car jack, the power
// handle and the street lamp's bulb, each driven by the pointer as the game reads it.
#include "game/SpyGame/Puzzles/LI_Sewer_VenusPoster.h"
#include "game/SpyGame/Puzzles/LimoUnderside.h"
#include "game/SpyGame/Puzzles/Manhole.h"
#include "game/SpyGame/Puzzles/PSPowerPanel.h"
#include "game/SpyGame/Puzzles/SYTable.h"
#include "game/SpyGame/Puzzles/StreetLamp.h"
#include "game/SpyGame/Puzzles/WiringCover.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "puzzle_room_env.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// The room class that also lists the user functions it ran (whether run or run when the script has them),
// under the key "Test" + the class key.
template <class Room>
class Recording : public Room {
public:
    static std::wstring GetClassStaticName() { return L"Test" + Room::GetClassStaticName(); }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void RunUserFunction(const std::wstring& name) override
    {
        if (!mInIfExist) calls.push_back(name);
        Room::RunUserFunction(name);
    }
    bool RunUserFunctionIfExist(const std::wstring& name) override
    {
        calls.push_back(name);
        const bool outer = mInIfExist;
        mInIfExist = true;
        const bool ran = Room::RunUserFunctionIfExist(name);
        mInIfExist = outer;
        return ran;
    }
    std::vector<std::wstring> calls;

private:
    bool mInIfExist = false;
};

SPY_REGISTER_ROOM_CLASS(Recording<CSYTable>);
SPY_REGISTER_ROOM_CLASS(Recording<CWiringCover>);
SPY_REGISTER_ROOM_CLASS(Recording<CLimoUnderside>);
SPY_REGISTER_ROOM_CLASS(Recording<CPSPowerPanel>);
SPY_REGISTER_ROOM_CLASS(Recording<CManhole>);
SPY_REGISTER_ROOM_CLASS(Recording<CStreetLamp>);

using Calls = std::vector<std::wstring>;

class DragRoom : public PuzzleTest::PuzzleRoomTest {
protected:
    template <class Room>
    Recording<Room>& OpenRecording(const std::vector<PuzzleTest::ItemSpec>& items, const std::string& roomExt)
    {
        const std::wstring key = Recording<Room>::GetClassStaticName();
        return Open<Recording<Room>>(std::string(key.begin(), key.end()), items, roomExt);
    }

    // The pointer on the item's centre, the button going down this frame.
    void PressOn(CRoomBase& room, const wchar_t* item)
    {
        const Qorv::aVector2 centre = room.GetItem(item)->GetCenter();
        MoveMouse(static_cast<int>(centre.x), static_cast<int>(centre.y));
        Frame(room, Qorv::aInputServer::STATE_PRESSED, 0, 0);
    }
    // One frame with the button in that state and the pointer moved by (dx, dy) in it.
    void Frame(CRoomBase& room, int buttonState, int dx, int dy)
    {
        input->mButtonStates[0] = buttonState;
        input->mRawMouse.lX = dx;
        input->mRawMouse.lY = dy;
        room.Update(0.02f, false);
        input->mRawMouse.lX = 0;
        input->mRawMouse.lY = 0;
    }
    void Held(CRoomBase& room, int dx, int dy) { Frame(room, Qorv::aInputServer::STATE_HELD, dx, dy); }
    void Release(CRoomBase& room) { Frame(room, Qorv::aInputServer::STATE_RELEASED, 0, 0); }
};

} // namespace

TEST(DragRooms, RegisterUnderTheirKeys)
{
    for (const wchar_t* key : {L"SYTable", L"WiringCover", L"LimoUnderside", L"PSPowerPanel", L"Manhole"}) {
        EXPECT_FALSE(IsRoomClassNotBuilt(key)) << key;
        EXPECT_EQ(RoomClassRegistry().at(key)()->GetClassName(), key);
    }
}

// ---- The table ------------------------------------------------------------------------------------------------

namespace {

const std::vector<PuzzleTest::ItemSpec> kTableItems = {
    {"COVER", 100, 200, 80, 100}, {"COVER2", 300, 200, 80, 100}, {"BUG", 220, 340, 30, 30},
    {"TWEEZER", 400, 340, 20, 20}, {"DIR_ARROW", 10, 10},
};

} // namespace

// A cover dragged down stays where it lay; dragged up by more than its height it stops there and its event
// runs once for that drag; dragged again past its end it stays there and its event runs again.
TEST_F(DragRoom, TableCoverSlidesOffAndEachDragPastItsEndRunsItsEvent)
{
    auto& room = OpenRecording<CSYTable>(kTableItems, "");
    const float start = room.GetCover(0).startOffset.y;
    PressOn(room, L"COVER");
    ASSERT_TRUE(room.IsDragging());
    Held(room, 0, 30);
    EXPECT_FLOAT_EQ(room.GetCover(0).currentOffset.y, start);
    for (int k = 0; k < 3; ++k)
        Held(room, 0, -50);
    EXPECT_FLOAT_EQ(room.GetCover(0).currentOffset.y, start - 100.0f);
    EXPECT_FALSE(room.IsDragging());
    EXPECT_EQ(room.calls, Calls{L"CoverRemoved1"});
    Release(room);
    PressOn(room, L"COVER");
    ASSERT_TRUE(room.IsDragging()) << "a cover that has slid off is dragged again";
    Held(room, 0, 40);
    EXPECT_FLOAT_EQ(room.GetCover(0).currentOffset.y, start - 68.0f);
    Held(room, 0, -200);
    EXPECT_EQ(room.calls, (Calls{L"CoverRemoved1", L"CoverRemoved1"}));
    EXPECT_FLOAT_EQ(room.GetCover(0).currentOffset.y, start - 100.0f);
}

// The limits start 5 degrees either way of the rest angle; the first widening goes up. The float limits
// pass 15 degrees on the fifth widening about rest angle 0 and on the sixth about 0.5.
TEST(DragRooms, TableBugLooseningDependsOnTheRoundingOfItsLimits)
{
    struct Case {
        float rest;
        int widenings;
    };
    for (const Case c : {Case{0.0f, 5}, Case{0.5f, 6}}) {
        float lower = c.rest - CSYTable::kHalfPlay, upper = c.rest + CSYTable::kHalfPlay;
        int widenings = 0;
        while (!CSYTable::IsLoose(lower, upper) && widenings < 10) {
            if (widenings % 2 == 0)
                upper += CSYTable::kDegree;
            else
                lower -= CSYTable::kDegree;
            ++widenings;
        }
        EXPECT_EQ(widenings, c.widenings) << c.rest;
    }
}

// The tweezers grip the bug; alternate strikes widen its play by a degree each, one limit held widens
// nothing more; at the fifth widening the bug is out and the grip ends. The limits stay wide, so a new press
// of the tweezers grips it again, and that frame reports it out again.
TEST_F(DragRoom, TableBugComesLooseByAlternateStrikesAndAnyNewGripReportsItAgain)
{
    auto& room = OpenRecording<CSYTable>(kTableItems, "");
    room.SetHeldItem(room.GetItem(L"TWEEZER"));
    PressOn(room, L"BUG");
    ASSERT_TRUE(room.IsGripping());
    Held(room, 20, 0); // against the lower limit: the first widening
    Held(room, 20, 0); // the same limit again: nothing
    EXPECT_NEAR(room.GetUpperLimit() - room.GetLowerLimit(), 11.0f * CSYTable::kDegree, 1e-6f);
    int widenings = 1;
    for (int dx = -40; room.calls.empty() && widenings < 10; dx = -dx, ++widenings)
        Held(room, dx, 0);
    EXPECT_EQ(widenings, 5);
    EXPECT_EQ(room.calls, Calls{L"ExplodeBug"});
    EXPECT_FALSE(room.IsGripping());
    Release(room);
    PressOn(room, L"BUG"); // gripped, and out again in the same frame
    EXPECT_EQ(room.calls, (Calls{L"ExplodeBug", L"ExplodeBug"})) << "any press of the tweezers on the bug grips";
    EXPECT_FALSE(room.IsGripping());
}

// The table saves its base part only; a save of an earlier build, which ends with a loose-bug byte, still
// loads whole. Either way the restored room is set up by its reset: the bug is gripped again.
TEST_F(DragRoom, TableSavesItsBasePartOnlyAndReadsEarlierSavesWithTheLooseByte)
{
    auto& room = OpenRecording<CSYTable>(kTableItems, "");
    room.SetHeldItem(room.GetItem(L"TWEEZER"));
    PressOn(room, L"BUG");
    ASSERT_TRUE(room.IsGripping());
    Release(room);
    Qorv::aSerialize::aSerializeUnit saved;
    saved.StartWrite();
    room.Serialize(saved, 0);
    saved.Finish();
    saved.StartRead();
    CRoomBase::SerializeBaseUnit(saved, room);
    EXPECT_NO_THROW(saved.Finish()) << "nothing follows the base part";

    Qorv::aSerialize::aSerializeUnit earlier;
    earlier.StartWrite();
    CRoomBase::SerializeBaseUnit(earlier, room);
    std::uint8_t loose = 1;
    earlier.SerializeBytes(&loose, 1);
    earlier.Finish();

    for (Qorv::aSerialize::aSerializeUnit* unit : {&saved, &earlier}) {
        room.Reset(true);
        room.SetHeldItem(room.GetItem(L"TWEEZER"));
        unit->StartRead();
        room.Serialize(*unit, 0);
        EXPECT_NO_THROW(unit->Finish());
        PressOn(room, L"BUG");
        EXPECT_TRUE(room.IsGripping());
        Release(room);
    }
}

// A blocked room does not turn the bug; the grip shows the arrow; the button up ends the grip.
TEST_F(DragRoom, TableGripEndsWithTheButtonAndABlockedRoomStandsStill)
{
    auto& room = OpenRecording<CSYTable>(kTableItems, "");
    room.SetHeldItem(room.GetItem(L"TWEEZER"));
    PressOn(room, L"BUG");
    input->mButtonStates[0] = Qorv::aInputServer::STATE_HELD;
    input->mRawMouse.lX = 10;
    room.Update(0.02f, true);
    EXPECT_FLOAT_EQ(room.GetBugAngle(), 0.0f);
    EXPECT_TRUE(room.GetArrow().IsActive()) << "the arrow fades in with the grip";
    Held(room, 4, 0);
    EXPECT_FLOAT_EQ(room.GetBugAngle(), -2.0f * CSYTable::kDegree);
    Release(room);
    EXPECT_FALSE(room.IsGripping());
}

// ---- The wiring ---------------------------------------------------------------------------------------------

// Strictly within 45 pixels left and 15 right, above or below of the place.
TEST(DragRooms, WireSnapsStrictlyWithinItsWindow)
{
    const Qorv::aVector2 place(100.0f, 100.0f);
    struct Case {
        float dx, dy;
        bool snaps;
    };
    const Case cases[] = {{-44, 0, true},  {-45, 0, false}, {14, 0, true},  {15, 0, false},
                          {0, 14.9f, true}, {0, 15, false},  {0, -15, false}, {-44, -14, true}};
    for (const Case& c : cases)
        EXPECT_EQ(CWiringCover::IsCloseEnough(place, {place.x + c.dx, place.y + c.dy}), c.snaps) << c.dx << ", " << c.dy;
}

TEST(DragRooms, WireConnectionsSplitIntoPairsAndMalformedTokensStayEmpty)
{
    using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;
    EXPECT_EQ(CWiringCover::SplitConnections(L"T1:WIRE1, T2:WIRE2"), (Pairs{{L"T1", L"WIRE1"}, {L"T2", L"WIRE2"}}));
    EXPECT_EQ(CWiringCover::SplitConnections(L" T1:WIRE1,,T1 "), (Pairs{{L"T1", L"WIRE1"}, {L"", L""}}));
    EXPECT_EQ(CWiringCover::SplitConnections(L"A:B:C"), (Pairs{{L"", L""}}));
    EXPECT_TRUE(CWiringCover::SplitConnections(L"").empty());
}

namespace {

const std::vector<PuzzleTest::ItemSpec> kWiringItems = {
    {"WIRE1", 100, 100, 40, 10}, {"WIRE2", 100, 200, 40, 10}, {"T1", 300, 100}, {"T2", 300, 200}, {"T3", 300, 300},
};

// Puts the room's own wire on the cursor with its top-left corner at that offset from its place and
// presses.
void DropWire(PuzzleTest::PuzzleRoomTest& test, Qorv::aInputServer& input, CRoomBase& room, const wchar_t* name,
              float dx)
{
    CSpyItem* wire = room.GetItem(name);
    const Qorv::aVector2 place = wire->GetOrigPos() + room.GetPosition();
    room.SetHeldItem(wire);
    wire->SetPos({place.x + dx, place.y}, false);
    input.mButtonStates[0] = Qorv::aInputServer::STATE_PRESSED;
    room.ProcessMouseWithItem(0.02f);
    input.mButtonStates[0] = Qorv::aInputServer::STATE_UP;
    (void)test;
}

} // namespace

// Terminals start hidden; each placed wire lights its terminals (a wire may light two); the placement that
// lights the last one runs "FullConnect", and so does every later one. A wire dropped too far stays held.
TEST_F(DragRoom, WiringReportsEveryPlacementAfterWhichEveryTerminalIsLit)
{
    auto& room = OpenRecording<CWiringCover>(kWiringItems, "[SETUP]\nConnect=T1:WIRE1, T2:WIRE2, T3:WIRE2\n");
    ASSERT_EQ(room.GetConnections().size(), 3u);
    for (const wchar_t* terminal : {L"T1", L"T2", L"T3"})
        EXPECT_FALSE(room.GetItem(terminal)->IsVisible()) << terminal;
    DropWire(*this, *input, room, L"WIRE2", -45.0f);
    EXPECT_EQ(room.GetHeldItem(), room.GetItem(L"WIRE2")) << "too far: the base handling keeps it";
    room.SetHeldItem(nullptr);
    DropWire(*this, *input, room, L"WIRE2", -44.0f);
    EXPECT_EQ(room.GetHeldItem(), nullptr);
    EXPECT_TRUE(room.GetItem(L"T2")->IsVisible());
    EXPECT_TRUE(room.GetItem(L"T3")->IsVisible());
    EXPECT_TRUE(room.calls.empty());
    DropWire(*this, *input, room, L"WIRE1", 0.0f);
    EXPECT_EQ(room.calls, Calls{L"FullConnect"});
    DropWire(*this, *input, room, L"WIRE1", 0.0f);
    EXPECT_EQ(room.calls, (Calls{L"FullConnect", L"FullConnect"}));
}

// Without pairs no terminal is wanted: the first placed wire completes the wiring (no lit terminal of no
// pairs). A token that is no pair never lights, so the wiring never completes while it is there.
TEST_F(DragRoom, WiringWithoutPairsCompletesOnTheFirstWireAndAMalformedPairNever)
{
    struct Case {
        std::string setup;
        Calls calls;
    };
    const Case cases[] = {{"", Calls{L"FullConnect"}}, {"[SETUP]\nConnect=T1:WIRE1, T2\n", Calls{}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        TearDown();
        SetUp();
        auto& room = OpenRecording<CWiringCover>(kWiringItems, c.setup);
        DropWire(*this, *input, room, L"WIRE1", 0.0f);
        EXPECT_EQ(room.GetHeldItem(), nullptr);
        EXPECT_EQ(room.calls, c.calls);
    }
}

// ---- The car jack ------------------------------------------------------------------------------------------

TEST(DragRooms, JackWheelRisesFromFourTenthsOfTheProgress)
{
    struct Case {
        float progress, factor;
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.4f, 0.0f}, Case{0.7f, 0.5f}, Case{1.0f, 1.0f}})
        EXPECT_NEAR(CLimoUnderside::WheelFactor(c.progress), c.factor, 1e-4f) << c.progress;
}

namespace {

const std::vector<PuzzleTest::ItemSpec> kJackItems = {
    {"KRUTILKA", 100, 100, 40, 40}, {"DOMKRAT", 200, 100}, {"KUZOV", 300, 100}, {"WHEEL", 300, 200},
    {"#N_NAKL_WHEEL", 300, 300}, {"KUZOV_SHADOW", 400, 100}, {"WHEEL_SHADOW", 400, 200}, {"DIR_ARROW", 10, 10},
    {"#M_HANDLE", 96, 96, 48, 48},
};

} // namespace

// Only "StartPuzzle" starts the crank; any other call stops it again (a press on the handle then grips
// nothing) until "StartPuzzle" comes again; the jack's progress stays.
TEST_F(DragRoom, JackStartsOnlyByItsCallAndOtherCallsStopIt)
{
    auto& room = OpenRecording<CLimoUnderside>(kJackItems, "");
    PressOn(room, L"#M_HANDLE");
    EXPECT_FALSE(room.IsDragging());
    Release(room);
    room.RunUserFuncFromCode(L"StartPuzzle");
    EXPECT_TRUE(room.IsStarted());
    room.RunUserFuncFromCode(L"Other");
    EXPECT_FALSE(room.IsStarted());
    PressOn(room, L"#M_HANDLE");
    EXPECT_FALSE(room.IsDragging());
    Release(room);
    room.RunUserFuncFromCode(L"StartPuzzle");
    Frame(room, Qorv::aInputServer::STATE_UP, 0, 0); // the jack without a video has ended at once
    PressOn(room, L"#M_HANDLE");
    EXPECT_TRUE(room.IsDragging());
    EXPECT_FLOAT_EQ(room.GetProgress(), 0.0f);
}

// Speeds and the frame count come from their settings; one of 0 would divide by zero: it is logged and 1
// is used. A negative one is used as written.
TEST_F(DragRoom, JackSpeedsOfZeroAreLoggedAndTakeOne)
{
    QorvTest::CaptureLog log;
    auto& room = OpenRecording<CLimoUnderside>(kJackItems, "[SETUP]\nmulSpeed=0\nmulSpeedD=-4\nallFrames=0\n");
    EXPECT_FLOAT_EQ(room.GetCrankSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(room.GetJackSpeed(), -0.25f);
    EXPECT_TRUE(log.HasError(L"\"mulSpeed\""));
    EXPECT_FALSE(log.HasError(L"\"mulSpeedD\""));
    EXPECT_TRUE(log.HasError(L"\"allFrames\""));
}

// A speed divisor near 0 ("mulSpeed = 1e-39") would make an infinite speed, saved with the room and, times a
// frame without turning, a NaN animation time: the speed is held at the fastest finite one, which plays the
// crank's animation and the jack's video to their ends at once, and the room's save loads. A frame count just
// below 0 holds the progress on the float range.
TEST_F(DragRoom, JackSpeedsOfAnySizeStayFiniteAndTheSaveLoads)
{
    const struct {
        const char* setup;
        float crankSpeed, jackSpeed;
    } cases[] = {
        {"mulSpeed=1e-39\nmulSpeedD=1e-39\n", CLimoUnderside::kFastest, CLimoUnderside::kFastest},
        {"mulSpeed=-1e-39\nmulSpeedD=-1e-39\n", -CLimoUnderside::kFastest, -CLimoUnderside::kFastest},
        {"mulSpeed=3e38\nmulSpeedD=2\n", 1.0f / 3e38f, 0.5f},
        {"mulSpeed=2\nmulSpeedD=12.5\n", 0.5f, 0.08f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setup);
        TearDown();
        SetUp();
        auto& room = OpenRecording<CLimoUnderside>(kJackItems, std::string("[SETUP]\n") + c.setup);
        EXPECT_FLOAT_EQ(room.GetCrankSpeed(), c.crankSpeed);
        EXPECT_FLOAT_EQ(room.GetJackSpeed(), c.jackSpeed);
        room.RunUserFuncFromCode(L"StartPuzzle");
        PressOn(room, L"#M_HANDLE");
        for (int frame = 0; frame < 20; ++frame)
            Held(room, 0, 0);
        Release(room);
        EXPECT_TRUE(std::isfinite(room.GetProgress()));
        EXPECT_NO_THROW(env->Restore(env->Save()));
    }
    const struct {
        int frame;
        float allFrames, progress;
    } progress[] = {{5, 10.0f, 0.5f}, {12, 11.0f, 1.0f}, {0, 1e-39f, 0.0f}, {3, 1e-39f, 1.0f}, {-2, 4.0f, -0.5f},
                    {1, -1e-39f, std::numeric_limits<float>::lowest()}};
    for (const auto& p : progress) {
        EXPECT_EQ(CLimoUnderside::JackProgress(p.frame, p.allFrames), p.progress) << p.frame << " / " << p.allFrames;
        EXPECT_GE(CLimoUnderside::WheelFactor(CLimoUnderside::JackProgress(p.frame, p.allFrames)), 0.0f);
    }
}

// ---- The power handle ----------------------------------------------------------------------------------------

namespace {

const std::vector<PuzzleTest::ItemSpec> kPanelItems = {
    {"POWER_HANDLE", 200, 100, 40, 160}, {"#M_PH", 180, 80, 80, 200}, {"CLIP", 400, 100},
    {"GLOVES", 500, 100}, {"OTHER", 500, 300}, {"DIR_ARROW", 10, 10},
};

} // namespace

// With the clip on, the gloves run "BadUseHandle" and grip nothing; another tool takes the base handling.
// With the clip off, the handle is gripped: motions that cancel leave it still; alternate strikes widen
// the range by deltaAngle until it passes areaAngle: "GetHandle", the grip ends and the pivot moves to the
// middle. The loose handle is gripped again like the stuck one, and each new grip runs "GetHandle" again
// (a script without it is told so; "BadUseHandle" runs only when the script has it).
TEST_F(DragRoom, PowerHandleComesLooseWithTheClipOffAndEveryGripOfTheLooseHandleTellsIt)
{
    QorvTest::CaptureLog log;
    auto& room = OpenRecording<CPSPowerPanel>(kPanelItems, "[SETUP]\ndeltaAngle=1\nareaAngle=3\n");
    room.SetHeldItem(room.GetItem(L"OTHER"));
    PressOn(room, L"POWER_HANDLE");
    EXPECT_FALSE(room.IsHolding());
    EXPECT_TRUE(room.calls.empty());
    Release(room);
    room.SetHeldItem(nullptr);
    room.GetItem(L"OTHER")->SetVisible(false);
    room.SetHeldItem(room.GetItem(L"GLOVES"));
    PressOn(room, L"POWER_HANDLE");
    EXPECT_FALSE(room.IsHolding());
    EXPECT_EQ(room.calls, Calls{L"BadUseHandle"});
    Release(room);

    room.GetItem(L"CLIP")->SetVisible(false);
    PressOn(room, L"#M_PH");
    ASSERT_TRUE(room.IsHolding());
    Held(room, 30, -30);
    EXPECT_FLOAT_EQ(room.GetHandleAngle(), 0.0f);
    EXPECT_FLOAT_EQ(room.GetUpperLimit() - room.GetLowerLimit(), 0.0f);
    for (int dx : {40, 40, -40, 40})
        Held(room, dx, 0);
    EXPECT_EQ(room.calls, Calls{L"BadUseHandle"});
    EXPECT_NEAR(room.GetUpperLimit() - room.GetLowerLimit(), 3.0f * CPSPowerPanel::kDegree, 1e-6f);
    Held(room, -40, 0);
    EXPECT_EQ(room.calls, (Calls{L"BadUseHandle", L"GetHandle"}));
    EXPECT_FALSE(room.IsHolding());
    const CSpyItem* handle = room.GetItem(L"POWER_HANDLE");
    EXPECT_FLOAT_EQ(handle->GetPivot().x, handle->GetWidth() * 0.5f);
    Release(room);
    PressOn(room, L"POWER_HANDLE");
    EXPECT_EQ(room.calls, (Calls{L"BadUseHandle", L"GetHandle", L"GetHandle"}));
    EXPECT_FALSE(room.IsHolding());
    Held(room, 40, 0);
    Release(room);
    EXPECT_EQ(room.calls.size(), 3u) << "no grip, no call";
    PressOn(room, L"#M_PH");
    EXPECT_EQ(room.calls.size(), 4u);
    EXPECT_TRUE(log.HasError(L"RunUserFunction - can't find function \"GetHandle\""));
    EXPECT_FALSE(log.HasError(L"can't find function \"BadUseHandle\""));
}

// A range widened by a "deltaAngle" near ±3e38 degrees a strike: a huge one frees the handle at the first
// strike; a negative one shrinks the range, so that the handle, held, strikes a limit every frame and the limits
// grow apart by 5e36 radians a frame: they stay on the float range and the room's save loads. Ordinary, 0 and
// tiny widths keep the handle within its range.
TEST_F(DragRoom, PowerHandleLimitsOfAnyWideningStayFiniteAndTheSaveLoads)
{
    const struct {
        const char* delta;
        bool loose;
    } cases[] = {{"0", false},   {"nan", false}, {"1e-39", false}, {"1", true},
                 {"3e38", true}, {"-3e38", false}, {"-1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        TearDown();
        SetUp();
        auto& room = OpenRecording<CPSPowerPanel>(kPanelItems, std::string("[SETUP]\nareaAngle=3\ndeltaAngle=") +
                                                                    c.delta + "\n");
        room.GetItem(L"CLIP")->SetVisible(false);
        room.SetHeldItem(room.GetItem(L"GLOVES"));
        PressOn(room, L"#M_PH");
        ASSERT_TRUE(room.IsHolding());
        for (int frame = 0; frame < 200 && room.IsHolding(); ++frame)
            Held(room, frame % 2 == 0 ? 40 : -40, 0);
        EXPECT_EQ(!room.IsHolding(), c.loose);
        EXPECT_TRUE(std::isfinite(room.GetHandleAngle()));
        EXPECT_TRUE(std::isfinite(room.GetLowerLimit()) && std::isfinite(room.GetUpperLimit()));
        EXPECT_TRUE(std::isfinite(room.GetItem(L"POWER_HANDLE")->GetAngle()));
        Release(room);
        EXPECT_NO_THROW(env->Restore(env->Save()));
    }
}

// ---- The street lamp ------------------------------------------------------------------------------------------

namespace {

const std::vector<PuzzleTest::ItemSpec> kLampItems = {
    {"LIGHTBULB_C", 200, 200, 2, 2}, {"BULB", 190, 190}, {"#M_LIGHTBULB", 150, 150, 100, 100},
    {"CLOTH", 400, 300}, {"DIR_ARROW", 10, 10},
};

} // namespace

// Turned counter-clockwise the bulb rises ("OnOffLight" at the first lift); out above its limit, the room
// tells "OnWinPuzzle" in every frame in which the bulb is shown, gripped or not. Hidden (as a script does
// for one call), it tells nothing more, and the grip still takes hold.
TEST_F(DragRoom, StreetLampTellsTheBulbIsOutInEveryFrameItIsShown)
{
    auto& room = OpenRecording<CStreetLamp>(kLampItems, "[SETUP]\nHeight=1\n");
    room.SetHeldItem(room.GetItem(L"CLOTH"));
    const Qorv::aVector2 centre = room.GetItem(L"LIGHTBULB_C")->GetPos();
    const auto at = [&](float degrees) {
        const float a = degrees * 0.0174533f;
        MoveMouse(static_cast<int>(centre.x + 30.0f * std::cos(a)), static_cast<int>(centre.y - 30.0f * std::sin(a)));
    };
    at(0.0f);
    Frame(room, Qorv::aInputServer::STATE_PRESSED, 0, 0);
    ASSERT_TRUE(room.IsDragging());
    float degrees = 0.0f;
    while (!room.IsOut() && degrees < 360.0f) {
        degrees += 20.0f;
        at(degrees);
        Held(room, 0, 0);
    }
    ASSERT_TRUE(room.IsOut());
    EXPECT_EQ(room.calls, (Calls{L"OnOffLight", L"OnWinPuzzle"}));
    EXPECT_FALSE(room.IsDragging());
    Held(room, 0, 0);
    Release(room);
    room.Update(0.02f, false);
    EXPECT_EQ(room.calls, (Calls{L"OnOffLight", L"OnWinPuzzle", L"OnWinPuzzle", L"OnWinPuzzle", L"OnWinPuzzle"}));

    room.GetItem(L"BULB")->SetVisible(false);
    at(0.0f);
    Frame(room, Qorv::aInputServer::STATE_PRESSED, 0, 0);
    EXPECT_TRUE(room.IsDragging());
    Release(room);
    EXPECT_EQ(room.calls.size(), 5u);
}

// A poster handle whose HardMove holds a number that is not finite reads it as text that is not a number:
// the default hardness stands in, nothing is logged, and the handle is worked as one with two numbers.
TEST_F(DragRoom, PosterHandleHardnessNotFiniteTakesTheDefault)
{
    for (const std::string hardMove : {"nan 1", "1 inf", "2 0.5"}) {
        QorvTest::CaptureLog log;
        auto& room = Open<CLI_Sewer_VenusPoster>(
            "LI_Sewer_VenusPoster", {{"PICK", 100, 100}, {"STICK", 100, 100}, {"STICKT", 100, 200}, {"COUNT", 300, 100}},
            "", "[DragItems]\nItems = H1\n[H1]\nPickMask = PICK\nAniStick = STICK\nAniCount = COUNT\nHardMove = " +
                    hardMove + "\n");
        EXPECT_EQ(room.GetDragItems().size(), 1u) << hardMove;
        EXPECT_FALSE(log.HasError(L"not two numbers")) << hardMove;
        env.reset(); // the next case in a world of its own
        env = std::make_unique<RoomsTest::Env>();
    }
}

// A handle's "Iterations" of any size above 0 is a finite rate: one so small that its reciprocal is no float
// fills the handle with the first move; a huge one barely moves it; neither leaves the progress undefined.
TEST_F(DragRoom, PosterHandleOfAnyIterationsFillsByAFiniteRate)
{
    const struct {
        const char* iterations;
        bool full;
    } cases[] = {{"1e-40", true}, {"1e-38", true}, {"1", false}, {"1e30", false}};
    for (const auto& c : cases) {
        auto& room = Open<CLI_Sewer_VenusPoster>(
            "LI_Sewer_VenusPoster",
            {{"PICK", 100, 100}, {"STICK", 100, 100}, {"STICKT", 100, 200}, {"COUNT", 300, 100}, {"HAND_PICK", 400, 300}},
            "", std::string("[DragItems]\nItems = H1\n[H1]\nPickMask = PICK\nAniStick = STICK\nAniCount = COUNT\n"
                            "HardMove = 1 1\nIterations = ") + c.iterations + "\n");
        ASSERT_EQ(room.GetDragItems().size(), 1u) << c.iterations;
        room.SetHeldItem(room.GetItem(L"HAND_PICK"));
        PressOn(room, L"PICK");
        ASSERT_EQ(room.GetDragIndex(), 0) << c.iterations;
        const Qorv::aVector2 centre = room.GetItem(L"PICK")->GetCenter();
        MoveMouse(static_cast<int>(centre.x), static_cast<int>(centre.y) - 10);
        Held(room, 0, -10);
        const float progress = room.GetDragItems()[0].m_progress;
        EXPECT_GT(progress, 0.0f) << c.iterations;
        EXPECT_EQ(progress == 1.0f, c.full) << c.iterations << ": " << progress;
        Release(room);
        env.reset();
        env = std::make_unique<RoomsTest::Env>();
    }
}

// A poster handle's drag ends with the button's release, not with a frame in which the button is merely up;
// a drag saved goes on in the room the save is read into; the skip starts the fall and leaves a drag running.
TEST_F(DragRoom, PosterDragEndsOnItsReleaseIsSavedAndOutlivesTheSkip)
{
    auto& room = Open<CLI_Sewer_VenusPoster>(
        "LI_Sewer_VenusPoster",
        {{"PICK", 100, 100}, {"STICK", 100, 100}, {"STICKT", 100, 200}, {"COUNT", 300, 100}, {"HAND_PICK", 400, 300}},
        "", "[DragItems]\nItems = H1\n[H1]\nPickMask = PICK\nAniStick = STICK\nAniCount = COUNT\nHardMove = 1 1\n");
    ASSERT_EQ(room.GetDragItems().size(), 1u);
    room.SetHeldItem(room.GetItem(L"HAND_PICK"));
    PressOn(room, L"PICK");
    ASSERT_EQ(room.GetDragIndex(), 0);
    Frame(room, Qorv::aInputServer::STATE_UP, 0, 0);
    EXPECT_EQ(room.GetDragIndex(), 0) << "no release seen: the drag goes on";

    Qorv::aSerialize::aSerializeUnit saved;
    saved.StartWrite();
    room.Serialize(saved, 0);
    saved.Finish();
    Release(room);
    EXPECT_EQ(room.GetDragIndex(), -1);
    saved.StartRead();
    room.Serialize(saved, 0);
    EXPECT_NO_THROW(saved.Finish());
    EXPECT_EQ(room.GetDragIndex(), 0);
    EXPECT_TRUE(room.GetItem(L"STICK")->IsVisible());
    Release(room);
    EXPECT_EQ(room.GetDragIndex(), -1);

    PressOn(room, L"PICK");
    room.SkipPuzzle();
    EXPECT_TRUE(room.IsSolved());
    EXPECT_EQ(room.GetDragIndex(), 0) << "the skip leaves a running drag as it is";
    Release(room);
    EXPECT_EQ(room.GetDragIndex(), -1);
}

// ---- The manhole ---------------------------------------------------------------------------------------------

// The spray's mask offset comes from the data: one that is not a number counts as 0 and one beyond any
// picture leaves the traces as they are, and the ring is sprayed to its end either way.
TEST_F(DragRoom, ManholeSprayOfAnyMaskOffsetSpraysTheRing)
{
    for (const std::string offset : {"nan 0", "0 -nan", "1e30 -1e30", "-2147483648 40000", "20 20"}) {
        auto& room = OpenRecording<CManhole>({{"SPRAY_CENTER", 250, 200},
                                              {"#N_SPRAY2", 40, 30, 420, 340},
                                              {"#N_SPRAY1", 150, 150, 200, 100},
                                              {"SHADOW", 150, 150, 200, 100},
                                              {"MANHOLE", 150, 150, 200, 100},
                                              {"SPRAY_MASK", 0, 0, 40, 40},
                                              {"SPRAY", 0, 0},
                                              {"SILICON_SPRAY", 460, 40}},
                                             "[SPRAY]\nMaskOffset = " + offset + "\n");
        room.SetHeldItem(room.GetItem(L"SILICON_SPRAY"));
        PressOn(room, L"MANHOLE");
        ASSERT_TRUE(room.IsSpraying()) << offset;
        for (int step = 0; step < 3 * 72 && !room.IsSprayDone(); ++step) {
            const Qorv::aVector2 target = room.GetSprayPoints()[static_cast<std::size_t>(step % 72 * 5)].target;
            MoveMouse(static_cast<int>(target.x), static_cast<int>(target.y));
            Held(room, 0, 0);
        }
        EXPECT_TRUE(room.IsSprayDone()) << offset;
        Release(room);
        env.reset();
        env = std::make_unique<RoomsTest::Env>();
    }
}

// The key on the cover before the spraying is done runs "OnBadClickKeyOnManhole". Once the ring is sprayed,
// every key click on the cover lifts it from where it stands and runs "OnClickKeyOnManhole": a second click
// lifts it once more (the script decides whether the key stays on hand).
TEST_F(DragRoom, ManholeKeyLiftsTheCoverOnEveryClickAfterTheSpraying)
{
    itemKeys = {{"SHADOW", "Visible=0\n"}};
    // The traces and the ring's centre under the cover, so that the cover takes the clicks.
    auto& room = OpenRecording<CManhole>({{"SPRAY_CENTER", 250, 200},
                                          {"#N_SPRAY2", 40, 30, 420, 340},
                                          {"#N_SPRAY1", 150, 150, 200, 100},
                                          {"SHADOW", 150, 150, 200, 100},
                                          {"MANHOLE", 150, 150, 200, 100},
                                          {"SPRAY_MASK", 0, 0, 40, 40},
                                          {"SPRAY", 0, 0},
                                          {"SEWER_KEY", 460, 10},
                                          {"SILICON_SPRAY", 460, 40}},
                                         "");
    room.SetHeldItem(room.GetItem(L"SEWER_KEY"));
    PressOn(room, L"MANHOLE");
    Release(room);
    EXPECT_EQ(room.calls, Calls{L"OnBadClickKeyOnManhole"});

    room.SetHeldItem(room.GetItem(L"SILICON_SPRAY"));
    PressOn(room, L"MANHOLE");
    ASSERT_TRUE(room.IsSpraying());
    for (int step = 0; step < 3 * 72 && !room.IsSprayDone(); ++step) {
        const Qorv::aVector2 target = room.GetSprayPoints()[static_cast<std::size_t>(step % 72 * 5)].target;
        MoveMouse(static_cast<int>(target.x), static_cast<int>(target.y));
        Held(room, 0, 0);
    }
    ASSERT_TRUE(room.IsSprayDone());
    Release(room);

    room.SetHeldItem(room.GetItem(L"SEWER_KEY"));
    PressOn(room, L"MANHOLE");
    Release(room);
    const Qorv::aVector2 first = room.GetCoverBaseOffset();
    EXPECT_TRUE(room.IsSliding());
    PressOn(room, L"MANHOLE");
    Release(room);
    EXPECT_EQ(room.calls, (Calls{L"OnBadClickKeyOnManhole", L"OnFinishSpray", L"OnClickKeyOnManhole",
                                 L"OnClickKeyOnManhole"}));
    EXPECT_FLOAT_EQ(room.GetCoverBaseOffset().x, first.x);
    EXPECT_FLOAT_EQ(room.GetCoverBaseOffset().y, first.y - 34.0f) << "lifted once more from where it stood";
}

// The puzzle classes as the rooms manager makes them from "room.ini", and the drum counter's steps.
#include "game/SpyGame/Puzzles/Alpha.h"
#include "game/SpyGame/Puzzles/DoorLock.h"
#include "game/SpyGame/Puzzles/HuntTheShotgunMan.h"
#include "game/SpyGame/Puzzles/JacintaRoom_Chest_Puzzle.h"
#include "game/SpyGame/Puzzles/LockPick.h"
#include "game/SpyGame/Puzzles/SY_HutInterior_CupboardLock.h"
#include "game/SpyGame/Puzzles/Footprint.h"
#include "game/SpyGame/Puzzles/Manhole.h"
#include "game/SpyGame/Puzzles/ScrewDown.h"
#include "game/SpyGame/Puzzles/ScrewTop.h"
#include "game/SpyGame/Puzzles/StreetLamp.h"
#include "game/SpyGame/Puzzles/UCLamp.h"
#include "game/SpyGame/Puzzles/UCValve.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "rooms_test_env.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <cwchar>
#include <string>

using RoomsTest::Env;
using RoomsTest::LinesFrom;

// Each puzzle key makes its class, whose name matches the key (no warning); an unknown class is logged
// and not made; a room without "room_ext.ini" keeps its defaults.
TEST(PuzzleClasses, RoomIniClassMakesThePuzzleAndUnknownClassesAreLogged)
{
    Env env;
    env.Room("Case", "Wires", "Alpha");
    env.Room("Case", "Pins", "LockPick");
    env.Room("Case", "Drums", "SY_HutInterior_CupboardLock");
    env.Room("Case", "Chase", "HuntTheShotgunMan");
    env.Room("Case", "Chest", "JacintaRoom_Chest_Puzzle");
    env.Room("Case", "Odd", "Alphaa");
    env.Investigation("Case", "Wires\nPins\nDrums\nChase\nChest\nOdd\n");
    QorvTest::CaptureLog log;
    env.LoadInvestigation(L"Case");

    EXPECT_NE(env.Get<CAlpha>(L"Wires"), nullptr);
    EXPECT_NE(env.Get<LockPick>(L"Pins"), nullptr);
    EXPECT_NE(env.Get<CSY_HutInterior_CupboardLock>(L"Drums"), nullptr);
    EXPECT_NE(env.Get<CHuntTheShotgunMan>(L"Chase"), nullptr);
    EXPECT_NE(env.Get<CJacintaRoom_Chest_Puzzle>(L"Chest"), nullptr);
    for (const std::wstring key :
         {L"Alpha", L"LockPick", L"SY_HutInterior_CupboardLock", L"HuntTheShotgunMan", L"JacintaRoom_Chest_Puzzle",
          L"BoardPuzzle", L"DoorLock", L"WaterStopCock", L"PW_Balcony_CombinationLock"}) {
        EXPECT_FALSE(IsRoomClassNotBuilt(key)) << key;
        EXPECT_EQ(RoomClassRegistry().at(key)()->GetClassName(), key);
    }
    EXPECT_FALSE(env.rooms->IsRoomExist(L"Odd"));
    const std::vector<std::wstring> lines = LinesFrom(log, L"CRoomsManager::AddRoom");
    EXPECT_EQ(lines, std::vector<std::wstring>{L"CRoomsManager::AddRoom(). Not find class Alphaa for room Odd"});
    EXPECT_FALSE(log.HasError(L"return difference names"));

    CAlpha& wires = *env.Get<CAlpha>(L"Wires");
    wires.Reset(true);
    EXPECT_EQ(wires.GetPuzzleState(), CAlpha::Playing);
    for (const CAlpha::Link& link : wires.GetLinks())
        EXPECT_EQ(link.diode, -1);
}

// LINK keys and values outside 0-9 are logged and left out; the others fill their records.
TEST(PuzzleClasses, WireLinksOutsideTheTenRecordsAreRefused)
{
    Env env;
    env.Room("Case", "Wires", "Alpha");
    env.Write("_Investigations/Case/Wires/room_ext.ini",
              "[LINK]\n0 = 3, 4\n10 = 1, 1\n-1 = 1, 1\nx = 1, 1\n2 = 9\n3 = 12, 1\n9 = 9, 9\n");
    env.Investigation("Case", "Wires\n");
    env.LoadInvestigation(L"Case");
    QorvTest::CaptureLog log;
    CAlpha& wires = *env.Get<CAlpha>(L"Wires");
    wires.Reset(true);
    EXPECT_EQ(wires.GetLinks()[0].diode, 3);
    EXPECT_EQ(wires.GetLinks()[0].wire, 4);
    EXPECT_EQ(wires.GetLinks()[9].diode, 9);
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8})
        EXPECT_EQ(wires.GetLinks()[i].diode, -1) << i;
    EXPECT_EQ(LinesFrom(log, L"CAlpha::Reset").size(), 5u);
}

// A clock time beyond 32-bit seconds is logged naming file and key and the default 10 s taken; any other
// time is taken as written ("nan" reads 0, as a word that is not a number does); the clock shows what was
// taken.
TEST(PuzzleClasses, WireClockTimesWithoutWholeSecondsTakeTheDefault)
{
    const struct {
        const char* timer;
        std::array<std::int32_t, 4> digits;
        bool logged;
    } cases[] = {{"1e30", {0, 0, 1, 0}, true}, {"6000", {10, 0, 0, 0}, false}, {"nan", {0, 0, 0, 0}, false}, // read as no number: 0
                 {"-1e30", {0, 0, 1, 0}, true}, {"75", {0, 1, 1, 5}, false}};
    for (const auto& c : cases) {
        Env env;
        env.Room("Case", "Wires", "Alpha");
        env.Write("_Investigations/Case/Wires/room_ext.ini", std::string("[SETUP]\ntimer = ") + c.timer + "\n");
        env.Investigation("Case", "Wires\n");
        env.LoadInvestigation(L"Case");
        QorvTest::CaptureLog log;
        CAlpha& wires = *env.Get<CAlpha>(L"Wires");
        wires.Reset(true);
        wires.Update(0.0f, false);
        EXPECT_EQ(wires.GetDigits(), c.digits) << c.timer;
        const std::string timer = c.timer;
        EXPECT_EQ(log.HasError(L"room_ext.ini [SETUP] timer = " + std::wstring(timer.begin(), timer.end()) +
                               L": not a number of seconds; 10 is taken"),
                  c.logged)
            << c.timer;
    }
}

// Settings without a default are logged by the options file when missing, each once per read: the wire
// box's "accel" and its four digit pairs, and the dial lock's four item names of a symbol's section (a
// whole section missing gives one line per key); the keys that are there give no line.
TEST(PuzzleClasses, SettingsWithoutADefaultAreLoggedWhenMissing)
{
    Env env;
    env.Room("Case", "Wires", "Alpha");
    env.Room("Case", "Dial", "DoorLock");
    env.Write("_Investigations/Case/Wires/room_ext.ini", "[SETUP]\ntimer = 60\nminA = 1, 2\n");
    env.Write("_Investigations/Case/Dial/room_ext.ini",
              "[MAIN]\nSymboles = A_SYM, B_SYM\nCombination0 = AB\nCircle = DIAL\nArrow = ARROW\nCenter = DIAL\n"
              "[A_SYM]\nPlace = A_SYM\nAxis = A_SYM\n");
    env.Write("_Locations/Case/Dial/layouts.list", "a_sym {X=10, Y=10}\n");
    env.Write("_Investigations/Case/Dial/items_ext.ini", "[A_SYM]\nObject=a_sym\n");
    env.Investigation("Case", "Wires\nDial\n");
    QorvTest::CaptureLog log;
    env.LoadInvestigation(L"Case");
    env.Get<CAlpha>(L"Wires")->Reset(true);
    const struct {
        const wchar_t* line;
        std::size_t count;
    } cases[] = {
        {L"Cannot find key \"accel\" in section [SETUP] !", 1},
        {L"Cannot find key \"minA\"", 0},
        {L"Cannot find key \"minB\" in section [SETUP] !", 1},
        {L"Cannot find key \"secA\" in section [SETUP] !", 1},
        {L"Cannot find key \"secB\" in section [SETUP] !", 1},
        {L"key \"Place\" in section [A_SYM]", 0},
        {L"key \"Axis\" in section [A_SYM]", 0},
        {L"key \"GoodUse\" in section [A_SYM] not find.", 1},
        {L"key \"BadUse\" in section [A_SYM] not find.", 1},
        {L"section [B_SYM] not find.", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(log.CountErrors(c.line), c.count) << std::string(c.line, c.line + std::wcslen(c.line));
    const CDoorLock& dial = *env.Get<CDoorLock>(L"Dial");
    ASSERT_EQ(dial.GetSymbols().size(), 2u);
    EXPECT_NE(dial.GetSymbols()[0].axis, nullptr);
    EXPECT_EQ(dial.GetSymbols()[0].goodUse, nullptr);
    EXPECT_EQ(dial.GetSymbols()[1].place, nullptr);
}

// A clock factor below 0 or not a number is logged and 1 taken, so the clock neither runs back nor stops
// for good; 0 and any larger factor, also an endless one, are taken as written.
TEST(PuzzleClasses, WireClockFactorsThatWouldHoldTheClockTakeOne)
{
    const struct {
        const char* accel;
        float factor;
        bool logged;
    } cases[] = {{"-1e30", 1.0f, true}, {"-1", 1.0f, true},      {"-0.5", 1.0f, true}, {"0", 0.0f, false},
                 {"2", 2.0f, false},    {"1e30", 1e30f, false}, {"1e-40", 1e-40f, false}};
    for (const auto& c : cases) {
        Env env;
        env.Room("Case", "Wires", "Alpha");
        env.Write("_Investigations/Case/Wires/room_ext.ini", std::string("[SETUP]\naccel = 4, ") + c.accel + "\n");
        env.Investigation("Case", "Wires\n");
        env.LoadInvestigation(L"Case");
        QorvTest::CaptureLog log;
        CAlpha& wires = *env.Get<CAlpha>(L"Wires");
        wires.Reset(true);
        ASSERT_EQ(wires.GetFactors().size(), 3u) << c.accel;
        EXPECT_EQ(wires.GetFactors()[1], 4.0f);
        EXPECT_EQ(wires.GetFactors()[2], c.factor) << c.accel;
        EXPECT_EQ(log.CountErrors(L"[SETUP] accel = 4, " + std::wstring(c.accel, c.accel + std::strlen(c.accel)) +
                                  L": factor 2 is not a number of 0 or more; 1 is taken"),
                  c.logged ? 1u : 0u)
            << c.accel;
    }
}

// A click queues frame count / 10 steps of 1/30 s and moves the digit on, wrapping 9 to 0; a drum of
// fewer than 10 frames changes its digit without steps.
TEST(PuzzleClasses, ADrumCounterQueuesOneDigitOfFramesPerClick)
{
    CSY_HutInterior_CupboardLock room;
    CSY_HutInterior_CupboardLock::Counter counter;
    counter.frameCount = 40;
    counter.digit = 8;
    for (int click = 0; click < 3; ++click)
        room.StepCounter(counter);
    EXPECT_EQ(counter.steps.size(), 12u);
    EXPECT_FLOAT_EQ(counter.steps.front(), 1.0f / 30.0f);
    EXPECT_EQ(counter.digit, 1);

    CSY_HutInterior_CupboardLock::Counter small;
    small.frameCount = 9;
    small.digit = 0;
    room.StepCounter(small);
    EXPECT_TRUE(small.steps.empty());
    EXPECT_EQ(small.digit, 1);
}

// A coin command finds its key by the exact name (the file's own lookup ignores case); its two targets are
// taken as written, also when they are no digit; a first index without a counter after it changes nothing.
TEST(PuzzleClasses, CoinCommandsTakeTheKeyOfTheExactName)
{
    Env env;
    env.Room("Case", "Drums", "SY_HutInterior_CupboardLock",
             "[Coins]\nCOIN_a = 0, 1, 2\nCOIN_A = 0, 3, 12\nCOIN_END = 5, 1, 1\nCOIN_TWO = 2, 4\n");
    env.Investigation("Case", "Drums\n");
    env.LoadInvestigation(L"Case");
    CSY_HutInterior_CupboardLock& drums = *env.Get<CSY_HutInterior_CupboardLock>(L"Drums");
    const auto targets = [&] {
        std::vector<std::int32_t> out;
        for (const CSY_HutInterior_CupboardLock::Counter& counter : drums.GetCounters())
            out.push_back(counter.target);
        return out;
    };
    drums.RunUserFuncFromCode(L"COIN_A");
    EXPECT_EQ(targets(), (std::vector<std::int32_t>{3, 12, -2, -2, -2, -2}));
    drums.RunUserFuncFromCode(L"COIN_a");
    EXPECT_EQ(targets(), (std::vector<std::int32_t>{1, 2, -2, -2, -2, -2}));
    for (const wchar_t* name : {L"COIN_END", L"COIN_TWO", L"COIN_B", L"coin_end"})
        drums.RunUserFuncFromCode(name);
    EXPECT_EQ(targets(), (std::vector<std::int32_t>{1, 2, -2, -2, -2, -2}));
}

// The turning puzzles register under their keys; the valve's pressure of the two openings in degrees.
TEST(PuzzleClasses, TurningPuzzlesRegisterAndTheValvePressureFollowsTheOpenings)
{
    for (const std::wstring key : {L"UndergroundChamber_Valve", L"UndergroundChamber_Lamp", L"StreetLamp"}) {
        EXPECT_FALSE(IsRoomClassNotBuilt(key)) << key;
        EXPECT_EQ(RoomClassRegistry().at(key)()->GetClassName(), key);
    }
    struct Case {
        float rV, rH, degrees;
    };
    for (const Case& c : {Case{1, 1, 134.9986f}, Case{0, 1, 8.9999f}, Case{1, 0, 62.9994f}, Case{0, 0, -62.9994f}})
        EXPECT_NEAR(CUCValve::Pressure(c.rV, c.rH), c.degrees, 1e-3f) << c.rV << " " << c.rH;
}

// Rooms of the turning puzzles without their items: the lookups are logged, nothing is turned or won, and
// nothing reads a missing item.
TEST(PuzzleClasses, TurningPuzzlesWithoutTheirItemsLogAndDoNothing)
{
    Env env;
    env.Room("Case", "Valves", "UndergroundChamber_Valve");
    env.Room("Case", "Lamp", "UndergroundChamber_Lamp");
    env.Room("Case", "Street", "StreetLamp");
    env.Investigation("Case", "Valves\nLamp\nStreet\n");
    QorvTest::CaptureLog log;
    env.LoadInvestigation(L"Case");
    CUCValve& valves = *env.Get<CUCValve>(L"Valves");
    valves.Reset(true);
    valves.Update(0.02f, false);
    valves.SkipPuzzle();
    valves.RunUserFuncFromCode(L"GetValveH");
    EXPECT_FALSE(valves.IsWon()) << "the skip needs the gauge and the wheel";
    EXPECT_FLOAT_EQ(valves.GetHorizontalValve().GetRatio(), 1.0f);
    EXPECT_EQ(valves.GetVerticalValve().GetRatio(), 0.0f);

    CUCLamp& lamp = *env.Get<CUCLamp>(L"Lamp");
    lamp.Reset(true);
    lamp.Update(0.02f, false);
    EXPECT_FALSE(lamp.IsWon());
    CStreetLamp& street = *env.Get<CStreetLamp>(L"Street");
    street.Reset(true);
    street.SetPosition({0.0f, 0.0f});
    street.Update(0.02f, false);
    EXPECT_FALSE(street.IsOut());
    EXPECT_EQ(street.GetRise(), 0.0f);
    EXPECT_TRUE(log.HasError(L"LIGHTBULB"));
    EXPECT_TRUE(log.HasError(L"BULB"));
    EXPECT_TRUE(log.HasError(L"MANOMETER"));
}

// The screw-top registers under its key; without its items the screws are logged and skipped, keep their
// full depths and a press or a frame touches nothing.
TEST(PuzzleClasses, ScrewTopWithoutItsScrewsLogsAndSkipsThem)
{
    EXPECT_FALSE(IsRoomClassNotBuilt(L"ScrewTop"));
    EXPECT_EQ(RoomClassRegistry().at(L"ScrewTop")()->GetClassName(), L"ScrewTop");
    Env env;
    env.Room("Case", "Screws", "ScrewTop");
    env.Investigation("Case", "Screws\n");
    QorvTest::CaptureLog log;
    env.LoadInvestigation(L"Case");
    CScrewTop& screws = *env.Get<CScrewTop>(L"Screws");
    screws.Reset(true);
    screws.ProcessMouseWithItem(0.02f);
    screws.Update(0.02f, false);
    EXPECT_EQ(screws.GetToolName(), L"OTVERTKA");
    EXPECT_NEAR(screws.GetScrew(0).depth, 24.0416f, 1e-3f);
    EXPECT_NEAR(screws.GetScrew(1).depth, 23.1948f, 1e-3f);
    for (int i : {0, 1}) {
        EXPECT_FALSE(screws.GetScrew(i).IsUsable());
        EXPECT_FALSE(screws.GetScrew(i).grabbed);
    }
    EXPECT_TRUE(log.HasError(L"SCREWTOPLEFT"));
    EXPECT_TRUE(log.HasError(L"SCREWTOPRIGHT"));
}

// The screw-down, the manhole and the footprint register under their keys; without their items each logs
// what is missing and a reset, a preparation, a press and a frame touch nothing. A footprint without
// "INV3" in "room_ext.ini" is a plain scene: its save is the base part's child unit and one zero byte.
TEST(PuzzleClasses, BrushingAndSprayingRoomsWithoutTheirItemsLogAndSkipThem)
{
    for (const wchar_t* key : {L"ScrewDown", L"Manhole", L"Footprint"}) {
        EXPECT_FALSE(IsRoomClassNotBuilt(key));
        EXPECT_EQ(RoomClassRegistry().at(key)()->GetClassName(), key);
    }
    Env env;
    env.Room("Case", "Dusty", "ScrewDown");
    env.Room("Case", "Cover", "Manhole");
    env.Room("Case", "Print", "Footprint");
    env.Investigation("Case", "Dusty\nCover\nPrint\n");
    QorvTest::CaptureLog log;
    env.LoadInvestigation(L"Case");
    CScrewDown& dusty = *env.Get<CScrewDown>(L"Dusty");
    CManhole& cover = *env.Get<CManhole>(L"Cover");
    CFootprint& print = *env.Get<CFootprint>(L"Print");
    for (CRoomBase* room : {static_cast<CRoomBase*>(&dusty), static_cast<CRoomBase*>(&cover),
                            static_cast<CRoomBase*>(&print)}) {
        room->Reset(true);
        room->InitAfterResources();
        room->ProcessMouseWithItem(0.02f);
        room->Update(0.02f, false);
    }
    EXPECT_TRUE(log.HasError(L"DUST"));
    EXPECT_TRUE(log.HasError(L"SCREWDOWNLEFT"));
    EXPECT_TRUE(log.HasError(L"#N_SPRAY1"));
    EXPECT_TRUE(log.HasError(L"SHADOW"));
    EXPECT_FALSE(dusty.GetDust().IsCleared());
    EXPECT_EQ(cover.GetSprayPoints().size(), 360u);
    EXPECT_EQ(cover.GetHitSum(), 0);
    EXPECT_FALSE(print.IsBrushMode());

    Qorv::aSerialize::aSerializeUnit unit;
    unit.StartWrite();
    print.Serialize(unit, 0);
    unit.Finish();
    EXPECT_EQ(unit.GetData(), std::vector<std::uint8_t>{0});
}

// Puzzle rooms saved before their first entry: read back, they set up when their media are first ready, as
// a room never entered does. A save written before the rooms kept whether they were set up lets the saved
// data decide.
#include "game/SpyGame/Puzzles/Footprint.h"
#include "game/SpyGame/Puzzles/HuntTheShotgunMan.h"
#include "game/SpyGame/Puzzles/LockPick.h"
#include "game/SpyGame/Puzzles/PS_Lab_Scanner.h"
#include "game/SpyGame/Puzzles/PW_Balcony_CombinationLock.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "puzzle_room_env.h"
#include "rooms_test_env.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using RoomsTest::Env;

// A unit whose data a test may cut short.
class CutUnit : public Qorv::aSerialize::aSerializeUnit {
public:
    using aSerializeUnit::Data;
};

enum class SaveForm { WithSetUpFlag, WrittenBeforeTheFlag };

// The room saved and read back into itself after a reset, as a new run of the game reads a save.
void SaveAndRestore(CRoomBase& room, SaveForm form)
{
    CutUnit unit;
    unit.StartWrite();
    room.Serialize(unit, 0);
    unit.Finish();
    if (form == SaveForm::WrittenBeforeTheFlag) unit.Data().pop_back();
    room.Reset(true);
    unit.StartRead();
    room.Serialize(unit, 0);
    unit.Finish();
}

CRoomBase& OpenRoom(Env& env, const std::string& className, const std::string& settings)
{
    env.Room("Case", "Puzzle", className, settings);
    env.Investigation("Case", "Puzzle\n");
    env.LoadInvestigation(L"Case");
    CRoomBase& room = *env.Get(L"Puzzle");
    room.Reset(true);
    return room;
}

struct SetUpCase {
    const char* className;
    const char* settings; // "room.ini" sections after [Room]
    std::function<bool(CRoomBase&)> setUp; // holds only once the puzzle's set-up ran
};

const SetUpCase kCases[] = {
    {"LockPick", "[Pins]\nItems = P1, P2\nP1 = 0, 1\nP2 = 1\n",
     [](CRoomBase& room) { return dynamic_cast<LockPick&>(room).GetPins().size() == 2; }},
    {"PW_Balcony_CombinationLock", "[Puzzle]\nCode = 4, 7\n",
     [](CRoomBase& room) { return !dynamic_cast<CPW_Balcony_CombinationLock&>(room).GetCode().empty(); }},
    {"PS_Lab_Scanner", "[Laser]\nSpeed = 2.5\n",
     [](CRoomBase& room) { return dynamic_cast<CPS_Lab_Scanner&>(room).GetLaserDuration() == 2.5f; }},
    {"HuntTheShotgunMan", "[Map]\nSize=8 3\nMap00=00000000\nMap01=0L0000S0\nMap02=00000000\n[Lamonte]\n",
     [](CRoomBase& room) {
         return dynamic_cast<CHuntTheShotgunMan&>(room).GetLamonte().GetState() != HuntActor::NotStarted;
     }},
};

TEST(PuzzleSavedBeforeEntry, SetsUpOnItsFirstEntryAfterTheRestore)
{
    for (const SaveForm form : {SaveForm::WithSetUpFlag, SaveForm::WrittenBeforeTheFlag})
        for (const SetUpCase& c : kCases) {
            Env env;
            QorvTest::CaptureLog log; // the rooms' missing items are logged
            CRoomBase& room = OpenRoom(env, c.className, c.settings);
            SaveAndRestore(room, form);
            ASSERT_FALSE(c.setUp(room)) << c.className;
            room.InitAfterResources();
            EXPECT_TRUE(c.setUp(room)) << c.className << (form == SaveForm::WithSetUpFlag ? "" : ", older save");
        }
}

// Saved once set up, the room keeps its state: here the lock opened by the skip stays open.
TEST(PuzzleSavedBeforeEntry, ASetUpRoomKeepsItsStateAfterTheRestore)
{
    for (const SaveForm form : {SaveForm::WithSetUpFlag, SaveForm::WrittenBeforeTheFlag}) {
        Env env;
        QorvTest::CaptureLog log;
        auto& lock = dynamic_cast<LockPick&>(OpenRoom(env, "LockPick", kCases[0].settings));
        lock.InitAfterResources();
        lock.SkipPuzzle();
        ASSERT_TRUE(lock.IsDone());
        SaveAndRestore(lock, form);
        lock.InitAfterResources();
        EXPECT_TRUE(lock.IsDone()) << (form == SaveForm::WithSetUpFlag ? "" : "older save");
        EXPECT_EQ(lock.GetPins().size(), 2u);
    }
}

class DustSavedBeforeEntry : public PuzzleTest::PuzzleRoomTest {};

// A brush offset given as a share of the mask ("Percent") becomes pixels when the mask's picture is first
// ready, also in a room saved before that.
TEST_F(DustSavedBeforeEntry, TheBrushOffsetIsAShareOfTheMaskOnTheFirstEntry)
{
    for (const SaveForm form : {SaveForm::WithSetUpFlag, SaveForm::WrittenBeforeTheFlag}) {
        CFootprint& room = Build<CFootprint>("Footprint", {{"DUST", 100, 100, 80, 60}, {"MASK", 0, 0, 20, 10}},
                                             "[INV3]\nOffsetMask = 0.5 0.5\nPercent = 1\n");
        SaveAndRestore(room, form);
        env->rooms->ActivateRoom(&room);
        env->resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
        room.Enter(nullptr);
        EXPECT_EQ(room.GetDust().GetBrushOffset(), Qorv::aVector2(10.0f, 5.0f))
            << (form == SaveForm::WithSetUpFlag ? "" : "older save");
        env.reset();
        env = std::make_unique<RoomsTest::Env>();
    }
}

} // namespace

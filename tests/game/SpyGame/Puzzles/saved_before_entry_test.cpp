// Puzzle rooms set up each time their media are ready. Saved before their first entry and read back, they
// set up when their media are first ready, as a room never entered does; saved once set up, they come back
// as saved, and start over when their media are made ready again. Saves written while the rooms kept one
// more byte (whether the set-up had run) are read with that byte dropped.
#include "game/SpyGame/Puzzles/Footprint.h"
#include "game/SpyGame/Puzzles/HuntTheShotgunMan.h"
#include "game/SpyGame/Puzzles/LockPick.h"
#include "game/SpyGame/Puzzles/PS_Lab_Scanner.h"
#include "game/SpyGame/Puzzles/PW_Balcony_CombinationLock.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "puzzle_room_env.h"
#include "rooms_test_env.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

using RoomsTest::Env;

// A unit whose data a test may cut short.
class CutUnit : public Qorv::aSerialize::aSerializeUnit {
public:
    using aSerializeUnit::Data;
};

enum class SaveForm { Current, WithOldSetUpByte };

const char* Named(SaveForm form) { return form == SaveForm::Current ? "" : ", save with the old set-up byte"; }

// The room saved and read back into itself after a reset, as a new run of the game reads a save. The old
// form ends with the byte that told whether the set-up had run.
void SaveAndRestore(CRoomBase& room, SaveForm form, std::uint8_t setUpRan)
{
    CutUnit unit;
    unit.StartWrite();
    room.Serialize(unit, 0);
    unit.Finish();
    if (form == SaveForm::WithOldSetUpByte) unit.Data().push_back(setUpRan);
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
    for (const SaveForm form : {SaveForm::Current, SaveForm::WithOldSetUpByte})
        for (const SetUpCase& c : kCases) {
            Env env;
            QorvTest::CaptureLog log; // the rooms' missing items are logged
            CRoomBase& room = OpenRoom(env, c.className, c.settings);
            SaveAndRestore(room, form, 0);
            ASSERT_FALSE(c.setUp(room)) << c.className << Named(form);
            room.InitAfterResources();
            EXPECT_TRUE(c.setUp(room)) << c.className << Named(form);
        }
}

// Saved once set up, the room comes back as saved: here the lock opened by the skip is open. Its media
// made ready again, it starts over.
TEST(PuzzleSavedBeforeEntry, ASetUpRoomComesBackAsSavedAndStartsOverWithItsMedia)
{
    for (const SaveForm form : {SaveForm::Current, SaveForm::WithOldSetUpByte}) {
        Env env;
        QorvTest::CaptureLog log;
        auto& lock = dynamic_cast<LockPick&>(OpenRoom(env, "LockPick", kCases[0].settings));
        lock.InitAfterResources();
        lock.SkipPuzzle();
        ASSERT_TRUE(lock.IsDone());
        SaveAndRestore(lock, form, 1);
        EXPECT_TRUE(lock.IsDone()) << Named(form);
        EXPECT_EQ(lock.GetPins().size(), 2u);
        lock.InitAfterResources();
        EXPECT_FALSE(lock.IsDone()) << Named(form);
        EXPECT_EQ(lock.GetPins().size(), 2u);
    }
}

// More than the one old byte after a room's data is the archive's error, as any surplus data is.
TEST(PuzzleSavedBeforeEntry, MoreThanTheOldByteIsRefused)
{
    Env env;
    QorvTest::CaptureLog log;
    CRoomBase& room = OpenRoom(env, "LockPick", kCases[0].settings);
    CutUnit unit;
    unit.StartWrite();
    room.Serialize(unit, 0);
    unit.Finish();
    unit.Data().push_back(1);
    unit.Data().push_back(1);
    unit.StartRead();
    room.Serialize(unit, 0);
    EXPECT_THROW(unit.Finish(), Qorv::aSerialize::aSerializeException);
}

class DustSavedBeforeEntry : public PuzzleTest::PuzzleRoomTest {
protected:
    static constexpr char kDustSettings[] = "[INV3]\nOffsetMask = 0.5 0.5\nPercent = 1\n";

    void EnterAgain(CRoomBase& room)
    {
        env->rooms->ActivateRoom(&room);
        env->resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
        room.Enter(nullptr);
    }
};

// A brush offset given as a share of the mask ("Percent") becomes pixels when the mask's picture is first
// ready, also in a room saved before that.
TEST_F(DustSavedBeforeEntry, TheBrushOffsetIsAShareOfTheMaskOnTheFirstEntry)
{
    for (const SaveForm form : {SaveForm::Current, SaveForm::WithOldSetUpByte}) {
        CFootprint& room = Build<CFootprint>("Footprint", {{"DUST", 100, 100, 80, 60}, {"MASK", 0, 0, 20, 10}},
                                             kDustSettings);
        SaveAndRestore(room, form, 0);
        EnterAgain(room);
        EXPECT_EQ(room.GetDust().GetBrushOffset(), Qorv::aVector2(10.0f, 5.0f)) << Named(form);
        env.reset();
        env = std::make_unique<RoomsTest::Env>();
    }
}

// A room saved after its brush was prepared (here with its media freed since) holds the offset in pixels:
// entered after the restore, the share is not taken again.
TEST_F(DustSavedBeforeEntry, AnOffsetSavedInPixelsIsNotTakenAsAShareAgain)
{
    CFootprint& room = Open<CFootprint>("Footprint", {{"DUST", 100, 100, 80, 60}, {"MASK", 0, 0, 20, 10}},
                                        kDustSettings);
    ASSERT_EQ(room.GetDust().GetBrushOffset(), Qorv::aVector2(10.0f, 5.0f));
    room.Leave();
    room.FreeResources();
    SaveAndRestore(room, SaveForm::Current, 0);
    EnterAgain(room);
    EXPECT_EQ(room.GetDust().GetBrushOffset(), Qorv::aVector2(10.0f, 5.0f));
}

} // namespace

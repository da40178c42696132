// A room's part of a save that does not fit the room is refused as a damaged save, never trusted: item
// references the room cannot go without left empty, more brush points than the leaf room keeps, a dial angle
// that is not finite, a screw saved grabbed. The damaged saves are the room's own save with one part
// changed, the tree written again with the archive.
#include "support/capture_log.h"
#include "game/SpyGame/Puzzles/BoardPuzzle.h"
#include "game/SpyGame/Puzzles/DrainGrating.h"
#include "game/SpyGame/Puzzles/GumMachine.h"
#include "game/SpyGame/Puzzles/LockPick.h"
#include "game/SpyGame/Puzzles/MultiTouch.h"
#include "game/SpyGame/Puzzles/PSPowerPanel.h"
#include "game/SpyGame/Puzzles/Rotator2D.h"
#include "game/SpyGame/Puzzles/ScrewTop.h"
#include "game/SpyGame/Puzzles/TheOldTunnels.h"
#include "game/SpyGame/Puzzles/Trapdoor.h"
#include "game/SpyGame/Puzzles/WaterStopCock.h"
#include "puzzle_room_env.h"
#include "saved_tree_edit.h"
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using PuzzleTest::EmptyReference;
using PuzzleTest::ItemReference;
using PuzzleTest::Rewrite;
using PuzzleTest::UnitEdit;
using PuzzleTest::Written;
using Qorv::aSerialize::aSerializeArchive;
using Qorv::aSerialize::aSerializeException;
using Qorv::aSerialize::aSerializeUnit;
using Qorv::aSerialize::aSerializeUnitPtr;

class SavedRoomFit : public PuzzleTest::PuzzleRoomTest {
protected:
    // The room's save with the edit is refused with a log line naming the part, and the room, reset as a
    // fresh game resets it, plays on; the save without the edit loads.
    void ExpectRefused(CRoomBase& room, const UnitEdit& edit, const std::wstring& part)
    {
        const std::vector<std::uint8_t> good = env->Save();
        const std::vector<std::uint8_t> damaged = Rewrite(good, edit);
        ASSERT_NE(damaged, Rewrite(good, [](auto&, auto&, auto&) {})) << "the edit changed nothing";
        QorvTest::CaptureLog log;
        EXPECT_THROW(env->Restore(damaged), aSerializeException);
        EXPECT_TRUE(log.HasError(L"the saved " + part + L" does not fit the room"))
            << (log.errors.empty() ? L"no error" : log.errors.back());
        env->rooms->ResetRooms(RoomsTest::Env::Folder(L"Case"), true);
        for (int frame = 0; frame < 10; ++frame)
            room.Update(0.02f, false);
        EXPECT_NO_THROW(env->Restore(good));
    }
};

TEST_F(SavedRoomFit, AnEmptyReferenceTheRoomUsesRefusesTheSave)
{
    struct Case {
        const char* what;
        std::function<CRoomBase&()> open;
        std::wstring item;
        std::wstring part;
    };
    const Case cases[] = {
        {"a place of the gum machine's pointer",
         [this]() -> CRoomBase& {
             std::vector<PuzzleTest::ItemSpec> items = {{"STRELKA", 0, 0, 10, 10}, {"LEVER", 400, 300}};
             for (int n = 1; n <= 3; ++n)
                 items.push_back({"STRELKA" + std::to_string(n), 40 * n, 50, 10, 10});
             return Open<CGumMachine>("GumMachine", items, "");
         },
         L"STRELKA2", L"pointer positions"},
        {"a dent of the trapdoor",
         [this]() -> CRoomBase& {
             return Open<CTrapdoor>("Trapdoor",
                                      {{"DOOR", 200, 100, 100, 100}, {"#S0_DOOR", 0, 0, 10, 10}, {"#S1_DOOR", 0, 0, 10, 10},
                                       {"DUST", 0, 300}, {"HAMMER", 400, 300}},
                                      "");
         },
         L"#S1_DOOR", L"dents"},
        {"a dust cloud of the trapdoor",
         [this]() -> CRoomBase& {
             return Open<CTrapdoor>("Trapdoor", {{"DOOR", 200, 100, 100, 100}, {"DUST", 0, 300}, {"HAMMER", 400, 300}},
                                      "");
         },
         L"DUST0", L"dust clouds"},
        {"the power panel's handle",
         [this]() -> CRoomBase& {
             return Open<CPSPowerPanel>("PSPowerPanel",
                                          {{"POWER_HANDLE", 200, 100, 40, 160}, {"CLIP", 400, 100}, {"GLOVES", 500, 100}},
                                          "");
         },
         L"POWER_HANDLE", L"handle"},
        {"a glint of the drain grating",
         [this]() -> CRoomBase& {
             return Open<CDrainGrating>("DrainGrating", {{"BLIK11", 100, 100}, {"BLIK12", 150, 100}, {"FIRE_EFFECTS", 0, 0}},
                                        "");
         },
         L"BLIK12", L"glints"},
        {"a place of the old tunnels",
         [this]() -> CRoomBase& {
             return Open<TheOldTunnels>("TheOldTunnels",
                                        {{"PLACE1", 50, 300}, {"PLACE2", 150, 300}, {"PLACE3", 250, 300}, {"BOX31", 250, 250}},
                                        "", "[Settings]\nstartPlace = PLACE3\notherPlaces = PLACE2\nfinishPlace = PLACE1\n");
         },
         L"PLACE2", L"places"},
        {"the place of a stack of the old tunnels",
         [this]() -> CRoomBase& {
             return Open<TheOldTunnels>("TheOldTunnels",
                                        {{"PLACE1", 50, 300}, {"PLACE3", 250, 300}, {"BOX31", 250, 250}},
                                        "", "[Settings]\nstartPlace = PLACE3\nfinishPlace = PLACE1\n");
         },
         L"BOX31", L"stacked boxes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ExpectRefused(c.open(), EmptyReference(c.item), c.part);
    }
}

// One rule for every item reference of a room's own part, checked where the reference is resolved by its
// name: what the room's data set (a pin of the lock box, the gum machine's lever, the trapdoor's door) a
// save cannot empty; the lock would never open, the lever never pull, the door never break.
TEST_F(SavedRoomFit, AReferenceTheRoomsDataSetThatASaveEmptiesRefusesTheSave)
{
    struct Case {
        const char* what;
        std::function<CRoomBase&()> open;
        std::wstring item;
    };
    const Case cases[] = {
        {"a pin of the lock box",
         [this]() -> CRoomBase& {
             return Open<LockPick>("LockPick",
                                   {{"P1", 100, 100, 20, 60}, {"P2", 150, 100, 20, 60}, {"STOPP1", 100, 50},
                                    {"STOPP2", 150, 50}, {"PICK", 300, 300}},
                                   "", "[Pins]\nItems = P1, P2\nP1 = 0, 1\nP2 = 1\n");
         },
         L"P2"},
        {"the gum machine's lever",
         [this]() -> CRoomBase& {
             return Open<CGumMachine>(
                 "GumMachine", {{"STRELKA", 0, 0, 10, 10}, {"STRELKA1", 40, 50, 10, 10}, {"LEVER", 400, 300}}, "");
         },
         L"LEVER"},
        {"the trapdoor's door",
         [this]() -> CRoomBase& {
             return Open<CTrapdoor>("Trapdoor", {{"DOOR", 200, 100, 100, 100}, {"DUST", 0, 300}, {"HAMMER", 400, 300}},
                                    "");
         },
         L"DOOR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ExpectRefused(c.open(), EmptyReference(c.item), L"reference to " + c.item);
    }
}

// The circles board's links, read from its data, name its circles by index: a save with fewer circles
// than the data gives is refused, so no link reaches past the circles.
TEST_F(SavedRoomFit, ABoardSavedWithFewerCirclesIsRefused)
{
    CRoomBase& room = Open<CBoardPuzzle>("BoardPuzzle",
                                         {{"B1", 100, 100, 60, 60}, {"P1", 100, 100, 60, 60}, {"I1", 100, 180},
                                          {"B2", 200, 100, 60, 60}, {"P2", 200, 100, 60, 60}, {"I2", 200, 180}},
                                         "[SETUP]\nCircles = C1, C2\nTime = 0.5\nSegment = 90\n"
                                         "[C1]\nParts = B1, P1, I1\nLinks = C2:90\n[C2]\nParts = B2, P2, I2\nLinks = C1:90\n");
    const std::vector<std::uint8_t> two = Written([](aSerializeUnit& unit) {
        std::int32_t count = 2;
        unit.SerializeInt(count);
    });
    const std::vector<std::uint8_t> one = Written([](aSerializeUnit& unit) {
        std::int32_t count = 1;
        unit.SerializeInt(count);
    });
    // The room's unit: its version byte, the count of circles, then a child per circle after the base's.
    ExpectRefused(
        room,
        [&](const std::wstring& name, std::vector<std::uint8_t>& data, std::vector<aSerializeUnitPtr>& children) {
            if (!name.ends_with(L" : Puzzle") || children.size() != 3 ||
                !std::equal(two.begin(), two.end(), data.begin() + 1))
                return;
            data.erase(data.begin() + 1, data.begin() + 1 + static_cast<std::ptrdiff_t>(two.size()));
            data.insert(data.begin() + 1, one.begin(), one.end());
            children.pop_back();
        },
        L"1 circles");
}

// A room's own strings are saved as a 32-bit length and their UTF-16 characters: the form is found in the
// room's save, and a save holding the string as an archive integer and the characters (the older form) is
// refused as damaged; the good save loads.
TEST_F(SavedRoomFit, AStringSavedWithAnArchiveIntegerLengthRefusesTheSave)
{
    struct Case {
        const char* what;
        std::function<CRoomBase&()> open;
        std::wstring text;
    };
    const auto board = [this]() -> CRoomBase& {
        return Open<CBoardPuzzle>("BoardPuzzle",
                                  {{"B1", 100, 100, 60, 60}, {"P1", 100, 100, 60, 60}, {"I1", 100, 180},
                                   {"B2", 200, 100, 60, 60}, {"P2", 200, 100, 60, 60}, {"I2", 200, 180}},
                                  "[SETUP]\nCircles = C1, C2\nTime = 0.5\nSegment = 90\n"
                                  "[C1]\nParts = B1, P1, I1\nLinks = C2:90\n[C2]\nParts = B2, P2, I2\nLinks = C1:90\n");
    };
    const auto stopCock = [this]() -> CRoomBase& {
        std::vector<PuzzleTest::ItemSpec> items = {{"WATER_KEY", 450, 300}};
        for (int n = 1; n <= 5; ++n)
            items.push_back({"COG" + std::to_string(n), 60 * n, 100, 40, 40});
        return Open<CWaterStopCock>("WaterStopCock", items, "");
    };
    const Case cases[] = {
        {"a circle's name on the circles board", board, L"C2"},
        {"a slot's name of the water stop-cock", stopCock, L"#M_COG3"},
        {"a slot's right cog of the water stop-cock", stopCock, L"COG3"},
        {"the trapdoor's tool",
         [this]() -> CRoomBase& {
             return Open<CTrapdoor>("Trapdoor", {{"DOOR", 200, 100, 100, 100}, {"DUST", 0, 300}, {"HAMMER", 400, 300}},
                                    "[SETUP]\nKickTool = HAMMER\n");
         },
         L"HAMMER"},
        {"a box margin of the old tunnels",
         [this]() -> CRoomBase& {
             return Open<TheOldTunnels>("TheOldTunnels",
                                        {{"PLACE1", 50, 300}, {"PLACE3", 250, 300}, {"BOX11", 250, 250}}, "",
                                        "[Settings]\nstartPlace = PLACE3\nfinishPlace = PLACE1\nBOX11 = 4, 6\n");
         },
         L"BOX11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        CRoomBase& room = c.open();
        const std::vector<std::uint8_t> current = Written([&](aSerializeUnit& unit) {
            std::wstring text = c.text;
            Qorv::aSerialize::SerializeWString(unit, text);
        });
        const std::vector<std::uint8_t> older = Written([&](aSerializeUnit& unit) {
            std::wstring text = c.text;
            unit.SerializeString(text);
        });
        int found = 0;
        const std::vector<std::uint8_t> good = env->Save();
        const std::vector<std::uint8_t> damaged =
            Rewrite(good, [&](const std::wstring&, std::vector<std::uint8_t>& data, std::vector<aSerializeUnitPtr>&) {
                for (auto at = std::search(data.begin(), data.end(), current.begin(), current.end()); at != data.end();
                     at = std::search(at, data.end(), current.begin(), current.end())) {
                    at = data.insert(data.erase(at, at + static_cast<std::ptrdiff_t>(current.size())), older.begin(),
                                     older.end()) +
                         static_cast<std::ptrdiff_t>(older.size());
                    ++found;
                }
            });
        ASSERT_GT(found, 0) << "the string is saved with a 32-bit length";
        EXPECT_THROW(env->Restore(damaged), aSerializeException);
        env->rooms->ResetRooms(RoomsTest::Env::Folder(L"Case"), true);
        for (int frame = 0; frame < 10; ++frame)
            room.Update(0.02f, false);
        EXPECT_NO_THROW(env->Restore(good));
    }
}

// A screw saved grabbed has its turn's animations bound again when it is restored, or is let go when its
// items have none (here pictures): the next frames with the button down and the screwdriver held do not
// turn a screw without its animations.
TEST_F(SavedRoomFit, AScrewSavedGrabbedIsBoundAgainOrLetGo)
{
    CScrewTop& room = Open<CScrewTop>("ScrewTop",
                                      {{"SCREWTOPLEFT", 100, 100}, {"SCREWTOPLEFTCAP", 100, 100},
                                       {"SCREWTOPRIGHT", 200, 100}, {"SCREWTOPRIGHTCAP", 200, 100}, {"OTVERTKA", 400, 300}},
                                      "");
    // The screw's record: its first child names the screw; the grabbed flag follows the version byte, six
    // floats, the two animation flags (none bound yet), the frames per degree and the angle.
    const std::vector<std::uint8_t> screw = ItemReference(L"Puzzle", L"SCREWTOPLEFT");
    bool edited = false;
    const std::vector<std::uint8_t> saved = Rewrite(env->Save(), [&](auto&, std::vector<std::uint8_t>& data, auto& children) {
        if (children.empty() || children.front()->GetData() != screw) return;
        ASSERT_GT(data.size(), 35u);
        ASSERT_EQ(data[35], 0);
        data[35] = 1;
        edited = true;
    });
    ASSERT_TRUE(edited);
    env->Restore(saved);
    EXPECT_FALSE(room.GetScrew(0).grabbed);
    room.SetHeldItem(room.GetItem(L"OTVERTKA"));
    MoveMouse(110, 110);
    input->mButtonStates[0] = Qorv::aInputServer::STATE_HELD;
    for (int frame = 0; frame < 5; ++frame)
        room.Update(0.02f, false);
    EXPECT_FALSE(room.GetScrew(0).grabbed);
}

// The dial's saved angle: not finite is refused, a huge one is brought into one turn instead of being
// wound down a turn at a time; the wrap itself never loops.
TEST(SavedAngles, DialAnglesWrapIntoOneTurnWithoutLooping)
{
    const float huge = 3.0e38f;
    EXPECT_EQ(CRotator2DEx::Wrap(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(CRotator2DEx::Wrap(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    for (const float angle : {huge, -huge, 1.0e9f, -7.0f, 7.0f, 3.0f, CRotator2DEx::kTwoPi}) {
        const float wrapped = CRotator2DEx::Wrap(angle);
        EXPECT_GE(wrapped, 0.0f) << angle;
        EXPECT_LE(wrapped, CRotator2DEx::kTwoPi) << angle;
    }
    EXPECT_EQ(CRotator2DEx::Wrap(3.0f), 3.0f);
    EXPECT_NEAR(CRotator2DEx::Wrap(7.0f), 7.0f - CRotator2DEx::kTwoPi, 1e-6f);
    EXPECT_NEAR(CRotator2DEx::Wrap(-1.0f), CRotator2DEx::kTwoPi - 1.0f, 1e-6f);
}

// The leaf room keeps a record per brush point for six points: a save with more points is refused (the
// brush keeps its own), fewer load and the count reads within them.
TEST(SavedBrush, ABrushWithMorePointsThanTheRoomKeepsIsRefused)
{
    struct Case {
        int points;
        std::int32_t count;
        std::int32_t read; // -1: refused
    };
    for (const Case c : {Case{6, 6, 6}, Case{6, 4, 4}, Case{5, 6, 5}, Case{6, 9, 6}, Case{7, 6, -1}, Case{9, 9, -1}}) {
        std::vector<std::uint8_t> bytes;
        {
            aSerializeArchive archive;
            archive.StartWriteToBuffer(bytes);
            std::vector<CMultiTouch::CTouchPoint> points(static_cast<std::size_t>(c.points), {3, 4});
            Qorv::aSerialize::SerializeVector(archive, points, [](aSerializeUnit& u, CMultiTouch::CTouchPoint& point) {
                Qorv::aSerialize::SerializeInUnnamedChild(u, [&](aSerializeUnit& child) {
                    child.SerializeBytes(&point.x, 4);
                    child.SerializeBytes(&point.y, 4);
                });
            });
            std::vector<std::int32_t> reserved(6, 0);
            Qorv::aSerialize::SerializeRawVector(archive, reserved);
            std::int32_t count = c.count;
            archive.SerializeBytes(&count, 4);
            std::uint8_t touching = 1;
            archive.SerializeBytes(&touching, 1);
            archive.Close();
        }
        CMultiTouch brush;
        QorvTest::CaptureLog log;
        aSerializeArchive archive;
        archive.LoadFromBuffer(bytes);
        if (c.read >= 0) {
            brush.Serialize(archive, 0);
            EXPECT_EQ(brush.GetPointCount(), c.read) << c.points << " points, count " << c.count;
        } else {
            EXPECT_THROW(brush.Serialize(archive, 0), aSerializeException) << c.points << " points";
            EXPECT_TRUE(log.HasError(L"saved brush points " + std::to_wstring(c.points) + L" (at most 6) does not fit"));
            EXPECT_EQ(brush.GetPointCount(), CMultiTouch::kPoints) << "the brush keeps its own points";
        }
        archive.CancelOperation();
    }
}

} // namespace

// Floats of a room's save. The room's own floats that are not finite are written as the nearest finite values;
// a NaN or an infinity read back (a save changed by hand) is damaged data and refuses the save, and so is a
// photo's lasso point far off screen. The alcove's opening ends whatever finite light level or door place its
// save holds, in whichever phase it was saved. A setting the room saves that is not finite in its file reads
// as a word that is not a number (0), so that no setting makes every save of the room fail on load. The
// damaged saves are the room's own save with bytes changed, the tree written again with the archive.
#include "support/capture_log.h"
#include "game/SpyGame/Items/ScrAdapter.h"
#include "game/SpyGame/Puzzles/Alcove.h"
#include "game/SpyGame/Puzzles/BoardPuzzle.h"
#include "game/SpyGame/Puzzles/DoorLock.h"
#include "game/SpyGame/Puzzles/PSPowerPanel.h"
#include "game/SpyGame/Puzzles/ScrewTop.h"
#include "game/SpyGame/Puzzles/TurinoPhoto.h"
#include "game/SpyGame/Puzzles/WaterStopCock.h"
#include "puzzle_room_env.h"
#include "saved_tree_edit.h"
#include "qorv/serialize/a_serialize_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using PuzzleTest::Rewrite;
using PuzzleTest::Written;
using Qorv::aSerialize::aSerializeException;
using Qorv::aSerialize::aSerializeUnit;
using Qorv::aSerialize::aSerializeUnitPtr;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The save with `size` bytes of the named unit's own data, `fromEnd` bytes before its end, replaced.
std::vector<std::uint8_t> WithTailBytes(const std::vector<std::uint8_t>& save, const std::wstring& unitName,
                                        std::size_t fromEnd, std::size_t size, const std::vector<std::uint8_t>& bytes)
{
    bool found = false;
    std::vector<std::uint8_t> edited =
        Rewrite(save, [&](const std::wstring& name, std::vector<std::uint8_t>& data, std::vector<aSerializeUnitPtr>&) {
            if (name != unitName || data.size() < fromEnd) return;
            const auto at = data.end() - static_cast<std::ptrdiff_t>(fromEnd);
            data.insert(data.erase(at, at + static_cast<std::ptrdiff_t>(size)), bytes.begin(), bytes.end());
            found = true;
        });
    EXPECT_TRUE(found) << "no unit " << std::string(unitName.begin(), unitName.end());
    return edited;
}

std::vector<std::uint8_t> FloatBytes(float value)
{
    std::vector<std::uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// The save with every unit's 4 bytes of the marker float changed into the value's.
std::vector<std::uint8_t> WithFloatReplaced(const std::vector<std::uint8_t>& save, float marker, float value)
{
    const std::vector<std::uint8_t> from = FloatBytes(marker), to = FloatBytes(value);
    std::size_t found = 0;
    std::vector<std::uint8_t> edited =
        Rewrite(save, [&](const std::wstring&, std::vector<std::uint8_t>& data, std::vector<aSerializeUnitPtr>&) {
            for (auto at = std::search(data.begin(), data.end(), from.begin(), from.end()); at != data.end();
                 at = std::search(at + 4, data.end(), from.begin(), from.end()), ++found)
                std::copy(to.begin(), to.end(), at);
        });
    EXPECT_GT(found, 0u);
    return edited;
}

// The photo's saved state ends with: lasso drawing and figure selected (a byte each), the lasso path (a count
// and the points), the lasso's dash phase, five flag bytes, the rectangle's dash phase and its path. The
// room saves an empty lasso; this puts the points in its place.
std::vector<std::uint8_t> WithLasso(const std::vector<std::uint8_t>& save, std::vector<Qorv::aVector2> points)
{
    const std::vector<std::uint8_t> zero = Written([](aSerializeUnit& unit) {
        std::int32_t value = 0;
        unit.SerializeInt(value);
    });
    const std::size_t fromEnd = 4 * zero.size() + 5;
    // The points' bytes as they stand: a save changed by hand may hold any.
    const std::vector<std::uint8_t> lasso = Written([&](aSerializeUnit& unit) {
        unit.SerializeCount(points.size(), 8);
        for (Qorv::aVector2& point : points) {
            unit.SerializeBytes(&point.x, 4);
            unit.SerializeBytes(&point.y, 4);
        }
    });
    return WithTailBytes(save, L"TurinoPhoto : Puzzle", fromEnd, zero.size(), lasso);
}

class SavedFloats : public PuzzleTest::PuzzleRoomTest {
protected:
    CAlcove& OpenAlcove()
    {
        return Open<CAlcove>("Alcove", {{"DOOR", 200, 100, 100, 200}, {"LEFT", 210, 110}, {"RIGHT", 260, 110}}, "");
    }
    CTurinoPhoto& OpenPhoto() { return Open<CTurinoPhoto>("TurinoPhoto", {}, ""); }

    // The damaged save is refused; the room, reset as a fresh game resets it, plays on and its good save loads.
    void ExpectRefused(CRoomBase& room, const std::vector<std::uint8_t>& good, const std::vector<std::uint8_t>& damaged)
    {
        ASSERT_NE(damaged, good);
        EXPECT_THROW(env->Restore(damaged), aSerializeException);
        env->rooms->ResetRooms(RoomsTest::Env::Folder(L"Case"), true);
        for (int frame = 0; frame < 10; ++frame)
            room.Update(0.02f, false);
        EXPECT_NO_THROW(env->Restore(good));
    }
};

// A NaN or an infinity in a save changed by hand where the room saves a finite float: a puzzle's own float
// (the alcove's light level, the last four bytes of its part), a point of a saved path (the photo's lasso)
// and a scene object's float (an item's angle, saved with the room's items).
TEST_F(SavedFloats, AFloatThatIsNotFiniteRefusesTheSave)
{
    struct Field {
        const char* what;
        std::function<CRoomBase&()> open;
        // The room's good save with the value in the field.
        std::function<std::vector<std::uint8_t>(CRoomBase&, float)> damage;
    };
    const Field fields[] = {
        {"the alcove's light level", [this]() -> CRoomBase& { return OpenAlcove(); },
         [this](CRoomBase&, float value) { return WithTailBytes(env->Save(), L"Alcove : Puzzle", 4, 4, FloatBytes(value)); }},
        {"a point of the photo's lasso", [this]() -> CRoomBase& { return OpenPhoto(); },
         [this](CRoomBase&, float value) { return WithLasso(env->Save(), {{100.0f, 100.0f}, {value, 120.0f}}); }},
        {"an item's angle", [this]() -> CRoomBase& { return OpenAlcove(); },
         [this](CRoomBase& room, float value) {
             // The game saves a finite angle; the file is changed by hand.
             CSpyItem* door = room.GetItem(L"DOOR");
             const float marker = 1234.5f;
             door->SetAngle(marker, false);
             const std::vector<std::uint8_t> saved = env->Save();
             door->SetAngle(0.0f, false);
             return WithFloatReplaced(saved, marker, value);
         }},
    };
    for (const Field& field : fields) {
        for (const float value : {kNaN, kInf, -kInf}) {
            SCOPED_TRACE(testing::Message() << field.what << " " << value);
            TearDown();
            SetUp();
            CRoomBase& room = field.open();
            const std::vector<std::uint8_t> good = env->Save();
            ExpectRefused(room, good, field.damage(room, value));
        }
    }
}

// Floats of the room's state that are not finite (an item's angle and turning centre, a screw's place, angle
// and frames per degree) are saved as the nearest finite values: the save loads, and they read back as 0 or
// the largest float of their sign.
TEST_F(SavedFloats, FloatsThatAreNotFiniteAreSavedAsTheNearestFinite)
{
    const float most = std::numeric_limits<float>::max();
    CAlcove& room = OpenAlcove();
    CSpyItem* door = room.GetItem(L"DOOR");
    door->SetAngle(kNaN, false);
    door->SetPivot({kInf, -kInf}, false);
    const std::vector<std::uint8_t> saved = env->Save();
    door->SetAngle(5.0f, false);
    door->SetPivot({1.0f, 2.0f}, false);
    ASSERT_NO_THROW(env->Restore(saved));
    EXPECT_EQ(door->GetAngle(), 0.0f);
    EXPECT_EQ(door->GetPivot().x, most);
    EXPECT_EQ(door->GetPivot().y, -most);

    ScrewRecord screw;
    screw.offset = {kNaN, kInf};
    screw.direction = {-kInf, 0.5f};
    screw.framesPerDegree = kInf;
    screw.angle = -kInf;
    aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
    screw.Serialize(unit);
    EXPECT_EQ(unit.GetNonFiniteWritten(), 5u);
    EXPECT_TRUE(std::isnan(screw.offset.x)) << "the record's own values are kept";
    unit.Finish();
    unit.StartRead();
    ScrewRecord back;
    ASSERT_NO_THROW(back.Serialize(unit));
    EXPECT_EQ(back.offset.x, 0.0f);
    EXPECT_EQ(back.offset.y, most);
    EXPECT_EQ(back.direction.x, -most);
    EXPECT_EQ(back.direction.y, 0.5f);
    EXPECT_EQ(back.framesPerDegree, most);
    EXPECT_EQ(back.angle, -most);
}

// A lasso point is a screen pixel: one far off screen (2e9 would have the closing line walk two billion
// pixels) is refused with a log line naming it; points within the room's short coordinates load, fractions
// and tiny values too.
TEST_F(SavedFloats, ALassoPointFarOffScreenIsRefused)
{
    struct Case {
        Qorv::aVector2 point;
        bool refused;
    } const cases[] = {
        {{2.0e9f, 100.0f}, true},    {{100.0f, -2.0e9f}, true},   {{1.0e10f, 1.0e10f}, true},
        {{-40000.0f, 0.0f}, true},   {{32767.0f, -32767.0f}, false}, {{0.5f, 1.0e-39f}, false},
        {{-12.25f, 700.0f}, false},
    };
    CTurinoPhoto& room = OpenPhoto();
    const std::vector<std::uint8_t> good = env->Save();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        const std::vector<std::uint8_t> saved = WithLasso(good, {{100.0f, 100.0f}, c.point});
        QorvTest::CaptureLog log;
        if (c.refused) {
            EXPECT_THROW(env->Restore(saved), aSerializeException);
            EXPECT_TRUE(log.HasError(L"the saved lasso point does not fit the room"));
            continue;
        }
        ASSERT_NO_THROW(env->Restore(saved));
        ASSERT_EQ(room.GetLassoPath().size(), 2u);
        EXPECT_EQ(room.GetLassoPath()[1].x, c.point.x);
        EXPECT_EQ(room.GetLassoPath()[1].y, c.point.y);
    }
}

// The alcove's opening ends whatever finite value its save holds: a light level far below 0 (the lights
// would fade in for ever) or a door saved far off its way, in any phase (it would slide for ever): the door
// is held between its ends at every restore. Saved closed, it opens when the script asks afterwards.
TEST_F(SavedFloats, TheAlcovesOpeningEndsWhateverItsSaveHolds)
{
    struct Case {
        const char* what;
        int phase;           // the phase the save is made in (none: closed, before "OpenDoor")
        float lightLevel;    // written over the saved level; NaN keeps the room's
        float doorX;         // the door's saved place; NaN keeps it
    } const cases[] = {
        {"a light level of -1e30", CAlcove::kLightsFadeIn, -1.0e30f, kNaN},
        {"a light level of 1e30", CAlcove::kLightsFadeIn, 1.0e30f, kNaN},
        {"a door far to the right while the lights fade in", CAlcove::kLightsFadeIn, kNaN, 1.0e30f},
        {"a door far to the left while the lights fade in", CAlcove::kLightsFadeIn, kNaN, -1.0e30f},
        {"a door a fraction past its start while the lights fade in", CAlcove::kLightsFadeIn, kNaN, 200.5f},
        {"a door far to the right", CAlcove::kDoorSlides, kNaN, 1.0e30f},
        {"a door far to the left", CAlcove::kDoorSlides, kNaN, -1.0e30f},
        {"a door a fraction past its start", CAlcove::kDoorSlides, kNaN, 200.5f},
        {"a closed door far to the right", CAlcove::kNone, kNaN, 1.0e30f},
        {"a closed door far to the left", CAlcove::kNone, kNaN, -1.0e30f},
        {"a door far to the right as the opening finishes", CAlcove::kFinishing, kNaN, 1.0e30f},
        {"a door far to the left as the opening finishes", CAlcove::kFinishing, kNaN, -1.0e30f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        CAlcove& room = OpenAlcove();
        const auto adapter = room.GetItem(L"DOOR")->GetScrAdapter();
        ASSERT_TRUE(adapter);
        const float startX = adapter->GetObjectOffset().x;
        if (c.phase != CAlcove::kNone) room.RunUserFuncFromCode(L"OpenDoor");
        for (int frame = 0; frame < 1000 && room.GetPhase() != c.phase; ++frame)
            room.Update(0.02f, false);
        ASSERT_EQ(room.GetPhase(), c.phase);
        if (!std::isnan(c.doorX)) adapter->SetObjectPosition({c.doorX, adapter->GetObjectOffset().y});
        std::vector<std::uint8_t> saved = env->Save();
        if (!std::isnan(c.lightLevel)) saved = WithTailBytes(saved, L"Alcove : Puzzle", 4, 4, FloatBytes(c.lightLevel));
        ASSERT_NO_THROW(env->Restore(saved));
        EXPECT_GE(room.GetLightLevel(), 0.0f);
        EXPECT_LE(room.GetLightLevel(), 1.0f);
        const float restoredX = adapter->GetObjectOffset().x;
        EXPECT_TRUE(restoredX >= room.GetDoorEnd().x && restoredX <= startX) << "restored at " << restoredX;
        if (c.phase == CAlcove::kNone) room.RunUserFuncFromCode(L"OpenDoor");
        int frames = 0;
        for (; frames < 500 && !room.IsOpen(); ++frames)
            room.Update(0.02f, false);
        EXPECT_TRUE(room.IsOpen()) << "after " << frames << " frames";
        if (c.phase != CAlcove::kFinishing) {
            EXPECT_EQ(adapter->GetObjectOffset().x, room.GetDoorEnd().x) << "the door slides to its end";
        }
    }
}

// A setting the room saves that is not finite in its file ("nan", "inf", or beyond a float) never reaches the
// save: the room plays and its save loads again.
TEST_F(SavedFloats, ASavedSettingThatIsNotFiniteNeverCostsTheSave)
{
    const auto stopCock = [this](const std::string& velocity) -> CRoomBase& {
        std::vector<PuzzleTest::ItemSpec> items = {{"WATER_KEY", 450, 300}};
        for (int n = 1; n <= 5; ++n)
            items.push_back({"COG" + std::to_string(n), 60 * n, 100, 40, 40});
        return Open<CWaterStopCock>("WaterStopCock", items, "[SETUP]\nVelocity = " + velocity + "\n");
    };
    const auto board = [this](const std::string& setup, const std::string& circle) -> CRoomBase& {
        return Open<CBoardPuzzle>("BoardPuzzle",
                                  {{"B1", 100, 100, 60, 60}, {"P1", 100, 100, 60, 60}, {"I1", 100, 180},
                                   {"B2", 200, 100, 60, 60}, {"P2", 200, 100, 60, 60}, {"I2", 200, 180}},
                                  "[SETUP]\nCircles = C1, C2\nTime = 0.5\n" + setup + "[C1]\nParts = B1, P1, I1\n" +
                                      circle + "[C2]\nParts = B2, P2, I2\nLinks = C1:90\n");
    };
    const auto dialLock = [this](const std::string& speed) -> CRoomBase& {
        return Open<CDoorLock>("DoorLock", {{"CIRCLE", 200, 200, 100, 100}, {"ARROW", 240, 200}},
                               "[MAIN]\nCircle = CIRCLE\nArrow = ARROW\nSpeedRotate = " + speed + "\n");
    };
    const auto powerPanel = [this](const std::string& delta) -> CRoomBase& {
        return Open<CPSPowerPanel>("PSPowerPanel",
                                   {{"POWER_HANDLE", 200, 100, 40, 160}, {"CLIP", 400, 100}, {"GLOVES", 500, 100}},
                                   "[SETUP]\ndeltaAngle = " + delta + "\n");
    };
    struct Case {
        const char* what;
        std::function<CRoomBase&()> open;
        std::wstring logged; // the log line's end; empty: no line
        std::function<void(CRoomBase&)> check;
    };
    std::vector<Case> cases;
    // A value that is not finite reads as text that is not a number (0, no line): no such setting reaches a
    // save. A link of 0 is logged and left out, as any link that turns by 0.
    for (const std::string value : {"nan", "inf", "-inf", "1e39"}) {
        cases.push_back({"the stop-cock's Velocity", [=]() -> CRoomBase& { return stopCock(value); }, L"", nullptr});
        cases.push_back({"the board's Segment", [=]() -> CRoomBase& { return board("Segment = " + value + "\n", ""); },
                         L"", nullptr});
        cases.push_back({"a circle's StartAngle",
                         [=]() -> CRoomBase& { return board("Segment = 90\n", "StartAngle = " + value + "\n"); }, L"",
                         [](CRoomBase& room) {
                             EXPECT_TRUE(std::isfinite(static_cast<CBoardPuzzle&>(room).GetCircles()[0].angle));
                         }});
        cases.push_back({"a circle's link",
                         [=]() -> CRoomBase& { return board("Segment = 90\n", "Links = C2:" + value + "\n"); },
                         L"turns by 0",
                         [](CRoomBase& room) { EXPECT_TRUE(static_cast<CBoardPuzzle&>(room).GetLinks(0).empty()); }});
        cases.push_back({"the dial lock's SpeedRotate", [=]() -> CRoomBase& { return dialLock(value); }, L"", nullptr});
        cases.push_back({"the power panel's deltaAngle", [=]() -> CRoomBase& { return powerPanel(value); }, L"", nullptr});
    }
    // Finite values, however large or small, are the data's own.
    cases.push_back({"a large Velocity", [=]() -> CRoomBase& { return stopCock("3e38"); }, L"", nullptr});
    cases.push_back({"a tiny Segment", [=]() -> CRoomBase& { return board("Segment = 1e-39\n", ""); }, L"", nullptr});
    cases.push_back({"a negative link", [=]() -> CRoomBase& { return board("Segment = 90\n", "Links = C2:-45.5\n"); },
                     L"", [](CRoomBase& room) { EXPECT_EQ(static_cast<CBoardPuzzle&>(room).GetLinks(0).size(), 1u); }});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " " << std::string(c.logged.begin(), c.logged.end()));
        TearDown();
        SetUp();
        QorvTest::CaptureLog log;
        CRoomBase& room = c.open();
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.HasError(c.logged)) << (log.errors.empty() ? L"no error" : log.errors.back());
        } else {
            EXPECT_FALSE(log.HasError(L"not finite"));
        }
        if (c.check) c.check(room);
        for (int frame = 0; frame < 10; ++frame)
            room.Update(0.02f, false);
        EXPECT_NO_THROW(env->Restore(env->Save()));
    }
}

} // namespace

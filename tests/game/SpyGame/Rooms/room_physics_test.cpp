// Swaying items and room physics in the entered Hall: swing ends and half periods, the physics step of each
// friction law, removal outside the calculation rectangle, winds kept within their speeds, the script's
// release of an object, and winds and objects saved with the room.
#include "room_input_env.h"

#include "game/SpyGame/Rooms/RoomPhysicsManager.h"
#include "game/SpyGame/Rooms/RoomSwayItems.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/util/a_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using RoomInput::InputProbeRoom;

constexpr float kDegree = 3.1415927f / 180.0f;
constexpr double kPhysicsPi = 3.1415927;

class RoomPhysicsTest : public RoomInput::RoomEnv {
protected:
    InputProbeRoom& Enter(const std::wstring& roomIni, const wchar_t* script = RoomInput::kScript)
    {
        return EnterHall(script, RoomInput::kItemsExt, roomIni);
    }
};

float RandomBetween(float a, float b)
{
    return a == b ? a : a + static_cast<float>(Qorv::Rand()) * (b - a) / 32767.0f;
}

// "PeriodTime" 2 gives half swings of exactly 2 s between end angles drawn from "Angle" (degrees), on
// opposite sides; the Hall's item shows the angle; names the room has no item for are skipped.
TEST_F(RoomPhysicsTest, SwayItemSwingsBetweenRandomEndsInItsHalfPeriod)
{
    InputProbeRoom& hall =
        Enter(L"Leaves = Coin, Nothing\r\n[Coin]\r\nAngle = 5 10\r\nPeriodTime = 2\r\n");
    ASSERT_EQ(hall.SwayItems().GetItems().size(), 1u);

    Qorv::SRand(77);
    const float left = -RandomBetween(5.0f * kDegree, 10.0f * kDegree);
    const float right = RandomBetween(5.0f * kDegree, 10.0f * kDegree);
    const float nextLeft = -RandomBetween(5.0f * kDegree, 10.0f * kDegree);
    Qorv::SRand(77);
    RoomSwayItems sway;
    sway.Load(hall.GetItems(), hall.GetRoomIni());
    ASSERT_EQ(sway.GetItems().size(), 1u);
    const RoomSwayItem& coin = sway.GetItems().front();
    EXPECT_FLOAT_EQ(coin.period, 2.0f);

    sway.UpdateAll(1.0f); // half way: the middle of both ends
    EXPECT_NEAR(coin.angle, (left + right) / 2.0f, 1e-6f);
    EXPECT_FLOAT_EQ(hall.Item(L"Coin").GetAngle(), coin.angle);
    sway.UpdateAll(0.75f);
    EXPECT_TRUE(coin.forward);
    sway.UpdateAll(0.25f); // 2 s: the right end, turning back with a new left end
    EXPECT_FALSE(coin.forward);
    EXPECT_NEAR(coin.angle, right, 1e-6f);
    EXPECT_GE(right, 5.0f * kDegree);
    EXPECT_LE(right, 10.0f * kDegree);
    for (int i = 0; i < 7; ++i)
        sway.UpdateAll(0.25f);
    EXPECT_FALSE(coin.forward);
    sway.UpdateAll(0.25f); // 2 s back: the new left end
    EXPECT_TRUE(coin.forward);
    EXPECT_NEAR(coin.angle, nextLeft, 1e-6f);
    EXPECT_LE(nextLeft, -5.0f * kDegree);
    EXPECT_GE(nextLeft, -10.0f * kDegree);
}

// "PeriodTime" "1, 3" with "UpdateMult" 2: every half swing takes between 0.5 and 1.5 s of game time, and
// every end lies within "Angle".
TEST_F(RoomPhysicsTest, SwayHalfPeriodsAndEndsStayInTheirRanges)
{
    InputProbeRoom& hall =
        Enter(L"Leaves = Key\r\n[Key]\r\nAngle = 20 30\r\nPeriodTime = 1, 3\r\nUpdateMult = 2\r\n");
    RoomSwayItems sway;
    sway.Load(hall.GetItems(), hall.GetRoomIni());
    const RoomSwayItem& key = sway.GetItems().front();
    constexpr float dt = 0.01f;
    bool forward = key.forward;
    int frames = 0;
    int turns = 0;
    float shortest = 10.0f;
    float longest = 0.0f;
    for (int frame = 0; frame < 3000; ++frame) {
        sway.UpdateAll(dt);
        ++frames;
        if (key.forward == forward) continue;
        forward = key.forward;
        const float end = std::abs(key.angle);
        EXPECT_GE(end, 20.0f * kDegree - 1e-6f);
        EXPECT_LE(end, 30.0f * kDegree + 1e-6f);
        EXPECT_EQ(key.angle > 0.0f, !key.forward) << "the forward swing ends on the positive side";
        if (turns++ > 0) {
            shortest = std::min(shortest, frames * dt);
            longest = std::max(longest, frames * dt);
        }
        frames = 0;
    }
    EXPECT_GT(turns, 20);
    EXPECT_GE(shortest, 0.5f - dt);
    EXPECT_LE(longest, 1.5f + dt);
    EXPECT_LT(shortest, 0.8f) << "periods are drawn over the whole range";
    EXPECT_GT(longest, 1.2f);
}

// "PeriodTime" 0: each update reaches the other end at once, with no division by the period.
TEST_F(RoomPhysicsTest, SwayOfPeriodZeroStandsAtItsEnds)
{
    InputProbeRoom& hall = Enter(L"Leaves = Coin\r\n[Coin]\r\nAngle = 5 5\r\nPeriodTime = 0\r\n");
    RoomSwayItems sway;
    sway.Load(hall.GetItems(), hall.GetRoomIni());
    const RoomSwayItem& coin = sway.GetItems().front();
    sway.UpdateAll(0.02f);
    EXPECT_FLOAT_EQ(coin.angle, 5.0f * kDegree);
    sway.UpdateAll(0.02f);
    EXPECT_FLOAT_EQ(coin.angle, -5.0f * kDegree);
}

struct LawCase {
    const wchar_t* item;
    const wchar_t* law;
    double force; // at relative speed 5 with factor 0.01
};

// One step of every friction law from the same start: the object's place and speed follow
// p' = p + h (v + a h / 2), v' = v + a h with a = (-u.x F / (m s), G - u.y F / (m s)), u = v - wind, and the
// item turns by h atan2(dx, dy) of its screen movement. The room is zoomed unevenly: the item is placed
// through the horizontal zoom on both axes.
TEST_F(RoomPhysicsTest, EachFrictionLawGivesItsStep)
{
    const LawCase cases[] = {
        {L"Coin", L"LINE", 0.05},       {L"Key", L"SQR", 0.25},  {L"Chest", L"TRIPLE", 1.25},
        {L"Safe", L"QUAD", 6.25},       {L"Vase", L"EXP", 0.01 * (std::exp(5.0) - 1.0)},
        {L"Box", L"WOBBLE", 0.05}, // an unknown name keeps LINE
    };
    std::wstring ini = L"[Physics]\r\nG = 10\r\nSpeed = 2\r\nWindSpeed = 1 -1\r\nCalcRect = -1000 -1000 5000 5000\r\n"
                       L"Objects = Coin, Key, Chest, Safe, Vase, Box, Nothing\r\n";
    for (const LawCase& c : cases)
        ini += L"[" + std::wstring(c.item) + L"]\r\nFriction = " + c.law +
               L"\r\nFrictionKoef = 0.01\r\nMass = 2\r\nSpeed = 4 -5\r\n";
    InputProbeRoom& hall = Enter(ini);
    CRoomPhysicsManager& physics = hall.Physics();
    ASSERT_EQ(physics.GetObjects().size(), 6u);
    hall.SetZoom({2.0f, 0.5f}, false);

    for (const LawCase& c : cases) {
        SCOPED_TRACE(c.law);
        CSpyItem& item = hall.Item(c.item);
        EXPECT_EQ(physics.GetObjects().at(&item).locked, 1) << "objects start locked";
        physics.SetLockItemPhysics(&item, false);
    }
    std::vector<Qorv::aVector2> before;
    for (const LawCase& c : cases)
        before.push_back(hall.Item(c.item).GetScrAdapter()->GetObjectOffset());

    physics.Update(0.05f);
    const double h = 0.1;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const LawCase& c = cases[i];
        SCOPED_TRACE(c.law);
        CSpyItem& item = hall.Item(c.item);
        const double ux = 4.0 - 1.0, uy = -5.0 + 1.0, s = 5.0; // relative to the wind
        const double drag = c.force / (2.0 * s);
        const double ax = -ux * drag, ay = 10.0 - uy * drag;
        const double dx = h * (4.0 + ax * h / 2.0), dy = h * (-5.0 + ay * h / 2.0);
        const Qorv::aVector2 after = item.GetScrAdapter()->GetObjectOffset();
        EXPECT_NEAR(after.x - before[i].x, dx, 2e-4);
        // Placed at y (p.y + dy) x 2 from the room's position, read back through the vertical zoom 0.5.
        EXPECT_NEAR(after.y, (before[i].y + dy) * 2.0 / 0.5, 2e-3);
        const RoomPhysicsObject& object = physics.GetObjects().at(&item);
        EXPECT_NEAR(object.velocity.x, 4.0 + ax * h, 1e-4);
        EXPECT_NEAR(object.velocity.y, -5.0 + ay * h, 1e-4);
        // The turn follows the screen movement.
        const double movedY = (before[i].y + dy) * 2.0 - before[i].y * 0.5;
        double angle = h * std::atan2(2.0 * dx, movedY);
        if (angle > kPhysicsPi) angle -= 2.0 * kPhysicsPi;
        EXPECT_NEAR(item.GetAngle(), angle, 1e-4);
    }
    EXPECT_FLOAT_EQ(CRoomPhysicsManager::FrictionForce(7, 0.01f, 5.0f), 5.0f) << "an unknown law gives s";
}

// Without "CalcRect" every object is dropped on the first step, locked or not; an object that leaves the
// rectangle is dropped and stays where it is. An object without a section has mass 1, hangs locked, and once
// released falls straight down under gravity 9.81 without turning.
TEST_F(RoomPhysicsTest, ObjectsOutsideTheRectangleAreDropped)
{
    InputProbeRoom& open = Enter(L"[Physics]\r\nObjects = Coin, Key\r\n");
    ASSERT_EQ(open.Physics().GetObjects().size(), 2u);
    open.Physics().Update(0.02f);
    EXPECT_TRUE(open.Physics().GetObjects().empty());

    TearDown();
    SetUp();
    // Coin at (10, 10) .. the rectangle ends at y 60 (the item's place is its top-left corner).
    InputProbeRoom& hall = Enter(L"[Physics]\r\nObjects = Coin, Key\r\nWindSpeed = 0 0\r\nCalcRect = 0 0 400 60\r\n"
                                 L"[Key]\r\nSpeed = 0 0\r\nMass = 3\r\n");
    CRoomPhysicsManager& physics = hall.Physics();
    CSpyItem& coin = hall.Item(L"Coin");
    const RoomPhysicsObject& record = physics.GetObjects().at(&coin);
    EXPECT_EQ(record.locked, 1);
    EXPECT_FLOAT_EQ(record.mass, 1.0f);
    EXPECT_FLOAT_EQ(record.frictionFactor, 1e-8f);
    EXPECT_FLOAT_EQ(physics.GetObjects().at(&hall.Item(L"Key")).mass, 3.0f);

    const Qorv::aVector2 start = coin.GetPos();
    for (int frame = 0; frame < 10; ++frame)
        physics.Update(0.1f);
    EXPECT_EQ(coin.GetPos().y, start.y) << "locked objects hang still";

    physics.SetLockItemPhysics(&coin, false);
    physics.Update(0.1f);
    EXPECT_NEAR(coin.GetPos().y - start.y, 9.81f * 0.01f / 2.0f, 1e-4f);
    EXPECT_EQ(coin.GetPos().x, start.x);
    EXPECT_EQ(coin.GetAngle(), 0.0f) << "a straight fall does not turn";

    int frames = 1;
    while (physics.GetObjects().count(&coin) && frames < 1000) {
        physics.Update(0.1f);
        ++frames;
    }
    ASSERT_EQ(physics.GetObjects().count(&coin), 0u);
    EXPECT_GE(coin.GetPos().y, 60.0f);
    const Qorv::aVector2 dropped = coin.GetPos();
    physics.Update(0.1f);
    EXPECT_EQ(coin.GetPos().y, dropped.y);
    EXPECT_EQ(physics.GetObjects().size(), 1u) << "the key, still locked inside, stays";

    log.Clear();
    physics.SetLockItemPhysics(&coin, false);
    EXPECT_EQ(log.errors, RoomInput::Lines{L"CRoomPhysicsManager::SetLockItemPhysics - Item 'Coin' not find!"});
}

// A wind alternates calm phases of up to "MaxIdleTime" with changing phases of up to "MaxChangingTime",
// starting calm, and never pushes the wind speed outside "MinSpeed".."MaxSpeed".
TEST_F(RoomPhysicsTest, WindPhasesStayWithinTheirLimits)
{
    InputProbeRoom& hall = Enter(L"[Physics]\r\nWinds = Gust, NoSection\r\nWindSpeed = 0 0\r\n"
                                 L"[Gust]\r\nMaxSpeed = 6 2\r\nMinSpeed = -4 -1\r\nMaxChangingTime = 1\r\n"
                                 L"MaxIdleTime = 0.5\r\n");
    CRoomPhysicsManager physics;
    physics.Load(hall.GetRoomIni(), hall.GetItems());
    ASSERT_EQ(physics.GetWinds().size(), 1u);
    const RoomWind& wind = physics.GetWinds().front();
    physics.Update(0.02f);
    EXPECT_EQ(wind.idle, 1) << "the first step starts a calm phase";

    int calm = 0;
    int changing = 0;
    std::uint8_t idle = wind.idle;
    bool moved = false;
    for (int frame = 0; frame < 5000; ++frame) {
        physics.Update(0.02f);
        const Qorv::aVector2 speed = physics.GetWindSpeed();
        ASSERT_GE(speed.x, -4.0f);
        ASSERT_LE(speed.x, 6.0f);
        ASSERT_GE(speed.y, -1.0f);
        ASSERT_LE(speed.y, 2.0f);
        moved = moved || speed.x != 0.0f;
        if (wind.idle == idle) continue;
        idle = wind.idle;
        (idle ? calm : changing) += 1;
        ASSERT_LE(wind.phaseLength, idle ? 0.5f : 1.0f);
    }
    EXPECT_TRUE(moved);
    EXPECT_GT(calm, 20);
    EXPECT_NEAR(calm, changing, 1);
}

// A changing phase whose drawn length is 0 lasts the shortest changing time instead of dividing by 0: the
// wind speed stays finite and within its limits.
TEST_F(RoomPhysicsTest, ZeroLengthChangingPhaseTakesTheShortestTime)
{
    InputProbeRoom& hall = Enter(L"[Physics]\r\nWinds = Gust\r\nWindSpeed = 0 0\r\n"
                                 L"[Gust]\r\nMaxSpeed = 6 0\r\nMinSpeed = -4 0\r\nMaxIdleTime = 0\r\n");
    // A seed whose second value is 0: the calm phase takes the first (its length is 0 anyway), the changing
    // phase's length the second.
    std::uint32_t seed = 1;
    for (;; ++seed) {
        Qorv::SRand(seed);
        Qorv::Rand();
        if (Qorv::Rand() == 0) break;
    }
    CRoomPhysicsManager physics;
    physics.Load(hall.GetRoomIni(), hall.GetItems());
    Qorv::SRand(seed);
    physics.Update(0.02f); // calm, of length 0
    physics.Update(0.02f); // changing, drawn length 0
    const RoomWind& wind = physics.GetWinds().front();
    EXPECT_EQ(wind.idle, 0);
    EXPECT_FLOAT_EQ(wind.phaseLength, CRoomPhysicsManager::kMinChangingTime);
    EXPECT_TRUE(std::isfinite(wind.changeRate.x));
    physics.Update(0.02f);
    EXPECT_TRUE(std::isfinite(physics.GetWindSpeed().x));
    EXPECT_GE(physics.GetWindSpeed().x, -4.0f);
    EXPECT_LE(physics.GetWindSpeed().x, 6.0f);
}

// The script's SetLockItemPhysics reaches the room's physics: the released coin falls.
TEST_F(RoomPhysicsTest, ScriptReleasesAnObject)
{
    const wchar_t* script = L"Item Chest\r\n{\r\n\tSetLockItemPhysics(Coin, 0)\r\n}\r\n";
    InputProbeRoom& hall = Enter(L"[Physics]\r\nObjects = Coin\r\nCalcRect = 0 0 400 300\r\n", script);
    CSpyItem& coin = hall.Item(L"Coin");
    hall.Focus(&hall.Item(L"Chest"));
    MouseAt(380, 280, Qorv::aInputServer::STATE_PRESSED);
    hall.ProcessMouse(0.02f);
    RunScript(hall);
    EXPECT_EQ(hall.Physics().GetObjects().at(&coin).locked, 0);

    MouseAt(380, 280, Qorv::aInputServer::STATE_UP);
    hall.Focus(nullptr);
    const float startY = coin.GetPos().y;
    for (int frame = 0; frame < 20; ++frame)
        hall.Update(0.05f, false);
    EXPECT_GT(coin.GetPos().y, startY + 1.0f);
}

// Winds and objects go into the room's save and come back; objects of the save replace those of the room.
TEST_F(RoomPhysicsTest, WindsAndObjectsAreSavedWithTheRoom)
{
    InputProbeRoom& hall = Enter(L"[Physics]\r\nObjects = Coin, Key\r\nWinds = Gust\r\nCalcRect = -500 -500 2000 2000\r\n"
                                 L"[Gust]\r\nMaxSpeed = 3 1\r\nMinSpeed = -3 -1\r\n"
                                 L"[Key]\r\nFriction = QUAD\r\nFrictionKoef = 0.001\r\nMass = 4\r\nSpeed = 1 2\r\n");
    CRoomPhysicsManager& physics = hall.Physics();
    CSpyItem& coin = hall.Item(L"Coin");
    CSpyItem& key = hall.Item(L"Key");
    physics.SetLockItemPhysics(&key, false);
    for (int frame = 0; frame < 37; ++frame)
        physics.Update(0.02f);
    ASSERT_EQ(physics.GetObjects().count(&key), 1u);
    const RoomWind wind = physics.GetWinds().front();
    const RoomPhysicsObject keyRecord = physics.GetObjects().at(&key);
    const std::vector<std::uint8_t> saved = Save();

    physics.SetLockItemPhysics(&coin, false);
    for (int frame = 0; frame < 20; ++frame)
        physics.Update(0.02f);
    Restore(saved);

    ASSERT_EQ(physics.GetObjects().size(), 2u);
    ASSERT_EQ(physics.GetObjects().count(&coin), 1u);
    ASSERT_EQ(physics.GetObjects().count(&key), 1u);
    EXPECT_EQ(physics.GetObjects().at(&coin).locked, 1);
    const RoomPhysicsObject& restored = physics.GetObjects().at(&key);
    EXPECT_EQ(restored.locked, 0);
    EXPECT_EQ(restored.frictionLaw, static_cast<std::int32_t>(RoomFrictionLaw::Quad));
    EXPECT_EQ(restored.frictionFactor, 0.001f);
    EXPECT_EQ(restored.mass, 4.0f);
    EXPECT_EQ(restored.velocity.x, keyRecord.velocity.x);
    EXPECT_EQ(restored.velocity.y, keyRecord.velocity.y);
    ASSERT_EQ(physics.GetWinds().size(), 1u);
    const RoomWind& back = physics.GetWinds().front();
    EXPECT_EQ(back.phaseTime, wind.phaseTime);
    EXPECT_EQ(back.phaseLength, wind.phaseLength);
    EXPECT_EQ(back.idle, wind.idle);
    EXPECT_EQ(back.changeRate.x, wind.changeRate.x);
    EXPECT_EQ(back.maxSpeed.x, 3.0f);
    EXPECT_EQ(back.minSpeed.y, -1.0f);
}

} // namespace

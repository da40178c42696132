// Items flying from their place in the Hall to an inventory cell: timing, turn and scale of the three kinds
// of flight, delays, the order in which finished items are handed back, and a flight saved half way.
#include "room_input_env.h"

#include "platform/testing/display_hooks.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "support/mutation_run.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>

namespace {

using RoomInput::Lines;

// The cell the items fly to: its centre lies 300 right of and 400 below the key's centre (120, 30), so the
// key's path is 500 pixels long; the cell is half the key's size.
const Qorv::aShortRect kCell{410, 420, 20, 20};
constexpr float kPi = std::numbers::pi_v<float>;

class RoomItemFlightsTest : public RoomInput::RoomEnv {
protected:
    // The draw calls made by the flights' draw.
    std::size_t DrawCalls(RoomItemFlights& flights)
    {
        EXPECT_TRUE(graph->beginScene());
        Qorv::Platform::Test::ClearRecordedDraws();
        Qorv::Platform::Test::RecordDraws(true);
        flights.Draw();
        Qorv::Platform::Test::RecordDraws(false);
        graph->endScene();
        const std::size_t calls = Qorv::Platform::Test::RecordedDraws().size();
        Qorv::Platform::Test::ClearRecordedDraws();
        return calls;
    }
};

struct FlightCase {
    int mode;
    int steps;              // quarter seconds until the flight has finished
    float angleBeforeLast;  // the item's angle one step before
    float zoomBeforeLast;
    float endZoom;
};

TEST_F(RoomItemFlightsTest, EachKindOfFlightTakesItsTimeTurnAndScale)
{
    const FlightCase cases[] = {
        {RoomItemFlights::ModeSpin, 4, 1.5f * kPi, 0.625f, 0.5f}, // one turn in a second, shrinking to fit
        {RoomItemFlights::ModeFast, 2, 0.0f, 0.875f, 0.75f},      // half the time: half the zoom change
        {RoomItemFlights::ModeFade, 4, 0.0f, 1.375f, 1.5f},       // fading where it stands, growing by half
    };
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(c.mode);
        TearDown();
        SetUp();
        RoomInput::InputProbeRoom& hall = EnterHall();
        RoomItemFlights& flights = hall.GetItemFlights();
        CSpyItem& key = hall.Item(L"Key");
        const Qorv::aVector2 centre = key.GetCenter();
        flights.AddFlight(&key, kCell, c.mode, 0.0f);
        EXPECT_TRUE(flights.Contains(&key));
        EXPECT_FALSE(key.IsUnlocked());

        for (int step = 1; step < c.steps; ++step)
            flights.UpdateAll(0.25f);
        EXPECT_TRUE(flights.GetFinished().empty());
        EXPECT_NEAR(key.GetAngle(), c.angleBeforeLast, 1e-4f);
        EXPECT_FLOAT_EQ(key.GetZoom().x, c.zoomBeforeLast);
        if (c.mode == RoomItemFlights::ModeFade) {
            EXPECT_EQ(key.GetColor() >> 24, 63u); // a quarter of the alpha left
            EXPECT_FLOAT_EQ(key.GetCenter().x, centre.x);
        }

        flights.UpdateAll(0.25f);
        EXPECT_EQ(flights.GetFinished(), std::deque<CSpyItem*>{&key});
        EXPECT_FALSE(flights.Contains(&key));
        EXPECT_FLOAT_EQ(key.GetZoom().x, c.endZoom);
        EXPECT_FLOAT_EQ(key.GetZoom().y, c.endZoom);
        EXPECT_EQ(key.GetAngle(), 0.0f);
        EXPECT_EQ(key.GetColor(), key.GetOrigColor());
        EXPECT_FALSE(key.IsVisible());
    }
}

// A waiting flight neither moves nor draws; once its delay has passed it flies with the whole frame time.
TEST_F(RoomItemFlightsTest, DelayedFlightWaitsUnseen)
{
    RoomInput::InputProbeRoom& hall = EnterHall();
    RoomItemFlights& flights = hall.GetItemFlights();
    CSpyItem& key = hall.Item(L"Key");
    const Qorv::aVector2 start = key.GetPos();
    flights.AddFlight(&key, kCell, RoomItemFlights::ModeSpin, 0.5f);
    flights.UpdateAll(0.25f);
    EXPECT_EQ(key.GetPos().x, start.x);
    EXPECT_EQ(key.GetPos().y, start.y);
    EXPECT_EQ(DrawCalls(flights), 0u);

    flights.UpdateAll(0.25f);
    EXPECT_NEAR(key.GetAngle(), 0.5f * kPi, 1e-4f);
    EXPECT_GT(DrawCalls(flights), 0u);
    EXPECT_FALSE(key.IsVisible()); // shown only while the flights draw it
}

// Two flights that end in the same frame are handed back in the order they started, one at a time; taking
// the next item ends a running flight at once.
TEST_F(RoomItemFlightsTest, FinishedItemsComeBackInStartingOrder)
{
    RoomInput::InputProbeRoom& hall = EnterHall();
    RoomItemFlights& flights = hall.GetItemFlights();
    CSpyItem& key = hall.Item(L"Key");
    CSpyItem& coin = hall.Item(L"Coin");
    flights.AddFlight(&key, kCell, RoomItemFlights::ModeFast, 0.0f);
    flights.AddFlight(&coin, kCell, RoomItemFlights::ModeFast, 0.0f);
    flights.UpdateAll(0.6f);
    EXPECT_EQ(flights.GetFlightCount(), 0u);
    EXPECT_EQ(flights.PopFinished(), &key);
    EXPECT_FALSE(flights.IsIdle());
    EXPECT_EQ(flights.PopFinished(), &coin);
    EXPECT_TRUE(flights.IsIdle());
    EXPECT_EQ(flights.PopFinished(), nullptr);

    flights.AddFlight(&key, kCell, RoomItemFlights::ModeSpin, 0.0f);
    flights.AddFlight(&coin, kCell, RoomItemFlights::ModeSpin, 0.0f);
    CSpyItem* questItem = nullptr;
    EXPECT_EQ(flights.TakeNext(questItem), &key);
    EXPECT_EQ(questItem, &key);
    EXPECT_EQ(flights.GetFlightCount(), 1u);
    questItem = nullptr;
    EXPECT_EQ(flights.TakeNext(questItem), &coin);
    EXPECT_EQ(questItem, nullptr);
    EXPECT_TRUE(coin.IsIconState());
    EXPECT_EQ(flights.TakeNext(questItem), nullptr);
}

// A flight saved half way continues from where it was when the save is restored.
TEST_F(RoomItemFlightsTest, FlightSavedHalfWayResumes)
{
    RoomInput::InputProbeRoom& hall = EnterHall();
    RoomItemFlights& flights = hall.GetItemFlights();
    CSpyItem& key = hall.Item(L"Key");
    flights.AddFlight(&key, kCell, RoomItemFlights::ModeSpin, 0.0f);
    flights.UpdateAll(0.5f);
    const std::vector<std::uint8_t> saved = Save();
    flights.UpdateAll(0.5f);
    ASSERT_EQ(flights.GetFlightCount(), 0u);

    Restore(saved);
    ASSERT_EQ(flights.GetFlightCount(), 1u);
    EXPECT_TRUE(flights.GetFinished().empty());
    EXPECT_EQ(flights.GetFlights()[0].elapsed, 0.5f);
    flights.UpdateAll(0.25f);
    // 375 of the 500 pixels flown: the centre at (345, 330), placed with the size at zoom 0.75.
    EXPECT_FLOAT_EQ(key.GetPos().x, 330.0f);
    EXPECT_FLOAT_EQ(key.GetPos().y, 315.0f);
    EXPECT_NEAR(key.GetAngle(), 1.5f * kPi, 1e-4f);
    flights.UpdateAll(0.25f);
    EXPECT_EQ(flights.GetFinished(), std::deque<CSpyItem*>{&key});
}

// A damaged save whose flight has a time or speed no flight can have still gives a flight that ends within
// a second; one that is not finite (NaN or infinity in any of the flight's floats) is refused.
TEST_F(RoomItemFlightsTest, DamagedSavedFlightStillEndsOrIsRefused)
{
    RoomInput::InputProbeRoom& hall = EnterHall();
    CSpyItem& key = hall.Item(L"Key");
    Qorv::aCurve path;
    path.SetType(2);
    path.AddPoint(120.0f, 30.0f);
    path.AddPoint(420.0f, 430.0f);
    path.Start();

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float values[4]; // duration, elapsed, end scale, speed
        bool refused;
    };
    const Case cases[] = {
        {{-1.0f, 1e10f, 0.5f, -3.0f}, false},
        {{0.0f, -1e-39f, 0.5f, 0.0f}, false},
        {{nan, 0.0f, 0.5f, 100.0f}, true},
        {{1.0f, inf, 0.5f, 100.0f}, true},
        {{1.0f, 0.0f, -inf, 100.0f}, true},
        {{1.0f, 0.0f, 0.5f, nan}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.values[0] << " " << c.values[1] << " " << c.values[2] << " " << c.values[3]);
        Qorv::aSerialize::aSerializeUnit unit;
        unit.StartWrite();
        std::int32_t count = 1;
        unit.SerializeBytes(&count, 4);
        {
            const Qorv::aSerialize::aSerializeUnitPtr child = unit.GetChildSystem(L"");
            std::uint8_t version = 0;
            child->SerializeBytes(&version, 1);
            CSpyItem* item = &key;
            SerializeSpyItemRef(*child, item);
            std::int32_t mode = RoomItemFlights::ModeSpin;
            child->SerializeBytes(&mode, 4);
            float values[4] = {c.values[0], c.values[1], c.values[2], c.values[3]};
            child->SerializeBytes(values, sizeof values);
            Qorv::aSerialize::SerializeStateBlob(*child, path);
            float vectors[6] = {120.0f, 30.0f, 1.0f, 1.0f, 20.0f, 20.0f};
            child->SerializeBytes(vectors, sizeof vectors);
            child->Finish();
        }
        std::int32_t finished = 0;
        unit.SerializeBytes(&finished, 4);
        unit.Finish();

        unit.StartRead();
        RoomItemFlights& flights = hall.GetItemFlights();
        if (c.refused) {
            EXPECT_THROW(flights.Serialize(unit), Qorv::aSerialize::aSerializeException);
            continue;
        }
        flights.Serialize(unit);
        ASSERT_EQ(flights.GetFlightCount(), 1u);
        for (int step = 0; step < 4; ++step)
            flights.UpdateAll(0.25f);
        EXPECT_EQ(flights.GetFinished(), std::deque<CSpyItem*>{&key});
        EXPECT_FLOAT_EQ(key.GetZoom().x, 0.5f);
        flights.Clear();
    }
}

// Damaged saved flights (a bounded mutation run over a saved pair of flights and a finished item) are
// refused by the archive or restored into flights that update without harm.
TEST_F(RoomItemFlightsTest, DamagedSavedFlightsAreRefusedOrHarmless)
{
    using Qorv::aSerialize::aSerializeUnit;
    RoomInput::InputProbeRoom& hall = EnterHall();
    RoomItemFlights& flights = hall.GetItemFlights();
    flights.AddFlight(&hall.Item(L"Key"), kCell, RoomItemFlights::ModeSpin, 0.0f);
    flights.AddFlight(&hall.Item(L"Coin"), kCell, RoomItemFlights::ModeFade, 0.0f);
    flights.AddFlight(&hall.Item(L"Vase"), kCell, RoomItemFlights::ModeFast, 0.0f);
    flights.UpdateAll(0.5f);
    aSerializeUnit saved;
    saved.StartWrite();
    flights.Serialize(saved);
    aSerializeUnit stream;
    stream.StartWrite();
    saved.SerializeTree(stream);
    const QorvTest::FuzzInput seed(stream.GetData().begin(), stream.GetData().end());

    const auto restore = [](const std::uint8_t* data, std::size_t size, RoomItemFlights& restored) {
        aSerializeUnit input;
        input.StartWrite();
        input.SerializeBytes(const_cast<std::uint8_t*>(data), size);
        input.StartRead(true);
        aSerializeUnit tree;
        tree.SerializeTree(input);
        tree.StartRead(true);
        restored.Serialize(tree);
    };

    // The undamaged save loads: two flights still on their way and the fast one waiting at its end.
    RoomItemFlights undamaged;
    ASSERT_NO_THROW(restore(seed.data(), seed.size(), undamaged));
    EXPECT_EQ(undamaged.GetFlightCount(), 2u);
    EXPECT_EQ(undamaged.GetFinished(), std::deque<CSpyItem*>{&hall.Item(L"Vase")});

    QorvTest::RunMutations({seed}, 300, [&restore](const std::uint8_t* data, std::size_t size) {
        RoomItemFlights restored;
        try {
            restore(data, size, restored);
        } catch (const Qorv::aSerialize::aSerializeException&) {
            return;
        }
        for (int step = 0; step < 8; ++step)
            restored.UpdateAll(0.25f);
        while (restored.PopFinished()) {
        }
    });
    log.Clear();
}

} // namespace

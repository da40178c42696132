#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "investigation_env.h"

#include <gtest/gtest.h>

using InvestigationTest::Env;

namespace {

// A room that records its frames and, when told, reports an item arrived at the inventory.
class ArrivalRoom : public CRoomBase {
public:
    static std::wstring GetClassStaticName() { return L"InvestigationArrivalRoom"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }

    RoomState Update(float dt, bool busy) override
    {
        ++frames;
        lastBusy = busy;
        const RoomState state = CRoomBase::Update(dt, busy);
        if (!arriveNext) return state;
        arriveNext = false;
        mRoomState = RoomState::ItemArrived;
        return mRoomState;
    }
    void FinishItemFlight(bool arrivedByFlight) override
    {
        finished.push_back(arrivedByFlight);
        if (mRoomState == RoomState::ItemArrived) mRoomState = RoomState::Active;
    }

    int frames = 0;
    bool lastBusy = true;
    bool arriveNext = false;
    std::vector<bool> finished;
};
SPY_REGISTER_ROOM_CLASS(ArrivalRoom);

} // namespace

// In the room view the current room runs its own frame once per investigation frame, not busy; an item
// it reports arrived (state 9) is put into the inventory in that same frame, so the room is back in 10.
TEST(InvestigationRoomFrame, TheRoomRunsItsFrameAndAnArrivalEndsInTheSameFrame)
{
    Env env;
    env.Room("Hall", L"", "InvestigationArrivalRoom");
    env.InvestigationFile(L"StartRoom = Hall\r\n");
    env.Start();
    auto* hall = dynamic_cast<ArrivalRoom*>(env.Get(L"Hall"));
    ASSERT_NE(hall, nullptr);
    ASSERT_EQ(env.State(), CInvestigation::STATE_IN_ROOM);

    const int before = hall->frames;
    env.Frames(3);
    EXPECT_EQ(hall->frames, before + 3);
    EXPECT_FALSE(hall->lastBusy);
    EXPECT_TRUE(hall->finished.empty());

    hall->arriveNext = true;
    env.Frame();
    EXPECT_EQ(hall->finished, std::vector<bool>{true});
    EXPECT_EQ(hall->GetState(), RoomState::Active);
    EXPECT_EQ(env.Errors(), InvestigationTest::Lines{});
}

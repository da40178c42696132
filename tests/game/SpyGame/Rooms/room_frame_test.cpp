// A room's frame on the headless engine: where it sits on the screen, what its drawing covers, the cursor
// it applies, the focus and the ageing of its markers, the particle warm-up and the hand-over.
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Investigation/MouseFreeze.h"
#include "game/SpyGame/Items/Objects/SpyObjParticlesGroup.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/audio/a_sound_fmod.h"
#include "rooms_test_env.h"
#include "support/engine/audio_engine.h"
#include "support/engine/headless_engine.h"
#include "support/picture_files.h"

#include <gtest/gtest.h>

using RoomsTest::Env;
using RoomsTest::LinesFrom;

namespace {

// A room whose frame members the tests read and set (class "FrameRoom").
class FrameRoom : public RoomsTest::ProbeRoom {
public:
    static std::wstring GetClassStaticName() { return L"FrameRoom"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }

    const std::wstring& AppliedCursor() const { return mAppliedCursor; }
    std::deque<ClickMarker>& Markers() { return mClickMarkers; }
    void Hold(CSpyItem* item) { mHeldItem = item; }
    void SetCursorOverRoom(bool over) { mCursorOverRoom = over; }
    void SetCursorOutsideRoom(bool outside) { mCursorOutsideRoom = outside; }
    void SetCursorSound(Qorv::aSound* sound) { mCursorChangeSound = sound; }
    std::vector<CSpyObjParticlesGroup*>& WarmUpGroups() { return mWarmUpGroups; }
    float WarmUpBudget() const { return mWarmUpBudget; }
    void SetResources(ResourceState state) { mResourceState = state; }
    void FinishItemFlight(bool arrivedByFlight) override
    {
        finishedIn.push_back(mRoomState);
        CRoomBase::FinishItemFlight(arrivedByFlight);
    }

    // The room state at each FinishItemFlight.
    std::vector<RoomState> finishedIn;
};

SPY_REGISTER_ROOM_CLASS(FrameRoom);

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;

class RoomFrame : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        Qorv::Platform::Audio::Test::ForceOutput(Qorv::Platform::Audio::OutputType::kNoSound);
        HeadlessEngine::SetUp();
        MakeServers(1024, 768);
        env = std::make_unique<Env>();
    }
    void TearDown() override
    {
        env.reset();
        HeadlessEngine::TearDown();
    }

    // The hall: a red background of 200 x 100, a green hidden-object box of 20 x 20 at (50, 20) with its own
    // cursor and a blue quest key of 10 x 10 at (120, 40), loaded, reset, entered and placed at its default
    // position.
    FrameRoom& OpenHall(const std::string& moreRoomKeys = "", const std::string& roomSize = "200 100")
    {
        WriteHall("RoomSize = " + roomSize + "\n" + moreRoomKeys);
        env->LoadInvestigation(L"Case");
        env->rooms->ResetRooms(Env::Folder(L"Case"), true);
        FrameRoom& room = *env->Get<FrameRoom>(L"Hall");
        env->rooms->ActivateRoom(&room);
        env->resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
        room.Enter(nullptr);
        PlaceAtDefault(room);
        return room;
    }

    void PlaceAtDefault(CRoomBase& room)
    {
        Qorv::aVector2 position;
        Qorv::aShortRect rect;
        room.CalcDefaultPosition(position, rect);
        room.SetPosition(position, &rect);
    }

    void WriteHall(const std::string& roomKeys)
    {
        env->Room("House", "Hall", "FrameRoom", roomKeys);
        env->Write("_Locations/House/Hall/layouts.list", "background {X=0, Y=0}\nbox {X=50, Y=20}\nkey {X=120, Y=40}\n");
        env->Write("_Investigations/Case/Hall/items_ext.ini", "[KEY]\nIsQuestItem=Inventory\n");
        env->Write("_Locations/House/Hall/items.ini",
                   "[BACKGROUND]\nObject=background\n\n[BOX]\nObject=box\nUserCursor=DIR_Up\n");
        env->Write("_Locations/House/Hall/Images/background.png",
                   QorvTest::MakePng(200, 100, std::vector<std::uint32_t>(200 * 100, kRed)));
        env->Write("_Locations/House/Hall/Images/box.png",
                   QorvTest::MakePng(20, 20, std::vector<std::uint32_t>(20 * 20, kGreen)));
        env->Write("_Locations/House/Hall/Images/key.png",
                   QorvTest::MakePng(10, 10, std::vector<std::uint32_t>(10 * 10, 0xFF0000FF)));
        env->Room("House", "Cellar", "FrameRoom");
        env->Investigation("Case", "Hall\nCellar\n");
    }

    // The room rendered into a frame cleared to black; the pixels at the points.
    std::vector<std::uint32_t> RenderAt(CRoomBase& room, const std::vector<std::pair<int, int>>& points)
    {
        graph->mClearColor = kBlack;
        EXPECT_TRUE(graph->beginScene());
        graph->SetLinearFiltering(false);
        room.Render();
        graph->endScene();
        std::vector<std::uint32_t> pixels;
        for (const auto& [x, y] : points)
            pixels.push_back(PixelAt(x, y));
        return pixels;
    }

    void MoveMouse(int x, int y)
    {
        input->mMouseX = x;
        input->mMouseY = y;
    }

    std::unique_ptr<Env> env;
};

std::string Text(const Qorv::aShortRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

} // namespace

// A room without "RoomSize", placed as the investigation places its reset rooms before their media are
// loaded, takes its background's size once the background has its picture and is placed again: it is
// drawn and takes the pointer. A room that still has no size says so.
TEST_F(RoomFrame, RoomWithoutSizeTakesItsBackgroundSizeOnceThePictureIsLoaded)
{
    WriteHall("");
    // The cellar has a box but neither "RoomSize" nor a background.
    env->Write("_Locations/House/Cellar/layouts.list", "box {X=5, Y=5}\n");
    env->Write("_Locations/House/Cellar/Images/box.png",
               QorvTest::MakePng(20, 20, std::vector<std::uint32_t>(20 * 20, kGreen)));
    env->LoadInvestigation(L"Case");
    env->rooms->ResetRooms(Env::Folder(L"Case"), true);
    FrameRoom& room = *env->Get<FrameRoom>(L"Hall");
    PlaceAtDefault(room);
    EXPECT_EQ(room.GetRoomSize(), Qorv::aVector2(0, 0));
    QorvTest::CaptureLog log;
    env->rooms->ActivateRoom(&room);
    env->resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
    room.Enter(nullptr);
    EXPECT_EQ(room.GetRoomSize(), Qorv::aVector2(200, 100));
    EXPECT_EQ(Text(room.GetScreenRect()), "412,334,200,100");
    EXPECT_EQ(RenderAt(room, {{412, 334}, {462, 354}, {611, 433}, {612, 433}}),
              (std::vector<std::uint32_t>{kRed, kGreen, kRed, kBlack}));
    MoveMouse(465, 360);
    EXPECT_EQ(room.GetItemUnderCursor(), room.GetItem(L"BOX"));
    EXPECT_EQ(LinesFrom(log, L"CRoomBase::"), std::vector<std::wstring>{});

    CRoomBase& cellar = *env->Get(L"Cellar");
    room.Leave();
    env->rooms->ActivateRoom(&cellar);
    env->resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
    cellar.Enter(nullptr);
    EXPECT_EQ(LinesFrom(log, L"CRoomBase::"),
              std::vector<std::wstring>{L"CRoomBase::InitResources(). Room \"Cellar\", has no size: no \"RoomSize\" "
                                        L"and no picture of item \"BACKGROUND\"!"});
}

// Centred on the screen the room draws its items where they belong; zoomed about its centre the items
// grow and move with it while the drawing stays inside the unchanged screen rectangle; a clip item cuts
// the items to its own rectangle instead.
TEST_F(RoomFrame, RenderPlacesZoomsAndClipsTheRoom)
{
    FrameRoom& room = OpenHall();
    EXPECT_EQ(room.GetPosition(), Qorv::aVector2(412, 334));
    EXPECT_EQ(Text(room.GetScreenRect()), "412,334,200,100");
    EXPECT_EQ(RenderAt(room, {{412, 334}, {411, 334}, {611, 433}, {612, 433}, {462, 354}, {481, 373}, {482, 373}}),
              (std::vector<std::uint32_t>{kRed, kBlack, kRed, kBlack, kGreen, kGreen, kRed}));

    room.SetZoom(Qorv::aVector2(2.0f, 2.0f), true);
    EXPECT_EQ(room.GetPosition(), Qorv::aVector2(312, 284));
    EXPECT_EQ(Text(room.GetScreenRect()), "412,334,200,100");
    EXPECT_EQ(room.GetItem(L"BOX")->GetPos(), Qorv::aVector2(412, 324));
    // The box now covers 412..451 x 324..363, its top cut at the rectangle; the background reaches 711 x 483.
    EXPECT_EQ(RenderAt(room, {{420, 333}, {420, 334}, {451, 363}, {452, 363}, {411, 400}, {611, 433}, {612, 433}}),
              (std::vector<std::uint32_t>{kBlack, kGreen, kGreen, kRed, kBlack, kRed, kBlack}));

    env.reset();
    env = std::make_unique<Env>();
    FrameRoom& clipped = OpenHall("ClipItem = BOX\n");
    EXPECT_EQ(RenderAt(clipped, {{462, 354}, {481, 373}, {461, 354}, {482, 373}, {412, 334}}),
              (std::vector<std::uint32_t>{kGreen, kGreen, kBlack, kBlack, kBlack}));
}

// The default placement centres the room's zoomed size with 16-bit halves, takes "DefRoomPos" on a
// 1024-pixel screen for the position only, and cuts the rectangle to the screen.
TEST_F(RoomFrame, DefaultPositionCentresAndCutsToTheScreen)
{
    struct Case {
        const char* size;
        const char* keys;
        Qorv::aVector2 zoom;
        Qorv::aVector2 position;
        const char* rect;
    };
    const std::vector<Case> cases{
        {"1000 700", "", {1, 1}, {12, 34}, "12,34,1000,700"},
        {"1000 700", "DefRoomPos = 0 0\n", {1, 1}, {0, 0}, "12,34,1000,700"},
        {"1200 900", "", {1, 1}, {-88, -66}, "0,0,1024,768"},
        {"333 201", "", {0.5f, 0.5f}, {429, 334}, "429,334,167,101"},
        {"200 100", "", {0, 0}, {511, 384}, "511,384,2,1"},
    };
    for (const Case& c : cases) {
        env.reset();
        env = std::make_unique<Env>();
        FrameRoom& room = OpenHall(c.keys, c.size);
        room.SetZoom(c.zoom, false);
        Qorv::aVector2 position;
        Qorv::aShortRect rect;
        room.CalcDefaultPosition(position, rect);
        EXPECT_EQ(position, c.position) << c.size << " " << c.keys;
        EXPECT_EQ(Text(rect), c.rect) << c.size << " " << c.keys;
    }
}

// A zoom changes nothing while the room has no resources; with them a zoom of 0 becomes 0.01.
TEST_F(RoomFrame, ZoomNeedsResourcesAndHasAFloor)
{
    FrameRoom& room = OpenHall();
    room.SetResources(ResourceState::NoResources);
    room.SetZoom(Qorv::aVector2(2.0f, 3.0f), true);
    EXPECT_EQ(room.GetZoom(), Qorv::aVector2(1.0f, 1.0f));
    EXPECT_EQ(room.GetPosition(), Qorv::aVector2(412, 334));
    room.SetResources(ResourceState::Queued);
    room.SetZoom(Qorv::aVector2(0.0f, -1.0f), false);
    EXPECT_EQ(room.GetZoom(), Qorv::aVector2(0.01f, 0.01f));
    EXPECT_EQ(room.GetScreenWidth(), 2);
    EXPECT_EQ(room.GetScreenHeight(), 1);
}

// The cursor a frame applies: the item's own cursor over it, "arrow" elsewhere and outside the view, none
// while an item is held, "empty" while the room hides the cursor over itself; the focus changes only in
// state 10, not busy and with the mouse in view; a "dir_" cursor (in any case) plays the change sound once
// per change.
TEST_F(RoomFrame, CursorAndFocusFollowTheMouse)
{
    FrameRoom& room = OpenHall();
    std::shared_ptr<Qorv::aSound> sound = QorvTest::LoadSound(
        QorvTest::AudioFixtures::MakeWav(QorvTest::AudioFixtures::Constant(48000, 0.5f), 1, 48000),
        {{L"StreamPlay", L"0"}});
    room.SetCursorSound(sound.get());
    CSpyItem* box = room.GetItem(L"BOX");
    CSpyItem* background = room.GetItem(L"BACKGROUND");

    struct Step {
        const char* what;
        std::function<void()> before;
        int x, y;
        bool busy;
        std::wstring applied;
        CSpyItem* focused;
        bool sound;
        // The unknown cursor names that reached the graphics server ("arrow" is a built-in one).
        std::vector<std::wstring> sent;
    };
    const auto none = [] {};
    const std::vector<Step> steps{
        {"over the box", none, 462, 354, false, L"DIR_Up", box, true, {L"DIR_Up"}},
        {"again", [&] { sound->Stop(); }, 465, 360, false, L"DIR_Up", box, false, {}},
        {"over the background", none, 420, 340, false, L"arrow", background, false, {}},
        {"outside the room", none, 300, 300, false, L"arrow", background, false, {}},
        {"busy over the box", none, 462, 354, true, L"arrow", background, false, {}},
        {"state 9 over the box", [&] { room.SetRoomState(RoomState::ItemArrived); }, 462, 354, false, L"arrow",
         background, false, {}},
        {"hidden over the room", [&] { room.SetRoomState(RoomState::Active); room.SetCursorOverRoom(false); }, 462,
         354, false, L"DIR_Up", box, false, {L"empty"}},
        {"back over the room", [&] { room.SetCursorOverRoom(true); }, 420, 340, false, L"arrow", background, false, {}},
        {"holding an item", [&] { room.Hold(background); }, 462, 354, false, L"arrow", box, false, {}},
    };
    for (const Step& step : steps) {
        step.before();
        MoveMouse(step.x, step.y);
        QorvTest::CaptureLog log;
        EXPECT_EQ(room.Update(0.01f, step.busy), room.GetState()) << step.what;
        std::vector<std::wstring> sent;
        const std::wstring head = L"Error! Cursor '";
        for (const std::wstring& line : log.errors)
            if (line.rfind(head, 0) == 0) sent.push_back(line.substr(head.size(), line.find(L'\'', head.size()) - head.size()));
        EXPECT_EQ(sent, step.sent) << step.what;
        EXPECT_EQ(room.AppliedCursor(), step.applied) << step.what;
        EXPECT_EQ(room.GetFocusedItem(), step.focused) << step.what;
        EXPECT_EQ(sound->IsPlaying(), step.sound) << step.what;
    }
}

// A finished flight arrives in the frame it ends: a quest item passes state 9 and is put away in that same
// frame (the room is back in 10 when the frame returns); a hidden-object item only goes to its done form.
TEST_F(RoomFrame, AFinishedFlightArrivesInTheFrameItEnds)
{
    FrameRoom& room = OpenHall();
    CSpyItem* key = room.GetItem(L"KEY");
    CSpyItem* box = room.GetItem(L"BOX");
    ASSERT_TRUE(key->IsQuestItem() && !key->IsISpyItem());
    ASSERT_TRUE(box->IsISpyItem());
    const Qorv::aShortRect cell{0, 700, 50, 50};
    room.GetItemFlights().AddFlight(key, cell, RoomItemFlights::ModeFast, 0.0f);
    room.GetItemFlights().AddFlight(box, cell, RoomItemFlights::ModeFade, 0.0f);
    for (int frame = 0; frame < 40 && !room.GetItemFlights().IsIdle(); ++frame)
        EXPECT_EQ(room.Update(0.1f, false), RoomState::Active) << frame;
    ASSERT_TRUE(room.GetItemFlights().IsIdle());
    EXPECT_EQ(room.finishedIn, std::vector<RoomState>{RoomState::ItemArrived});
    EXPECT_TRUE(key->IsIconState());
    EXPECT_FALSE(key->IsVisible());
    EXPECT_TRUE(box->IsIconState());
    EXPECT_EQ(room.GetState(), RoomState::Active);
}

// While the investigation's click penalty holds the mouse, every cursor the room applies ends in "F".
TEST_F(RoomFrame, TheClickPenaltyAddsFToTheCursor)
{
    FrameRoom& room = OpenHall();
    CInvestigation investigation;
    room.GetEvents().Load(nullptr, L"Case", &investigation);
    CMouseFreeze& freeze = investigation.GetMouseFreeze();
    freeze.LoadSettings();
    freeze.Interrupt(true);
    input->mButtonStates[0] = Qorv::aInputServer::STATE_PRESSED;
    for (int click = 0; click < 3; ++click)
        freeze.CountClick(0.1f);
    input->mButtonStates[0] = Qorv::aInputServer::STATE_UP;
    ASSERT_TRUE(freeze.IsEnabled() && freeze.IsFrozen());

    MoveMouse(300, 300);
    room.Update(0.01f, false);
    EXPECT_EQ(room.AppliedCursor(), L"arrowF");
    MoveMouse(462, 354);
    room.Update(0.01f, false);
    EXPECT_EQ(room.AppliedCursor(), L"DIR_UpF");
    freeze.Interrupt(true);
    room.Update(0.01f, false);
    EXPECT_EQ(room.AppliedCursor(), L"DIR_Up");
}

// Drawing shows the system cursor by the room's flag for its view, by the other flag elsewhere on the
// screen, always off the screen, and never while an item is held.
TEST_F(RoomFrame, RenderShowsTheSystemCursorByTheRoomsFlags)
{
    FrameRoom& room = OpenHall();
    struct Case {
        int x, y;
        bool over, outside, held, shown;
    };
    const std::vector<Case> cases{
        {462, 354, false, true, false, false}, {462, 354, true, false, false, true},
        {300, 300, false, true, false, true},  {300, 300, true, false, false, false},
        {2000, 100, false, false, false, true}, {462, 354, true, true, true, false},
    };
    for (const Case& c : cases) {
        MoveMouse(c.x, c.y);
        room.SetCursorOverRoom(c.over);
        room.SetCursorOutsideRoom(c.outside);
        room.Hold(c.held ? room.GetItem(L"KEY") : nullptr);
        RenderAt(room, {});
        EXPECT_EQ(graph->IsCursorShown(), c.shown) << c.x << "," << c.y << " " << c.over << c.outside << c.held;
    }
    room.Hold(nullptr);
}

// Markers age twice as fast as the frame time: two added in one frame go together half a second later.
TEST_F(RoomFrame, ClickMarkersLiveHalfASecond)
{
    FrameRoom& room = OpenHall();
    room.Markers().push_back({{10, 10}, 0.0f});
    room.Update(0.25f, false);
    room.Markers().push_back({{20, 20}, 0.0f});
    room.Markers().push_back({{30, 30}, 0.0f});
    room.Update(0.25f, false);
    EXPECT_EQ(room.Markers().size(), 2u);
    room.Update(0.2f, false);
    EXPECT_EQ(room.Markers().size(), 2u);
    room.Update(0.05f, false);
    EXPECT_EQ(room.Markers().size(), 0u);
}

// The warm-up spends the budget on the first group and moves on exactly when it runs out; all at once
// empties the list; a room without loaded resources or groups answers false.
TEST_F(RoomFrame, WarmUpSpendsTheBudgetGroupByGroup)
{
    FrameRoom& room = OpenHall();
    CSpyObjParticlesGroup first, second;
    room.WarmUpGroups() = {&first, &second};
    room.SetResources(ResourceState::Queued);
    EXPECT_FALSE(room.WarmUpParticleGroups(1.0f, false));
    room.SetResources(ResourceState::Loaded);
    EXPECT_TRUE(room.WarmUpParticleGroups(2.0f, false));
    EXPECT_TRUE(room.WarmUpParticleGroups(3.0f, false));
    EXPECT_EQ(room.WarmUpGroups().size(), 2u);
    EXPECT_FLOAT_EQ(room.WarmUpBudget(), 0.0f);
    EXPECT_TRUE(room.WarmUpParticleGroups(0.5f, false));
    EXPECT_EQ(room.WarmUpGroups(), std::vector<CSpyObjParticlesGroup*>{&second});
    EXPECT_FLOAT_EQ(room.WarmUpBudget(), 5.0f);
    EXPECT_TRUE(room.WarmUpParticleGroups(1.0f, false));
    EXPECT_TRUE(room.WarmUpParticleGroups(0.0f, true));
    EXPECT_TRUE(room.WarmUpGroups().empty());
    EXPECT_FLOAT_EQ(room.WarmUpBudget(), 4.0f) << "warming all at once leaves the budget as it was";
    EXPECT_FALSE(room.WarmUpParticleGroups(1.0f, false));
}

// A jump or zoom request puts the room in 6 or 7; only the matching take hands the target over and
// leaves the room; going back names this room as the back room's own way back.
TEST_F(RoomFrame, JumpZoomAndBackHandOver)
{
    FrameRoom& room = OpenHall();
    room.ZoomToRoom(L"Cellar");
    EXPECT_EQ(room.GetState(), RoomState::ZoomPending);
    EXPECT_EQ(room.Update(0.01f, false), RoomState::ZoomPending);
    EXPECT_EQ(room.TakeJumpTarget(), L"");
    EXPECT_EQ(room.GetState(), RoomState::ZoomPending);
    EXPECT_EQ(room.TakeZoomTarget(), L"Cellar");
    EXPECT_EQ(room.GetState(), RoomState::Idle);
    EXPECT_EQ(room.TakeZoomTarget(), L"");

    room.SetBackRoomName(L"Cellar");
    room.GoBackRoom();
    EXPECT_EQ(room.GetBackRoomName(), L"");
    EXPECT_EQ(env->Get(L"Cellar")->GetBackRoomName(), L"Hall");
}

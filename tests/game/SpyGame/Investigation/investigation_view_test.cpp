// The room view drawn headless: a close-up over the rooms it was zoomed from, each room under another one
// dimmed, the cover frame around close-ups, the phone's magnified view. The test rooms paint their screen
// rectangle in one colour.
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/filesystem/a_options_file.h"
#include "investigation_env.h"
#include "qorv/gfx/a_draw_helper.h"
#include "qorv/gfx/a_font.h"
#include "qorv/gfx/a_image.h"
#include "support/engine/headless_engine.h"

#include <gtest/gtest.h>

#include <map>

using State = CInvestigation::State;

namespace {

// How a test room looks: its colour and its screen rectangle.
struct Look {
    std::uint32_t colour = 0xFF000000;
    Qorv::aShortRect rect{0, 0, 1024, 768};
};
std::map<std::wstring, Look>& Looks()
{
    static std::map<std::wstring, Look> looks;
    return looks;
}
std::map<std::wstring, int>& Renders()
{
    static std::map<std::wstring, int> renders;
    return renders;
}

class PaintRoom : public CRoomBase {
public:
    static std::wstring GetClassStaticName() { return L"PaintRoom"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Enter(CSpyItem* entryItem) override
    {
        CRoomBase::Enter(entryItem);
        mResourceState = ResourceState::Loaded;
        mScreenRect = Looks()[GetRoomName()].rect;
    }
    std::uint16_t GetScreenWidth() const override { return Looks()[GetRoomName()].rect.width; }
    std::uint16_t GetScreenHeight() const override { return Looks()[GetRoomName()].rect.height; }
    void Render() override
    {
        ++Renders()[GetRoomName()];
        const Look& look = Looks()[GetRoomName()];
        Qorv::aDrawHelper::GetSingleton().FillRect(float(look.rect.x), float(look.rect.y), float(look.rect.width),
                                                   float(look.rect.height), look.colour);
    }
};
SPY_REGISTER_ROOM_CLASS(PaintRoom);

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;

class RoomView : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        MakeServers();
        env = std::make_unique<InvestigationTest::Env>();
        helper = std::make_unique<Qorv::aDrawHelper>();
        Looks().clear();
        Renders().clear();
    }
    void TearDown() override
    {
        env.reset();
        helper.reset();
        HeadlessEngine::TearDown();
    }
    // A room of the test class; a close-up's script zooms into the next one when "Zoom<name>" runs.
    void PaintedRoom(const std::string& name, std::uint32_t colour, Qorv::aShortRect rect, bool alwaysRender = false)
    {
        const std::wstring wide = InvestigationTest::Env::Wide(name);
        Looks()[wide] = Look{colour, rect};
        env->Room(name, L"", "PaintRoom");
        if (alwaysRender)
            env->data.Text("_Locations/House/" + name + "/room.ini",
                           L"[Room]\r\nClass = PaintRoom\r\nAlwaysRender = 1\r\n");
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            if (env->investigation->Update(InvestigationTest::kFrame) == State::STATE_ENTERING_ROOM)
                env->investigation->OnRoomLoaded();
    }
    // Zooms into the close-up and lets the frames run until its zoom transition has ended.
    void ZoomInto(const wchar_t* name)
    {
        env->investigation->ZoomRoom(name, nullptr);
        Frames(4);
        for (int i = 0; i < 120 && (env->investigation->GetRunningTransition() != CInvestigation::TRANSITION_NONE ||
                                    env->State() == State::STATE_ENTERING_ROOM);
             ++i)
            Frames(1);
        ASSERT_EQ(env->CurrentRoomName(), name);
        ASSERT_EQ(env->State(), State::STATE_IN_ROOM);
    }
    // The room view drawn in a frame cleared to black; the pixel read back at (x, y).
    std::uint32_t Draw(int x, int y)
    {
        graph->mClearColor = 0xFF000000;
        EXPECT_TRUE(graph->beginScene());
        env->investigation->DrawRoomCover();
        graph->endScene();
        return PixelAt(x, y);
    }

    std::unique_ptr<InvestigationTest::Env> env;
    std::unique_ptr<Qorv::aDrawHelper> helper;
};

// 255 dimmed once by 176 of 255.
constexpr std::uint32_t kDimmedOnce = 79;

} // namespace

// A close-up smaller than the screen shows the room under it, dimmed; a second close-up dims the first
// and darkens the room at the bottom once more. Without the cover picture no frame is drawn.
TEST_F(RoomView, StackedRoomsShowThroughDimmedOncePerLayer)
{
    PaintedRoom("Hall", kRed, {0, 0, 1024, 768});
    PaintedRoom("Desk", kGreen, {212, 184, 600, 400});
    PaintedRoom("Drawer", kBlue, {412, 334, 200, 100});
    env->InvestigationFile(L"StartRoom = Hall\r\n");
    env->Load();
    env->investigation->Entry();
    Frames(2);
    ASSERT_EQ(env->CurrentRoomName(), L"Hall");
    EXPECT_TRUE(QorvTest::ColorNear(Draw(10, 10), kRed, 2)) << "one room, never dimmed";

    ZoomInto(L"Desk");
    EXPECT_TRUE(QorvTest::ColorNear(Draw(10, 10), 0xFF000000 | kDimmedOnce << 16));
    EXPECT_TRUE(QorvTest::ColorNear(Draw(300, 200), kGreen));

    ZoomInto(L"Drawer");
    const std::uint32_t twice = kDimmedOnce * kDimmedOnce / 255;
    EXPECT_TRUE(QorvTest::ColorNear(Draw(10, 10), 0xFF000000 | twice << 16));
    EXPECT_TRUE(QorvTest::ColorNear(Draw(300, 200), 0xFF000000 | kDimmedOnce << 8));
    EXPECT_TRUE(QorvTest::ColorNear(Draw(500, 380), kBlue));
}

// A close-up zoomed into from its own close-up is current and stacked at once: it is drawn in both places.
TEST_F(RoomView, TheCurrentRoomInTheStackIsDrawnThereToo)
{
    PaintedRoom("Desk", kGreen, {212, 184, 600, 400});
    PaintedRoom("Drawer", kBlue, {412, 334, 200, 100});
    env->InvestigationFile(L"StartRoom = Desk\r\n");
    env->Load();
    env->investigation->Entry();
    Frames(2);
    ZoomInto(L"Drawer");
    ZoomInto(L"Desk");
    Renders().clear();
    Draw(10, 10);
    EXPECT_EQ(Renders()[L"Desk"], 2);
    EXPECT_EQ(Renders()[L"Drawer"], 1);
}

// A close-up that fills the screen opaquely hides the rooms under it: they are not even rendered, unless
// a room is marked "AlwaysRender".
TEST_F(RoomView, FullScreenCloseUpHidesTheStackUnlessAlwaysRender)
{
    PaintedRoom("Hall", kRed, {0, 0, 1024, 768}, true);
    PaintedRoom("Study", kGreen, {0, 0, 1024, 768});
    PaintedRoom("Map", kBlue, {0, 0, 1024, 768});
    env->InvestigationFile(L"StartRoom = Hall\r\n");
    env->Load();
    env->investigation->Entry();
    Frames(2);
    ZoomInto(L"Study");
    ZoomInto(L"Map");
    Renders().clear();
    EXPECT_TRUE(QorvTest::ColorNear(Draw(10, 10), kBlue));
    EXPECT_EQ(Renders()[L"Map"], 1);
    EXPECT_EQ(Renders()[L"Study"], 0) << "hidden under the full-screen close-up";
    EXPECT_EQ(Renders()[L"Hall"], 1) << "AlwaysRender";
}

// With the cover picture, a close-up gets its frame: the picture stretched over the close-up's rectangle
// grown by the border on each side (here a white ring with a clear middle).
TEST_F(RoomView, CloseUpFramedByTheCoverPicture)
{
    auto cover = std::make_shared<Qorv::aImage>(12u, 12u);
    Qorv::aImage::LockInfo info;
    ASSERT_TRUE(cover->lock(info));
    for (std::uint32_t y = 0; y < 12; ++y)
        for (std::uint32_t x = 0; x < 12; ++x)
            info.SetColorAt(x, y, x == 0 || y == 0 || x == 11 || y == 11 ? 0xFFFFFFFFu : 0u);
    cover->unlock();
    ASSERT_TRUE(env->resources->AddResource(L"room_cover", L"", cover));
    Qorv::aFileSystem::aOptionsFile& ini = QE_Settings::GetIni();
    ini.AddSection(L"RoomCover", true);
    ini.SetSectionValue(L"RoomCover", L"Border", L"10");

    PaintedRoom("Hall", kRed, {0, 0, 1024, 768});
    PaintedRoom("Desk", kGreen, {212, 184, 600, 400});
    env->InvestigationFile(L"StartRoom = Hall\r\n");
    env->Load();
    ini.SetSectionValue(L"RoomCover", L"Border", L"0");
    env->investigation->Entry();
    Frames(2);
    EXPECT_TRUE(QorvTest::ColorNear(Draw(10, 10), kRed)) << "no close-up, no frame";
    ZoomInto(L"Desk");
    graph->SetLinearFiltering(false);
    EXPECT_TRUE(QorvTest::ColorNear(Draw(207, 384), 0xFFFFFFFF)) << "the ring outside the close-up's left edge";
    EXPECT_TRUE(QorvTest::ColorNear(Draw(512, 384), kGreen)) << "the clear middle";
    EXPECT_TRUE(QorvTest::ColorNear(Draw(150, 384), 0xFF000000 | kDimmedOnce << 16)) << "beyond the ring";
}

// The phone magnifies the part of the room around the cursor; at the screen's edges the part stays
// inside the room picture instead of shifting.
TEST(PhoneView, SourceRectangleAroundTheCursor)
{
    struct Case {
        const char* what;
        int x, y;
        float zoomX, zoomY;
        Qorv::aShortRect expected;
    };
    const Case cases[] = {
        {"zoom 1 in the middle", 500, 400, 1.0f, 1.0f, {456, 342, 88, 117}},
        {"zoom 2: a 44 by 59 part", 500, 400, 2.0f, 2.0f, {478, 371, 44, 59}},
        {"left and top edges", 3, 5, 1.0f, 1.0f, {0, 0, 88, 117}},
        {"right and bottom edges", 1020, 766, 1.0f, 1.0f, {936, 651, 88, 117}},
        {"zoom 0 has no view", 500, 400, 0.0f, 1.0f, {}},
        {"a view larger than the surface is cut to it", 10, 10, 0.01f, 0.01f, {0, 0, 1024, 768}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CInvestigation::GetPhoneSourceRect(c.x, c.y, 1024, 768, c.zoomX, c.zoomY), c.expected) << c.what;
}

// Holding the phone, the player sees the room around the cursor magnified in the phone's view: with the
// room's "PhoneZoom" of 2 the 44 by 59 part around the cursor covers 88 by 118 pixels, its top-left corner
// 44 and 58 pixels from the cursor. The room is red from x 512 on; the cursor at (500, 384) sees 34 empty
// and 10 red pixels of the room, drawn 68 and 20 wide: the view, drawn alone, is red from x 524 to 544 and
// from y 326 to 444. Put away, the phone shows nothing.
TEST_F(RoomView, ThePhoneMagnifiesTheRoomAroundTheCursor)
{
    PaintedRoom("Hall", kRed, {512, 0, 512, 768});
    env->data.Text("_Locations/House/Hall/room.ini", L"[Room]\r\nClass = PaintRoom\r\nPhoneZoom = 2 2\r\n");
    env->InvestigationFile(L"StartRoom = Hall\r\n");
    env->Load();
    env->investigation->Entry();
    Frames(2);
    ASSERT_EQ(env->CurrentRoomName(), L"Hall");
    CRoomBase* hall = env->Get(L"Hall");
    auto phone = std::make_unique<CSpyItem>();
    phone->Init({L"SPY_PHONE", L"Hall"}, env->rooms.get(), &hall->GetItems(), &hall->GetItems().GetObjManager());
    CSpyItem* held = phone.get();
    hall->GetItems().AddItem(std::move(phone));
    hall->SetHeldItem(held);
    held->SetCursorState(); // the phone's cursor form (this item has no pictures)
    ASSERT_TRUE(env->investigation->IsHoldingPhone());
    input->mMouseX = 500;
    input->mMouseY = 384;

    // The phone's view alone over a black frame: the room drawn into its surface, then magnified.
    const auto draw = [&](int x, int y) {
        graph->mClearColor = 0xFF000000;
        EXPECT_TRUE(graph->beginScene());
        env->investigation->RenderPhoneSurface();
        env->investigation->DrawPhoneView();
        graph->endScene();
        return PixelAt(x, y);
    };
    struct Case {
        int x, y;
        std::uint32_t colour;
        const char* what;
    };
    const Case cases[] = {
        {518, 384, 0xFF000000, "the room's edge at 512 is magnified to 524"},
        {530, 384, kRed, "the magnified red"},
        {540, 440, kRed, "the view's lower right part"},
        {548, 384, 0xFF000000, "right of the view"},
        {530, 320, 0xFF000000, "above the view"},
        {530, 330, kRed, "the view's top"},
        {530, 448, 0xFF000000, "below the view"},
    };
    for (const Case& c : cases) EXPECT_TRUE(QorvTest::ColorNear(draw(c.x, c.y), c.colour)) << c.what;

    held->SetMainState();
    EXPECT_FALSE(env->investigation->IsHoldingPhone());
    EXPECT_TRUE(QorvTest::ColorNear(draw(530, 384), 0xFF000000)) << "no view without the phone on the cursor";
}

// States without a screen of their own (here 5, ready for entry, and the survey) show "Error - unknown
// state!" in red at the top-left corner, with the game's text font; entering a room (8) draws nothing.
TEST_F(RoomView, StatesWithoutAScreenShowTheErrorText)
{
    auto glyphs = std::make_shared<Qorv::aImage>(6u, 10u);
    Qorv::aImage::LockInfo info;
    ASSERT_TRUE(glyphs->lock(info));
    for (std::uint32_t y = 0; y < 10; ++y)
        for (std::uint32_t x = 0; x < 6; ++x)
            info.SetColorAt(x, y, 0xFFFFFFFFu);
    glyphs->unlock();
    ASSERT_TRUE(env->resources->AddResource(L"glyphs", L"", glyphs));
    std::wstring font = L"[General]\r\nTexture=glyphs.png\r\nCharSpacing=0\r\nLineSpacing=0\r\n[Charlist]\r\n";
    for (const wchar_t* code : {L"20", L"21", L"2D", L"45", L"55", L"61", L"65", L"6B", L"6E", L"6F", L"72", L"73",
                                L"74", L"77"})
        font += std::wstring(code) + L"=0 0 6 10 0 0\r\n";
    env->data.Text("test.font", font);
    auto text = std::make_shared<Qorv::aFont>();
    ASSERT_TRUE(text->LoadFromFile(Qorv::aFileSystem::aPath(L"gamedata:test.font"), L"", nullptr, nullptr));
    helper->SetFont(text.get());

    PaintedRoom("Hall", kGreen, {0, 0, 1024, 768});
    env->InvestigationFile(L"StartRoom = Hall\r\n");
    env->Load();
    ASSERT_EQ(env->State(), State::STATE_READY);
    const auto frame = [&](int x, int y) {
        graph->mClearColor = 0xFF000000;
        EXPECT_TRUE(graph->beginScene());
        env->investigation->Draw();
        graph->endScene();
        return PixelAt(x, y);
    };
    EXPECT_TRUE(QorvTest::ColorNear(frame(2, 2), kRed));
    EXPECT_TRUE(QorvTest::ColorNear(frame(2, 40), 0xFF000000)) << "one line of text";
    env->investigation->Entry();
    ASSERT_EQ(env->State(), State::STATE_ENTERING_ROOM);
    EXPECT_TRUE(QorvTest::ColorNear(frame(2, 2), 0xFF000000));
    env->SettleTransition();
    ASSERT_EQ(env->State(), State::STATE_IN_ROOM);
    EXPECT_TRUE(QorvTest::ColorNear(frame(600, 400), kGreen));
    // The survey (22) shows the text too, for as long as it lasts, and not the room.
    env->investigation->ShowSurveyDialog();
    EXPECT_TRUE(QorvTest::ColorNear(frame(2, 2), kRed));
    EXPECT_TRUE(QorvTest::ColorNear(frame(600, 400), 0xFF000000));
    helper->SetFont(nullptr);
}

// The game panel on the demo layout: its blockers and modes, the static panel's hint charge, the sliding
// dynamic panel, the skip button's charge, the hit test, a save and a load, and what it draws; the
// inventory strip in it: its arrows, its slide and the clipping of its cells.
#include "game/SpyGame/Dialogs/GamePanel/GamePanelDynamic.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelStatic.h"
#include "game/SpyGame/Dialogs/GamePanel/GameTasks.h"
#include "game/SpyGame/Dialogs/GamePanel/RoomButtons.h"
#include "game/SpyGame/Investigation/Inventory.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game_panel_env.h"
#include "platform/testing/display_hooks.h"
#include "qorv/gfx/a_particles_group.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using GamePanelTest::Env;

class GamePanel : public Env {};

// The inventory strip on the demo layout with the quay's boat gear and the boathouse key: 7 items, 6 cells,
// the key's arrival showing it in the last cell.
class DemoStrip : public Env {
protected:
    void SetUp() override
    {
        Env::SetUp();
        for (const wchar_t* room : {L"Quay", L"Boathouse"}) {
            const std::wstring folder = std::wstring(L"gamedata:_Locations/Lighthouse/") + room + L"/";
            resources->AddDirToTask(GamePanelTest::aPath(folder + L"Images/"), Qorv::ResKind::Image, room);
            resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
            auto& items = managers.emplace_back(std::make_unique<CSpyItemManager>());
            items->CreateItems(nullptr, room, folder, std::wstring(L"gamedata:_Investigations/01/") + room + L"/");
            items->InitResources(true);
            items->Reset();
        }
        inventory.Init(L"Detective", dialogs.get(), nullptr);
        for (const wchar_t* name : {L"ROPE", L"HOOK", L"FLOAT", L"BUCKET", L"NET", L"TIN"})
            inventory.AddItem(managers[0]->GetItemConst(name, false), true, false);
        key = managers[1]->GetItemConst(L"KEY", false);
        inventory.AddItem(key, true, false);
        rope = inventory.GetItems().front();
        stripX = static_cast<float>(inventory.GetStripRect().x);
    }
    void TearDown() override
    {
        panel().SetInventory(nullptr);
        managers.clear();
        Env::TearDown();
    }
    // The x an item takes in that cell of the strip at rest.
    float CellX(const CSpyItem* item, int cell) const
    {
        return stripX + static_cast<float>(cell * 80 + (74 - item->GetPixelWidth()) / 2);
    }
    // A click on the arrow; the command stays set until the panel's window has been drawn (Drawn).
    void Click(const wchar_t* arrow)
    {
        Qorv::GUI::WidgetEventArgs args(W(arrow));
        W(arrow)->LaunchEvent(L"Click", args);
    }
    void Drawn()
    {
        Qorv::GUI::WidgetEventArgs args(W(L"GamePanelDynamic"));
        W(L"GamePanelDynamic")->LaunchEvent(L"EndRender", args);
    }

    std::vector<std::unique_ptr<CSpyItemManager>> managers;
    CInventory inventory;
    CSpyItem* key = nullptr;
    CSpyItem* rope = nullptr;
    float stripX = 0.0f;
};

} // namespace

TEST_F(GamePanel, InitLeavesItHiddenAndBlockedUntilTheModeChanges)
{
    EXPECT_FALSE(log.HasError(L"not found")); // the demo layout has every widget the panel needs
    EXPECT_FALSE(W(L"SpyGameInterface")->IsVisible(true));
    EXPECT_EQ(panel().GetState(), CDialogSpyGamePanel::STATE_AFTER_INIT);
    EXPECT_EQ(panel().GetMode(), CDialogSpyGamePanel::MODE_BLOCKED);
    EXPECT_EQ(W(L"GamePanelBlocker")->GetHeight(), 768);
    EXPECT_TRUE(W(L"GamePanelBlocker")->IsVisible(true));

    struct Case {
        int32_t mode;
        bool blocker, sides;
        uint16_t height;
    };
    const Case cases[] = {
        {CDialogSpyGamePanel::MODE_NONE, false, false, 768},
        {CDialogSpyGamePanel::MODE_HOLDING_ITEM, true, true, 100}, // the layout height comes back
        {CDialogSpyGamePanel::MODE_BLOCKED, true, false, 768},
        {CDialogSpyGamePanel::MODE_HOLDING_ITEM, true, true, 100},
    };
    for (const Case& c : cases) {
        panel().SetMode(c.mode);
        EXPECT_EQ(W(L"GamePanelBlocker")->IsVisible(true), c.blocker) << c.mode;
        EXPECT_EQ(W(L"GamePanelBlockerL")->IsVisible(true), c.sides) << c.mode;
        EXPECT_EQ(W(L"GamePanelBlockerR")->IsVisible(true), c.sides) << c.mode;
        EXPECT_EQ(W(L"GamePanelBlocker")->GetHeight(), c.height) << c.mode;
    }
    W(L"GamePanelBlockerL")->SetVisible(false);
    panel().SetMode(CDialogSpyGamePanel::MODE_HOLDING_ITEM); // the current mode: nothing changes
    EXPECT_FALSE(W(L"GamePanelBlockerL")->IsVisible(true));
}

TEST_F(GamePanel, HintCountsAndTheChargeRow)
{
    CGamePanelStatic& hints = panel().GetStaticPanel();
    EXPECT_EQ(hints.GetCountDefault(), 1);
    EXPECT_FLOAT_EQ(hints.GetHintTime(), 60.0f);
    hints.SetHintCount(5);
    EXPECT_EQ(hints.GetHintCount(), 1);
    EXPECT_FLOAT_EQ(hints.GetRechargeTimer(), 60.0f);
    hints.EnableHints(true);
    EXPECT_TRUE(hints.IsHintButtonEnabled());
    hints.UseHint();
    EXPECT_EQ(hints.GetHintCount(), 0);
    EXPECT_FLOAT_EQ(hints.GetRechargeTimer(), 0.0f);
    hints.EnableHints(true); // allowed, but no hint is ready
    EXPECT_FALSE(hints.IsHintButtonEnabled());
    hints.SetHintCount(-1);
    EXPECT_EQ(hints.GetHintCount(), 0);
    EXPECT_FLOAT_EQ(hints.GetRechargeTimer(), 0.0f);

    // segment = HintTime / Tag; an indicator without a positive Tag has one segment. A HintTime of 0 or
    // less, NaN or infinite draws no charge; a timer past HintTime (no hint can be ready with CountDefault
    // 0, so it keeps growing) or a segment too small for the float fills the row, never more.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float timer, hintTime;
        int tag, full;
        float fraction;
    };
    const Case cases[] = {
        {12, 20, 4, 2, 0.4f},  {13, 20, 4, 2, 0.6f},  {15, 20, 4, 3, 0.0f},   {20, 20, 4, 4, 0.0f},
        {0, 20, 4, 0, 0.0f},   {10, 20, 0, 0, 0.5f},  {10, 0, 4, 0, 0.0f},    {10, -5, 4, 0, 0.0f},
        {10, nan, 4, 0, 0.0f}, {nan, nan, 4, 0, 0.0f}, {10, inf, 4, 0, 0.0f}, {inf, inf, 4, 0, 0.0f},
        {10, -inf, 4, 0, 0.0f}, {1e30f, 20, 4, 4, nan}, {inf, 20, 4, 4, nan}, {5, 1e-39f, 4, 4, nan},
        {-3, 20, 4, 0, nan},
    };
    for (const Case& c : cases) {
        const CGamePanelStatic::Charge charge = CGamePanelStatic::ChargeOf(c.timer, c.hintTime, c.tag);
        EXPECT_EQ(charge.full, c.full) << c.timer << " " << c.hintTime << " " << c.tag;
        // NaN: a full or empty row, whose fraction the drawing does not use.
        if (!std::isnan(c.fraction)) {
            EXPECT_NEAR(charge.fraction, c.fraction, 1e-5f) << c.timer << " " << c.hintTime << " " << c.tag;
        }
    }
}

// A recharge timer from a save is held within 0 .. HintTime; with a HintTime of 0 or less, NaN or infinite
// (no charge time) it is 0.
TEST(HintCharge, ASavedTimerIsHeldWithinAnyHintTime)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        float saved, hintTime, held;
    } cases[] = {
        {30, 60, 30}, {1e30f, 60, 60}, {-4, 60, 0},  {nan, 60, 0},  {inf, 60, 60},    {30, 0, 0},
        {30, -5, 0},  {30, nan, 0},    {30, inf, 0}, {inf, inf, 0}, {nan, nan, 0},    {30, -inf, 0},
        {1e-39f, 60, 1e-39f},          {5, 1e-39f, 1e-39f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGamePanelStatic::HeldRechargeTimer(c.saved, c.hintTime), c.held) << c.saved << " " << c.hintTime;
}

// The recharge timer and the ready hints as a save holds them: the hints are taken as saved, the timer is
// held within 0 .. HintTime (60 s here), so that the charge row stays a row of at most Tag copies; a timer
// that is not finite refuses the save.
TEST_F(GamePanel, ASavedTimerIsHeldWithinTheHintTime)
{
    CGamePanelStatic& hints = panel().GetStaticPanel();
    const struct {
        float saved, timer;
        std::int32_t ready;
        bool refused = false;
    } cases[] = {
        {30.0f, 30.0f, 5},
        {1e30f, 60.0f, -7},
        {-4.0f, 0.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 2, true},
        {std::numeric_limits<float>::infinity(), 0.0f, 1, true},
    };
    for (const auto& c : cases) {
        Qorv::aSerialize::aSerializeUnit unit;
        unit.StartWrite();
        std::uint8_t mapPanel = 0;
        float timer = c.saved;
        std::int32_t ready = c.ready;
        unit.SerializeBytes(&mapPanel, 1);
        unit.SerializeBytes(&timer, 4);
        unit.SerializeBytes(&ready, 4);
        if (const auto child = unit.GetChildSystem(L"")) {
            std::uint8_t version = 0;
            child->SerializeBytes(&version, 1);
            hints.GetTasks().Serialize(*child, version);
        }
        float pulse = 0.0f;
        std::uint8_t flash = 0;
        unit.SerializeBytes(&pulse, 4);
        unit.SerializeBytes(&flash, 1);
        unit.Finish();
        unit.StartRead();
        if (c.refused) {
            EXPECT_THROW(hints.Serialize(unit, 0), Qorv::aSerialize::aSerializeException) << c.saved;
            continue;
        }
        hints.Serialize(unit, 0);
        unit.Finish();
        EXPECT_FLOAT_EQ(hints.GetRechargeTimer(), c.timer) << c.saved;
        EXPECT_EQ(hints.GetHintCount(), c.ready) << c.saved;
    }
}

TEST_F(GamePanel, TheDynamicPanelRestsAtMinusEightAndOpensUnderTheMouse)
{
    panel().Reset(false);
    panel().Show();
    CGamePanelDynamic& strip = panel().GetDynamicPanel();
    Qorv::GUI::Widget* window = W(L"GamePanelDynamic");
    EXPECT_EQ(window->GetY(), -8);
    EXPECT_EQ(strip.GetTab(), CGamePanelDynamic::TAB_INVENTORY);
    EXPECT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_HIDDEN);
    EXPECT_TRUE(strip.IsSliding());

    MoveTo(500, 300);
    Frame(0.02f);
    EXPECT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_HIDDEN);
    MoveTo(600, 764); // on the 8 pixels that show
    Frame(0.02f);
    EXPECT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_OPENING);
    for (int i = 0; i < 200 && strip.IsSliding(); ++i)
        Frame(0.02f);
    EXPECT_EQ(window->GetY(), -96);
    EXPECT_FALSE(strip.IsSliding());

    // No task list: it closes WaitCloseTime (3 s) after the mouse left it.
    MoveTo(500, 300);
    int frames = 0;
    while (strip.GetSlideState() == CGamePanelDynamic::SLIDE_SHOWN && frames < 1000) {
        Frame(0.02f);
        ++frames;
    }
    EXPECT_NEAR(frames * 0.02f, 3.0f, 0.03f);
    for (int i = 0; i < 200 && strip.GetSlideState() != CGamePanelDynamic::SLIDE_HIDDEN; ++i)
        Frame(0.02f);
    EXPECT_EQ(window->GetY(), -8);

    // A move that crosses the strip's top edge between two frames opens it, though no frame saw the
    // mouse on it.
    MoveTo(100, 740);
    Frame(0.02f);
    MoveTo(1000, 766);
    Frame(0.02f);
    EXPECT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_OPENING);
}

// A fresh panel remembers the mouse at (-1, -1): the first move is a path from there, and one that crosses
// the strip's top edge and ends beside the strip opens it.
TEST_F(GamePanel, TheFirstMoveIsAPathFromTheCorner)
{
    panel().Reset(false);
    panel().Show();
    CGamePanelDynamic& strip = panel().GetDynamicPanel();
    ASSERT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_HIDDEN);
    MoveTo(800, 767); // beside the strip (its right edge at 794), across its top edge at y 760
    Frame(0.02f);
    EXPECT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_OPENING);
}

// The frame in which the hide timer starts the close does not remember the mouse: the next frame's path
// runs from the frame before, and one that crosses the strip's top edge opens it again.
TEST_F(GamePanel, TheFrameThatStartsTheCloseKeepsTheMouseOfTheFrameBefore)
{
    panel().Reset(false);
    panel().Show();
    CGamePanelDynamic& strip = panel().GetDynamicPanel();
    strip.ShowInventoryTab();
    for (int i = 0; i < 200 && strip.GetSlideState() != CGamePanelDynamic::SLIDE_SHOWN; ++i)
        Frame(0.02f);
    ASSERT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_SHOWN);
    // Off the strip every frame, on either side of its top edge in turn (no path is tested while shown).
    for (int i = 0; i < 1000 && strip.GetSlideState() == CGamePanelDynamic::SLIDE_SHOWN; ++i) {
        MoveTo(i % 2 ? 600 : 800, i % 2 ? 300 : 767);
        Frame(0.02f);
    }
    ASSERT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_CLOSING);
    Frame(0.02f); // the mouse rests where the close began
    EXPECT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_OPENING);
}

TEST_F(GamePanel, SlideOnlyModeRunsTheHideTimerAndNeverOpens)
{
    panel().Reset(false);
    panel().Show();
    panel().SetMode(CDialogSpyGamePanel::MODE_BLOCKED);
    CGamePanelDynamic& strip = panel().GetDynamicPanel();
    MoveTo(600, 764);
    for (int i = 0; i < 10; ++i)
        Frame(0.02f);
    EXPECT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_HIDDEN);

    strip.ShowInventoryTab(); // an explicit tab opens it even now
    strip.SetTab(CGamePanelDynamic::TAB_INVENTORY);
    EXPECT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_OPENING);
    for (int i = 0; i < 200 && strip.GetSlideState() == CGamePanelDynamic::SLIDE_OPENING; ++i)
        Frame(0.02f);
    ASSERT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_SHOWN);
    MoveTo(600, 700); // over the open panel: the timer runs anyway
    for (int i = 0; i < 151; ++i)
        Frame(0.02f);
    EXPECT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_CLOSING);
}

TEST_F(GamePanel, TheSkipButtonChargesThenBecomesReady)
{
    cRoomButtons& buttons = panel().GetRoomButtons();
    panel().Show();
    EXPECT_FLOAT_EQ(buttons.GetSkipDelay(), 30.0f);
    buttons.Show(true, 30.0f); // the delay must be strictly below the elapsed time
    EXPECT_FALSE(buttons.IsSkipEnabled());
    buttons.Show(true, 0.0f);

    float elapsed = 0.0f;
    buttons.Update(15.0f, &elapsed, false, false);
    EXPECT_FLOAT_EQ(elapsed, 15.0f);
    EXPECT_EQ(buttons.GetFillWidth(), 60); // half of the 120-px disabled image
    EXPECT_FLOAT_EQ(W(L"Skip")->GetAlpha(true), 0.0f);
    EXPECT_TRUE(W(L"skip_text")->IsVisible(true));
    EXPECT_FALSE(buttons.IsSkipEnabled());

    buttons.Update(5.0f, &elapsed, true, false); // blocked, no speech: the charge waits
    EXPECT_FLOAT_EQ(elapsed, 15.0f);

    buttons.Update(15.0f, &elapsed, false, false);
    EXPECT_FLOAT_EQ(elapsed, 30.0f);
    EXPECT_FALSE(buttons.IsSkipEnabled());
    buttons.Update(0.02f, &elapsed, false, false); // the first update at the delay: ready at once
    EXPECT_TRUE(buttons.IsSkipEnabled());
    EXPECT_EQ(buttons.GetFillWidth(), 0) << "the frame it charges has no fill";
    EXPECT_FLOAT_EQ(W(L"Skip")->GetAlpha(true), 1.0f);
    EXPECT_FALSE(W(L"skip_text")->IsVisible(true));
    ASSERT_NE(buttons.GetParticles(), nullptr);
    EXPECT_TRUE(buttons.GetParticles()->IsEmitting()) << "the sparkle starts when the button charges";

    // A sparkle that has stopped (as a finite one does) is not started again while the button stays ready.
    auto* sparkle = const_cast<Qorv::aParticlesGroup*>(buttons.GetParticles());
    sparkle->StopEmission();
    for (int frame = 0; frame < 5; ++frame)
        buttons.Update(0.02f, &elapsed, false, false);
    EXPECT_FALSE(sparkle->IsEmitting());
    EXPECT_TRUE(buttons.IsSkipEnabled());
    EXPECT_EQ(buttons.GetFillWidth(), 120) << "a ready button goes on to the fill";

    // The whole skip panel counts as the panel's, even with the other panels hidden.
    panel().GetStaticPanel().Hide();
    panel().GetDynamicPanel().Hide();
    const Qorv::aShortRect rect = W(L"SkipBtnPanel")->GetScreenRect();
    EXPECT_TRUE(panel().HitTest(rect.x + rect.width - 1, rect.y + rect.height - 1));
    EXPECT_FALSE(panel().HitTest(rect.x + rect.width, rect.y));
}

TEST_F(GamePanel, SaveAndLoadKeepVisibilityAndTheModeButNotItsBlockers)
{
    panel().Reset(false);
    panel().Show();
    panel().SetMode(CDialogSpyGamePanel::MODE_HOLDING_ITEM);
    panel().GetStaticPanel().SetFlashForMap(true);
    Qorv::aSerialize::aSerializeUnit unit;
    unit.StartWrite();
    panel().Serialize(unit, 0);
    unit.Finish();

    panel().Hide();
    panel().SetMode(CDialogSpyGamePanel::MODE_NONE);
    panel().GetStaticPanel().SetFlashForMap(false);
    unit.StartRead();
    panel().Serialize(unit, 0);
    unit.Finish();
    EXPECT_TRUE(W(L"SpyGameInterface")->IsVisible(true));
    EXPECT_EQ(panel().GetMode(), CDialogSpyGamePanel::MODE_HOLDING_ITEM);
    // The mode comes back as a number: the blockers keep the visibility they had.
    EXPECT_FALSE(W(L"GamePanelBlockerL")->IsVisible(true));
    EXPECT_FALSE(W(L"GamePanelBlocker")->IsVisible(true));
    EXPECT_TRUE(panel().IsFlashForMap());
    // The panel was hidden at rest when saved: applying its tab opens it.
    EXPECT_EQ(panel().GetDynamicPanel().GetSlideState(), CGamePanelDynamic::SLIDE_OPENING);
}

TEST_F(GamePanel, DrawsItsPanelsAndTheHintCharge)
{
    panel().Reset(false);
    panel().Show();
    panel().SetMode(CDialogSpyGamePanel::MODE_NONE);
    Frame(0.02f);
    Render();
    // The hint indicator at (854, 738), 30 px per segment; no charge yet: the right panel's gradient.
    const uint32_t empty = PixelAt(854 + 10, 738 + 8);
    panel().GetStaticPanel().SetHintCount(1); // a ready hint shows all four segments
    Render();
    for (int segment = 0; segment < 4; ++segment)
        EXPECT_TRUE(QorvTest::ColorNear(PixelAt(854 + 30 * segment + 10, 738 + 8), 0xFF40C0FFu))
            << segment << std::hex << " " << PixelAt(854 + 30 * segment + 10, 738 + 8);
    EXPECT_FALSE(QorvTest::ColorNear(empty, 0xFF40C0FFu));
    // The left panel's frame at its top-left corner.
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(0, 668 + 40), 0xFFD8B25Au)) << std::hex << PixelAt(0, 708);
    EXPECT_EQ(panel().GetState(), CDialogBase::STATE_SHOWN);
}

// The charge row draws no more copies than can show: with a ready hint (a full row) a huge indicator "Tag"
// draws the copies that start left of the screen's right edge (854 + 30 k below 1024: six), the last of
// them showing the segment; Tag 4 draws its four as before, Tag 7 all but the one past the edge.
TEST_F(GamePanel, AHugeIndicatorTagDrawsOnlyTheCopiesThatCanShow)
{
    panel().Reset(false);
    panel().Show();
    panel().SetMode(CDialogSpyGamePanel::MODE_NONE);
    panel().GetStaticPanel().SetHintCount(1);
    Frame(0.02f);
    // The copies drawn on the indicator's row (y 738; the hidden indicator itself draws nothing).
    const auto copies = [&] {
        Qorv::Platform::Test::ClearRecordedDraws();
        Qorv::Platform::Test::RecordDraws(true);
        Render();
        Qorv::Platform::Test::RecordDraws(false);
        int drawn = 0;
        for (const auto& draw : Qorv::Platform::Test::RecordedDraws())
            drawn += !draw.vertices.empty() && draw.vertices[0].y == 738.0f && draw.vertices[0].x >= 854.0f;
        Qorv::Platform::Test::ClearRecordedDraws();
        return drawn;
    };
    const struct {
        int tag, drawn;
    } cases[] = {{4, 4}, {7, 6}, {100000, 6}, {100000000, 6}};
    for (const auto& c : cases) {
        W(L"HintIndicator")->SetTag(c.tag);
        ASSERT_EQ(copies(), c.drawn) << c.tag;
        EXPECT_EQ(QorvTest::ColorNear(PixelAt(854 + 30 * 5 + 10, 738 + 8), 0xFF40C0FFu), c.tag >= 6)
            << c.tag << std::hex << " " << PixelAt(1014, 746);
    }
}

TEST_F(GamePanel, TheMapButtonGlowsUnlessHoveredOrDisabled)
{
    panel().Reset(false);
    panel().Show();
    panel().SetMode(CDialogSpyGamePanel::MODE_NONE);
    panel().EnableMapButton(true);
    MoveTo(500, 300);
    Frame(0.5f); // the pulse at its peak: the glow at half strength
    // BtnMap at (150, 698); the middle of its picture.
    const int x = 150 + 30, y = 698 + 30;
    const auto pixel = [&](bool flash) {
        panel().SetFlashForMap(flash);
        Render();
        return PixelAt(x, y);
    };
    const uint32_t plain = pixel(false);
    EXPECT_TRUE(QorvTest::ColorNear(plain, 0xFF8FB8D8u)) << std::hex << plain; // the triangle on the disc
    const uint32_t glowing = pixel(true);
    EXPECT_GT(glowing & 0xFF0000u, plain & 0xFF0000u) << std::hex << plain << " " << glowing;

    panel().EnableMapButton(false);
    EXPECT_TRUE(QorvTest::ColorNear(pixel(true), pixel(false))) << "disabled";
    panel().EnableMapButton(true);
    MoveTo(x, y);
    input->Update();
    gui->Update(0.0f);
    EXPECT_TRUE(QorvTest::ColorNear(pixel(true), pixel(false))) << "hovered";
}

// A click scrolls one cell and the row slides the 80 px back at 400 px per second: after a left scroll the
// new first item slides in from the left, after a right one the row starts 80 px to the right. A click
// where there is nothing more to show changes nothing.
TEST_F(DemoStrip, ArrowsScrollOneCellAndTheRowSlidesBack)
{
    ASSERT_EQ(inventory.GetItems().size(), 7u);
    ASSERT_EQ(inventory.GetVisibleCells(), 6);
    ASSERT_EQ(inventory.GetFirstIndex(), 1u);
    EXPECT_EQ(key->GetPos().x, CellX(key, 5));

    Click(L"ArrowLeft");
    inventory.Update(0.1f);
    Drawn();
    EXPECT_EQ(inventory.GetFirstIndex(), 0u);
    EXPECT_FLOAT_EQ(inventory.GetScrollOffset(), -40.0f);
    EXPECT_FLOAT_EQ(rope->GetPos().x, CellX(rope, 0) - 40.0f) << "sliding in from the left";
    inventory.Update(0.15f);
    EXPECT_EQ(inventory.GetScrollOffset(), 0.0f);
    EXPECT_FLOAT_EQ(rope->GetPos().x, CellX(rope, 0));
    Click(L"ArrowLeft");
    inventory.Update(0.1f);
    Drawn();
    EXPECT_EQ(inventory.GetFirstIndex(), 0u) << "nothing more on the left";
    EXPECT_EQ(inventory.GetScrollOffset(), 0.0f);

    Click(L"ArrowRight");
    inventory.Update(0.05f);
    Drawn();
    EXPECT_EQ(inventory.GetFirstIndex(), 1u);
    EXPECT_FLOAT_EQ(inventory.GetScrollOffset(), 60.0f);
    EXPECT_FLOAT_EQ(key->GetPos().x, CellX(key, 5) + 60.0f) << "the row starts to the right";
    inventory.Update(0.2f);
    EXPECT_FLOAT_EQ(key->GetPos().x, CellX(key, 5));
    Click(L"ArrowRight");
    inventory.Update(0.1f);
    Drawn();
    EXPECT_EQ(inventory.GetFirstIndex(), 1u) << "the last item shows already";
    for (const std::wstring& line : log.errors)
        EXPECT_EQ(line.find(L"CInventory"), std::wstring::npos) << Qorv::Platform::ToUtf8(line);
}

// Drawn with the panel out, the item sliding out on the left after a right scroll is cut at the strip's
// left edge: half-way, the rope (a disc around x - 3 of the strip) shows inside the strip and not left of it.
TEST_F(DemoStrip, TheItemSlidingOutIsClippedAtTheStripsEdge)
{
    panel().Reset(false);
    panel().Show();
    panel().SetMode(CDialogSpyGamePanel::MODE_NONE);
    panel().SetInventory(&inventory);
    CGamePanelDynamic& strip = panel().GetDynamicPanel();
    MoveTo(600, 764);
    for (int i = 0; i < 200 && strip.GetSlideState() != CGamePanelDynamic::SLIDE_SHOWN; ++i)
        Frame(0.02f);
    ASSERT_EQ(strip.GetSlideState(), CGamePanelDynamic::SLIDE_SHOWN);
    Click(L"ArrowLeft");
    inventory.Update(0.5f);
    Drawn();
    ASSERT_EQ(inventory.GetFirstIndex(), 0u);
    Click(L"ArrowRight");
    inventory.Update(0.1f); // offset 40: the rope's disc centre 43 px left of its resting place
    Drawn();
    ASSERT_FLOAT_EQ(inventory.GetScrollOffset(), 40.0f);
    const int edge = inventory.GetStripRect().x;
    const int y = inventory.GetStripRect().y + inventory.GetStripRect().height / 2;
    Render();
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(edge + 5, y), 0xFFB89A60u)) << std::hex << PixelAt(edge + 5, y);
    EXPECT_FALSE(QorvTest::ColorNear(PixelAt(edge - 12, y), 0xFFB89A60u)) << std::hex << PixelAt(edge - 12, y);
}

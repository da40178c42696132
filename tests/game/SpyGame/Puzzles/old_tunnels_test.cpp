// The old tunnels on the headless engine: the start stack's geometry, the settings it reads, the tower
// played by the mouse to the win, the manhole, the refused drops, the skip and the saved state.
#include "game/SpyGame/Puzzles/TheOldTunnels.h"
#include "room_input_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using RoomInput::Lines;

// The room under test; the tests choose the item under the cursor.
class TunnelsProbe : public TheOldTunnels {
public:
    static std::wstring GetClassStaticName() { return L"TunnelsProbe"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Focus(CSpyItem* item) { mFocusedItem = item; }
};
const bool tunnelsProbeRegistered = RegisterRoomClass<TunnelsProbe>(TunnelsProbe::GetClassStaticName());

// Four places 100 x 40 in a row; boxes of widths 80, 60, 40, 21 and heights 30, 25, 20, 15 drawn for places
// 1 to 3 ("BOX<place><size>"), none for place 4; a shadow for each box standing on its bare place.
constexpr int kPlaceY = 200;
int PlaceX(int place)
{
    return 150 * place;
}
constexpr int kWidths[] = {0, 80, 60, 40, 21};
constexpr int kHeights[] = {0, 30, 25, 20, 15};
constexpr std::uint32_t kGreen = 0xFF00C000u;

std::wstring Name(const wchar_t* prefix, int a, int b = -1)
{
    return prefix + std::to_wstring(a) + (b < 0 ? L"" : std::to_wstring(b));
}

const wchar_t* const kScript = L"void GameWin\r\n{\r\n\tLog(GameWin)\r\n}\r\n"
                               L"void ManholeUnlock\r\n{\r\n\tLog(ManholeUnlock)\r\n}\r\n"
                               L"void ManholeLock\r\n{\r\n\tLog(ManholeLock)\r\n}\r\n"
                               L"Room ExecAllAA\r\n{\r\n\tLog(ExecAllAA)\r\n}\r\n";
// The walk reaches BOX3<b> through BOX11 and BOX21.
const wchar_t* const kMargins = L"BOX11 = 0, 0\r\nBOX21 = 0, 0\r\nBOX31 = 2, 3\r\nBOX32 = 1, 1\r\n";

class OldTunnels : public RoomInput::RoomEnv {
protected:
    // Writes the room "Tunnels" with the settings given, loads, resets and enters it, and runs "StartPuzzle".
    TunnelsProbe& Enter(const std::wstring& settings = L"startPlace = PLACE3\r\notherPlaces = PLACE2, PLACE4\r\n"
                                                       L"finishPlace = PLACE1\r\n" + std::wstring(kMargins),
                        const std::wstring& roomExt = L"")
    {
        std::wstring layouts, items;
        for (int p = 1; p <= 4; ++p) {
            layouts += Name(L"place", p) + L" {X=" + std::to_wstring(PlaceX(p)) + L", Y=" + std::to_wstring(kPlaceY) +
                       L", Width=100, Height=40}\r\n";
            items += L"[" + Name(L"PLACE", p) + L"]\r\nObject=" + Name(L"place", p) + L"\r\n";
        }
        for (int p = 1; p <= 3; ++p)
            for (int s = 1; s <= 4; ++s) {
                const std::wstring at = L"{X=" + std::to_wstring(PlaceX(p) + 100 * s) + L", Y=" + std::to_wstring(400 + 50 * p);
                const std::wstring size = L", Width=" + std::to_wstring(kWidths[s]) + L", Height=" + std::to_wstring(kHeights[s]) + L"}";
                layouts += Name(L"box", p, s) + L" " + at + size + L"\r\n";
                layouts += Name(L"sh", p, s) + L" {X=" + std::to_wstring(PlaceX(p) + 100 * s + 1) + L", Y=" +
                           std::to_wstring(400 + 50 * p + 7) + L", Width=10, Height=4}\r\n";
                items += L"[" + Name(L"BOX", p, s) + L"]\r\nObject=" + Name(L"box", p, s) + L"\r\nGroup=BOX\r\nVisible=0\r\n";
                items += L"[#SH_" + Name(L"BOX", p, s) + L"_1]\r\nObject=" + Name(L"sh", p, s) + L"\r\n";
            }
        // The manhole cover, after which the previews are drawn; the boxes' pictures are green.
        layouts += L"sewer_closed {X=0, Y=0}\r\n";
        items += L"[SEWER_CLOSED]\r\nObject=sewer_closed\r\n";
        data->Png("_Locations/House/Hall/Images/sewer_closed.png", 4, 4, std::vector<std::uint32_t>(16, 0xFF404040u));
        for (int p = 1; p <= 3; ++p)
            for (int s = 1; s <= 4; ++s)
                data->Png("_Locations/House/Hall/Images/" + std::string("box") + char('0' + p) + char('0' + s) + ".png",
                          kWidths[s], kHeights[s],
                          std::vector<std::uint32_t>(static_cast<std::size_t>(kWidths[s] * kHeights[s]), kGreen));
        moreLayouts = layouts;
        moreItems = items;
        data->Text("_Investigations/Case/Hall/room_ext.ini", roomExt);
        auto& room = dynamic_cast<TunnelsProbe&>(
            LoadHall(TunnelsProbe::GetClassStaticName(), kScript, RoomInput::kItemsExt, L"\r\n[Settings]\r\n" + settings));
        room.RunUserFuncFromCode(L"StartPuzzle");
        MouseAt(0, 0, Qorv::aInputServer::STATE_UP);
        log.Clear();
        return room;
    }

    static CSpyItem* Item(TunnelsProbe& room, const std::wstring& name) { return room.GetItems().GetItemConst(name, false); }

    // A press of the left button with the item under the cursor at its centre (its own centre by default).
    void PressOn(TunnelsProbe& room, CSpyItem* item)
    {
        const Qorv::aVector2 at = item->GetPos() + Qorv::aVector2(item->GetWidth() * 0.5f, item->GetHeight() * 0.5f);
        room.Focus(item);
        MouseAt(static_cast<int>(at.x), static_cast<int>(at.y), Qorv::aInputServer::STATE_PRESSED);
        if (room.GetHeldItem())
            room.ProcessMouseWithItem(0.02f);
        else
            room.ProcessMouse(0.02f);
        MouseAt(static_cast<int>(at.x), static_cast<int>(at.y), Qorv::aInputServer::STATE_UP);
    }

    // Lifts the top box of one place and presses on the other.
    void Move(TunnelsProbe& room, int from, int to)
    {
        CSpyItem* source = Item(room, Name(L"PLACE", from));
        CSpyItem* top = room.GetTopBox(source);
        ASSERT_NE(top, nullptr) << from;
        PressOn(room, top);
        ASSERT_EQ(room.GetHeldItem(), top);
        PressOn(room, Item(room, Name(L"PLACE", to)));
    }

    static std::vector<std::wstring> StackOf(TunnelsProbe& room, int place)
    {
        std::vector<std::wstring> names;
        if (const TheOldTunnels::Stack* boxes = room.GetPlaceBoxesByNumber(place))
            for (const CSpyItem* box : *boxes)
                names.push_back(box->GetName());
        return names;
    }
};

std::vector<std::pair<int, int>> TowerMoves()
{
    std::vector<std::pair<int, int>> moves;
    auto move = [&moves](auto&& self, int n, int from, int to, int via) -> void {
        if (n == 0) return;
        self(self, n - 1, from, via, to);
        moves.emplace_back(from, to);
        self(self, n - 1, via, to, from);
    };
    move(move, 4, 3, 1, 2);
    return moves;
}

} // namespace

// The start stack on PLACE3 (at 450, 200; 100 x 40): each box centred, the lowest one's visible bottom at
// three quarters of the place, each further box on the visible top of the one below; shadows under boxes on
// the bare place only.
TEST_F(OldTunnels, TheStartStackRestsEachBoxOnTheVisibleTopOfTheOneBelow)
{
    TunnelsProbe& room = Enter();
    struct Case {
        const wchar_t* box;
        float x, y;
    };
    // y = 230 - height + bottom margin - the visible heights below (30 - 5, then 25 - 2, then 20 - 0).
    const Case cases[] = {{L"BOX31", 460.0f, 203.0f}, {L"BOX32", 470.0f, 181.0f}, {L"BOX33", 480.0f, 162.0f},
                          {L"BOX34", 489.5f, 147.0f}};
    for (const Case& c : cases) {
        CSpyItem* box = Item(room, c.box);
        EXPECT_FLOAT_EQ(box->GetPos().x, c.x) << c.box;
        EXPECT_FLOAT_EQ(box->GetPos().y, c.y) << c.box;
        EXPECT_TRUE(box->IsVisible()) << c.box;
    }
    EXPECT_EQ(StackOf(room, 3), (std::vector<std::wstring>{L"BOX31", L"BOX32", L"BOX33", L"BOX34"}));
    EXPECT_TRUE(StackOf(room, 1).empty());
    EXPECT_EQ(room.GetPlaces().size(), 4u);
    EXPECT_EQ(room.GetPlaceTargets().size(), 4u);
    EXPECT_TRUE(Item(room, L"#SH_BOX31_1")->IsVisible());
    EXPECT_FLOAT_EQ(Item(room, L"#SH_BOX31_1")->GetPos().x, 461.0f);
    EXPECT_FLOAT_EQ(Item(room, L"#SH_BOX31_1")->GetPos().y, 210.0f);
    EXPECT_FALSE(Item(room, L"#SH_BOX32_1")->IsVisible()) << "standing on a box: no such shadow";
    EXPECT_FALSE(Item(room, L"BOX11")->IsVisible());
    EXPECT_FALSE(room.IsManholeUnlocked());

    // A second reset builds the same places and stack.
    room.Reset(true);
    EXPECT_EQ(room.GetPlaces().size(), 4u);
    EXPECT_EQ(StackOf(room, 3).size(), 4u);
    EXPECT_FLOAT_EQ(Item(room, L"BOX34")->GetPos().y, 147.0f);
}

// The margins walk stops at the first gap at b = 1; every value needs two numbers.
TEST_F(OldTunnels, TheMarginsWalkEndsAtTheFirstMissingFirstSize)
{
    TunnelsProbe& room = Enter(L"startPlace = PLACE3\r\nfinishPlace = PLACE1\r\nBOX11 = 1, 2\r\nBOX12 = 3, 4\r\n"
                               L"BOX21 = 5\r\nBOX41 = 7, 8\r\n");
    room.Reset(true);
    EXPECT_EQ(room.GetMarginsMap().size(), 2u);
    EXPECT_FLOAT_EQ(room.GetBoxMargins(L"BOX12").top, 3.0f);
    EXPECT_FLOAT_EQ(room.GetBoxMargins(L"BOX12").bottom, 4.0f);
    EXPECT_FLOAT_EQ(room.GetBoxMargins(L"BOX41").top, 0.0f) << "after the gap at BOX31";
    EXPECT_EQ(RoomInput::Lines(log.errors.begin(), log.errors.end()),
              (Lines{L"TheOldTunnels::Reset(). Room \"Hall\", margins BOX21 must give two numbers, top and bottom"}));
    EXPECT_EQ(room.GetPlaces().size(), 2u) << "no other places";
}

// Only a place the room lacks leaves the room without places; any item of the room may be a place, a name
// shorter than six characters having no number (so no box pictures).
TEST_F(OldTunnels, OnlyAPlaceTheRoomLacksLeavesNoPlaces)
{
    const std::wstring cases[] = {
        L"startPlace = PLACE3\r\notherPlaces = PLACE2, PLACE9\r\nfinishPlace = PLACE1\r\n",
        L"otherPlaces = PLACE2\r\nfinishPlace = PLACE1\r\n",
    };
    for (const std::wstring& settings : cases) {
        TunnelsProbe& room = Enter(settings);
        room.Reset(true);
        Lines seen;
        for (const std::wstring& line : log.errors)
            if (line.find(L"Cannot find item") == std::wstring::npos) seen.push_back(line);
        EXPECT_EQ(seen, (Lines{L"Incorrect place name."})) << settings;
        EXPECT_TRUE(room.GetPlaces().empty());
        EXPECT_EQ(room.FindPlaceAt(PlaceX(3) + 50, kPlaceY + 20), nullptr);
        TearDown();
        SetUp();
    }
    TunnelsProbe& room = Enter(L"startPlace = PLACE3\r\nfinishPlace = Chest\r\n");
    room.Reset(true);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    ASSERT_EQ(room.GetPlaces().size(), 2u);
    EXPECT_EQ(room.GetPlaces()[1]->GetName(), L"Chest");
    EXPECT_EQ(TheOldTunnels::PlaceNumber(L"Chest"), -1);
    EXPECT_EQ(TheOldTunnels::PlaceNumber(L"PLACE12"), 1);
    EXPECT_EQ(TheOldTunnels::PlaceNumber(L"PLACE_"), 0);
}

// Not in normal mode there is no puzzle: no places, no start stack.
TEST_F(OldTunnels, OutOfNormalModeTheRoomHasNoPuzzle)
{
    TunnelsProbe& room = Enter(L"startPlace = PLACE3\r\nfinishPlace = PLACE1\r\n", L"[Settings]\r\nisNormalMode=0\r\n");
    EXPECT_FALSE(room.IsNormalMode());
    EXPECT_TRUE(room.GetPlaces().empty());
    EXPECT_TRUE(StackOf(room, 3).empty());
    EXPECT_FALSE(Item(room, L"BOX31")->IsVisible());
}

// The fifteen moves of the tower bring the four boxes to PLACE1; "GameWin" runs once, after the last move;
// from then on a click lifts nothing.
TEST_F(OldTunnels, TheTowerMovesWinOnceAndThenNothingLifts)
{
    TunnelsProbe& room = Enter();
    const auto moves = TowerMoves();
    ASSERT_EQ(moves.size(), 15u);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        Move(room, moves[i].first, moves[i].second);
        ASSERT_EQ(room.GetHeldItem(), nullptr) << "move " << i;
        ASSERT_EQ(room.IsWon(), i + 1 == moves.size()) << "move " << i;
    }
    EXPECT_TRUE(room.IsWon());
    EXPECT_FALSE(room.GetFlags().solveButton);
    EXPECT_EQ(StackOf(room, 1), (std::vector<std::wstring>{L"BOX11", L"BOX12", L"BOX13", L"BOX14"}));
    for (const wchar_t* box : {L"BOX11", L"BOX12", L"BOX13", L"BOX14"})
        EXPECT_TRUE(Item(room, box)->IsVisible()) << box;
    for (const wchar_t* box : {L"BOX31", L"BOX24", L"BOX34"})
        EXPECT_FALSE(Item(room, box)->IsVisible()) << box;
    Lines script = RunScript(room);
    EXPECT_EQ(std::count(script.begin(), script.end(), L"GameWin"), 1);

    PressOn(room, Item(room, L"BOX14"));
    EXPECT_EQ(room.GetHeldItem(), nullptr);
    EXPECT_EQ(StackOf(room, 1).size(), 4u);
}

// A box is refused on a box no larger than itself (it stays on the cursor); an empty place always takes
// one. The empty finish place runs "ManholeUnlock" on each click; a box put there runs "ManholeLock";
// lifting its last box runs "ManholeUnlock" in the same click.
TEST_F(OldTunnels, TheSizeRuleAndTheManhole)
{
    TunnelsProbe& room = Enter();
    PressOn(room, Item(room, L"PLACE1"));
    PressOn(room, Item(room, L"PLACE1"));
    EXPECT_EQ(RunScript(room), (Lines{L"ManholeUnlock", L"ManholeUnlock"}));
    EXPECT_TRUE(room.IsManholeUnlocked());
    EXPECT_FALSE(room.GetFlags().solveButton) << "nothing lifted yet";

    Move(room, 3, 1); // BOX34 onto the empty finish place
    EXPECT_EQ(StackOf(room, 1), std::vector<std::wstring>{L"BOX14"});
    EXPECT_EQ(RunScript(room), Lines{L"ManholeLock"});
    EXPECT_FALSE(room.IsManholeUnlocked());
    EXPECT_TRUE(room.GetFlags().solveButton) << "the first lift offers the skip";

    PressOn(room, Item(room, L"BOX33"));
    ASSERT_EQ(room.GetHeldItem(), Item(room, L"BOX33"));
    PressOn(room, Item(room, L"PLACE1"));
    EXPECT_EQ(room.GetHeldItem(), Item(room, L"BOX33")) << "refused on the smaller BOX14";
    EXPECT_EQ(StackOf(room, 1), std::vector<std::wstring>{L"BOX14"});
    EXPECT_EQ(room.GetDropTarget().mayNotDrop, Item(room, L"BOX33"));
    // The red silhouette rests on the top box: BOX14's y + 0 - 20 + 0.
    EXPECT_FLOAT_EQ(room.GetDropTarget().position.y, Item(room, L"BOX14")->GetPos().y - 20.0f);
    // The place targets follow the places' order 3, 2, 4, 1: every place shows its preview.
    const auto& targets = room.GetPlaceTargets();
    EXPECT_EQ(targets[0].mayDrop, Item(room, L"BOX33")) << "onto the larger BOX32";
    EXPECT_EQ(targets[1].mayDrop, Item(room, L"BOX33"));
    EXPECT_EQ(targets[3].mayNotDrop, Item(room, L"BOX33"));
    EXPECT_FLOAT_EQ(targets[1].position.y, 230.0f - 20.0f);
    RunScript(room);

    PressOn(room, Item(room, L"PLACE2"));
    EXPECT_EQ(room.GetHeldItem(), nullptr);
    EXPECT_EQ(StackOf(room, 2), std::vector<std::wstring>{L"BOX23"});
    EXPECT_TRUE(Item(room, L"BOX23")->IsVisible());
    EXPECT_FALSE(Item(room, L"BOX33")->IsVisible());
    EXPECT_EQ(targets[0].mayDrop, nullptr) << "the previews end with the drop";
    EXPECT_TRUE(RunScript(room).empty());

    PressOn(room, Item(room, L"BOX14"));
    EXPECT_EQ(room.GetHeldItem(), Item(room, L"BOX14"));
    EXPECT_EQ(RunScript(room), Lines{L"ManholeUnlock"});
}

// With empty hands the top box under the cursor is highlighted; moving straight onto another stack's top
// box moves the highlight; a lower box or the place itself highlights nothing.
TEST_F(OldTunnels, OnlyTheTopBoxUnderTheCursorIsHighlighted)
{
    TunnelsProbe& room = Enter();
    Move(room, 3, 1);
    auto hoverOver = [&](const wchar_t* name) {
        CSpyItem* item = Item(room, name);
        const Qorv::aVector2 at = item->GetCenter();
        room.Focus(item);
        MouseAt(static_cast<int>(at.x), static_cast<int>(at.y), Qorv::aInputServer::STATE_UP);
        room.ProcessMouse(0.02f);
    };
    hoverOver(L"BOX33");
    EXPECT_EQ(room.GetHoveredBox(), Item(room, L"BOX33"));
    EXPECT_TRUE(Item(room, L"BOX33")->IsHighlight());
    hoverOver(L"BOX14");
    EXPECT_EQ(room.GetHoveredBox(), Item(room, L"BOX14"));
    EXPECT_TRUE(Item(room, L"BOX14")->IsHighlight());
    EXPECT_FALSE(Item(room, L"BOX33")->IsHighlight());
    hoverOver(L"BOX32");
    EXPECT_EQ(room.GetHoveredBox(), nullptr);
    EXPECT_FALSE(Item(room, L"BOX14")->IsHighlight());
}

// The skip leaves the hover highlight as it stands.
TEST_F(OldTunnels, TheSkipLeavesTheHoveredBoxHighlighted)
{
    TunnelsProbe& room = Enter();
    room.InitAfterResources();
    Move(room, 3, 1);
    CSpyItem* top = Item(room, L"BOX33");
    room.Focus(top);
    MouseAt(static_cast<int>(top->GetCenter().x), static_cast<int>(top->GetCenter().y), Qorv::aInputServer::STATE_UP);
    room.ProcessMouse(0.02f);
    ASSERT_EQ(room.GetHoveredBox(), top);
    room.SkipPuzzle();
    EXPECT_TRUE(room.IsWon());
    EXPECT_EQ(room.GetHoveredBox(), top);
    EXPECT_TRUE(top->IsHighlight());
}

// A place without a picture of the box would lose it: the drop is refused, logged, and the box stays held.
TEST_F(OldTunnels, ADropWithoutThePlacesPictureKeepsTheBoxHeld)
{
    TunnelsProbe& room = Enter();
    PressOn(room, Item(room, L"BOX34"));
    ASSERT_EQ(room.GetHeldItem(), Item(room, L"BOX34"));
    log.Clear();
    PressOn(room, Item(room, L"PLACE4"));
    EXPECT_EQ(room.GetHeldItem(), Item(room, L"BOX34"));
    EXPECT_TRUE(StackOf(room, 4).empty());
    EXPECT_EQ(std::count(log.errors.begin(), log.errors.end(),
                         L"TheOldTunnels::ProcessMouseWithItem(). Room \"Hall\", place PLACE4 has no picture of box BOX34; "
                         L"the box stays held"),
              1);
    PressOn(room, Item(room, L"PLACE2"));
    EXPECT_EQ(room.GetHeldItem(), nullptr);
    EXPECT_EQ(StackOf(room, 2), std::vector<std::wstring>{L"BOX24"});
    EXPECT_TRUE(Item(room, L"BOX24")->IsVisible());
}

// Before the first lift the skip is the room base's; after it the authored stack stands on PLACE1, the
// manhole opens and the puzzle is won; a box on the cursor is put away first.
TEST_F(OldTunnels, TheSkipStandsTheSolvedStackOnThePlaceOfTheManhole)
{
    TunnelsProbe& room = Enter();
    room.InitAfterResources();
    room.SkipPuzzle();
    EXPECT_FALSE(room.IsWon());
    EXPECT_EQ(StackOf(room, 3).size(), 4u);
    RunScript(room);

    Move(room, 3, 2);
    PressOn(room, Item(room, L"BOX33"));
    ASSERT_EQ(room.GetHeldItem(), Item(room, L"BOX33"));
    room.SkipPuzzle();
    EXPECT_EQ(room.GetHeldItem(), nullptr);
    EXPECT_TRUE(room.IsWon());
    EXPECT_TRUE(room.IsManholeUnlocked());
    EXPECT_EQ(StackOf(room, 1), (std::vector<std::wstring>{L"BOX11", L"BOX12", L"BOX13", L"BOX14"}));
    EXPECT_TRUE(StackOf(room, 2).empty());
    EXPECT_TRUE(StackOf(room, 3).empty());
    for (int s = 1; s <= 4; ++s) {
        CSpyItem* box = Item(room, Name(L"BOX", 1, s));
        EXPECT_TRUE(box->IsVisible()) << s;
        EXPECT_EQ(box->GetPos(), box->GetOrigPos()) << s;
    }
    EXPECT_FALSE(Item(room, L"BOX33")->IsVisible());
    EXPECT_FALSE(Item(room, L"BOX24")->IsVisible());
    for (const TheOldTunnels::DropTarget& target : room.GetPlaceTargets())
        EXPECT_TRUE(target.mayDrop == nullptr && target.mayNotDrop == nullptr);
    EXPECT_EQ(RunScript(room), (Lines{L"ManholeUnlock", L"GameWin"}));
}

// The saved state brings back the places, stacks, margins, shadow offsets, solved positions and flags.
TEST_F(OldTunnels, TheSavedStateRestoresStacksAndFlags)
{
    TunnelsProbe& room = Enter();
    room.InitAfterResources();
    Move(room, 3, 2);
    Move(room, 3, 1);
    PressOn(room, Item(room, L"PLACE2")); // the place, not its top box, under the cursor: nothing lifts
    ASSERT_EQ(room.GetHeldItem(), nullptr);
    const auto stacks = room.GetStacks();
    const auto margins = room.GetMarginsMap().size();
    const auto offsets = room.GetShadowOffsets();
    const auto solved = room.GetSolvedPositions();
    const std::vector<std::uint8_t> bytes = Save();

    room.Reset(true);
    ASSERT_EQ(StackOf(room, 3).size(), 4u);
    Restore(bytes);
    EXPECT_EQ(room.GetStacks(), stacks);
    EXPECT_EQ(room.GetPlaces().size(), 4u);
    EXPECT_EQ(room.GetMarginsMap().size(), margins);
    EXPECT_EQ(room.GetShadowOffsets(), offsets);
    EXPECT_EQ(room.GetSolvedPositions(), solved);
    EXPECT_EQ(solved.size(), 4u);
    EXPECT_TRUE(room.IsStarted());
    EXPECT_TRUE(room.IsNormalMode());
    EXPECT_FALSE(room.IsWon());
    EXPECT_EQ(StackOf(room, 1), std::vector<std::wstring>{L"BOX13"});
    Move(room, 2, 1);
    EXPECT_EQ(StackOf(room, 1), (std::vector<std::wstring>{L"BOX13", L"BOX14"}));
}

// While a box is carried every place shows it: a half-opaque ghost of the place's own picture where it may
// go, a red silhouette resting on the top box where it may not; nothing once it is put down.
TEST_F(OldTunnels, TheCarriedBoxShowsAGhostOrARedSilhouetteOnEveryPlace)
{
    TunnelsProbe& room = Enter();
    Move(room, 3, 1); // BOX14 on place 1
    PressOn(room, Item(room, L"BOX33"));
    ASSERT_EQ(room.GetHeldItem(), Item(room, L"BOX33"));
    room.Focus(Item(room, L"PLACE4"));
    MouseAt(650, 220, Qorv::aInputServer::STATE_UP);
    room.ProcessMouseWithItem(0.02f);
    auto render = [&] {
        graph->mClearColor = 0xFF000000u;
        EXPECT_TRUE(graph->beginScene());
        graph->SetLinearFiltering(false);
        room.Draw();
        graph->endScene();
    };
    render();
    // The ghost of BOX23 on the empty place 2 (x 330..370, y 210..230): green at half strength.
    const std::uint32_t ghost = PixelAt(350, 220);
    EXPECT_NEAR(static_cast<int>((ghost >> 8) & 0xFF), 0x60, 2);
    EXPECT_EQ((ghost >> 16) & 0xFF, 0u);
    // The silhouette on place 1 rests on BOX14 (y 215): x 180..220, y 195..215. Red, no green.
    const std::uint32_t refused = PixelAt(200, 205);
    EXPECT_GT((refused >> 16) & 0xFF, 0x40u);
    EXPECT_EQ((refused >> 8) & 0xFF, 0u);
    EXPECT_EQ(PixelAt(200, 190), 0xFF000000u) << "above the silhouette";

    PressOn(room, Item(room, L"PLACE2"));
    ASSERT_EQ(room.GetHeldItem(), nullptr);
    render();
    EXPECT_EQ(PixelAt(200, 205), 0xFF000000u) << "no preview once the box is down";
    EXPECT_EQ((PixelAt(350, 220) >> 8) & 0xFF, 0xC0u) << "BOX23 itself";
}

// A margin that is not finite reads as text that is not a number, 0; a finite one far beyond the screen's 16 bits is kept,
// and the ghost a carried box shows on a stack under such a top margin is placed and hit-tested clamped,
// not wrapped or undefined.
struct MarginCase {
    const wchar_t* margins;
    float top;
    bool logged;
};

class OldTunnelsMargins : public OldTunnels, public ::testing::WithParamInterface<MarginCase> {};

TEST_P(OldTunnelsMargins, NotANumberTakesZeroAndFarOnesClamp)
{
    const MarginCase& c = GetParam();
    // The largest box, moved onto place 1, is BOX14 there.
    TunnelsProbe& room = Enter(L"startPlace = PLACE3\r\notherPlaces = PLACE2, PLACE4\r\nfinishPlace = PLACE1\r\n"
                               L"BOX11 = 0, 0\r\nBOX12 = 0, 0\r\nBOX13 = 0, 0\r\nBOX14 = " +
                               std::wstring(c.margins) + L"\r\nBOX21 = 0, 0\r\nBOX31 = 2, 3\r\nBOX32 = 1, 1\r\n");
    EXPECT_EQ(room.GetBoxMargins(L"BOX14").top, c.top);
    EXPECT_EQ(room.GetBoxMargins(L"BOX14").bottom, 0.0f);
    Move(room, 3, 1);
    ASSERT_EQ(StackOf(room, 1), (std::vector<std::wstring>{L"BOX14"}));
    PressOn(room, Item(room, L"BOX33"));
    ASSERT_EQ(room.GetHeldItem(), Item(room, L"BOX33"));
    room.Focus(Item(room, L"PLACE4"));
    MouseAt(650, 220, Qorv::aInputServer::STATE_UP);
    room.ProcessMouseWithItem(0.02f);
    EXPECT_TRUE(graph->beginScene());
    room.Draw();
    graph->endScene();
    PressOn(room, Item(room, L"PLACE2"));
    EXPECT_EQ(room.GetHeldItem(), nullptr);
    EXPECT_EQ(StackOf(room, 2), (std::vector<std::wstring>{L"BOX23"}));
    room.Reset(true);
    EXPECT_EQ(log.CountErrors(L"room.ini [Settings] BOX14 = " + std::wstring(c.margins) +
                              L": not two numbers; 0 is taken for each that is not"),
              c.logged ? 1u : 0u); // no line: the margins are read as the reader reads any text
}

INSTANTIATE_TEST_SUITE_P(Margins, OldTunnelsMargins,
                         ::testing::Values(MarginCase{L"nan, 0", 0.0f, false}, MarginCase{L"inf, 0", 0.0f, false},
                                           MarginCase{L"0, -nan", 0.0f, false}, MarginCase{L"1e10, 0", 1e10f, false},
                                           MarginCase{L"40000, 0", 40000.0f, false},
                                           MarginCase{L"-1e30, 0", -1e30f, false},
                                           MarginCase{L"-40000, 0", -40000.0f, false}));

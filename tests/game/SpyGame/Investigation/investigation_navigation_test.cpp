#include "game/SpyGame/Rooms/GlobalMap.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Shell/GameIni.h"
#include "investigation_env.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using InvestigationTest::Env;
using InvestigationTest::Lines;
using State = CInvestigation::State;

namespace {

// A room whose door leads nowhere: the target it hands back names no room.
class MisdirectedRoom : public CRoomBase {
public:
    static std::wstring GetClassStaticName() { return L"InvestigationMisdirectedRoom"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    std::wstring TakeJumpTarget() override { return CRoomBase::TakeJumpTarget().empty() ? L"" : L"Nowhere"; }
};
[[maybe_unused]] const bool misdirectedRegistered = RegisterRoomClass<MisdirectedRoom>(MisdirectedRoom::GetClassStaticName());

// Counts entries in user parameters "firsts" and "entries"; the extra lines go into the file as they are.
std::wstring CountingEvents(const std::wstring& more = L"")
{
    return L"Room Reset\n{\n\tint firsts = 0\n\tint entries = 0\n}\n"
           L"Room FirstEntry\n{\n\t++firsts\n}\n"
           L"Room Entry\n{\n\t++entries\n}\n" +
           more;
}

// Hall: a door to Study and a drawer that zooms into the close-up Desk, whose note zooms further into
// Letter. In the close-ups, "Back" goes back once and "BackTwice" runs two GoBack lines. The hall's script
// ends with hallMore.
void House(Env& env, const std::string& hallClass = "RoomBase", const std::wstring& hallMore = L"")
{
    env.Room("Hall",
             CountingEvents(L"Item Door\n{\n\tJumpRoom(Study)\n}\nItem Drawer\n{\n\tZoomRoom(Desk)\n}\n"
                            L"Item Mirror\n{\n\tJumpRoom(Hall)\n}\n"
                            L"Item TwoDoors\n{\n\tJumpRoom(Study)\n\tZoomRoom(Desk)\n}\n" +
                            hallMore),
             hallClass);
    env.Room("Study", CountingEvents(L"Item Door\n{\n\tJumpRoom(Hall)\n}\n"));
    env.Room("Desk", CountingEvents(L"Item Note\n{\n\tZoomRoom(Letter)\n}\nItem Back\n{\n\tGoBack()\n}\n"));
    env.Room("Letter", CountingEvents(L"Item Back\n{\n\tGoBack()\n}\nItem BackTwice\n{\n\tGoBack()\n\tGoBack()\n}\n"
                                      L"Item Map\n{\n\tGoMap()\n}\n"));
    env.InvestigationFile(L"StartRoom = Hall\r\n");
}

// Clicks the item in the current room (its script's click function) and lets the frames run (room
// transitions included).
void Click(Env& env, const std::wstring& item, int frames = 40)
{
    env.Script(env.CurrentRoomName()).ClickItem(item);
    env.Frames(frames);
}

} // namespace

// The door's JumpRoom: the request waits for a frame, the jump-hide transition ends, the new room is
// entered (state 8, then 7) with its first-entry and entry events run once; the room left is no longer
// active; the previous room is the one left. Back again: only "Entry" runs in the hall.
TEST(InvestigationNavigation, JumpsEnterTheTargetAndRunItsEntryEventsOnce)
{
    Env env;
    House(env);
    env.Start();
    env.Errors(); // the rooms have no scene items for their item blocks
    ASSERT_EQ(env.State(), State::STATE_IN_ROOM);
    ASSERT_EQ(env.CurrentRoomName(), L"Hall");
    EXPECT_EQ(env.Param(L"Hall", L"firsts"), L"1");
    EXPECT_EQ(env.Param(L"Hall", L"entries"), L"1");

    env.Script(L"Hall").ClickItem(L"Door");
    std::vector<std::int32_t> states;
    for (int i = 0; i < 40; ++i)
        if (const std::int32_t state = env.Frame(); states.empty() || states.back() != state) states.push_back(state);
    // The click's run (10); the jump recorded and the jump-hide transition running (7); it has ended and
    // the study waits for its resources (8), then its entry events run at once while it fades in (7).
    EXPECT_EQ(states, (std::vector<std::int32_t>{State::STATE_ROOM_EVENTS, State::STATE_IN_ROOM,
                                                 State::STATE_ENTERING_ROOM, State::STATE_IN_ROOM}));
    EXPECT_EQ(env.CurrentRoomName(), L"Study");
    EXPECT_EQ(env.investigation->GetPreviousRoom(), env.Get(L"Hall"));
    EXPECT_EQ(env.investigation->GetLastJumpTarget(), L"Study");
    EXPECT_FALSE(env.Get(L"Hall")->IsActive());
    EXPECT_TRUE(env.Get(L"Study")->IsActive());
    EXPECT_EQ(env.Param(L"Study", L"firsts"), L"1");
    EXPECT_EQ(env.Param(L"Study", L"entries"), L"1");

    Click(env, L"Door");
    EXPECT_EQ(env.CurrentRoomName(), L"Hall");
    EXPECT_EQ(env.Param(L"Hall", L"firsts"), L"1");
    EXPECT_EQ(env.Param(L"Hall", L"entries"), L"2");
    EXPECT_EQ(env.Errors(), Lines{});
}

// Requests that are ignored: a second one in the same run, one to the room the player stands in; a line
// naming no room is dropped when the script is read.
TEST(InvestigationNavigation, SecondAndSelfJumpsAreIgnoredAndUnknownTargetsDropped)
{
    Env env;
    House(env);
    env.Room("Cellar", L"Room Entry\n{\n\tJumpRoom(NoSuchRoom)\n\tZoomRoom(NoSuchRoom)\n}\n");
    env.Start();
    EXPECT_EQ(env.Script(L"Cellar").FindStandardFunction(L"Entry")->mFunction.HasOperations(), false)
        << "both lines dropped at load";

    Click(env, L"Mirror");
    EXPECT_EQ(env.CurrentRoomName(), L"Hall");
    EXPECT_EQ(env.investigation->GetJumpKind(), CInvestigation::JUMP_NONE);
    EXPECT_EQ(env.Param(L"Hall", L"entries"), L"1") << "not left, not entered again";

    Click(env, L"TwoDoors");
    EXPECT_EQ(env.CurrentRoomName(), L"Study") << "the zoom after the jump was ignored";
    EXPECT_TRUE(env.StackNames().empty());
    EXPECT_EQ(env.Param(L"Desk", L"entries"), L"0");
}

// Zooming into close-ups pushes the rooms left; GoBack lands on the top of the stack, restores its alpha
// and leaves the stack one shorter; two GoBack lines in one run still go back one level.
TEST(InvestigationNavigation, ZoomsStackTheRoomsAndGoBackPopsOneLevel)
{
    Env env;
    House(env);
    env.Start();
    env.Errors();
    Click(env, L"Drawer");
    ASSERT_EQ(env.CurrentRoomName(), L"Desk");
    EXPECT_EQ(env.StackNames(), (std::vector<std::wstring>{L"Hall"}));
    EXPECT_EQ(env.investigation->GetParentRoom(), env.Get(L"Hall"));
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM);
    Click(env, L"Note");
    ASSERT_EQ(env.CurrentRoomName(), L"Letter");
    EXPECT_EQ(env.StackNames(), (std::vector<std::wstring>{L"Hall", L"Desk"}));
    EXPECT_EQ(env.Param(L"Letter", L"firsts"), L"1");

    env.Get(L"Desk")->SetAlpha(0.25f);
    Click(env, L"BackTwice");
    EXPECT_EQ(env.CurrentRoomName(), L"Desk");
    EXPECT_EQ(env.StackNames(), (std::vector<std::wstring>{L"Hall"}));
    EXPECT_EQ(env.investigation->GetParentRoom(), nullptr);
    EXPECT_EQ(env.Get(L"Letter")->GetAlpha(), 1.0f) << "the room zoomed out of is shown again";
    EXPECT_FALSE(env.Get(L"Letter")->IsActive());
    EXPECT_TRUE(env.Get(L"Desk")->IsActive());
    EXPECT_EQ(env.Param(L"Desk", L"entries"), L"2");
    EXPECT_EQ(env.Param(L"Desk", L"firsts"), L"1");

    Click(env, L"Back");
    EXPECT_EQ(env.CurrentRoomName(), L"Hall");
    EXPECT_TRUE(env.StackNames().empty());
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM);
    EXPECT_EQ(env.Errors(), Lines{});
}

// GoMap's ten go-backs, like two GoBack lines, lead one level back; from a room with nothing on the
// stack a go-back leads to the global map (the stack emptied, progress for the automatic save) when the map
// shows a location leading into the case; without such a map the request is taken (the room runs its Exit)
// and refused where the map would be entered: the map is not, the player stays in the room, which is
// entered again and keeps taking input.
TEST(InvestigationNavigation, GoBackWithAnEmptyStackGoesToTheMapOrIsRefused)
{
    enum class Map { LeadingIntoTheCase, ShowingNoLocation, None };
    for (const Map kind : {Map::LeadingIntoTheCase, Map::ShowingNoLocation, Map::None}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const bool withMap = kind == Map::LeadingIntoTheCase;
        Env env;
        if (kind == Map::LeadingIntoTheCase) env.GlobalMap(L"", L"Hall");
        if (kind == Map::ShowingNoLocation) env.GlobalMap();
        House(env);
        env.Start();
        Click(env, L"Drawer");
        Click(env, L"Note");
        ASSERT_EQ(env.CurrentRoomName(), L"Letter");
        Click(env, L"Map");
        EXPECT_EQ(env.CurrentRoomName(), L"Desk");
        Click(env, L"Back");
        EXPECT_EQ(env.CurrentRoomName(), L"Hall");
        EXPECT_FALSE(env.investigation->IsAutoSaveProgress());
        const std::wstring entries = env.Param(L"Hall", L"entries");

        env.investigation->RequestGoBack();
        env.Frames(40);
        if (withMap) {
            EXPECT_EQ(env.CurrentRoomName(), L"GlobalMap");
            EXPECT_EQ(env.State(), State::STATE_GLOBAL_MAP);
            EXPECT_TRUE(env.StackNames().empty());
            EXPECT_TRUE(env.investigation->IsAutoSaveProgress());
            EXPECT_FALSE(env.Get(L"Hall")->IsActive());
        } else {
            EXPECT_EQ(env.CurrentRoomName(), L"Hall");
            EXPECT_EQ(env.investigation->GetGoBackRequest(), 0);
            EXPECT_EQ(env.investigation->GetGlobalMapRequest(), 0);
            EXPECT_EQ(env.Param(L"Hall", L"entries"), std::to_wstring(std::stoi(entries) + 1));
            env.investigation->RequestGlobalMap();
            EXPECT_EQ(env.investigation->GetGlobalMapRequest(), 1);
            env.Frames(40);
            EXPECT_EQ(env.CurrentRoomName(), L"Hall");
            EXPECT_EQ(env.State(), State::STATE_IN_ROOM);
            EXPECT_EQ(env.investigation->GetGoBackRequest(), 0);
            EXPECT_EQ(env.investigation->GetGlobalMapRequest(), 0);
            EXPECT_TRUE(env.Get(L"Hall")->IsActive());
            EXPECT_FALSE(env.investigation->IsAutoSaveProgress());
            EXPECT_EQ(env.Param(L"Hall", L"entries"), std::to_wstring(std::stoi(entries) + 2));
            std::size_t refusals = 0;
            for (const std::wstring& line : env.Errors())
                if (line.find(L"The map shows no location of this investigation; staying in \"Hall\"") !=
                    std::wstring::npos)
                    ++refusals;
            EXPECT_EQ(refusals, 2u) << "one line for each refused request";
        }
    }
}

// The rarer ways onto the map, each with the map leading to the hall and with its one location hidden just
// before: a zoom or a jump to it from the hall, the developer console, GoBack(3) from a close-up two
// levels deep, and the zoom-out of a close-up opened from the map. Leading, the map is entered. Leading
// nowhere, the player stays where they are with the stack kept and one log line; the room is entered
// again when the request closed it (ran its Exit), not for a zoom, which leaves it open.
TEST(InvestigationNavigation, EveryWayOntoTheMapLeadingNowhereLeavesThePlayerWhereTheyAre)
{
    struct Way {
        const char* name;
        std::function<void(Env&)> reach; // to the room the way starts from, settled
        std::function<void(Env&)> go;
        std::wstring room;               // where the player stays when refused
        std::vector<std::wstring> stack; // the stack kept
        int entries;                     // the entries of that room a refusal adds
    };
    const auto typeMap = [](Env& env) {
        CGameIni gameIni;
        gameIni.EnableCheatKeys = true;
        env.investigation->OnDebugInput(nullptr, CInvestigation::kDebugInputMessage, 0, 0);
        for (wchar_t c : std::wstring(L"GlobalMap"))
            env.investigation->OnDebugInput(nullptr, CInvestigation::kDebugInputMessage, 1, c);
        env.investigation->OnDebugInput(nullptr, CInvestigation::kDebugInputMessage, 2, 0);
        env.Frames(40);
    };
    const auto toLetter = [](Env& env) {
        Click(env, L"Drawer");
        Click(env, L"Note");
    };
    const std::vector<Way> ways = {
        {"ZoomRoom(GlobalMap)", [](Env&) {}, [](Env& env) { Click(env, L"MapZoom"); }, L"Hall", {}, 0},
        {"JumpRoom(GlobalMap)", [](Env&) {}, [](Env& env) { Click(env, L"MapJump"); }, L"Hall", {}, 1},
        {"the console", [](Env&) {}, typeMap, L"Hall", {}, 1},
        {"GoBack(3) two levels deep", toLetter,
         [](Env& env) {
             env.investigation->GoBack(3);
             env.Frames(40);
         },
         L"Letter", {L"Hall", L"Desk"}, 1},
        {"the zoom-out onto the map",
         [](Env& env) {
             env.investigation->RequestGlobalMap();
             env.Frames(40);
             ASSERT_EQ(env.CurrentRoomName(), L"GlobalMap");
             env.Script(L"GlobalMap").ClickItem(L"Desk");
             env.Frames(40);
         },
         [](Env& env) { Click(env, L"Back"); }, L"Desk", {L"GlobalMap"}, 1},
    };
    for (const Way& way : ways) {
        for (const bool leads : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (leads ? ", leading" : ", leading nowhere"));
            Env env;
            env.GlobalMap(L"Item Desk\n{\n\tZoomRoom(Desk)\n}\n", L"Hall");
            House(env, "RoomBase",
                  L"Item MapZoom\n{\n\tZoomRoom(GlobalMap)\n}\nItem MapJump\n{\n\tJumpRoom(GlobalMap)\n}\n");
            env.Start();
            way.reach(env);
            if (!leads)
                if (auto* map = dynamic_cast<CGlobalMap*>(env.Get(L"GlobalMap")))
                    map->SetVisibleLocation(L"Way", false, false, false);
            const std::wstring entries = env.Param(way.room, L"entries");
            env.Errors();
            way.go(env);
            env.Frames(40);
            if (leads) {
                EXPECT_EQ(env.CurrentRoomName(), L"GlobalMap");
                EXPECT_EQ(env.Errors(), Lines{});
                continue;
            }
            EXPECT_EQ(env.CurrentRoomName(), way.room);
            EXPECT_EQ(env.State(), State::STATE_IN_ROOM);
            EXPECT_EQ(env.StackNames(), way.stack);
            EXPECT_TRUE(env.Get(way.room)->IsActive());
            EXPECT_EQ(env.Param(way.room, L"entries"), std::to_wstring(std::stoi(entries) + way.entries));
            EXPECT_EQ(env.Errors(), Lines{L"CInvestigation::GoToGlobalMap(). The map shows no location of this "
                                          L"investigation; staying in \"" + way.room + L"\""});
        }
    }
}

// A room that hands back a target no room has: the error names it, and the room it left is entered
// again instead of staying without input.
TEST(InvestigationNavigation, UnknownJumpTargetReentersTheRoomLeft)
{
    Env env;
    House(env, "InvestigationMisdirectedRoom");
    env.Start();
    ASSERT_EQ(env.CurrentRoomName(), L"Hall");
    env.Errors();
    Click(env, L"Door");
    EXPECT_EQ(env.Errors(), Lines{L"Can't find room to jump \"Nowhere\""});
    EXPECT_EQ(env.CurrentRoomName(), L"Hall");
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM);
    EXPECT_TRUE(env.Get(L"Hall")->IsActive());
    EXPECT_EQ(env.Param(L"Hall", L"entries"), L"2");
}

// The developer console, with the cheat keys on and only in a room: typed characters (their low byte)
// name a room ("Room" or "Room.Item"); submitting moves there at once, the room left on the stack. The
// typed text stays until it is cleared. Other messages, other states and the cheat keys off change nothing.
TEST(InvestigationNavigation, DebugConsoleMovesToTheTypedRoom)
{
    Env env;
    House(env);
    env.Start();
    const auto type = [&](const std::wstring& text) {
        env.investigation->OnDebugInput(nullptr, CInvestigation::kDebugInputMessage, 0, 0);
        for (wchar_t c : text)
            env.investigation->OnDebugInput(nullptr, CInvestigation::kDebugInputMessage, 1, 0x100 | c);
        env.investigation->OnDebugInput(nullptr, CInvestigation::kDebugInputMessage, 2, 0);
    };
    type(L"Study");
    EXPECT_EQ(env.CurrentRoomName(), L"Hall") << "cheat keys off";

    CGameIni gameIni;
    gameIni.EnableCheatKeys = true;
    env.investigation->OnDebugInput(nullptr, CInvestigation::kDebugInputMessage + 1, 2, 0);
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM) << "another message";
    type(L"Study.Door");
    EXPECT_EQ(env.State(), State::STATE_ENTERING_ROOM);
    EXPECT_EQ(env.CurrentRoomName(), L"Study");
    EXPECT_EQ(env.StackNames(), std::vector<std::wstring>{L"Hall"});
    EXPECT_FALSE(env.Get(L"Hall")->IsActive());
    type(L"Desk");
    EXPECT_EQ(env.CurrentRoomName(), L"Study") << "not while the room is being entered";
    env.Frames(3);
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM);
    EXPECT_EQ(env.Param(L"Study", L"entries"), L"1");
    type(L"Attic");
    EXPECT_EQ(env.CurrentRoomName(), L"Study") << "no such room";
}

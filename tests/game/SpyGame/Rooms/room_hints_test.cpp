// A room's hints: the candidate lists built from its items and section "Hints", presses that visit every
// candidate before repeating, the button's blocking, ending rays, and the place check of item groups.
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/ItemsTask.h"
#include "game/SpyGame/Personages/Personage.h"
#include "rooms_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

using RoomsTest::Env;
using Names = std::vector<std::wstring>;

namespace {

class HintsRoom : public RoomsTest::ProbeRoom {
public:
    void SetPersonage(CPersonage* personage) { mCurrentPersonage = personage; }
    // The room's zoom as a save or a script may leave it, unchecked.
    void SetRoomZoom(const Qorv::aVector2& zoom) { mZoom = zoom; }
    void SetLists(const Names& first, const Names& second)
    {
        mFirstHintList = first;
        mSecondHintList = second;
    }
    // The item of the newest ray.
    std::wstring LastHinted() const
    {
        return mHintRays.empty() || !mHintRays.back().GetItem() ? L"" : mHintRays.back().GetItem()->GetName();
    }
};

// The hall: items A, B, C (visible), HIDDEN (invisible), STARS (with magic stars), and the group "g" of
// A and B; the room's "Hints" section as given.
struct Hall {
    explicit Hall(const std::string& hints = "")
    {
        env.Write("_Locations/House/Hall/room.ini", "[Room]\nClass = ProbeRoom\nRoomSize = 800 600\n");
        env.Write("_Locations/House/Hall/layouts.list",
                  "a {X=10, Y=10, Width=20, Height=20}\nb {X=40, Y=10, Width=20, Height=20}\n"
                  "c {X=70, Y=10, Width=20, Height=20}\nh {X=100, Y=10, Width=20, Height=20}\n"
                  "s {X=130, Y=10, Width=20, Height=20}\n");
        env.Write("_Locations/House/Hall/items.ini",
                  "[A]\nObject=a\nGroup=g\n[B]\nObject=b\nGroup=g\n[C]\nObject=c\n[HIDDEN]\nObject=h\nVisible=0\n"
                  "[STARS]\nObject=s\nMagicStars=gold\n");
        if (!hints.empty()) env.Write("_Investigations/Case/Hall/room_ext.ini", "[Hints]\n" + hints);
        room.Create(env.rooms.get(), nullptr, nullptr);
        const std::wstring folder = L"gamedata:_Locations/House/Hall/";
        room.Load(L"Hall", L"Case", folder, L"gamedata:_Investigations/Case/Hall/",
                  Qorv::aFileSystem::aPath(folder + L"room.ini"), false);
        room.AfterLoadInit(nullptr);
        room.Reset(true);
        room.SetRoomState(RoomState::Active);
        room.SetPersonage(&detective);
    }
    ~Hall() { room.Unload(); }

    Env env;
    CPersonage detective{L"Detective"};
    HintsRoom room;
};

} // namespace

// Extra items go to the first list when they can be hinted, runs of equal names collapse, exclusions for
// this personage remove one occurrence from each list, and items with magic stars come last, excluded or
// not.
TEST(RoomHints, ListsFromExtraItemsExclusionsAndMagicStars)
{
    struct Case {
        const char* hints;
        Names extra;
        Names first;
        Names second;
    };
    const std::vector<Case> cases = {
        {"", {L"A", L"A", L"B", L"A", L"HIDDEN", L"NONE"}, {L"A", L"B", L"A"}, {L"STARS"}},
        {"ExcludeItems = A, Other:B, STARS\n", {L"A", L"A", L"B", L"A"}, {L"B", L"A"}, {L"STARS"}},
        {"ExcludeItems = Detective:B\n", {L"B", L"C"}, {L"C"}, {L"STARS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hints);
        Hall hall(c.hints);
        for (const std::wstring& name : c.extra)
            hall.room.AddExtItemForShowHint(name);
        hall.room.GenItemsListForHints();
        EXPECT_EQ(hall.room.GetFirstHintList(), c.first);
        EXPECT_EQ(hall.room.GetSecondHintList(), c.second);
    }

    // Without a personage, or with the room's hints switched off, there is nothing to hint; a room with its
    // hints on but no personage logs it (whether or not the investigation has personages).
    Hall hall;
    QorvTest::CaptureLog log;
    const wchar_t* noPersonage = L"CRoomBase::GenItemsListForHints(). Current personage not define!";
    hall.room.AddExtItemForShowHint(L"A");
    hall.room.RoomHintsSwitch() = false;
    hall.room.SetPersonage(nullptr);
    hall.room.GenItemsListForHints();
    EXPECT_FALSE(hall.room.HasHintTargets());
    EXPECT_FALSE(log.HasError(noPersonage)) << "the switch is looked at first";
    hall.room.RoomHintsSwitch() = true;
    hall.room.GenItemsListForHints();
    EXPECT_FALSE(hall.room.HasHintTargets());
    EXPECT_TRUE(log.HasError(noPersonage));
}

// The candidate lists leave out items too narrow to see at the room's zoom; a zoom that is NaN, infinite
// or far out of range gives a width of 0 or the largest, never an undefined conversion.
TEST(RoomHints, AnyRoomZoomGivesTheCandidateLists)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    for (const float zoom : {1.0f, nan, inf, -inf, 0.0f, 1e-39f, -1e-39f, 1e30f}) {
        Hall hall;
        hall.room.SetRoomZoom(Qorv::aVector2(zoom, zoom));
        hall.room.AddExtItemForShowHint(L"C");
        hall.room.GenItemsListForHints();
        EXPECT_EQ(hall.room.GetFirstHintList(), Names{L"C"}) << zoom;
        EXPECT_EQ(hall.room.GetSecondHintList(), Names{L"STARS"}) << zoom;
    }
}

// Open task items of the room's and the investigation's lists: pick items first, click and use items
// second, as the switches of section "Hints" allow; done, hidden, missing and apply items never.
TEST(RoomHints, TaskItemsByKindAndSwitch)
{
    struct Case {
        const char* hints;
        Names first;
        Names second;
    };
    const std::vector<Case> cases = {
        {"", {L"A", L"C"}, {L"B", L"C", L"STARS"}},
        {"HintsForRoomTaskQuestItems = 0\nHintsForRoomTaskClickItems = 0\nHintsForInvTaskQuestItems = 0\n"
         "HintsForInvTaskClickItems = 0\nHintsForInvTaskUseItems = 0\n",
         {}, {L"C", L"STARS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hints);
        Hall hall(c.hints);
        const auto task = [](const std::wstring& item, std::int32_t kind, bool shown = true) {
            CGroupItemsTask record(item, kind, shown);
            record.Reset();
            return record;
        };
        GroupItemsTaskList& roomTasks = hall.detective.GetRoomInfo(L"Hall").roomTasks;
        roomTasks = {task(L"A", TASK_PICK),    task(L"B", TASK_CLICK), task(L"C", TASK_USE),
                     task(L"A", TASK_APPLY),   task(L"B", TASK_PICK, false), task(L"HIDDEN", TASK_PICK),
                     task(L"NONE", TASK_PICK), task(L"C", TASK_PICK)};
        roomTasks.push_back(task(L"B", TASK_PICK));
        roomTasks.back().MarkPickItem(ItemKey(L"B", L"Hall"));
        hall.detective.GetInvTaskList() = {task(L"C", TASK_PICK)};
        hall.room.GenItemsListForHints();
        EXPECT_EQ(hall.room.GetFirstHintList(), c.first);
        EXPECT_EQ(hall.room.GetSecondHintList(), c.second);
    }
}

// Button presses with the record flag: both first-choice names before any repeat, then the second list,
// then a new cycle; a press naming an item shows it without recording it.
TEST(RoomHints, PressesVisitEveryCandidateBeforeRepeating)
{
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        Hall hall;
        hall.room.SetLists({L"A", L"B"}, {L"C"});
        std::set<std::wstring> firstTwo;
        hall.room.PressHint(L"", true, true);
        firstTwo.insert(hall.room.LastHinted());
        hall.room.PressHint(L"", true, true);
        firstTwo.insert(hall.room.LastHinted());
        EXPECT_EQ(firstTwo, (std::set<std::wstring>{L"A", L"B"}));
        hall.room.PressHint(L"", true, true);
        EXPECT_EQ(hall.room.LastHinted(), L"C") << "the first list is used up";
        hall.room.PressHint(L"", true, true);
        EXPECT_NE(hall.room.LastHinted(), L"C") << "a new cycle starts with the first list";
        EXPECT_EQ(hall.room.GetHintedNames().size(), 1u);
        EXPECT_EQ(hall.room.GetHintRays().size(), 4u);

        hall.room.PressHint(L"C", false, false);
        EXPECT_EQ(hall.room.LastHinted(), L"C");
        EXPECT_EQ(hall.room.GetHintedNames().size(), 1u) << "not recorded";
    }
}

// Empty lists: no ray and nothing consumed; a running ray blocks the button and CanShowHint; ending a ray
// on an item ends the older of two, and a null item is logged, not thrown.
TEST(RoomHints, BlockingEndingAndBadArguments)
{
    Hall hall;
    CRoomBase& room = hall.room;
    room.PressHint(L"", true, true);
    EXPECT_TRUE(room.GetHintRays().empty());
    EXPECT_TRUE(room.IsHintButtonBlocked()) << "nothing to hint and no PressHint function";

    hall.room.SetLists({L"A"}, {});
    EXPECT_TRUE(room.CanShowHint());
    EXPECT_FALSE(room.IsHintButtonBlocked());
    room.HintButtonSwitch() = false;
    EXPECT_TRUE(room.IsHintButtonBlocked());
    room.HintButtonSwitch() = true;

    CSpyItem* a = room.GetItem(L"A");
    room.ShowHintForItem(L"A", false);
    room.ShowHintForItem(L"B", false);
    room.ShowHintForItem(L"A", false);
    ASSERT_EQ(room.GetHintRays().size(), 3u);
    EXPECT_FALSE(room.CanShowHint());
    EXPECT_TRUE(room.IsHintButtonBlocked());
    room.StopHintForItem(a);
    ASSERT_EQ(room.GetHintRays().size(), 2u);
    EXPECT_EQ(room.GetHintRays()[0].GetItem()->GetName(), L"B");
    EXPECT_EQ(room.GetHintRays()[1].GetItem(), a);

    QorvTest::CaptureLog log;
    EXPECT_NO_THROW(room.StopHintForItem(nullptr));
    EXPECT_EQ(room.GetHintRays().size(), 2u);
    EXPECT_TRUE(log.HasError(L"CRoomBase::StopHintForItem"));
    room.DelExtItemForShowHint(L"GHOST");
    EXPECT_TRUE(log.HasError(L"Cann't Find Ext Item For Hint! \"GHOST\""));
    room.ShowHintForItem(L"GHOST", true);
    EXPECT_EQ(room.GetHintRays().size(), 2u);
    EXPECT_TRUE(room.GetHintedNames().empty());

    hall.room.SetRoomState(RoomState::Idle);
    room.ShowHintForItem(L"B", true);
    EXPECT_EQ(room.GetHintRays().size(), 2u) << "only an active, idle room shows hints";
}

// Items count as found in their place only exactly there: any difference answers false.
TEST(RoomHints, PlaceCheckIsExact)
{
    Hall hall;
    CRoomBase& room = hall.room;
    CSpyItem* a = room.GetItem(L"A");
    CSpyItem* b = room.GetItem(L"B");
    const Qorv::aVector2 home = a->GetOrigPos();
    struct Case {
        float dx;
        bool found;
    };
    for (const Case& c : {Case{0.0f, true}, Case{0.4f, false}, Case{-0.45f, false}, Case{3.0f, false}}) {
        a->SetPos(home + Qorv::aVector2(c.dx, 0.0f), false);
        EXPECT_EQ(room.CheckItemsFoundInOrigPlace(L"g"), c.found) << c.dx;
    }
    a->SetPos(home, false);
    b->SetPos(b->GetOrigPos() + Qorv::aVector2(0.0f, 1.0f), false);
    EXPECT_FALSE(room.CheckItemsFoundInOrigPlace(L"g"));
    QorvTest::CaptureLog log;
    EXPECT_FALSE(room.CheckItemsFoundInOrigPlace(L"nogroup"));
    EXPECT_TRUE(log.HasError(L"&listItems != NULL"));
}

/*
 * Takes a room through creation, loading, initialisation, reset, entering, leaving and unloading,
 * and checks the state, settings and log lines that result. The tests first put ini files, and
 * where needed resources, into an Env, create a ProbeRoom with the Env's rooms manager, then call
 * LoadHall, AfterLoadInit and Reset in that order. The order matters because an operation called
 * in the wrong state does nothing, so later checks would read an unprepared room. Log checks
 * compare whole CRoomBase lines in sequence, so rewording or reordering a message breaks them.
 */
#include "qorv/audio/a_sound_fmod.h"
#include "rooms_test_env.h"

#include <gtest/gtest.h>

#include <functional>

using Qorv::aFileSystem::aPath;
using RoomsTest::Env;
using RoomsTest::LinesFrom;
using RoomsTest::ProbeRoom;

namespace {

// These two folders have to agree with the paths the tests pass to Env::Write, which carry no
// "gamedata:" prefix: "_Locations/House/Hall/room.ini" and
// "_Investigations/Case/Hall/room_ext.ini". Change them together.
const std::wstring kHallFolder = L"gamedata:_Locations/House/Hall/";
const std::wstring kHallData = L"gamedata:_Investigations/Case/Hall/";

// Only the test of queued resources passes true for loadResources; the room's resource state is
// then Queued after the load.
void LoadHall(CRoomBase& room, bool loadResources = false)
{
    room.Load(L"Hall", L"Case", kHallFolder, kHallData, aPath(kHallFolder + L"room.ini"), loadResources);
}

} // namespace

// Every lifecycle operation moves the room only from the states it belongs to; elsewhere it does
// nothing and says nothing.
TEST(RoomLifecycle, OperationsWalkTheStatesAndAreSilentNoOpsElsewhere)
{
    // Declared before the room and so destroyed after it: the room keeps a pointer to the rooms
    // manager that env owns.
    Env env;
    env.Room("House", "Hall", "ProbeRoom");
    ProbeRoom room;
    // One call and the state the room must be in afterwards; for a call that does not belong to
    // the current state, that is the state of the row before.
    struct Step {
        const char* what;
        std::function<void()> run;
        RoomState expected;
    };
    const auto load = [&] { LoadHall(room); };
    const auto init = [&] { room.AfterLoadInit(nullptr); };
    const auto reset = [&] { room.Reset(true); };
    const auto enter = [&] { room.Enter(nullptr); };
    const auto leave = [&] { room.Leave(); };
    const auto unload = [&] { room.Unload(); };
    // The rows act on one room and build on each other, so a row cannot be moved or removed alone.
    // The states run New, Created, Loaded, Inited, Idle, Active, Idle, Created, Loaded, Created,
    // with the ignored calls tried in between.
    const std::vector<Step> steps{
        {"load before create", load, RoomState::New},       {"init before create", init, RoomState::New},
        {"reset before create", reset, RoomState::New},     {"enter before create", enter, RoomState::New},
        {"leave before create", leave, RoomState::New},     {"unload before create", unload, RoomState::New},
        {"create", [&] { room.Create(env.rooms.get(), nullptr, nullptr); }, RoomState::Created},
        {"create twice", [&] { room.Create(nullptr, nullptr, nullptr); }, RoomState::Created},
        {"unload created", unload, RoomState::Created},     {"reset created", reset, RoomState::Created},
        {"init created", init, RoomState::Created},         {"load", load, RoomState::Loaded},
        {"reset loaded", reset, RoomState::Loaded},         {"enter loaded", enter, RoomState::Loaded},
        {"leave loaded", leave, RoomState::Loaded},         {"init", init, RoomState::Inited},
        {"init twice", init, RoomState::Inited},            {"enter inited", enter, RoomState::Inited},
        {"reset", reset, RoomState::Idle},                  {"leave idle", leave, RoomState::Idle},
        {"enter", enter, RoomState::Active},                {"enter again", enter, RoomState::Active},
        {"leave", leave, RoomState::Idle},                  {"reset idle", reset, RoomState::Idle},
        {"unload", unload, RoomState::Created},             {"load again", load, RoomState::Loaded},
        {"unload loaded", unload, RoomState::Created},
    };
    QorvTest::CaptureLog log;
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(room.GetState(), step.expected) << step.what;
    }
    // The second Create passed null for the manager, so finding the first one here proves that the
    // call changed nothing, which the state alone would not show.
    EXPECT_EQ(room.GetRoomsManager(), env.rooms.get());
    EXPECT_EQ(LinesFrom(log, L"CRoomBase::"), std::vector<std::wstring>{});
}

// A room whose media were queued waits in state 3 for their completion; a reset completes them.
TEST(RoomLifecycle, ResetCompletesQueuedResourcesFirst)
{
    Env env;
    env.Room("House", "Hall", "ProbeRoom");
    ProbeRoom room;
    room.Create(env.rooms.get(), nullptr, nullptr);
    LoadHall(room, true);
    EXPECT_EQ(room.GetResourceState(), ResourceState::Queued);
    // A reset in the Loaded state must not move the room, even with resources queued; the init
    // after it therefore still finds the queue pending and gives InitedLoading instead of Inited.
    room.Reset(true);
    EXPECT_EQ(room.GetState(), RoomState::Loaded);
    room.AfterLoadInit(nullptr);
    EXPECT_EQ(room.GetState(), RoomState::InitedLoading);
    // The tasks run before the reset, which then has to take the room from InitedLoading to Idle
    // without another AfterLoadInit.
    env.resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
    room.Reset(false);
    EXPECT_EQ(room.GetState(), RoomState::Idle);
    EXPECT_EQ(room.GetResourceState(), ResourceState::Loaded);
}

// Every case gets its own Env and room, so no setting carries over from one ini text to the next.
TEST(RoomLifecycle, RoomIniKeysAndTheirDefaults)
{
    // Expected values after init and a full reset. An empty phoneZoom means the key is absent, for
    // which GetPhoneZoom must return null.
    struct Case {
        std::string ini;
        Qorv::aVector2 size, zoom;
        std::optional<Qorv::aVector2> phoneZoom;
        bool everyFullReset, alwaysRender;
        std::uint16_t rectWidth, rectHeight; // the screen rectangle a reset gives
        std::wstring logLine;                // the room's one log line, if any
    };
    // A key outside "[Room]" gives the same defaults as no keys. The size keeps its fraction while
    // the rectangle drops it: 800.9 by 600.2 gives 800 by 600. Sizes are clamped to at most 8192
    // and at least 0, zooms to 0.01..100, per axis: "1e30 2" becomes 100 and 2, yet the message
    // prints both axes. AlwaysRender = 7 shows that a nonzero number other than 1 also counts as
    // true, and an empty ClipItem is accepted without a message.
    const std::vector<Case> cases{
        {"Class = ProbeRoom\n", {0, 0}, {1, 1}, std::nullopt, false, false, 0, 0, {}},
        {"[Room]\nClass = ProbeRoom\n", {0, 0}, {1, 1}, std::nullopt, false, false, 0, 0, {}},
        {"[Room]\nRoomSize = 800.9 600.2\nRoomZoom = 2 0.5\nPhoneZoom = 1.5 2\nEveryFullReset = 1\n"
         "AlwaysRender = 7\nDefRoomPos = 5 5\nClipItem =\n",
         {800.9f, 600.2f}, {2, 0.5f}, Qorv::aVector2(1.5f, 2), true, true, 800, 600, {}},
        {"[Room]\nRoomSize = 100000 -5\n", {8192, 0}, {1, 1}, std::nullopt, false, false, 8192, 0,
         L"CRoomBase::AfterLoadInit(). Room \"Hall\", \"RoomSize\" 100000.000000 -5.000000 is out of range; "
         L"clamped to 8192.000000 0.000000."},
        {"[Room]\nRoomZoom = 0 -2\n", {0, 0}, {0.01f, 0.01f}, std::nullopt, false, false, 0, 0,
         L"CRoomBase::AfterLoadInit(). Room \"Hall\", \"RoomZoom\" 0.000000 -2.000000 is out of range; "
         L"clamped to 0.010000 0.010000."},
        {"[Room]\nRoomZoom = 1e30 2\n", {0, 0}, {100, 2}, std::nullopt, false, false, 0, 0,
         L"CRoomBase::AfterLoadInit(). Room \"Hall\", \"RoomZoom\" "
         L"1000000015047466219876688855040.000000 2.000000 is out of range; clamped to 100.000000 2.000000."},
    };
    for (const Case& c : cases) {
        Env env;
        // Written as a whole file, because the first case needs a text without the "[Room]"
        // header.
        env.Write("_Locations/House/Hall/room.ini", c.ini);
        ProbeRoom room;
        room.Create(env.rooms.get(), nullptr, nullptr);
        LoadHall(room);
        // Capturing starts after the load but covers both init and reset, so a clamping message
        // repeated by the reset would fail the comparison.
        QorvTest::CaptureLog log;
        room.AfterLoadInit(nullptr);
        room.Reset(true);
        EXPECT_EQ(room.GetRoomSize(), c.size) << c.ini;
        EXPECT_EQ(room.GetDefaultZoom(), c.zoom) << c.ini;
        EXPECT_EQ(room.PhoneZoom(), c.phoneZoom) << c.ini;
        EXPECT_EQ(room.GetPhoneZoom() != nullptr, c.phoneZoom.has_value()) << c.ini;
        EXPECT_EQ(room.IsEveryFullReset(), c.everyFullReset) << c.ini;
        EXPECT_EQ(room.IsAlwaysRender(), c.alwaysRender) << c.ini;
        EXPECT_EQ(room.GetScreenRect().width, c.rectWidth) << c.ini;
        EXPECT_EQ(room.GetScreenRect().height, c.rectHeight) << c.ini;
        EXPECT_EQ(room.GetClipItem(), nullptr) << c.ini;
        EXPECT_EQ(LinesFrom(log, L"CRoomBase::"),
                  c.logLine.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.logLine})
            << c.ini;
    }
}

// Bad entries of "room_ext.ini" are reported with the room's name, then dropped (groups, picks) or kept
// (hint entries); a dropped group is not reported again by a reset.
TEST(RoomLifecycle, RoomExtEntriesAreCheckedWithTheirMessages)
{
    Env env;
    env.Room("House", "Hall", "ProbeRoom");
    // The blank entry in ShuffleGroups must pass without a message. AutoPickItems splits at spaces
    // as well as commas, giving four entries: "Mike:Knife" names an unknown item, while "Knife",
    // ":Cup" and "Mike:" each lack one side of the pair and are bad syntax. The hint lists are
    // looser: a bare "Lamp" or an empty personage in ":Vase" is valid syntax, and only the names
    // are looked up.
    env.Write("_Investigations/Case/Hall/room_ext.ini",
              "[Room]\nMusic = theme_cellar\nShuffleGroups = Missing, ,Other\n"
              "AutoPickItems = Mike:Knife, Knife,:Cup  Mike:\n"
              "[Hints]\nHintsForQuestItems = 0\nHintsForLockedItems = 2\nOneClickItems = Nobody:Cup, Lamp\n"
              "ExcludeItems = :Vase\n");
    ProbeRoom room;
    room.Create(env.rooms.get(), nullptr, nullptr);
    LoadHall(room);
    QorvTest::CaptureLog log;
    room.AfterLoadInit(nullptr);
    const std::wstring prefix = L"CRoomBase::AfterLoadInit(). Room \"Hall\", error in room_ext.ini, ";
    // "Nobody:Cup" yields two messages, since the item is still checked after its personage was
    // not found.
    const std::vector<std::wstring> expected{
        prefix + L"ShuffleGroups - group 'Missing' not exist!",
        prefix + L"ShuffleGroups - group 'Other' not exist!",
        prefix + L"AutoPickItems - item 'Knife' not exist!",
        prefix + L"bad syntax in key 'AutoPickItems'!",
        prefix + L"bad syntax in key 'AutoPickItems'!",
        prefix + L"bad syntax in key 'AutoPickItems'!",
        prefix + L"OneClickItems - personage 'Nobody' not exist!",
        prefix + L"OneClickItems - item 'Cup' not exist!",
        prefix + L"OneClickItems - item 'Lamp' not exist!",
        prefix + L"ExcludeItems - item 'Vase' not exist!",
    };
    EXPECT_EQ(LinesFrom(log, L"CRoomBase::"), expected);
    EXPECT_EQ(room.GetMusicName(), L"theme_cellar");
    EXPECT_TRUE(room.ShuffleGroups().empty());
    EXPECT_TRUE(room.AutoPicks().empty());
    const RoomHintSettings& hints = room.GetHintSettings();
    EXPECT_FALSE(hints.questItems);
    // The value 2 counts as true, and the hint switches missing from the file default to true.
    EXPECT_TRUE(hints.lockedItems && hints.clickUseItems && hints.roomTaskQuestItems && hints.invTaskUseItems);
    EXPECT_EQ(hints.oneClickItems, (std::vector<std::wstring>{L"Nobody:Cup", L"Lamp"}));
    EXPECT_EQ(hints.excludeItems, std::vector<std::wstring>{L":Vase"});

    // Drops the init messages, so that the next check sees only what the reset logs.
    log.Clear();
    room.Reset(true);
    EXPECT_TRUE(LinesFrom(log, L"CRoomBase::").empty());
    room.Unload();
    EXPECT_EQ(room.GetMusicName(), L"");
}

// A reset puts back the playing state: switches, flags, place and counters; the room's screen rectangle
// keeps its x and y.
TEST(RoomLifecycle, ResetRestoresThePlayingState)
{
    Env env;
    env.Room("House", "Hall", "ProbeRoom", "RoomSize = 640 480\n");
    ProbeRoom room;
    room.Create(env.rooms.get(), nullptr, nullptr);
    LoadHall(room);
    room.AfterLoadInit(nullptr);
    room.Reset(true);
    // The reference is taken after a first full reset, so the comparison shows whether a second
    // one leads back to the same description.
    const std::wstring fresh = room.Describe();
    room.Scribble(1);
    // Sets the state directly, without Enter, so the reset is also tried from Active, which the
    // walk through the states leaves out.
    room.SetRoomState(RoomState::Active);
    room.Reset(true);
    // What a reset leaves as it was: the rectangle's corner, the action flag, the target room and the
    // extra hint items.
    std::wstring expected = fresh;
    // If the text is not found, find gives npos and std::wstring::replace throws
    // std::out_of_range, so a renamed field in Describe fails the test instead of being skipped.
    const auto replace = [&](const std::wstring& from, const std::wstring& to) {
        expected.replace(expected.find(from), from.size(), to);
    };
    // Only the corner differs: width and height come from RoomSize again.
    replace(L"rect=0,0,640,480", L"rect=-4,4,640,480");
    replace(L"action=0", L"action=1");
    // The line break in the searched text makes it match only an empty value at the end of its
    // line.
    replace(L"target=\n", L"target=Cellar\n");
    replace(L"extHints=\n", L"extHints=Cup|Cup|Map|\n");
    EXPECT_EQ(room.Describe(), expected);
    EXPECT_EQ(room.GetFlags().solveButton, room.DefaultFlags().solveButton);
    EXPECT_EQ(room.GetArrivalItemName(), L"");
}

// Sound keys name the room's own sound first, then a shared one; a bad-click sound that resolves to
// nothing keeps the shared "object_click_bad".
TEST(RoomLifecycle, SoundKeysLookInTheRoomThenInTheSharedGroup)
{
    // The empty group is the shared one; "Hall" is the room's own.
    struct Sound {
        const wchar_t* name; // null: none
        const wchar_t* group;
    };
    struct Case {
        std::string keys;
        Sound entry, badClick;
    };
    // "creak" exists in both groups, so the room's must win; "bell" exists only in the shared one
    // and is found there; "missing" exists in neither. Without a key there is no entry sound, but
    // the bad-click sound is still "object_click_bad".
    const std::vector<Case> cases{
        {"", {nullptr, L""}, {L"object_click_bad", L""}},
        {"SoundOnEntry = creak\nSoundOnBadClick = missing\n", {L"creak", L"Hall"}, {L"object_click_bad", L""}},
        {"SoundOnEntry = bell\nSoundOnBadClick = creak\n", {L"bell", L""}, {L"creak", L"Hall"}},
        {"SoundOnBadClick = bell\n", {nullptr, L""}, {L"bell", L""}},
    };
    for (const Case& c : cases) {
        Env env;
        env.Room("House", "Hall", "ProbeRoom", c.keys);
        // Registered before the room loads, so its lookups can find them. The two "creak" entries
        // are separate resources, which lets the pointer comparison below tell the groups apart.
        for (const Sound& sound : {Sound{L"object_click_bad", L""}, Sound{L"bell", L""}, Sound{L"creak", L"Hall"},
                                   Sound{L"creak", L""}})
            env.resources->AddResource(sound.name, sound.group,
                                       Qorv::aResManager::CreateResourceOfKind(Qorv::ResKind::Sound));
        ProbeRoom room;
        room.Create(env.rooms.get(), nullptr, nullptr);
        LoadHall(room);
        room.AfterLoadInit(nullptr);
        const auto find = [&](const Sound& sound) -> Qorv::aResource* {
            return sound.name ? env.resources->GetResource(sound.name, sound.group, Qorv::ResKind::Sound, false)
                              : nullptr;
        };
        EXPECT_EQ(static_cast<Qorv::aResource*>(room.EntrySound()), find(c.entry)) << c.keys;
        EXPECT_EQ(static_cast<Qorv::aResource*>(room.BadClickSound()), find(c.badClick)) << c.keys;
        // The comparison above would also hold if both sides were null, for instance if
        // "object_click_bad" were not registered; this rules that out.
        EXPECT_NE(room.BadClickSound(), nullptr) << c.keys;
    }
}

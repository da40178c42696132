/*
 * Drives the class registry and the rooms manager against game data that a test writes to disk
 * itself, then compares names, states, logged lines and saved references. The usual path is
 * Create, Init with the investigation's folder and the rooms to load at once, UpdateLoading until
 * it returns false, then AfterLoadInitRooms in the same manner. Tests that need a single room skip
 * the list files and call AddRoom straight after Create. Log checks compare complete lines in
 * order, so they fix both the wording and the sequence of the manager's messages.
 */
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "rooms_test_env.h"

#include <gtest/gtest.h>

using Qorv::aFileSystem::aPath;
using Qorv::aSerialize::aSerializeException;
using Qorv::aSerialize::aSerializeUnit;
using RoomsTest::Env;
using RoomsTest::LinesFrom;

namespace {

// Passing false collects the rooms that exist whatever their media state, while true narrows the
// result to those with queued media. The names come back in name order, not list order, and the
// expectations below rely on that.
std::vector<std::wstring> RoomNames(const CRoomsManager& manager)
{
    std::vector<std::wstring> names;
    manager.CollectRoomNames(names, false);
    return names;
}

} // namespace

TEST(RoomClassRegistry, BuiltClassesAnswerTheirKeyAndAKeyRegistersOnce)
{
    for (const std::wstring key : {L"RoomBase", L"GlobalMap", L"GlobalInv"}) {
        ASSERT_TRUE(RoomClassRegistry().count(key)) << key;
        const std::unique_ptr<CRoomBase> room = RoomClassRegistry().at(key)();
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->GetClassName(), key);
        EXPECT_FALSE(IsRoomClassNotBuilt(key));
    }
    // A second registration under a taken key returns false and leaves the first factory in place,
    // so the next line still gets a RoomBase and not the probe.
    EXPECT_FALSE(RegisterRoomClass<RoomsTest::ProbeRoom>(L"RoomBase"));
    EXPECT_EQ(RoomClassRegistry().at(L"RoomBase")()->GetClassName(), L"RoomBase");
    EXPECT_FALSE(IsRoomClassNotBuilt(L"Trapdoor"));        // built: registered
    EXPECT_FALSE(IsRoomClassNotBuilt(L"NoSuchRoomClass")); // no room has it: unknown, not pending
    // Keys are matched by exact case.
    EXPECT_FALSE(RoomClassRegistry().count(L"roombase"));
}

// Rooms are created in ordinal name order, one per frame; the after-load pass, reset and removal follow
// the list file, one room per frame.
TEST(RoomsManager, CreatesInNameOrderAndInitialisesInFileOrderOneRoomPerFrame)
{
    Env env;
    for (const char* room : {"Room2", "Room10", "Attic"})
        env.Room("Street", room, "RoomBase");
    // The list mixes line endings on purpose: a carriage return left on the first name would make
    // it "Room2\r", which matches no room folder.
    env.Investigation("Case", "Room2\r\nRoom10\nAttic\n");
    ASSERT_TRUE(env.rooms->Create(nullptr, nullptr));
    env.rooms->Init(Env::Folder(L"Case"), L"Case", {});
    EXPECT_EQ(env.rooms->GetEntityName(), L"<RoomsManager : Case>");

    std::vector<std::vector<std::wstring>> afterFrame;
    bool more = true;
    // The snapshot is taken after each call, the last one included, because the call that returns
    // false has still created a room. Three names therefore give three snapshots, and a late false
    // would add a fourth.
    while (more) {
        more = env.rooms->UpdateLoading();
        afterFrame.push_back(RoomNames(*env.rooms));
    }
    // Ordinal order compares character by character, so Room10 precedes Room2 because '1' sorts
    // before '2'; the number is not read as a whole.
    const std::vector<std::vector<std::wstring>> expected{
        {L"Attic"}, {L"Attic", L"Room10"}, {L"Attic", L"Room10", L"Room2"}};
    EXPECT_EQ(afterFrame, expected);
    EXPECT_FALSE(env.rooms->UpdateLoading());
    EXPECT_EQ(env.Get(L"Room10")->GetState(), RoomState::Loaded);
    EXPECT_EQ(env.Get(L"Room10")->GetDataFolder(), L"gamedata:_Investigations\\Case\\Room10/");

    ASSERT_TRUE(env.rooms->HasRooms(Env::Folder(L"Case")));
    // Filters by state but keeps name order, so the second check expects Room10 before Room2
    // although Room2 was initialised first.
    const auto initedRooms = [&] {
        std::vector<std::wstring> names;
        for (const std::wstring& name : RoomNames(*env.rooms))
            if (env.Get(name)->GetState() == RoomState::Inited) names.push_back(name);
        return names;
    };
    EXPECT_TRUE(env.rooms->AfterLoadInitRooms(nullptr));
    EXPECT_EQ(initedRooms(), std::vector<std::wstring>{L"Room2"});
    EXPECT_TRUE(env.rooms->AfterLoadInitRooms(nullptr));
    EXPECT_EQ(initedRooms(), (std::vector<std::wstring>{L"Room10", L"Room2"}));
    // With three names in the list, false comes on the third call already, so a caller must count
    // that call as a frame too.
    EXPECT_FALSE(env.rooms->AfterLoadInitRooms(nullptr));
    EXPECT_FALSE(env.rooms->AfterLoadInitRooms(nullptr)); // past the end: nothing

    env.rooms->ResetRooms(Env::Folder(L"Case"), true);
    for (const std::wstring& name : RoomNames(*env.rooms))
        EXPECT_EQ(env.Get(name)->GetState(), RoomState::Idle) << name;

    // This folder is written after the first Create, so Create runs again before the room is added
    // by hand.
    env.Room("Global", "Map", "RoomBase");
    env.rooms->Create(nullptr, nullptr);
    env.rooms->AddRoom(L"Map", L"", L"gamedata:_Locations/Global/Map/", false); // not in the list: it stays
    env.rooms->RemoveRooms(Env::Folder(L"Case"));
    EXPECT_EQ(RoomNames(*env.rooms), std::vector<std::wstring>{L"Map"});
}

TEST(RoomsManager, LoadGroupsLinkEveryPairOnceAndReportRepeats)
{
    struct Case {
        std::string file;
        std::map<std::wstring, std::set<std::wstring>> mates;
        std::vector<std::wstring> messages; // the rooms the repeat messages name
    };
    // Commas and runs of spaces both separate names. A name paired with itself, a blank line or a
    // line of separators links nothing and logs nothing. Repeating the pair A B logs one line per
    // direction, B before A, and leaves the links as they were. B may stand in two groups with
    // different mates without a message, and this does not make A and C mates.
    const std::vector<Case> cases{
        {"A,B  C\n", {{L"A", {L"B", L"C"}}, {L"B", {L"A", L"C"}}, {L"C", {L"A", L"B"}}}, {}},
        {"A A\n\n , \n", {}, {}},
        {"A B\nA,B\n", {{L"A", {L"B"}}, {L"B", {L"A"}}}, {L"B", L"A"}},
        {"A B\nB C\n", {{L"A", {L"B"}}, {L"B", {L"A", L"C"}}, {L"C", {L"B"}}}, {}},
    };
    for (const Case& c : cases) {
        // A fresh environment per case is needed because a manager does not read the lists of the
        // same folder twice.
        Env env;
        env.Investigation("Case", "A\n", c.file);
        QorvTest::CaptureLog log;
        env.rooms->LoadRoomsList(Env::Folder(L"Case"));
        std::map<std::wstring, std::set<std::wstring>> mates;
        // Rooms with an empty mate set are dropped, so the comparison does not depend on whether a
        // room without mates has an entry.
        for (const auto& [room, set] : env.rooms->GetLoadGroups())
            if (!set.empty()) mates[room] = set;
        EXPECT_EQ(mates, c.mates) << c.file;
        std::vector<std::wstring> expected;
        for (const std::wstring& room : c.messages)
            expected.push_back(L"CRoomsManager::LoadRoomsList(). Error in file _rooms_load_groups.list, room " + room +
                               L" is mentioned in several groups!");
        EXPECT_EQ(LinesFrom(log, L"CRoomsManager::"), expected) << c.file;
    }
}

// Rooms planned "at once" and their load mates queue their media when they are created, a mate the list
// does not name included; ActivateRoom queues a room and its mates later.
TEST(RoomsManager, PlannedRoomsAndLoadMatesQueueTheirMedia)
{
    Env env;
    for (const char* room : {"Hall", "Kitchen", "Pantry", "Yard", "Shed"})
        env.Room("House", room, "RoomBase");
    // Pantry appears only in the load groups, so its creation below can come only from being
    // Kitchen's mate.
    env.Investigation("Case", "Hall\nKitchen\nYard\nShed\n", "Kitchen, Pantry\nYard Shed\n");
    env.LoadInvestigation(L"Case", {L"Kitchen"});
    const auto loading = [&] {
        std::vector<std::wstring> names;
        env.rooms->CollectRoomNames(names, true);
        return names;
    };
    EXPECT_EQ(RoomNames(*env.rooms), (std::vector<std::wstring>{L"Hall", L"Kitchen", L"Pantry", L"Shed", L"Yard"}));
    EXPECT_EQ(loading(), (std::vector<std::wstring>{L"Kitchen", L"Pantry"}));
    EXPECT_EQ(env.Get(L"Kitchen")->GetState(), RoomState::InitedLoading);
    EXPECT_EQ(env.Get(L"Hall")->GetState(), RoomState::Inited);

    // Yard brings in its mate Shed, while the null call must change nothing; Hall, which has no
    // mates and was not planned, stays out of the result.
    env.rooms->ActivateRoom(env.Get(L"Yard"));
    env.rooms->ActivateRoom(nullptr);
    EXPECT_EQ(loading(), (std::vector<std::wstring>{L"Kitchen", L"Pantry", L"Shed", L"Yard"}));
    EXPECT_EQ(env.Get(L"Pantry")->GetOwnerName(), L"Case");
}

TEST(RoomsManager, RoomsThatCannotBeMadeAreReportedAndSkipped)
{
    Env env;
    // The same room name in two groups, with different classes, shows which group wins: only
    // Alpha's copy is a ProbeRoom.
    env.Room("Alpha", "Twice", "ProbeRoom");
    env.Room("Beta", "Twice", "RoomBase");
    env.Room("Alpha", "Odd", "Nonsense");
    env.Room("Alpha", "Puzzle", "NoSuchRoomClass");
    env.Write("_Locations/Alpha/NoClass/room.ini", "[Room]\nRoomSize = 10 10\n");
    // The placeholder file is there to make the folder exist; the group must then be listed with
    // no rooms.
    env.Write("_Locations/Empty/.keep", "");
    // The blank second line is not skipped: it is read as a room without a name and produces its
    // own pair of messages.
    env.Investigation("Case", "Twice\n\nGhost\nOdd\nPuzzle\nNoClass\n");
    QorvTest::CaptureLog log;
    env.LoadInvestigation(L"Case");

    EXPECT_EQ(RoomNames(*env.rooms), (std::vector<std::wstring>{L"Twice"}));
    EXPECT_NE(env.Get<RoomsTest::ProbeRoom>(L"Twice"), nullptr); // the first group in name order
    EXPECT_EQ(env.Get(L"Twice")->GetRoomFolder(), L"gamedata:_Locations/Alpha/Twice/");
    EXPECT_TRUE(env.rooms->GetRoomGroups().at(L"Empty").empty());
    // The two passes show in the order. AddRoom complains in name order, so NoClass comes before
    // Odd, and GetRoom then complains in file order, so NoClass comes last. The doubled space in
    // the NoClass line is where its absent class name would stand.
    const std::vector<std::wstring> expected{
        L"CRoomsManager::AddRoom(). Not found resources for room ",
        L"CRoomsManager::AddRoom(). Not found resources for room Ghost",
        L"CRoomsManager::AddRoom(). Not find class  for room NoClass",
        L"CRoomsManager::AddRoom(). Not find class Nonsense for room Odd",
        L"CRoomsManager::AddRoom(). Not find class NoSuchRoomClass for room Puzzle",
        L"CRoomsManager::GetRoom(). Cannot find room: ",
        L"CRoomsManager::GetRoom(). Cannot find room: Ghost",
        L"CRoomsManager::GetRoom(). Cannot find room: Odd",
        L"CRoomsManager::GetRoom(). Cannot find room: Puzzle",
        L"CRoomsManager::GetRoom(). Cannot find room: NoClass",
    };
    EXPECT_EQ(LinesFrom(log, L"CRoomsManager::"), expected);
}

TEST(RoomsManager, ListsAreReadAgainOnlyForAnotherFolderOrAfterRemoval)
{
    Env env;
    env.Investigation("Case", "A\nB\n");
    env.rooms->LoadRoomsList(Env::Folder(L"Case"));
    env.Investigation("Case", "C\n");
    // Different letter case, a backslash and no trailing separator still name the same folder, so
    // the two old lines stay although the file now holds one.
    env.rooms->LoadRoomsList(aPath(L"GAMEDATA:_investigations\\CASE"));
    EXPECT_EQ(env.rooms->GetRoomsList().GetLineCount(), 2u);
    // Removal also forgets which folder was read, which lets the next call pick up the rewritten
    // file.
    env.rooms->RemoveRooms(Env::Folder(L"Case"));
    env.rooms->LoadRoomsList(Env::Folder(L"Case"));
    EXPECT_EQ(env.rooms->GetRoomsList().GetLines(), std::deque<std::wstring>{L"C"});
    EXPECT_FALSE(env.rooms->HasRooms(Env::Folder(L"Missing")));
}

TEST(RoomsManager, LookupsOfMissingRoomsAndItems)
{
    Env env;
    env.Room("Street", "Hall", "RoomBase");
    env.rooms->Create(nullptr, nullptr);
    // Nothing was written under this data folder; the room's class comes from the room.ini in the
    // Street group.
    ASSERT_TRUE(env.rooms->AddRoom(L"Hall", L"", L"gamedata:Case/Hall/", false));
    QorvTest::CaptureLog log;
    // HasItem is a silent query even for a missing room, whereas GetItem below logs the failed
    // lookup.
    EXPECT_FALSE(env.rooms->HasItem(L"Nowhere", L"Key"));
    EXPECT_FALSE(env.rooms->HasItem(L"Hall", L"Key"));
    EXPECT_TRUE(LinesFrom(log, L"CRoomsManager::").empty());
    EXPECT_EQ(env.rooms->GetItem(L"Nowhere", L"Key"), nullptr);
    // Room names are case-sensitive, unlike the folder paths, so this fails and logs.
    EXPECT_FALSE(env.rooms->AfterLoadInitRoom(L"hall", nullptr));
    EXPECT_TRUE(env.rooms->AfterLoadInitRoom(L"Hall", nullptr));
    EXPECT_EQ(LinesFrom(log, L"CRoomsManager::"),
              (std::vector<std::wstring>{L"CRoomsManager::GetRoom(). Cannot find room: Nowhere",
                                         L"CRoomsManager::GetRoom(). Cannot find room: hall"}));
    env.rooms->ClearRooms();
    EXPECT_FALSE(env.rooms->IsRoomExist(L"Hall"));
}

TEST(RoomsManager, ReferencesSaveByNameAndAnUnknownNameFailsTheRestore)
{
    Env env;
    env.Room("Street", "Hall", "RoomBase");
    env.rooms->Create(nullptr, nullptr);
    env.rooms->AddRoom(L"Hall", L"", L"gamedata:Case/Hall/", false);
    CRoomBase* hall = env.Get(L"Hall");

    struct Case {
        std::wstring savedName; // written as a room reference
        bool mustExist;
        bool resolves;
        bool throws;
    };
    // An unknown name gives null when the room is optional and throws when it must exist; "hall"
    // counts as unknown because of its case.
    const std::vector<Case> cases{
        {L"", true, false, false}, {L"Hall", true, true, false}, {L"Cellar", false, false, false},
        {L"Cellar", true, false, true}, {L"hall", true, false, true},
    };
    for (const Case& c : cases) {
        // Writing a plain string and switching the unit to reading imitates a saved room
        // reference, which allows names that no live room could write.
        aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
        std::wstring name = c.savedName;
        unit.SerializeString(name);
        unit.StartRead(true);
        // Starts non-null so that a null result proves the restore cleared the pointer.
        CRoomBase* room = hall;
        try {
            env.rooms->SerializeRoomPointer(unit, room, c.mustExist);
            EXPECT_FALSE(c.throws) << c.savedName;
            EXPECT_EQ(room, c.resolves ? hall : nullptr) << c.savedName;
        } catch (const aSerializeException& e) {
            EXPECT_TRUE(c.throws) << c.savedName;
            EXPECT_EQ(e.GetCode(), Qorv::aSerialize::EXC_LOAD_OBJECT_NOT_EXIST);
            EXPECT_EQ(e.GetText(), L"Load object '" + c.savedName + L"' not exist.");
        }
    }

    // Saving writes the name; an item reference holds an unnamed child with room and item names.
    aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
    CRoomBase* room = hall;
    SerializeRoomRef(unit, room);
    CSpyItem* none = nullptr;
    SerializeSpyItemRef(unit, none);
    unit.StartRead(true);
    // Cleared first, so equality with hall can come only from the saved name.
    room = nullptr;
    SerializeRoomRef(unit, room);
    EXPECT_EQ(room, hall);
    CSpyItem* item = reinterpret_cast<CSpyItem*>(&unit); // any non-null value: the restore must clear it
    SerializeSpyItemRef(unit, item);
    EXPECT_EQ(item, nullptr);
    EXPECT_NO_THROW(unit.Finish());

    aSerializeUnit saved(aSerializeUnit::MODE_WRITE);
    // Builds an item reference by hand, in the order the restore reads it: version byte, room
    // name, item name. The room exists but the item does not, so the failure concerns the item.
    const auto child = saved.GetChildSystem(L"");
    std::uint8_t version = 0;
    child->SerializeBytes(&version, 1);
    std::wstring roomName = L"Hall", itemName = L"Key";
    child->SerializeString(roomName);
    child->SerializeString(itemName);
    saved.StartRead(true);
    try {
        SerializeSpyItemRef(saved, item);
        // Without this line a restore that did not throw would pass unnoticed.
        ADD_FAILURE() << "an unknown item restored";
    } catch (const aSerializeException& e) {
        EXPECT_EQ(e.GetCode(), Qorv::aSerialize::EXC_LOAD_OBJECT_NOT_EXIST);
        EXPECT_EQ(e.GetParam(), L"Hall:Key");
    }
}

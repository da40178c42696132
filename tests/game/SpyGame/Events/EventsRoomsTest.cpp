#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/engine/game_data.h"

#include "ScriptFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using EventsTest::Lines;

// A room that has the scene items "Key" and "Door" and no others.
class ItemsRoom : public CRoomBase {
public:
    static std::wstring GetClassStaticName() { return L"EventsItemsRoom"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    bool HasItem(const std::wstring& name) const override { return name == L"Key" || name == L"Door"; }
    CSpyItem* GetItem(const std::wstring& name) override { return HasItem(name) ? &mItem : nullptr; }

private:
    CSpyItem mItem;
};
[[maybe_unused]] const bool itemsRoomRegistered = RegisterRoomClass<ItemsRoom>(ItemsRoom::GetClassStaticName());

// Two rooms of one investigation, "Cellar" and "Hall", each with its "events.ini", loaded by the rooms
// manager; their scripts are then read as the investigation reads them: the declarations of every
// script, then every script in full, in the manager's order.
class EventsRooms : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* room : {"Cellar", "Hall"})
            data.Text(std::string("_Locations/House/") + room + "/room.ini", L"[Room]\r\nClass = EventsItemsRoom\r\n");
        data.Text("_Investigations/Case/_rooms.list", L"Hall\r\nCellar\r\n");
    }

    Lines LoadScripts(const std::wstring& hall, const std::wstring& cellar)
    {
        data.Text("_Investigations/Case/Hall/events.ini", hall);
        data.Text("_Investigations/Case/Cellar/events.ini", cellar);
        const Qorv::aFileSystem::aPath folder(L"gamedata:_Investigations/Case/");
        rooms->Create(nullptr, nullptr);
        rooms->Init(folder, L"Case", {});
        while (rooms->UpdateLoading()) {
        }
        if (rooms->HasRooms(folder))
            while (rooms->AfterLoadInitRooms(nullptr)) {
            }
        log.Clear();
        for (cDialogEvents* script : {&Script(L"Cellar"), &Script(L"Hall")})
            script->Load(nullptr, L"Case", nullptr);
        for (cDialogEvents* script : {&Script(L"Cellar"), &Script(L"Hall")})
            script->Reload();
        return Errors();
    }

    cDialogEvents& Script(const wchar_t* room) { return rooms->GetRoom(room)->GetEvents(); }

    void Run(const wchar_t* room)
    {
        cDialogEvents& script = Script(room);
        script.RunFunction(script.FindStandardFunction(L"Entry"));
        script.Execute(0.1f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_TRUE(script.IsIdle());
    }

    std::wstring Param(const wchar_t* room, const wchar_t* name) { return Script(room).GetUserParams().at(name).mCurrent; }

    Lines Errors() { return EventsTest::TakeErrors(log); }

    QorvTest::CaptureLog log;
    QorvTest::GameData data;
    std::unique_ptr<Qorv::aResManager> resources = std::make_unique<Qorv::aResManager>();
    std::unique_ptr<CRoomsManager> rooms = std::make_unique<CRoomsManager>();
};

} // namespace

// "Room.name" reaches another room's parameter whichever script is read first; a room that does not
// exist is logged by the rooms manager and the name is taken from the script itself; an empty room part
// is the script's own room; "locationComplete" of another room is its script's value.
TEST_F(EventsRooms, RoomQualifiedParametersReachOtherScriptsInAnyOrder)
{
    ASSERT_EQ(LoadScripts(L"Room Reset\n{\n\tint guests = 2\n}\n"
                          L"Room Entry\n{\n\tCellar.wine = 7\n\t++Cellar.wine\n\tNowhere.guests = 1\n\tguests > 9\n}\n",
                          L"Room Reset\n{\n\tint wine = 0\n}\n"
                          L"Room Entry\n{\n\tHall.guests = 5\n\t++.wine\n\tHall.locationComplete = 1\n\tAttic.cobwebs = 1\n}\n"),
              (Lines{L"CRoomsManager::GetRoom(). Cannot find room: Attic", L"Cellar. Can't find param Attic.cobwebs = 1",
                     L"Cellar. Can't find procedure Attic.cobwebs = 1",
                     L"CRoomsManager::GetRoom(). Cannot find room: Nowhere"}));
    Run(L"Cellar");
    EXPECT_EQ(Param(L"Hall", L"guests"), L"5");
    EXPECT_EQ(Param(L"Cellar", L"wine"), L"1");
    EXPECT_EQ(Script(L"Hall").LocationComplete(), 1);
    Run(L"Hall");
    EXPECT_EQ(Param(L"Cellar", L"wine"), L"8");
    EXPECT_EQ(Param(L"Hall", L"guests"), L"9");
}

// The readers of a room's script: the owner room stands in for a missing room argument.
TEST_F(EventsRooms, RoomArgumentsDefaultToTheOwnerRoom)
{
    ASSERT_EQ(LoadScripts(L"", L""), Lines{});
    OperationContext& context = *Script(L"Hall").GetOperationContext();
    CRoomBase* hall = rooms->GetRoom(L"Hall");
    EXPECT_EQ(context.mOwnerRoom, hall);
    context.mArgs = {L"", L"Cellar", L"Nowhere"};
    EXPECT_EQ(context.GetParamOrRoomName(0), L"Hall");
    EXPECT_EQ(context.GetParamOrRoomName(1), L"Cellar");
    EXPECT_EQ(context.GetRoomParam(0), hall);
    EXPECT_EQ(context.GetRoomParam(5), hall);
    EXPECT_EQ(context.GetRoomParam(1), rooms->GetRoom(L"Cellar"));
    EXPECT_EQ(context.GetRoomParam(2), nullptr);
    EXPECT_EQ(Errors(), Lines{L"CRoomsManager::GetRoom(). Cannot find room: Nowhere"});
}

// Item headers against the room's items, in both passes: a block for an item the room lacks still
// opens; pick and bad-use blocks need the item, and a pick header naming the item's room makes the block
// named by its whole argument, room part included.
TEST_F(EventsRooms, ItemHeadersCheckTheRoomsItems)
{
    const Lines passErrors = {
        L"Hall. Can't find item for Item Ghost",
        L"CRoomsManager::GetRoom(). Cannot find room: Attic",
        L"Hall. Can't find item for OnPickItem Key:Attic",
        L"Hall. Can't find item for OnBadUse Key Ghost",
    };
    Lines expected = passErrors;
    expected.insert(expected.end(), {L"Hall. Can't find item for Item Ghost",
                                     L"CRoomsManager::GetRoom(). Cannot find room: Attic",
                                     L"Hall. Can't find item for OnPickItem Key:Attic",
                                     L"Hall. Error In Script(not find function): line no 1 OnPickItem Key:Attic",
                                     L"Hall. Can't find item for OnBadUse Key Ghost",
                                     L"Hall. Error In Script(not find function): line no 1 OnBadUse Key Ghost"});
    ASSERT_EQ(LoadScripts(L"Item Key\n{\n\tLog(click)\n}\nItem Ghost\n{\n}\n"
                          L"OnPickItem Key\n{\n\tLog(pick)\n}\nOnPickItem Door:Cellar\n{\n\tLog(door)\n}\n"
                          L"OnPickItem Key:Attic\n{\n}\nOnBadUse Key Door\n{\n\tLog(bad)\n}\n"
                          L"OnBadUse Key Ghost\n{\n}\n",
                          L""),
              expected);
    cDialogEvents& hall = Script(L"Hall");
    EXFUNC* key = hall.FindItemBlock(L"Key");
    EXFUNC* door = hall.FindItemBlock(L"Door");
    ASSERT_NE(key, nullptr);
    ASSERT_NE(door, nullptr);
    EXPECT_NE(hall.FindItemBlock(L"Ghost"), nullptr);
    EXFUNC* doorInCellar = hall.FindItemBlock(L"Door:Cellar");
    ASSERT_NE(doorInCellar, nullptr);
    EXPECT_EQ(hall.GetItemBlocks().size(), 4u);
    EXPECT_TRUE(key->mFunction.HasOperations());
    EXPECT_TRUE(key->mPickFunction.mFunction.HasOperations());
    EXPECT_FALSE(door->mPickFunction.mFunction.HasOperations());
    EXPECT_TRUE(doorInCellar->mPickFunction.mFunction.HasOperations());
    ASSERT_NE(door->GetFunction(L"Key"), nullptr);
    EXPECT_TRUE(door->GetFunction(L"Key")->mFunction.HasOperations());
    EXPECT_EQ(door->GetFunction(L"Ghost"), nullptr);
}

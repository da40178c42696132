#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/engine/game_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::wstring>;

// Two rooms of one investigation, "Cellar" and "Hall", each with its "events.ini", loaded by the rooms
// manager; their scripts are then read as the investigation reads them: the declarations of every
// script, then every script in full, in the manager's order.
class EventsRooms : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* room : {"Cellar", "Hall"})
            data.Text(std::string("_Locations/House/") + room + "/room.ini", L"[Room]\r\nClass = RoomBase\r\n");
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

    Lines Errors()
    {
        Lines lines;
        for (const auto& line : log.errors)
            if (line.find(L"Not built yet.") == std::wstring::npos) lines.push_back(line);
        log.Clear();
        return lines;
    }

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

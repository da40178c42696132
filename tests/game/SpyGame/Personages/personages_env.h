#pragma once
// The personages tests' world: a game-data folder with the investigation "Case" whose rooms (class RoomBase,
// items from "items.ini" without media) are loaded by the rooms manager, a personages manager created from
// the test's "_investigation.ini" and ".ai" files, and the captured error log.
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/engine/game_data.h"

#include <memory>
#include <string>
#include <vector>

namespace PersonagesTest {

using Lines = std::vector<std::wstring>;

class Env {
public:
    ~Env()
    {
        personages.reset();
        rooms.reset();
        resources.reset();
        Qorv::Platform::ClearPathCaseCache();
    }

    // A room of the investigation with these "items.ini" sections (every one a hidden-object item).
    void Room(const std::string& name, const std::wstring& items)
    {
        data.Text("_Locations/House/" + name + "/room.ini", L"[Room]\r\nClass = RoomBase\r\n");
        data.Text("_Locations/House/" + name + "/items.ini", items);
        mRoomList += std::wstring(name.begin(), name.end()) + L"\r\n";
        data.Text("_Investigations/Case/_rooms.list", mRoomList);
    }
    // A ".ai" file: "Hero.ai" of the investigation, or of a room folder with room given.
    void Ai(const std::wstring& text, const std::string& room = "", const std::string& personage = "Hero")
    {
        data.Text("_Investigations/Case/" + (room.empty() ? "" : room + "/") + personage + ".ai", text);
    }

    // The rooms loaded, the personages created from these [Personages] lines and their files read; false
    // when the manager refused the list.
    bool Load(const std::wstring& personageLines = L"PersonagesList = Hero\r\nStartPersonages = Hero\r\n")
    {
        const Qorv::aFileSystem::aPath folder(L"gamedata:_Investigations/Case/");
        rooms->Create(personages.get(), nullptr);
        rooms->Init(folder, L"Case", {});
        while (rooms->UpdateLoading()) {
        }
        if (rooms->HasRooms(folder))
            while (rooms->AfterLoadInitRooms(nullptr)) {
            }
        for (const auto& [name, room] : rooms->GetRooms())
            room->GetItems().Reset();
        data.Text("_Investigations/Case/_investigation.ini", L"[Personages]\r\n" + personageLines);
        Qorv::aFileSystem::aOptionsFile file(Qorv::aFileSystem::aPath(L"gamedata:_Investigations/Case/_investigation.ini"));
        log.Clear(); // the rooms' notes on media this data does not have
        const bool created = personages->CreatePersonages(file, nullptr, rooms.get());
        personages->LoadRoomAiForAll(L"gamedata:_Investigations/Case/GlobalMap.AI/", L"GlobalMap");
        personages->LoadInvestigationAi(L"gamedata:_Investigations/Case/", L"Case");
        return created;
    }

    CPersonage& Hero() const { return *personages->FindPersonage(L"Hero"); }

    // Error lines since the last call.
    Lines Errors()
    {
        Lines lines = log.errors;
        log.Clear();
        return lines;
    }

    QorvTest::CaptureLog log;
    QorvTest::GameData data;
    std::unique_ptr<Qorv::aResManager> resources = std::make_unique<Qorv::aResManager>();
    std::unique_ptr<CRoomsManager> rooms = std::make_unique<CRoomsManager>();
    std::unique_ptr<CPersonagesManager> personages = std::make_unique<CPersonagesManager>();

private:
    std::wstring mRoomList;
};

// The display names of a task list, with "*" after a complete record.
inline Lines Names(const GroupItemsTaskList& list)
{
    Lines names;
    for (const CGroupItemsTask& task : list)
        names.push_back(task.GetCurrentItem().name + (task.IsComplete() ? L"*" : L""));
    return names;
}

} // namespace PersonagesTest

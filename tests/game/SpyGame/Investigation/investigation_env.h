#pragma once
// The investigation tests' world: a game-data folder written at test time with an investigation "Case"
// (its "_investigation.ini", "_rooms.list" and one "events.ini" per room), the resource manager, the
// in-game dialog set, the personages and rooms managers, and the investigation driven the way the gameplay
// controller drives it: load steps, begin, entry, then frames of a fixed time, loading each requested
// room at once. The error log is captured.
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Rooms/GlobalMap.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "platform/system/native_path.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/engine/game_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace InvestigationTest {

using Lines = std::vector<std::wstring>;

// One frame of the game at 60 frames a second.
constexpr float kFrame = 1.0f / 60.0f;

class Env {
public:
    Env() = default;
    ~Env()
    {
        investigation.reset();
        rooms.reset();
        personages.reset();
        dialogs.reset();
        resources.reset();
        Qorv::Platform::ClearPathCaseCache();
    }
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;

    // A room of the investigation: its folder (class RoomBase unless given) and its "events.ini".
    void Room(const std::string& name, const std::wstring& events, const std::string& className = "RoomBase")
    {
        data.Text("_Locations/House/" + name + "/room.ini", L"[Room]\r\nClass = " + Wide(className) + L"\r\n");
        data.Text("_Investigations/Case/" + name + "/events.ini", events);
        mRoomList += Wide(name) + L"\r\n";
        data.Text("_Investigations/Case/_rooms.list", mRoomList);
    }
    // The game-wide map room; with a room named, it shows from the start one location, "Way", leading there.
    void GlobalMap(const std::wstring& events = L"", const std::wstring& way = L"")
    {
        data.Text("_Locations/Global/GlobalMap/room.ini",
                  L"[Room]\r\nClass = GlobalMap\r\n" + (way.empty() ? L"" : L"[Locations]\r\nWay = " + way + L"\r\n"));
        if (!way.empty()) {
            data.Text("_Locations/Global/GlobalMap/layouts.list",
                      L"way {X=10, Y=10, Width=20, Height=20}\r\ns {X=0, Y=0, Width=8, Height=8}\r\n");
            data.Text("_Locations/Global/GlobalMap/items.ini", L"[Way]\r\nObject=way\r\n[SELECTION]\r\nObject=s\r\n");
        }
        data.Text("_Investigations/Case/GlobalMap/events.ini", events);
        mMapWay = !way.empty();
    }
    // "_investigation.ini" with these [Main] lines ("StartRoom = Hall" and so on) and the personage "Hero",
    // unless other [Personages] lines are given.
    void InvestigationFile(const std::wstring& mainLines,
                           const std::wstring& personageLines = L"PersonagesList = Hero\r\nStartPersonages = Hero\r\n")
    {
        data.Text("_Investigations/Case/_investigation.ini",
                  L"[Main]\r\n" + mainLines + L"\r\n[Personages]\r\n" + personageLines);
    }
    void InvestigationEvents(const std::wstring& events) { data.Text("_Investigations/Case/events.ini", events); }

    // As the gameplay controller does: the global map when its folder exists, then the investigation's
    // load steps and Begin (state 5).
    void Load()
    {
        rooms->Create(personages.get(), dialogs.get());
        if (rooms->GetRoomGroups().count(L"Global") != 0) {
            rooms->AddRoom(L"GlobalMap", L"", L"gamedata:_Investigations/Case/GlobalMap/", true);
            rooms->AfterLoadInitRoom(L"GlobalMap", nullptr);
        }
        investigation->Init(dialogs.get(), rooms.get(), personages.get());
        investigation->Load(L"gamedata:_Investigations/", L"Case", {});
        while (investigation->IsLoading()) {
        }
        if (investigation->CreatePersonagesAndAi())
            while (investigation->IsRoomsLoading()) {
            }
        investigation->AfterLoadInit();
        investigation->Begin(true);
        if (mMapWay && rooms->IsRoomExist(L"GlobalMap"))
            if (auto* map = dynamic_cast<CGlobalMap*>(rooms->GetRoom(L"GlobalMap")))
                map->SetVisibleLocation(L"Way", true, false, false);
    }
    // Load, Entry and the frames until the start room is entered and its fade-in has ended.
    void Start()
    {
        Load();
        investigation->Entry();
        Frames(2);
        SettleTransition();
    }
    // A hall whose door jumps to an empty study: started in the hall, then through the door and settled.
    void StartAndWalkFromHallToStudy()
    {
        Room("Hall", L"Item Door\n{\n\tJumpRoom(Study)\n}\n");
        Room("Study", L"");
        InvestigationFile(L"StartRoom = Hall\r\n");
        Start();
        Script(L"Hall").ClickItem(L"Door");
        Frames(2);
        SettleTransition();
        ASSERT_EQ(CurrentRoomName(), L"Study");
    }
    // Frames while a jump is on its way or a room transition runs (a jump fade is 0.125 s, a zoom 0.5 s).
    void SettleTransition()
    {
        for (int i = 0; i < 120; ++i) {
            if (investigation->GetRunningTransition() == CInvestigation::TRANSITION_NONE &&
                investigation->GetJumpKind() == CInvestigation::JUMP_NONE &&
                investigation->GetState() != CInvestigation::STATE_ENTERING_ROOM)
                return;
            Frame();
        }
    }
    // One frame; a requested room gets its resources at once. The state Update returned.
    std::int32_t Frame()
    {
        const std::int32_t state = investigation->Update(kFrame);
        if (state == CInvestigation::STATE_ENTERING_ROOM) investigation->OnRoomLoaded();
        investigation->Draw();
        return state;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    CRoomBase* Get(const std::wstring& name) const { return rooms->IsRoomExist(name) ? rooms->GetRoom(name) : nullptr; }
    cDialogEvents& Script(const std::wstring& room) const { return Get(room)->GetEvents(); }
    // The current value of a room script's user parameter (empty when it has none).
    std::wstring Param(const std::wstring& room, const std::wstring& name) const
    {
        UserParam* param = Script(room).FindUserParam(name);
        return param ? param->mCurrent : std::wstring();
    }
    std::wstring CurrentRoomName() const
    {
        CRoomBase* room = investigation->GetCurrentRoom();
        return room ? room->GetRoomName() : L"(none)";
    }
    std::int32_t State() const { return investigation->GetState(); }
    std::vector<std::wstring> StackNames() const
    {
        std::vector<std::wstring> names;
        for (CRoomBase* room : investigation->GetRoomStack())
            names.push_back(room->GetRoomName());
        return names;
    }

    // The error lines since the last call, without the resource manager's notes on the media folders the
    // test rooms do not have and the notes on their size (they have no background).
    Lines Errors()
    {
        Lines lines;
        for (const auto& line : log.errors)
            if (line.rfind(L"Qorv::aResManager::", 0) != 0 && line.find(L"\", has no size: ") == std::wstring::npos)
                lines.push_back(line);
        log.Clear();
        return lines;
    }

    static std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

    QorvTest::CaptureLog log;
    QorvTest::GameData data;
    std::unique_ptr<Qorv::aResManager> resources = std::make_unique<Qorv::aResManager>();
    std::unique_ptr<GameDialogSet> dialogs = std::make_unique<GameDialogSet>();
    std::unique_ptr<CPersonagesManager> personages = std::make_unique<CPersonagesManager>();
    std::unique_ptr<CRoomsManager> rooms = std::make_unique<CRoomsManager>();
    std::unique_ptr<CInvestigation> investigation = std::make_unique<CInvestigation>();

private:
    std::wstring mRoomList;
    bool mMapWay = false;
};

} // namespace InvestigationTest

#pragma once
// Two rooms of an investigation, "Hall" and "Cellar", loaded by the rooms manager, each with the scene items
// "Key" and "Door" whose states the tests set and whose changes they read, a cursor the tests fill, and an
// investigation whose current room the tests choose. Each room's "events.ini" is given by the test.
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/engine/game_data.h"

#include "ScriptFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace EventsTest {

inline bool HasLine(const Lines& lines, const std::wstring& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A scene item whose animation states the test sets (the animation objects that report them are another
// part's), and which keeps the text it is given (its looks have none to show it).
class AnimProbeItem : public CSpyItem {
public:
    bool playing = false;
    bool paused = false;
    std::wstring text;
    bool IsAnimPlaying() const override { return playing; }
    bool IsAnimPaused() const override { return paused; }
    Qorv::aPlayProgress GetAnimProgress() const override { return {playing, playing && !paused, 0}; }
    void SetText(const std::wstring& value) override { text = value; }
};

// A room whose cursor the test fills and which notes the hint presses it gets ("name|record|fireScript").
class ProbeRoom : public CRoomBase {
public:
    static std::wstring GetClassStaticName() { return L"ConditionsProbeRoom"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void SetHeldItem(CSpyItem* item) override { held = item; }
    CSpyItem* GetHeldItem() const override { return held; }
    CSpyItem* GetItemUnderCursor() override { return under; }
    void Activate() { mRoomState = RoomState::Active; }
    const std::deque<ClickMarker>& Markers() const { return mClickMarkers; }
    void PressHint(const std::wstring& itemName, bool record, bool fireScript) override
    {
        hints.push_back(itemName + L"|" + std::to_wstring(record) + L"|" + std::to_wstring(fireScript));
    }

    CSpyItem& Item(const wchar_t* name)
    {
        CSpyItem* item = GetItems().GetItemConst(name, false);
        EXPECT_NE(item, nullptr);
        static CSpyItem none;
        return item ? *item : none;
    }
    CSpyItem* held = nullptr;
    CSpyItem* under = nullptr;
    std::vector<std::wstring> hints;
};
inline const bool probeRoomRegistered = RegisterRoomClass<ProbeRoom>(ProbeRoom::GetClassStaticName());

// The investigation with the room the player is in.
class ProbeInvestigation : public CInvestigation {
public:
    CRoomBase* GetCurrentRoom() const override { return current; }
    CRoomBase* current = nullptr;
};

// Each room's scene items: "Key", a quest item, "Door", a hidden-object item of the group "Doors", and
// "Shutter" of that group too (and of the hidden-object group "Wood"); none shown at first. Every item of
// "items.ini" is a hidden-object item unless "items_ext.ini" says otherwise. The Hall also has "Clock", whose
// animation states the test sets.
inline const wchar_t* const kRoomItems = L"[Key]\r\nObject=key\r\nIsQuestItem=Inventory\r\nVisible=0\r\n"
                                         L"[Door]\r\nObject=door\r\nIsISpyItem=1\r\nGroup=Doors\r\nVisible=0\r\n"
                                         L"[Shutter]\r\nObject=shutter\r\nGroup=Doors\r\nISpyGroup=Wood\r\nVisible=0\r\n";

class ProbeRooms : public ::testing::Test {
protected:
    // Loads both rooms with their items, resets the items as a room does before its first frame, and reads
    // the scripts as the investigation does (declarations first). The Hall may get more items: lines for its
    // "items_ext.ini" and its "layouts.list".
    void LoadRooms(const std::wstring& hallScript, const std::wstring& cellarScript,
                   const std::wstring& hallItemsExt = L"", const std::wstring& hallLayouts = L"")
    {
        for (const char* room : {"Cellar", "Hall"}) {
            const std::string folder = std::string("_Locations/House/") + room + "/";
            data.Text(folder + "room.ini", L"[Room]\r\nClass = ConditionsProbeRoom\r\n");
            const bool hall = std::string(room) == "Hall";
            data.Text(folder + "layouts.list", L"key {X=10, Y=10}\r\ndoor {X=50, Y=10}\r\nshutter {X=90, Y=10}\r\n" +
                                                   (hall ? hallLayouts : std::wstring()));
            data.Text(folder + "items.ini", kRoomItems);
            data.Text(std::string("_Investigations/Case/") + room + "/items_ext.ini",
                      L"[Key]\r\nIsISpyItem=0\r\n[Shutter]\r\nIsISpyItem=0\r\n" + (hall ? hallItemsExt : std::wstring()));
        }
        data.Text("_Investigations/Case/_rooms.list", L"Hall\r\nCellar\r\n");
        data.Text("_Investigations/Case/Hall/events.ini", hallScript);
        data.Text("_Investigations/Case/Cellar/events.ini", cellarScript);
        const Qorv::aFileSystem::aPath folder(L"gamedata:_Investigations/Case/");
        rooms->Create(roomPersonages, roomDialogs);
        rooms->Init(folder, L"Case", {});
        while (rooms->UpdateLoading()) {
        }
        if (rooms->HasRooms(folder))
            while (rooms->AfterLoadInitRooms(nullptr)) {
            }
        auto clock = std::make_unique<AnimProbeItem>();
        CRoomBase* hall = rooms->GetRoom(L"Hall");
        clock->Init({L"Clock", L"Hall"}, rooms.get(), &hall->GetItems(), &hall->GetItems().GetObjManager());
        hall->GetItems().AddItem(std::move(clock));
        for (const wchar_t* room : {L"Cellar", L"Hall"})
            rooms->GetRoom(room)->GetItems().Reset();
        log.Clear(); // the rooms' own notes on media this data does not have
        for (cDialogEvents* script : {&Script(L"Cellar"), &Script(L"Hall")})
            script->Load(nullptr, L"Case", &investigation);
        for (cDialogEvents* script : {&Script(L"Cellar"), &Script(L"Hall")})
            script->Reload();
    }

    cDialogEvents& Script(const wchar_t* room) { return rooms->GetRoom(room)->GetEvents(); }
    ProbeRoom& Room(const wchar_t* room) { return *static_cast<ProbeRoom*>(rooms->GetRoom(room)); }

    // Runs the room script's function to its end.
    void Run(const wchar_t* room, const wchar_t* function)
    {
        cDialogEvents& script = Script(room);
        script.RunFunction(script.FindStandardFunction(function));
        for (int i = 0; i < 100 && !script.IsIdle(); ++i)
            script.Execute(0.1f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    Lines Errors() { return TakeErrors(log); }

    QorvTest::CaptureLog log;
    QorvTest::GameData data;
    std::unique_ptr<Qorv::aResManager> resources = std::make_unique<Qorv::aResManager>();
    std::unique_ptr<CRoomsManager> rooms = std::make_unique<CRoomsManager>();
    ProbeInvestigation investigation;
    // What the rooms (and so their scripts) are given when LoadRooms creates them.
    CPersonagesManager* roomPersonages = nullptr;
    RoomDialogs* roomDialogs = nullptr;
};

} // namespace EventsTest

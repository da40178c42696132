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

// A scene item whose queried states the test sets.
class ProbeItem : public CSpyItem {
public:
    // The changes made to the item, one text each ("SetVisible 1").
    std::vector<std::wstring> calls;
    void Record(const std::wstring& call) { calls.push_back(call); }
    std::vector<std::wstring> TakeCalls() { return std::exchange(calls, {}); }

    bool visible = false, locked = false, stars = false, quest = false, playing = false, paused = false,
         highlight = false;
    bool IsVisible() const override { return visible; }
    bool IsUnlocked() const override { return !locked; }
    bool IsMagicStars() const override { return stars; }
    bool IsQuestItem() const override { return quest; }
    bool IsAnimPlaying() const override { return playing; }
    bool IsAnimPaused() const override { return paused; }
    bool IsHighlight() const override { return highlight; }

    void SetVisible(bool on) override { Record(L"SetVisible " + Flag(on)); }
    void SetLocked(bool on) override { Record(L"SetLocked " + Flag(on)); }
    void SetHighlightOnHover(bool on) override { Record(L"SetHighlightOnHover " + Flag(on)); }
    void SetHighlight(bool on) override { Record(L"SetHighlight " + Flag(on)); }
    void RestartAnimation(bool linked) override { Record(L"RestartAnimation " + Flag(linked)); }
    std::uint32_t GetOrigColor() const override { return 0xff102030u; }
    void SetColor(std::uint32_t argb, bool linked) override
    {
        Record(L"SetColor " + std::to_wstring(argb) + L" " + Flag(linked));
    }
    void SetMainState() override { Record(L"SetMainState"); }
    void SetState(std::int32_t state) override { Record(L"SetState " + std::to_wstring(state)); }
    void SetAlphaClick(std::uint8_t value) override { Record(L"SetAlphaClick " + std::to_wstring(value)); }
    void SetText(const std::wstring& text) override { Record(L"SetText " + text); }
    void SetAnimPause(bool pause, bool linked, bool withSound) override
    {
        Record(L"SetAnimPause " + Flag(pause) + L" " + Flag(linked) + L" " + Flag(withSound));
    }
    void SetMagicStars(const std::wstring& name) override { Record(L"SetMagicStars " + name); }
    void EnableMagicStars(bool on) override { Record(L"EnableMagicStars " + Flag(on)); }

private:
    static std::wstring Flag(bool on) { return on ? L"1" : L"0"; }
};

// A room with the items "Key" and "Door" and a cursor the test fills.
class ProbeRoom : public CRoomBase {
public:
    static std::wstring GetClassStaticName() { return L"ConditionsProbeRoom"; }
    ProbeRoom()
    {
        mItems.try_emplace(L"Key");
        mItems.try_emplace(L"Door");
    }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    bool HasItem(const std::wstring& name) const override { return mItems.count(name) != 0; }
    CSpyItem* GetItem(const std::wstring& name) override
    {
        const auto it = mItems.find(name);
        return it == mItems.end() ? nullptr : &it->second;
    }
    void SetHeldItem(CSpyItem* item) override { held = item; }
    CSpyItem* GetHeldItem() const override { return held; }
    CSpyItem* GetItemUnderCursor() override { return under; }

    ProbeItem& Item(const wchar_t* name) { return mItems.at(name); }
    CSpyItem* held = nullptr;
    CSpyItem* under = nullptr;

private:
    std::map<std::wstring, ProbeItem> mItems;
};
inline const bool probeRoomRegistered = RegisterRoomClass<ProbeRoom>(ProbeRoom::GetClassStaticName());

// The investigation with the room the player is in.
class ProbeInvestigation : public CInvestigation {
public:
    CRoomBase* GetCurrentRoom() const override { return current; }
    CRoomBase* current = nullptr;
};

class ProbeRooms : public ::testing::Test {
protected:
    // Loads both rooms and reads their scripts as the investigation does (declarations first).
    void LoadRooms(const std::wstring& hallScript, const std::wstring& cellarScript)
    {
        for (const char* room : {"Cellar", "Hall"})
            data.Text(std::string("_Locations/House/") + room + "/room.ini",
                      L"[Room]\r\nClass = ConditionsProbeRoom\r\n");
        data.Text("_Investigations/Case/_rooms.list", L"Hall\r\nCellar\r\n");
        data.Text("_Investigations/Case/Hall/events.ini", hallScript);
        data.Text("_Investigations/Case/Cellar/events.ini", cellarScript);
        const Qorv::aFileSystem::aPath folder(L"gamedata:_Investigations/Case/");
        rooms->Create(nullptr, nullptr);
        rooms->Init(folder, L"Case", {});
        while (rooms->UpdateLoading()) {
        }
        if (rooms->HasRooms(folder))
            while (rooms->AfterLoadInitRooms(nullptr)) {
            }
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
};

} // namespace EventsTest

#pragma once
// A room "Hall" entered on the headless engine, as the player meets it: pictured items, the room's event
// script (its "Log" lines are what the tests read), the shared room sounds heard through the mixer, and the
// input server's left button and mouse position set by the test.
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "support/capture_log.h"
#include "support/engine/audio_engine.h"
#include "support/engine/game_data.h"
#include "support/engine/headless_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RoomInput {

using Lines = std::vector<std::wstring>;

// The room under test: the focused item and the screen rectangle are set by the test (the frame that
// chooses them is another part), and the item under the cursor is the focused one.
class InputProbeRoom : public CRoomBase {
public:
    static std::wstring GetClassStaticName() { return L"InputProbeRoom"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    CSpyItem* GetItemUnderCursor() override { return mFocusedItem; }

    void Focus(CSpyItem* item) { mFocusedItem = item; }
    void SetPersonage(CPersonage* personage) { mCurrentPersonage = personage; }
    void SetScreenRect(const Qorv::aShortRect& rect) { mScreenRect = rect; }
    const std::deque<ClickMarker>& Markers() const { return mClickMarkers; }
    const std::vector<CSpyItem*>& MagicStarItems() const { return mMagicStarItems; }
    CRoomPhysicsManager& Physics() { return mPhysics; }
    const RoomSwayItems& SwayItems() const { return mSwayItems; }
    std::uint32_t MagicStarIndex() const { return mMagicStarIndex; }
    CSpyItem& Item(const wchar_t* name)
    {
        CSpyItem* item = GetItems().GetItemConst(name, false);
        EXPECT_NE(item, nullptr);
        static CSpyItem none;
        return item ? *item : none;
    }
};
inline const bool inputProbeRoomRegistered =
    RegisterRoomClass<InputProbeRoom>(InputProbeRoom::GetClassStaticName());

// The investigation the script's conditions ask for the current room.
class ProbeInvestigation : public CInvestigation {
public:
    CRoomBase* GetCurrentRoom() const override { return current; }
    CRoomBase* current = nullptr;
};

// The Hall's items, each a 40 x 40 picture: "Coin" (hidden-object item), "Key" (taken onto the cursor),
// "Ring" (collected into the inventory, with a thought), "Chest" and "Safe" (their click functions log),
// "Vase" (the personage uses it on itself), "Box" (nothing answers a click on it; the key opens it) and
// "Pearl" (a hidden object that also belongs in the inventory).
inline const wchar_t* const kLayouts = L"coin {X=10, Y=10}\r\nkey {X=100, Y=10}\r\nchest {X=150, Y=10}\r\n"
                                       L"safe {X=200, Y=10}\r\nvase {X=250, Y=10}\r\nbox {X=300, Y=10}\r\n"
                                       L"ring {X=350, Y=10}\r\npearl {X=10, Y=100}\r\n";
inline const wchar_t* const kItems = L"[Coin]\r\nObject=coin\r\nIsISpyItem=1\r\n[Key]\r\nObject=key\r\n"
                                     L"IsQuestItem=Cursor\r\n[Chest]\r\nObject=chest\r\n[Safe]\r\nObject=safe\r\n"
                                     L"[Vase]\r\nObject=vase\r\n[Box]\r\nObject=box\r\n[Ring]\r\nObject=ring\r\n"
                                     L"IsQuestItem=Inventory\r\n[Pearl]\r\nObject=pearl\r\nIsQuestItem=Inventory\r\n"
                                     L"IsISpyItem=1\r\n";
inline const std::wstring kItemsExt = L"[Key]\r\nIsISpyItem=0\r\n[Chest]\r\nIsISpyItem=0\r\n[Safe]\r\nIsISpyItem=0\r\n"
                                        L"[Vase]\r\nIsISpyItem=0\r\n[Box]\r\nIsISpyItem=0\r\n[Ring]\r\nIsISpyItem=0\r\n";
// What the personage "Hero" makes of them.
inline const wchar_t* const kHeroAi = L"[Coin]\r\nUseTo=NONE\r\n[Key]\r\nUseTo=Hall:Box\r\n"
                                      L"[Ring]\r\nAbout=A gold ring.\r\nUseTo=Hall:Box\r\n[Vase]\r\nUseTo=ONESELF\r\n"
                                      L"[Pearl]\r\nUseTo=Hall:Box\r\n";
inline const wchar_t* const kScript = L"Room Click\r\n{\r\n\tLog(Click)\r\n}\r\n"
                                      L"Room OnMouseUp\r\n{\r\n\tLog(OnMouseUp)\r\n}\r\n"
                                      L"Item Chest\r\n{\r\n\tLog(Chest)\r\n}\r\n"
                                      L"Item Safe\r\n{\r\n\tLog(Safe)\r\n}\r\n"
                                      L"Room ClickItemOnItem\r\n{\r\n\tif IsItemOnCursor(Key) & IsMouseOverItem(Box)\r\n"
                                      L"\t{\r\n\t\tRemItemOnCursor()\r\n\t\tHideItem(Box)\r\n\t\tLog(KeyOnBox)\r\n\t}\r\n}\r\n";

// Levels of the shared room sounds (steady tones), heard through the mixer.
constexpr float kBadClick = 0.1f;
constexpr float kWrongUse = 0.2f;
constexpr float kGoodClick = 0.05f;
constexpr float kPickQuest = 0.3f;
constexpr float kPickToCursor = 0.4f;

class RoomEnv : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        Qorv::Platform::Audio::Test::ForceOutput(Qorv::Platform::Audio::OutputType::kNoSound);
        HeadlessEngine::SetUp();
        MakeServers();
        data = std::make_unique<QorvTest::GameData>();
        resources = std::make_unique<Qorv::aResManager>();
        rooms = std::make_unique<CRoomsManager>();
        investigation = std::make_unique<ProbeInvestigation>();
        personages = std::make_unique<CPersonagesManager>();
    }

    void TearDown() override
    {
        rooms.reset();
        personages.reset();
        investigation.reset();
        resources.reset();
        data.reset();
        Qorv::Platform::ClearPathCaseCache();
        HeadlessEngine::TearDown();
    }

    // Writes the Hall, loads it with its media and script, makes the personage "Hero" current, resets and
    // enters the Hall; the mouse rests at (0, 0) with the button up. moreRoomIni is appended to room.ini.
    InputProbeRoom& EnterHall(const wchar_t* script = kScript, const std::wstring& itemsExt = kItemsExt,
                              const std::wstring& moreRoomIni = L"")
    {
        InputProbeRoom& hall = dynamic_cast<InputProbeRoom&>(LoadHall(L"InputProbeRoom", script, itemsExt, moreRoomIni));
        hall.SetScreenRect({0, 0, 400, 300});
        MouseAt(0, 0, Qorv::aInputServer::STATE_UP);
        log.Clear();
        return hall;
    }

    // The same for a Hall of another room class, without the screen rectangle; the log is kept.
    CRoomBase& LoadHall(const std::wstring& className, const wchar_t* script, const std::wstring& itemsExt,
                        const std::wstring& moreRoomIni)
    {
        AddSound(L"object_click_bad", kBadClick);
        AddSound(L"inventory_item_use_wrong", kWrongUse);
        AddSound(L"object_click_good", kGoodClick);
        AddSound(L"pick_quest_item", kPickQuest);
        AddSound(L"pick_item_on_cursor", kPickToCursor);
        const std::string room = "_Locations/House/Hall/";
        data->Text(room + "room.ini", L"[Room]\r\nClass = " + className + L"\r\nRoomSize = 400 300\r\n" + moreRoomIni);
        data->Text(room + "layouts.list", kLayouts + moreLayouts);
        data->Text(room + "items.ini", kItems + moreItems);
        for (const char* name : {"coin", "key", "chest", "safe", "vase", "box", "ring", "pearl"})
            data->Png(room + "Images/" + name + ".png", 40, 40, std::vector<std::uint32_t>(1600, 0xFF808080u));
        data->Text("_Investigations/Case/Hall/items_ext.ini", itemsExt);
        data->Text("_Investigations/Case/Hall/events.ini", script);
        data->Text("_Investigations/Case/_rooms.list", L"Hall\r\n");
        data->Text("_Investigations/Case/Hall/Hero.ai", kHeroAi);
        data->Text("_Investigations/Case/_investigation.ini",
                   L"[Personages]\r\nPersonagesList = Hero\r\nStartPersonages = Hero\r\n");

        const Qorv::aFileSystem::aPath folder(L"gamedata:_Investigations/Case/");
        rooms->Create(personages.get(), nullptr);
        rooms->Init(folder, L"Case", {});
        while (rooms->UpdateLoading()) {
        }
        resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
        if (rooms->HasRooms(folder))
            while (rooms->AfterLoadInitRooms(nullptr)) {
            }
        const Qorv::aFileSystem::aOptionsFile file(Qorv::aFileSystem::aPath(L"gamedata:_Investigations/Case/_investigation.ini"));
        EXPECT_TRUE(personages->CreatePersonages(file, nullptr, rooms.get()));
        personages->LoadRoomAiForAll(L"gamedata:_Investigations/Case/Hall/", L"Hall");
        hero = personages->Begin(false);
        CRoomBase& hall = *rooms->GetRoom(L"Hall");
        investigation->current = &hall;
        hall.GetEvents().Load(nullptr, L"Case", investigation.get());
        hall.GetEvents().Reload();
        rooms->ResetRooms(folder, true);
        rooms->ActivateRoom(&hall);
        resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
        hall.Enter(nullptr);
        return hall;
    }

    void MouseAt(int x, int y, std::int32_t leftButton)
    {
        input->mMouseX = x;
        input->mMouseY = y;
        input->mButtonStates[0] = leftButton;
    }

    // Runs the Hall's script until it is idle; the error lines since the last call (the "Log" lines among
    // them).
    Lines RunScript(CRoomBase& room)
    {
        cDialogEvents& script = room.GetEvents();
        for (int i = 0; i < 100 && !script.IsIdle(); ++i)
            script.Execute(0.1f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
        Lines lines;
        for (const std::wstring& line : log.errors)
            lines.push_back(line);
        log.Clear();
        return lines;
    }

    // A steady tone of one second at that level, as a shared "Sound".
    void AddSound(const std::wstring& name, float level)
    {
        using namespace QorvTest::AudioFixtures;
        std::shared_ptr<Qorv::aSound> sound =
            QorvTest::LoadSound(MakeWav(Constant(48000, level), 1, 48000), {{L"StreamPlay", L"0"}});
        ASSERT_TRUE(resources->AddResource(name, L"", sound));
    }

    // The level heard on the left over the next 10 ms, as a tone's level (equal-power pan in the middle).
    static double Heard()
    {
        const auto out = QorvTest::PullEngine(480);
        return QorvTest::AudioFixtures::Rms(out, 0, 0, 480) / 0.70710678;
    }

    std::vector<std::uint8_t> Save() const
    {
        std::vector<std::uint8_t> bytes;
        Qorv::aSerialize::aSerializeArchive archive;
        archive.StartWriteToBuffer(bytes);
        Qorv::aSerialize::SerializeNamedEntity(archive, *rooms);
        archive.Close();
        return bytes;
    }
    void Restore(std::vector<std::uint8_t> bytes) const
    {
        Qorv::aSerialize::aSerializeArchive archive;
        archive.LoadFromBuffer(bytes);
        Qorv::aSerialize::SerializeNamedEntity(archive, *rooms);
        archive.Close();
    }

    QorvTest::CaptureLog log;
    // Lines added to the Hall's "layouts.list" and "items.ini" (their media written by the test).
    std::wstring moreLayouts;
    std::wstring moreItems;
    std::unique_ptr<QorvTest::GameData> data;
    std::unique_ptr<Qorv::aResManager> resources;
    std::unique_ptr<CRoomsManager> rooms;
    std::unique_ptr<ProbeInvestigation> investigation;
    std::unique_ptr<CPersonagesManager> personages;
    CPersonage* hero = nullptr;
};

} // namespace RoomInput

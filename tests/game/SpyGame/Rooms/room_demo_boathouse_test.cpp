// The demo's boathouse played with the mouse as the player meets it: the demo game data of this build, the
// detective of the demo investigation with his boathouse file, the room's frame fed by the input server.
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/engine/audio_engine.h"
#include "support/engine/headless_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#ifndef QORV_DEMO_HOME
#error "QORV_DEMO_HOME names the demo game data's folder form (set by tests/game/CMakeLists.txt)"
#endif

using Qorv::aFileSystem::aPath;

namespace {

// The investigation the scripts' conditions ask for the current room.
class CurrentRoomInvestigation : public CInvestigation {
public:
    CRoomBase* GetCurrentRoom() const override { return current; }
    CRoomBase* current = nullptr;
};

class DemoBoathouse : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        Qorv::Platform::Audio::Test::ForceOutput(Qorv::Platform::Audio::OutputType::kNoSound);
        HeadlessEngine::SetUp();
        MakeServers();
        core = std::make_unique<Qorv::aFileSystem::aFSCore>();
        core->Init();
        core->SetAssign(L"gamedata", aPath(Qorv::Platform::FromNativePath(QORV_DEMO_HOME "/GameData")));
        for (const auto& [name, target] : {std::pair{L"images", L"gamedata:Images"}, {L"sounds", L"gamedata:Sounds"},
                                           {L"ambients", L"sounds:Ambient"}, {L"music", L"gamedata:Music"},
                                           {L"particles", L"gamedata:Particles"}})
            core->SetAssign(name, aPath(target));
        resources = std::make_unique<Qorv::aResManager>();
        const aPath particleImages(L"images:Particles/");
        resources->AddDirToTask(aPath(L"images:"), Qorv::ResKind::Image, L"");
        resources->AddDirToTask(aPath(L"particles:"), Qorv::ResKind::ParticleSystem, L"", &particleImages);
        resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
        investigation = std::make_unique<CurrentRoomInvestigation>();
        personages = std::make_unique<CPersonagesManager>();
        rooms = std::make_unique<CRoomsManager>();
    }
    void TearDown() override
    {
        rooms.reset();
        personages.reset();
        investigation.reset();
        resources.reset();
        core.reset();
        Qorv::Platform::ClearPathCaseCache();
        HeadlessEngine::TearDown();
    }

    // The investigation's rooms and the detective, then the boathouse entered.
    CRoomBase& EnterBoathouse()
    {
        const aPath folder(L"gamedata:_Investigations/01/");
        rooms->Create(personages.get(), nullptr);
        rooms->Init(folder, L"01", {});
        while (rooms->UpdateLoading()) {
        }
        resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
        while (rooms->AfterLoadInitRooms(nullptr)) {
        }
        const Qorv::aFileSystem::aOptionsFile file(aPath(L"gamedata:_Investigations/01/_investigation.ini"));
        EXPECT_TRUE(personages->CreatePersonages(file, nullptr, rooms.get()));
        personages->LoadRoomAiForAll(L"gamedata:_Investigations/01/Boathouse/", L"Boathouse");
        personages->Begin(false);
        CRoomBase& boathouse = *rooms->GetRoom(L"Boathouse");
        investigation->current = &boathouse;
        for (const auto& [name, room] : rooms->GetRooms()) {
            room->GetEvents().Load(nullptr, L"01", investigation.get());
            room->GetEvents().Reload();
        }
        rooms->ResetRooms(folder, true);
        rooms->ActivateRoom(&boathouse);
        resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
        boathouse.Enter(nullptr);
        return boathouse;
    }

    // A frame with the left button pressed at the point, then the room's script run to its end.
    void ClickAt(CRoomBase& room, int x, int y)
    {
        input->mMouseX = x;
        input->mMouseY = y;
        input->mButtonStates[0] = Qorv::aInputServer::STATE_PRESSED;
        room.Update(0.02f, false);
        input->mButtonStates[0] = Qorv::aInputServer::STATE_UP;
        cDialogEvents& script = room.GetEvents();
        for (int i = 0; i < 100 && !script.IsIdle(); ++i)
            script.Execute(0.02f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    std::unique_ptr<Qorv::aFileSystem::aFSCore> core;
    std::unique_ptr<Qorv::aResManager> resources;
    std::unique_ptr<CurrentRoomInvestigation> investigation;
    std::unique_ptr<CPersonagesManager> personages;
    std::unique_ptr<CRoomsManager> rooms;
};

} // namespace

// A hidden object of the detective's task list, found, fades where it stood and ends in its done form; the
// oar, clicked, goes onto the cursor and, clicked on the boat, into the boat by the room's script.
TEST_F(DemoBoathouse, HiddenObjectFoundAndTheOarPutIntoTheBoat)
{
    QorvTest::CaptureLog log;
    CRoomBase& boathouse = EnterBoathouse();
    ASSERT_EQ(boathouse.GetState(), RoomState::Active);

    CSpyItem* lantern = boathouse.GetItem(L"LANTERN");
    ClickAt(boathouse, 84, 82);
    EXPECT_TRUE(boathouse.IsItemFlying(lantern));
    for (int frame = 0; frame < 60; ++frame)
        boathouse.Update(0.02f, false);
    EXPECT_FALSE(boathouse.IsItemFlying(lantern));
    EXPECT_TRUE(lantern->IsIconState());
    EXPECT_FALSE(lantern->IsVisible());

    ClickAt(boathouse, 630, 440);
    ASSERT_EQ(boathouse.GetHeldItem(), boathouse.GetItem(L"OAR"));
    ClickAt(boathouse, 830, 585);
    EXPECT_EQ(boathouse.GetHeldItem(), nullptr);
    EXPECT_FALSE(boathouse.GetItem(L"BOAT")->IsVisible());
    EXPECT_TRUE(boathouse.GetItem(L"BOAT_OAR")->IsVisible());
}

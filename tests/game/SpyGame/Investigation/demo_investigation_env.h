#pragma once
// The demo investigation "01" played as the gameplay controller plays it: a headless graphics server, the
// sound engine on its no-sound output, a game-data folder (the demo's of this build unless a test gives a
// changed copy) with the game's media assigns, the shared media loaded first; the investigation's load
// steps, then frames of 1/50 s in which every requested room gets its media loaded before it is entered.
// A click on a scene item is what the room does with it: the item's click function in the room's script.
// Main thread.
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "platform/system/native_path.h"
#include "platform/testing/audio_hooks.h"
#include "qorv/audio/a_music_player.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/engine/headless_engine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#ifndef QORV_DEMO_HOME
#error "QORV_DEMO_HOME names the demo game data's folder form (set by tests/game/CMakeLists.txt)"
#endif

namespace InvestigationTest {

class DemoInvestigationEnv : public QorvTest::HeadlessEngine {
protected:
    using State = CInvestigation::State;

    // The game-data folder, in the engine's path form; a test playing a changed copy makes it here.
    virtual std::wstring PrepareGameData() { return Qorv::Platform::FromNativePath(QORV_DEMO_HOME "/GameData"); }

    void SetUp() override
    {
        Qorv::Platform::Audio::Test::ForceOutput(Qorv::Platform::Audio::OutputType::kNoSound);
        HeadlessEngine::SetUp();
        MakeServers();
        using Qorv::aFileSystem::aPath;
        core = std::make_unique<Qorv::aFileSystem::aFSCore>();
        core->Init();
        core->SetAssign(L"gamedata", aPath(PrepareGameData()));
        for (const auto& [name, target] : {std::pair{L"images", L"gamedata:Images"}, {L"sounds", L"gamedata:Sounds"},
                                           {L"ambients", L"sounds:Ambient"}, {L"music", L"gamedata:Music"},
                                           {L"cursors", L"gamedata:Cursors"}})
            core->SetAssign(name, aPath(target));
        const std::wstring sfx = L"~SFX~", music = L"~Music~";
        resources = std::make_unique<Qorv::aResManager>();
        resources->AddDirToTask(aPath(L"music:"), Qorv::ResKind::Sound, L"", nullptr, &music);
        resources->AddDirToTask(aPath(L"sounds:"), Qorv::ResKind::Sound, L"", nullptr, &sfx);
        resources->AddDirToTask(aPath(L"images:"), Qorv::ResKind::Image, L"");
        resources->AddDirToTask(aPath(L"cursors:"), Qorv::ResKind::Cursor, L"");
        // The shell's texts, the speakers' names of the conversations among them, as the game queues them.
        resources->AddOneFileToTask(aPath(L"gamedata:Text/Main.strings"), Qorv::ResKind::String, L"");
        resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
        player = std::make_unique<Qorv::aMusicPlayer>(0.5f);
        dialogs = std::make_unique<GameDialogSet>();
        personages = std::make_unique<CPersonagesManager>();
        rooms = std::make_unique<CRoomsManager>();
        investigation = std::make_unique<CInvestigation>();
        rooms->Create(personages.get(), dialogs.get());
    }
    void TearDown() override
    {
        investigation.reset();
        rooms.reset();
        personages.reset();
        dialogs.reset();
        player.reset();
        resources.reset();
        core.reset();
        Qorv::Platform::ClearPathCaseCache();
        HeadlessEngine::TearDown();
    }

    // The load steps, with the media the rooms queued loaded between them, then Begin and (unless told
    // not to) Entry.
    void Start(bool entry = true)
    {
        // As the gameplay controller does: the global map first, when the data has one.
        if (rooms->AddRoom(L"GlobalMap", L"", CRoomsManager::kGlobalMapFolder, true)) {
            resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
            rooms->AfterLoadInitRoom(L"GlobalMap", nullptr);
        }
        investigation->Init(dialogs.get(), rooms.get(), personages.get());
        investigation->Load(L"gamedata:_Investigations/", L"01", {});
        while (investigation->IsLoading()) {
        }
        resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
        if (investigation->CreatePersonagesAndAi())
            while (investigation->IsRoomsLoading()) {
            }
        investigation->AfterLoadInit();
        investigation->Begin(true);
        if (entry) investigation->Entry();
    }
    // One frame; a requested room's media are loaded at once before it enters.
    std::int32_t Frame()
    {
        const std::int32_t state = investigation->Update(0.02f);
        if (state == State::STATE_ENTERING_ROOM) {
            rooms->ActivateRoom(investigation->GetCurrentRoom());
            resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
            investigation->OnRoomLoaded();
        }
        investigation->Draw();
        return state;
    }
    // Frames until the investigation is back in a room (or finished), at most 10 s of game time.
    void Settle()
    {
        for (int i = 0; i < 500; ++i) {
            const std::int32_t state = Frame();
            if (state == State::STATE_IN_ROOM && investigation->GetJumpKind() == CInvestigation::JUMP_NONE &&
                investigation->GetRunningTransition() == CInvestigation::TRANSITION_NONE &&
                investigation->GetGoBackRequest() == 0 && investigation->GetGlobalMapRequest() == 0 &&
                investigation->GetCurrentRoom()->GetEvents().IsIdle())
                return;
            if (state == State::STATE_FINISHED_NEXT || state == State::STATE_FINISHED_GAME) return;
        }
    }
    void Click(const wchar_t* item)
    {
        investigation->GetCurrentRoom()->GetEvents().ClickItem(item);
        Settle();
    }
    std::wstring Room() const
    {
        CRoomBase* room = investigation->GetCurrentRoom();
        return room ? room->GetRoomName() : L"(none)";
    }
    std::wstring Param(const wchar_t* room, const wchar_t* name) const
    {
        UserParam* param = rooms->GetRoom(room)->GetEvents().FindUserParam(name);
        return param ? param->mCurrent : L"(none)";
    }

    std::unique_ptr<Qorv::aFileSystem::aFSCore> core;
    std::unique_ptr<Qorv::aResManager> resources;
    std::unique_ptr<Qorv::aMusicPlayer> player;
    std::unique_ptr<GameDialogSet> dialogs;
    std::unique_ptr<CPersonagesManager> personages;
    std::unique_ptr<CRoomsManager> rooms;
    std::unique_ptr<CInvestigation> investigation;
};

} // namespace InvestigationTest

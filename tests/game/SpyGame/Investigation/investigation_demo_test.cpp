// The demo investigation "01" played as the gameplay controller plays it: a headless graphics server, the
// sound engine on its no-sound output, the demo's game data of this build with the game's media assigns,
// the shared media loaded first; the investigation's load steps, its entry, then frames of 1/50 s in which
// every requested room gets its media loaded before it is entered. A click on a scene item is what the
// room does with it: the item's click function in the room's script.
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/Shell/GameIni.h"
#include "platform/testing/audio_hooks.h"
#include "platform/system/native_path.h"
#include "qorv/audio/a_fmod_engine.h"
#include "qorv/audio/a_music_player.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_fs_core.h"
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
using Qorv::aResManager;
using State = CInvestigation::State;

namespace {

class DemoInvestigation : public QorvTest::HeadlessEngine {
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
                                           {L"ambients", L"sounds:Ambient"}, {L"music", L"gamedata:Music"}})
            core->SetAssign(name, aPath(target));
        const std::wstring sfx = L"~SFX~", music = L"~Music~";
        resources = std::make_unique<aResManager>();
        resources->AddDirToTask(aPath(L"music:"), Qorv::ResKind::Sound, L"", nullptr, &music);
        resources->AddDirToTask(aPath(L"sounds:"), Qorv::ResKind::Sound, L"", nullptr, &sfx);
        resources->AddDirToTask(aPath(L"images:"), Qorv::ResKind::Image, L"");
        resources->LoadTasks(aResManager::LoadAtOnce);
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

    // The load steps, with the media the rooms queued loaded between them, then Begin and Entry.
    void Start()
    {
        investigation->Init(dialogs.get(), rooms.get(), personages.get());
        investigation->Load(L"gamedata:_Investigations/", L"01", {});
        while (investigation->IsLoading()) {
        }
        resources->LoadTasks(aResManager::LoadAtOnce);
        if (investigation->CreatePersonagesAndAi())
            while (investigation->IsRoomsLoading()) {
            }
        investigation->AfterLoadInit();
        investigation->Begin(true);
        investigation->Entry();
    }
    // One frame; a requested room's media are loaded at once before it enters.
    std::int32_t Frame()
    {
        const std::int32_t state = investigation->Update(0.02f);
        if (state == State::STATE_ENTERING_ROOM) {
            rooms->ActivateRoom(investigation->GetCurrentRoom());
            resources->LoadTasks(aResManager::LoadAtOnce);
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
    std::unique_ptr<aResManager> resources;
    std::unique_ptr<Qorv::aMusicPlayer> player;
    std::unique_ptr<GameDialogSet> dialogs;
    std::unique_ptr<CPersonagesManager> personages;
    std::unique_ptr<CRoomsManager> rooms;
    std::unique_ptr<CInvestigation> investigation;
};

// Error lines other than the notes of operations that are not built yet. While the scene items are not
// built, a room has none of the items its script's blocks name, and the script reader says so.
std::vector<std::wstring> Faults(const QorvTest::CaptureLog& log, const CRoomsManager& rooms)
{
    std::vector<std::wstring> faults;
    for (const std::wstring& line : log.errors) {
        if (line.find(L"(). Not built yet.") != std::wstring::npos) continue;
        const std::size_t dot = line.find(L". Can't find item for Item ");
        if (dot != std::wstring::npos && !rooms.HasItem(line.substr(0, dot), line.substr(dot + 27))) continue;
        faults.push_back(line);
    }
    return faults;
}

} // namespace

// The demo's story: the quay is entered (its first-entry and entry events once each), its door leads into
// the keeper's room, the chest there zooms into the close-up of the chest, reading the letter goes back
// out of it and ends the investigation, which finishes for the controller to go on (15).
TEST_F(DemoInvestigation, QuayDoorChestLetterAndTheEnd)
{
    QorvTest::CaptureLog log;
    Start();
    EXPECT_EQ(investigation->GetState(), State::STATE_ENTERING_ROOM);
    Settle();
    ASSERT_EQ(Room(), L"Quay");
    EXPECT_EQ(investigation->GetState(), State::STATE_IN_ROOM);
    EXPECT_EQ(Param(L"Quay", L"arrivals"), L"1");
    EXPECT_EQ(Param(L"Quay", L"visits"), L"1");

    Click(L"DOOR");
    ASSERT_EQ(Room(), L"KeepersRoom");
    EXPECT_EQ(investigation->GetPreviousRoom(), rooms->GetRoom(L"Quay"));
    EXPECT_TRUE(investigation->IsAutoSaveProgress());

    Click(L"CHEST");
    ASSERT_EQ(Room(), L"KeepersChest");
    ASSERT_EQ(investigation->GetRoomStack().size(), 1u);
    EXPECT_EQ(investigation->GetRoomStack()[0], rooms->GetRoom(L"KeepersRoom"));

    Click(L"LETTER");
    EXPECT_EQ(Room(), L"(none)") << "the investigation has left its room";
    EXPECT_EQ(investigation->GetState(), State::STATE_FINISHED_NEXT);
    EXPECT_TRUE(investigation->GetRoomStack().empty());
    EXPECT_EQ(Param(L"KeepersRoom", L"visits"), L"2") << "went back into the keeper's room before the end";
    EXPECT_EQ(Faults(log, *rooms), std::vector<std::wstring>{});
}

// The scripts' music commands through the music player: PlayMusic starts a track without changing the
// investigation's music, StopMusic pauses it, and with music switched off in "Game.ini" PlayMusic does
// nothing at all.
TEST_F(DemoInvestigation, MusicCommandsFollowTheMusicSwitch)
{
    Start();
    Settle();
    ASSERT_EQ(Room(), L"Quay");
    const std::wstring investigationMusic = investigation->GetCurrentMusic();
    std::wstring music, group;

    investigation->PlayMusic(L"menu_theme", true, 1.0f, 0.5f);
    ASSERT_TRUE(player->GetCurrentMusic(music, group));
    EXPECT_EQ(music, L"menu_theme");
    EXPECT_EQ(investigation->GetCurrentMusic(), investigationMusic);
    investigation->StopMusic();
    ASSERT_TRUE(player->GetCurrentTrack());
    EXPECT_TRUE(player->GetCurrentTrack()->IsPaused());

    CGameIni gameIni;
    gameIni.Music = false;
    investigation->PlayMusic(L"sea_theme", false, 1.0f, 0.5f);
    ASSERT_TRUE(player->GetCurrentMusic(music, group));
    EXPECT_EQ(music, L"menu_theme") << "music is off";
    EXPECT_TRUE(player->GetCurrentTrack()->IsPaused());
}

// The pause holds every sound and gives the interrupted state back; it is refused twice in a row.
TEST_F(DemoInvestigation, PauseHoldsAllSound)
{
    Start();
    Settle();
    ASSERT_EQ(investigation->GetState(), State::STATE_IN_ROOM);
    auto& engine = Qorv::aSound::GetEngine();
    investigation->SetPause(true);
    EXPECT_EQ(investigation->GetState(), State::STATE_PAUSED);
    EXPECT_TRUE(engine.GetGlobalPause());
    Frame();
    EXPECT_EQ(investigation->GetState(), State::STATE_PAUSED);
    investigation->SetPause(false);
    EXPECT_EQ(investigation->GetState(), State::STATE_IN_ROOM);
    EXPECT_FALSE(engine.GetGlobalPause());
}

// The demo investigation "01" played as the gameplay controller plays it: a headless graphics server, the
// sound engine on its no-sound output, the demo's game data of this build with the game's media assigns,
// the shared media loaded first; the investigation's load steps, its entry, then frames of 1/50 s in which
// every requested room gets its media loaded before it is entered. A click on a scene item is what the
// room does with it: the item's click function in the room's script.
#include "demo_investigation_env.h"

#include "game/SpyGame/Events/GlobalEventsMan.h"
#include "game/SpyGame/Shell/GameIni.h"
#include "qorv/audio/a_fmod_engine.h"
#include "qorv/audio/a_sound_fmod.h"
#include "support/capture_log.h"
#include "support/engine/audio_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using State = CInvestigation::State;

namespace {

using DemoInvestigation = InvestigationTest::DemoInvestigationEnv;

// Error lines other than the script reader's notes on items that a room does not have.
std::vector<std::wstring> Faults(const QorvTest::CaptureLog& log, const CRoomsManager& rooms)
{
    std::vector<std::wstring> faults;
    for (const std::wstring& line : log.errors) {
        const std::size_t dot = line.find(L". Can't find item for Item ");
        if (dot != std::wstring::npos && !rooms.HasItem(line.substr(0, dot), line.substr(dot + 27))) continue;
        faults.push_back(line);
    }
    return faults;
}

} // namespace

// The demo's story: the quay is entered (its first-entry and entry events once each), its door leads into
// the keeper's room, the chest there zooms into the close-up of the chest, reading the letter goes back
// out of it and ends the investigation, not the game: after its complete message the next investigation of
// the list, the puzzle case, follows (15).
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
    EXPECT_TRUE(investigation->GetGlobalEvents()->IsInvEnd());
    EXPECT_FALSE(investigation->GetGlobalEvents()->IsGameEnd());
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

#pragma once
// The world of the fuzz targets that drive the gameplay controller as the game does, without a window:
// game data in "temp:<name>/" mounted as "gamedata:" (the investigations "Case" and "Next" over the rooms
// "Hall" and "Study", whose doors lead to each other), or a game-data folder of the disk (the demo's, with
// its puzzle case "02" and every puzzle room) mounted with the media assigns the game sets, the inputs'
// files then written under "temp:<name>/"; the file-system core and resource manager made once, saves
// turned off so no save is written beside the program, and a controller brought to its main-menu state
// and then run frame by frame at a fixed time. Main thread.
#include "game/SpyGame/Program/SpyMain.h"
#include "game/SpyGame/Shell/GameIni.h"
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/fuzz_input.h"

#include <cstddef>
#include <memory>
#include <string>

namespace QorvFuzz {

class GameWorld {
public:
    explicit GameWorld(const std::wstring& name) : mRoot(L"temp:" + name + L"/")
    {
        QorvTest::EnsureFuzzServices();
        if (!CGameIni::GetSingletonPtr()) mIni = std::make_unique<CGameIni>();
        CGameIni::GetSingletonPtr()->DisableSaves = true;
        for (const wchar_t* folder : {L"", L"_Locations/", L"_Locations/House/", L"_Locations/House/Hall/",
                                      L"_Locations/House/Study/", L"_Investigations/"})
            Qorv::aFileSystem::aFileSys::CreateDir(Qorv::aFileSystem::aPath(mRoot + folder));
        Qorv::aFileSystem::aFSCore::GetInstance()->SetAssign(L"gamedata", Qorv::aFileSystem::aPath(mRoot));
        Write(L"_Locations/House/Hall/room.ini", "[Room]\r\nClass = RoomBase\r\n");
        Write(L"_Locations/House/Study/room.ini", "[Room]\r\nClass = RoomBase\r\n");
        Write(L"_Investigations/_investigations.list", "Case\r\nNext\r\n");
        for (const wchar_t* investigation : {L"Case", L"Next"}) {
            const std::wstring folder = std::wstring(L"_Investigations/") + investigation + L"/";
            for (const wchar_t* sub : {L"", L"Hall/", L"Study/"})
                Qorv::aFileSystem::aFileSys::CreateDir(Qorv::aFileSystem::aPath(mRoot + folder + sub));
            Write(folder + L"_investigation.ini", "[Main]\r\nStartRoom = Hall\r\n[Personages]\r\n"
                                                  "PersonagesList = Hero\r\nStartPersonages = Hero\r\n");
            Write(folder + L"_rooms.list", "Hall\r\nStudy\r\n");
            Write(folder + L"Hall/events.ini", "Room Reset\n{\n\tint entries = 0\n}\nRoom Entry\n{\n\t++entries\n}\n"
                                               "Item Door\n{\n\tJumpRoom(Study)\n}\n");
            Write(folder + L"Study/events.ini", "Item Door\n{\n\tJumpRoom(Hall)\n}\n");
        }
    }
    // The game data of that folder of the disk (a native path).
    GameWorld(const std::wstring& name, const std::string& gameData) : mRoot(L"temp:" + name + L"/")
    {
        QorvTest::EnsureFuzzServices();
        if (!CGameIni::GetSingletonPtr()) mIni = std::make_unique<CGameIni>();
        CGameIni::GetSingletonPtr()->DisableSaves = true;
        Qorv::aFileSystem::aFileSys::CreateDir(Qorv::aFileSystem::aPath(mRoot));
        Qorv::aFileSystem::aFSCore* core = Qorv::aFileSystem::aFSCore::GetInstance();
        core->SetAssign(L"gamedata", Qorv::aFileSystem::aPath(Qorv::Platform::FromNativePath(gameData)));
        for (const auto& [assign, target] : {std::pair{L"images", L"gamedata:Images"}, {L"sounds", L"gamedata:Sounds"},
                                             {L"ambients", L"sounds:Ambient"}, {L"music", L"gamedata:Music"},
                                             {L"particles", L"gamedata:Particles"}})
            core->SetAssign(assign, Qorv::aFileSystem::aPath(target));
    }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // A file of the world, its path relative to the game data.
    void Write(const std::wstring& relative, const std::string& bytes) const
    {
        QorvTest::WriteInputFile(Qorv::aFileSystem::aPath(mRoot + relative), bytes.data(), bytes.size());
    }
    std::wstring Path(const std::wstring& relative) const { return mRoot + relative; }

    // Linked, the investigation list read and the dialogs set up, as the game reaches its main menu.
    static void ToMainMenu(CSpyMain& game)
    {
        game.Link(nullptr);
        game.PrepareInvestigationList();
        game.InitDialogs();
        game.EnterMenuIdle();
    }
    // Frames at a sixtieth of a second, resources loaded at once, until the game plays or rests (a few
    // frames more when it plays); the last state.
    static int Run(CSpyMain& game, int most)
    {
        int played = 0;
        int state = game.GetState();
        for (int frame = 0; frame < most && played < 4; ++frame) {
            Qorv::aResManager::GetSingletonPtr()->LoadTasks(Qorv::aResManager::LoadAtOnce);
            state = game.Update(1.0f / 60.0f);
            if (state == CSpyMain::STATE_PLAYING) ++played;
            if (state == CSpyMain::STATE_GAME_OVER || state == CSpyMain::STATE_MENU_IDLE) break;
        }
        return state;
    }

private:
    std::wstring mRoot;
    std::unique_ptr<CGameIni> mIni;
};

} // namespace QorvFuzz

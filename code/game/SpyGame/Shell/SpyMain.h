#pragma once
// The gameplay controller: owns what is needed to play (in-game dialogs, rooms manager, characters, the
// running investigation, the list of investigations, the save archive) and runs it: loads an investigation
// behind the loading screen, starts it fresh or from the saved game, runs it frame by frame, opens the
// in-game menu, options and help, moves on to the next investigation and ends the game. Main thread only.
#include "game/SpyGame/Shell/HelpScreen.h"
#include "qorv/serialize/a_serialize_entity.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Qorv::Platform {
class Window;
struct Msg;
} // namespace Qorv::Platform

class CDialogOptions;
class CInvestigation;
class CPersonagesManager;
class CRoomsManager;
class GameDialogSet;

class CSpyMain : public Qorv::aSerialize::aSerializeEntity {
public:
    // Controller states.
    enum State : int32_t {
        STATE_CONSTRUCTED = 0,
        STATE_LINKED = 1,
        STATE_INVESTIGATION_LOADING = 2,
        STATE_LIST_READ = 3,
        STATE_DIALOGS_READY = 5,
        STATE_MENU_IDLE = 6,
        STATE_START_AFTER_DAMAGED_SAVE = 7,
        STATE_START_REQUESTED = 8,
        STATE_RESOURCES_LOADING = 9,
        STATE_CREATING_PERSONAGES = 10,
        STATE_WAITING_FOR_ROOMS = 11,
        STATE_AFTER_LOAD = 12,
        STATE_BEGIN = 13,
        STATE_ROOM_LOADING = 14,
        STATE_WAITING_FOR_ROOM = 15,
        STATE_PLAYING = 16,
        STATE_GAME_OVER = 17,
        STATE_MENU = 18,
        STATE_OPTIONS = 19,
        STATE_OPTIONS_NOTICE = 20,
        STATE_HELP = 21,
    };
    // How the investigation is started.
    enum StartKind : int32_t { START_FRESH = 0, START_RESTORE = 1, START_NEXT = 2 };

    CSpyMain();
    CSpyMain(const CSpyMain&) = delete;
    CSpyMain& operator=(const CSpyMain&) = delete;
    virtual ~CSpyMain();

    // The "<SpyMain>" entity of the saved game.
    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);

    void Link(CDialogOptions* options);
    void PrepareInvestigationList();
    void InitDialogs();
    void EnterMenuIdle();
    // False when the start is refused (wrong state, no playable investigation, a finished saved game).
    bool StartGame(const std::wstring& gameName, bool restart);
    // Returns the controller state.
    int32_t Update(float elapsedSeconds);
    void Draw();
    bool SaveGame(const std::wstring& path);
    bool SaveGameIfAllowed();
    bool LoadGame(const std::wstring& path);
    bool IsInvestigationAvailable(const std::wstring& name, bool excludeSpecial) const;
    // True when the options may open at once; otherwise shows the full-screen notice (once a run).
    bool CheckFullscreenSwitch();
    void EndGame();
    bool NextInvestigation();
    void UnloadInvestigation();

    // Hooks called by the game object.
    void WndProc(Qorv::Platform::Window& window, const Qorv::Platform::Msg& msg);
    void OnDeactivate();
    void OnActivate();

    int32_t GetState() const;
    // The name of the current investigation.
    std::wstring GetInvestigationName() const;
    GameDialogSet* GetGameDialogSet();
    CHelpScreen* GetHelpScreen();
    CInvestigation* GetInvestigation();
    CRoomsManager* GetRoomsManager();
    CPersonagesManager* GetPersonagesManager();

private:
    CHelpScreen mHelpScreen;
};

// Writes or reads the second member, then the first, each as a wide string (used by the rooms manager).
void SerializeStringPair(Qorv::aSerialize::aSerializeUnit& unit, std::pair<std::wstring, std::wstring>& pair);

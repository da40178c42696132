#pragma once
// The gameplay controller: owns what is needed to play (in-game dialogs, rooms manager, characters, the
// running investigation, the list of investigations, the save archive) and runs it: loads an investigation
// behind the loading screen, starts it fresh or from the saved game, runs it frame by frame, opens the
// in-game menu, options and help, moves on to the next investigation and ends the game. Main thread only.
//
// A saved game that cannot be read is copied aside as "<save name>.damaged.save" ("damaged2", ...) before
// anything can write over it, and the investigation starts fresh: at the start the player is told
// ("bad_saves"); when its investigation part fails while restoring, the fresh start follows within the same
// load, without a notice.
#include "game/SpyGame/Shell/HelpScreen.h"
#include "game/SpyGame/Shell/Mouse.h"
#include "qorv/filesystem/a_string_file.h"
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_entity.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Qorv {
class aResManager;
namespace Platform {
class Window;
struct Msg;
} // namespace Platform
} // namespace Qorv

class CDialogOptions;
class CResLoader;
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
    // The save of a close (the program is asked to end): what the player did in this case is kept as the
    // in-game menu's save would keep it, the room carried to the menu's point first (finds landed, the
    // room's run ended, a held item kept on the cursor); written when it differs from the save last written,
    // never before the case's first press, never over a screen (a film, a question) or with saves off.
    void SaveBeforeQuit();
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

    int32_t GetStartKind() const { return mStartKind; }
    int32_t GetInvestigationIndex() const { return mInvestigationIndex; }
    int32_t GetHintCount() const { return mHintCount; }
    const std::wstring& GetSavePath() const { return mSavePath; }
    const std::vector<std::wstring>& GetRoomNames() const { return mRoomNames; }
    const Qorv::aFileSystem::aStringFile& GetInvestigationList() const { return mInvestigationList; }
    // Where the last unreadable saved game was copied aside; empty when none was met.
    const std::wstring& GetDamagedSaveCopy() const { return mDamagedSaveCopy; }
    // True once after a save could not be written (the player is to be told).
    bool TakeSaveFailure() { return std::exchange(mSaveFailed, false); }

    // The file name of the copy of an unreadable save: "<path without .save>.damaged<n>.save" ("" for 1).
    static std::wstring DamagedCopyPath(const std::wstring& savePath, int number);

private:
    // The line at the index of the investigation list (empty past its end).
    const std::wstring& ListLine(int32_t index) const;
    // The frame of state 16 (playing) and of state 18 (the in-game menu).
    void UpdatePlaying(float elapsedSeconds);
    void UpdateMenu(float elapsedSeconds);
    // The chapter number (index + 1) in the game panel's "ChapterNumber" text, beside the hint button.
    void ShowChapterNumber();
    // State 13: begins the investigation by the start kind; false after a restore error.
    bool BeginInvestigation();
    // Reads the rest of the saved game into the investigation (start kind 1).
    void RestoreInvestigation();
    // Copies the unreadable save at the path aside (never over an earlier copy); logs where.
    void KeepDamagedSave(const std::wstring& path);
    // The ready hints of the game panel, carried to the next investigation and into the save (while playing).
    void TakeHintCount();
    void StopArchive();
    void HideAllDialogs();
    // Writes the save; unlessSame leaves a file whose bytes would not change as it is.
    bool WriteSave(const std::wstring& path, bool unlessSame);
    // The automatic save while playing looks at the game (LookForAutoSave) after a step of progress, and
    // kAutoSaveInterval seconds after a press of the player's (what only plays on by itself, an animation's
    // time, is no reason to write).
    void AutoSave(float elapsedSeconds);
    // A press this frame, before the game handles it: a press not looked at yet is looked at now, so what it
    // did is kept even when this one holds the save back.
    void LookBeforeThePress();
    // Where the investigation allows an automatic save: written when the game differs from the save last
    // written.
    void LookForAutoSave();
    bool IsSavesDisabled() const;

    CHelpScreen mHelpScreen;
    std::unique_ptr<GameDialogSet> mDialogs;
    int32_t mState = STATE_CONSTRUCTED;
    int32_t mStartKind = START_FRESH;
    Qorv::aResManager* mResManager = nullptr;
    cMouse mMouse;
    CResLoader* mResLoader = nullptr;
    CDialogOptions* mOptions = nullptr;
    Qorv::aSerialize::aSerializeArchive mArchive;
    Qorv::aFileSystem::aStringFile mInvestigationList;
    std::unique_ptr<CRoomsManager> mRoomsManager;
    std::unique_ptr<CPersonagesManager> mPersonages;
    std::wstring mSavePath;
    bool mNoticeShown = false;
    bool mNamedGame = false;
    std::wstring mInvestigationName;
    int32_t mInvestigationIndex = 0;
    int32_t mHintCount = 0;
    std::vector<std::wstring> mRoomNames;
    std::unique_ptr<CInvestigation> mInvestigation;
    std::wstring mDamagedSaveCopy;
    bool mSaveFailed = false;
    // The bytes last written to the save path (empty: unknown), the investigation's progress steps at the
    // automatic save's last look, and a press of the player's not looked at yet with its age.
    std::vector<std::uint8_t> mWrittenSave;
    std::uint32_t mAutoSaveSteps = 0;
    bool mPressPending = false;
    float mPressAge = 0.0f;
    static constexpr float kAutoSaveInterval = 1.0f;
};

// Writes or reads the second member, then the first, each as a wide string (used by the rooms manager).
void SerializeStringPair(Qorv::aSerialize::aSerializeUnit& unit, std::pair<std::wstring, std::wstring>& pair);

/*
 * Runs one play session as a state machine that Update advances step by step: load an
 * investigation, play it, show the in-game menu and its screens, move to the next one or end.
 * StartGame picks a save or a fresh start and only requests it; the loading states then do the
 * work over many frames, and BeginInvestigation finishes it. A save is read in two halves, so
 * mArchive stays open from LoadGame until RestoreInvestigation. Progress is written by automatic
 * saves around the player's presses, by leaving through the menu and at the end of each
 * investigation.
 */
#include "game/SpyGame/Program/SpyMain.h"

#include "game/SpyGame/Dialogs/DialogInGameMenu.h"
#include "game/SpyGame/Dialogs/DialogOK.h"
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelStatic.h"
#include "game/SpyGame/Dialogs/TipManager.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Investigation/MouseFreeze.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Program/Main.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/Shell/DialogOptions.h"
#include "game/SpyGame/Shell/GameIni.h"
#include "game/SpyGame/Shell/KeepAside.h"
#include "game/SpyGame/Shell/Profile.h"
#include "game/SpyGame/Shell/ResLoader.h"
#include "qorv/audio/a_fmod_engine.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv/serialize/a_serialize_helpers.h"

#include <algorithm>
#include <limits>


using Qorv::aFileSystem::aFileSys;
using Qorv::aFileSystem::aPath;
using Qorv::aSerialize::aSerializeException;
using Qorv::aSerialize::aSerializeUnit;

namespace {

const wchar_t* const kInvestigationsFolder = L"gamedata:_Investigations/";
const wchar_t* const kGlobalMapName = L"GlobalMap";
const std::wstring kMainSfxGroup = L"~SFX~";

Qorv::aApplication* App()
{
    return Qorv::aApplication::GetApplication();
}

// False as well when there is no application or input server yet.
bool LeftButtonReleased()
{
    const Qorv::aInputServer* input = App() ? App()->GetInputServer() : nullptr;
    return input && input->GetMouseButtonState(0) == Qorv::aInputServer::STATE_RELEASED;
}

// Whether the player pressed or let go of a mouse button, or pressed a key, this frame.
bool PlayerActed()
{
    const Qorv::aInputServer* input = App() ? App()->GetInputServer() : nullptr;
    if (!input) return false;
    if (input->IsAnyKeyPressed() || input->IsAnyMouseButtonPressed()) return true;
    // The release counts too, because a press held over several frames may take effect only when
    // the button is let go.
    for (int button = 0; button < 3; ++button)
        if (input->GetMouseButtonState(button) == Qorv::aInputServer::STATE_RELEASED) return true;
    return false;
}

// Pauses a sound group for its lifetime.
class GroupPause {
public:
    // A group that does not exist gives null, and both ends then do nothing.
    explicit GroupPause(const std::wstring& name) : mGroup(Qorv::aSound::GetMainChannelsGroup(name))
    {
        if (mGroup) mGroup->SetPaused(true);
    }
    // Runs on an exception too, so a save that fails to read cannot leave the group silent. It
    // resumes the group without regard to its earlier state, so two of these must not overlap on
    // one group.
    ~GroupPause()
    {
        if (mGroup) mGroup->SetPaused(false);
    }
    // A copy would resume the group when the first of the two ends.
    GroupPause(const GroupPause&) = delete;
    GroupPause& operator=(const GroupPause&) = delete;

private:
    Qorv::aChannelsGroup* mGroup;
};

} // namespace

CSpyMain::CSpyMain()
    : aSerializeEntity(L"<SpyMain>", true),
      mDialogs(std::make_unique<GameDialogSet>()),
      mRoomsManager(std::make_unique<CRoomsManager>()),
      mPersonages(std::make_unique<CPersonagesManager>()),
      mInvestigation(std::make_unique<CInvestigation>())
{
}

// The investigation goes first, since Link gave it plain pointers to the dialogs, rooms and
// personages.
CSpyMain::~CSpyMain()
{
    UnloadInvestigation();
    mInvestigation.reset();
}

// One function both reads and writes, so the order of the four fields is the file layout and must
// stay the same for existing saves.
void CSpyMain::Serialize(aSerializeUnit& unit, std::uint8_t)
{
    // Hint count and room names live in other objects while playing, so they are fetched just
    // before writing.
    if (unit.IsWriting()) {
        TakeHintCount();
        mRoomNames.clear();
        mRoomsManager->CollectRoomNames(mRoomNames, true);
    }
    Qorv::aSerialize::SerializeWString(unit, mInvestigationName);
    unit.SerializeInt(mInvestigationIndex);
    unit.SerializeInt(mHintCount);
    Qorv::aSerialize::SerializeStringVector(unit, mRoomNames);
}

// Set-up.

void CSpyMain::Link(CDialogOptions* options)
{
    // Linking happens once; UnloadInvestigation returns to STATE_LINKED and not to the constructed
    // state, so the pointers stay valid for another round.
    if (mState != STATE_CONSTRUCTED) return;
    mResManager = Qorv::aResManager::GetSingletonPtr();
    mResLoader = CResLoader::GetSingletonPtr();
    mOptions = options;
    mRoomsManager->Create(mPersonages.get(), mDialogs.get());
    mInvestigation->Init(mDialogs.get(), mRoomsManager.get(), mPersonages.get());
    mMouse.SetSpeedFactor(0.1f);
    mState = STATE_LINKED;
}

// Second set-up step, accepted only right after Link or an unload. The global map is optional:
// without its folder no room is added, and later steps ask IsRoomExist before using it.
void CSpyMain::PrepareInvestigationList()
{
    if (mState != STATE_LINKED) return;
    if (aFileSys::IsDirExist(aPath(std::wstring(L"gamedata:_Locations/") + L"Global/" + kGlobalMapName + L"/")))
        mRoomsManager->AddRoom(kGlobalMapName, L"", CRoomsManager::kGlobalMapFolder, true);
    mInvestigationList.Clear();
    mInvestigationList.LoadFromFile(aPath(std::wstring(kInvestigationsFolder) + L"_investigations.list"), true, 0);
    mState = STATE_LIST_READ;
}

void CSpyMain::InitDialogs()
{
    // A call made while resources are still loading changes nothing, so the caller has to repeat
    // it until the state moves on.
    if (mState != STATE_LIST_READ || (mResManager && mResManager->IsLoading())) return;
    mDialogs->Init();
    mHelpScreen.OneTimeInit();
    if (mRoomsManager->IsRoomExist(kGlobalMapName)) mRoomsManager->AfterLoadInitRoom(kGlobalMapName, nullptr);
    mState = STATE_DIALOGS_READY;
}

// Makes StartGame possible. The three early states are refused because the dialogs are not set up
// yet.
void CSpyMain::EnterMenuIdle()
{
    if (mState == STATE_CONSTRUCTED || mState == STATE_LINKED || mState == STATE_LIST_READ) return;
    if (mRoomsManager->IsRoomExist(kGlobalMapName)) mRoomsManager->GetRoom(kGlobalMapName)->SetPosition({0.0f, 0.0f});
    mState = STATE_MENU_IDLE;
}

// The investigation list.

const std::wstring& CSpyMain::ListLine(int32_t index) const
{
    static const std::wstring none;
    if (index < 0 || static_cast<std::size_t>(index) >= mInvestigationList.GetLineCount()) return none;
    return mInvestigationList.GetLine(static_cast<std::size_t>(index));
}

// An investigation needs both a line in the list and a folder of its own. The two special names
// are refused on request, which keeps the unnamed game's sequence from running into them while a
// start by name still reaches them.
bool CSpyMain::IsInvestigationAvailable(const std::wstring& name, bool excludeSpecial) const
{
    if (excludeSpecial && (name == L"FindAll" || name == L"Chapter CE")) return false;
    if (name.empty() || mInvestigationList.FindLine(name, true, 0) < 0) return false;
    return aFileSys::IsDirExist(aPath(kInvestigationsFolder + name));
}

// Without loaded settings the answer is false, so saving stays on.
bool CSpyMain::IsSavesDisabled() const
{
    const CGameIni* ini = CGameIni::GetSingletonPtr();
    return ini && ini->DisableSaves;
}

// Starting, saving and loading.

bool CSpyMain::StartGame(const std::wstring& gameName, bool restart)
{
    // A new game starts only from the idle menu or after a finished one, never over a running
    // investigation.
    if (mState != STATE_MENU_IDLE && mState != STATE_GAME_OVER) return false;
    // An empty name means the main sequence through the list; any other name plays that single
    // investigation.
    mNamedGame = !gameName.empty();
    mSavePath = Profile::GetCurrent().GetSavePath(gameName);
    // These belong to the previous game. Remembered save contents in particular must not be
    // compared with a save at another path.
    mWrittenSave.clear();
    mPressPending = false;
    mDamagedSaveCopy.clear();

    bool damaged = false;
    // A folder standing at the save's name hides the save and stops every later one.
    if (!restart && !IsSavesDisabled() && aFileSys::IsDirExist(aPath(mSavePath))) {
        Qorv::Log::LogError(L"CSpyMain. A folder stands where the save-file \"" + mSavePath + L"\" should be.");
        damaged = true;
        KeepDamagedSave(mSavePath);
    } else if (!restart && !IsSavesDisabled() && aFileSys::IsFileExist(aPath(mSavePath))) {
        // False covers an unreadable file as well as one naming an investigation that is no longer
        // available; both are kept aside and followed by a fresh start.
        if (LoadGame(mSavePath)) {
            // The save was read properly but its game is complete, so there is nothing to start
            // and the state stays STATE_GAME_OVER.
            if (mState == STATE_GAME_OVER) return false;
            if (mResLoader) mResLoader->ChooseBackground(mInvestigationName, L"");
            return true;
        }
        damaged = true;
        KeepDamagedSave(mSavePath);
    }

    mInvestigationName.clear();
    if (mNamedGame) {
        if (IsInvestigationAvailable(gameName, false)) {
            mInvestigationIndex = mInvestigationList.FindLine(gameName, true, 0);
            mInvestigationName = gameName;
        }
    } else if (mInvestigationList.GetLineCount() > 0 && IsInvestigationAvailable(ListLine(0), true)) {
        mInvestigationIndex = 0;
        mInvestigationName = ListLine(0);
    }
    // The start is refused with the state unchanged when the named investigation, or the first
    // line of the list, is not available.
    if (mInvestigationName.empty()) return false;

    mStartKind = START_FRESH;
    // The separate state lets the owner notice the damaged save before the next Update turns it
    // into an ordinary request.
    mState = damaged ? STATE_START_AFTER_DAMAGED_SAVE : STATE_START_REQUESTED;
    return true;
}

// Reads the first half of a save: this object's fields and the game-over flag. On a restore the
// archive is deliberately left open, positioned at the investigation's part, which can be read
// only after its resources are loaded.
bool CSpyMain::LoadGame(const std::wstring& path)
{
    try {
        mArchive.LoadFromFile(path);
        Qorv::aSerialize::SerializeNamedEntity(mArchive, *this);
        bool gameOver = false;
        SerializeFlag(mArchive, gameOver);

        if (gameOver) {
            // The index comes from the file: a value at the top of its range has no next line.
            static const std::wstring none;
            // ListLine answers an empty line for an index outside the list, so a next line that
            // does not exist needs no separate test.
            const std::wstring& next =
                mInvestigationIndex < std::numeric_limits<int32_t>::max() ? ListLine(mInvestigationIndex + 1) : none;
            if (mNamedGame || next.empty() || !IsInvestigationAvailable(next, true)) {
                StopArchive();
                mState = STATE_GAME_OVER;
                return true;
            }
            ++mInvestigationIndex;
            mInvestigationName = next;
        }
        if (!IsInvestigationAvailable(mInvestigationName, false)) {
            StopArchive();
            return false;
        }
        // The name decides, not the number. If the list was reordered and the saved index 2 now
        // names another investigation, the index is looked up again.
        if (ListLine(mInvestigationIndex) != mInvestigationName)
            mInvestigationIndex = mInvestigationList.FindLine(mInvestigationName, true, 0);
        mStartKind = START_RESTORE;
        mState = STATE_START_REQUESTED;
        return true;
    } catch (const aSerializeException& e) {
        Qorv::Log::LogError(L"Failed load the save-file: " + e.GetText());
        StopArchive();
        return false;
    }
}

bool CSpyMain::SaveGame(const std::wstring& path) { return WriteSave(path, false); }

// Writes this object, the game-over flag, a flag for the investigation and, if that is set, the
// investigation itself. LoadGame and RestoreInvestigation read the parts in the same order, so a
// change here needs both changed.
bool CSpyMain::WriteSave(const std::wstring& path, bool unlessSame)
{
    try {
        // What was last written is known only for the save path.
        if (path != mSavePath) mWrittenSave.clear();
        std::vector<std::uint8_t> other;
        std::vector<std::uint8_t>& written = path == mSavePath ? mWrittenSave : other;
        // An explicit save forgets the remembered contents, so it is not measured against the
        // earlier one.
        if (!unlessSame) written.clear();
        mArchive.StartWriteToFileUnlessSame(path, written);
        Qorv::aSerialize::SerializeNamedEntity(mArchive, *this);
        bool gameOver = mState == STATE_GAME_OVER;
        SerializeFlag(mArchive, gameOver);
        const int32_t state = mInvestigation->GetState();
        // In these three states the investigation's own data is left out, and the flag makes a
        // restore enter it from its beginning.
        bool investigationSaved = state != CInvestigation::STATE_PREPARED && state != CInvestigation::STATE_READY &&
                                  state != CInvestigation::STATE_FINISHED_GAME;
        SerializeFlag(mArchive, investigationSaved);
        if (investigationSaved) Qorv::aSerialize::SerializeNamedEntity(mArchive, *mInvestigation);
        mArchive.Close();
        return true;
    } catch (const aSerializeException& e) {
        Qorv::Log::LogError(L"Error saving game: " + e.GetText());
        // Remembered beyond the return value, since several callers ignore the result.
        mSaveFailed = true;
        StopArchive();
        return false;
    }
}

bool CSpyMain::SaveGameIfAllowed()
{
    if (IsSavesDisabled()) return false;
    return SaveGame(mSavePath);
}

// Runs every playing frame. A new progress step asks for a save at once, while a mere press waits
// until kAutoSaveInterval has passed.
void CSpyMain::AutoSave(float elapsedSeconds)
{
    // A frame time that is not a number or below 0 counts as a long one.
    const float step = elapsedSeconds >= 0.0f ? elapsedSeconds : kAutoSaveInterval;
    // Both the step and the sum are capped, so the age stops at the interval and cannot grow
    // without limit.
    mPressAge = std::min(mPressAge + std::min(step, kAutoSaveInterval), kAutoSaveInterval);
    const bool stepped = mInvestigation->GetProgressSteps() != mAutoSaveSteps;
    if (stepped || (mPressPending && mPressAge >= kAutoSaveInterval)) LookForAutoSave();
}

// Tries to save the result of the previous press before a new one is noted.
void CSpyMain::LookBeforeThePress()
{
    if (mPressPending) LookForAutoSave();
    // The earlier press could not be saved yet. It keeps its age, so a run of quick clicks cannot
    // put the save off again and again.
    if (mPressPending) return;
    mPressPending = true;
    mPressAge = 0.0f;
}

void CSpyMain::LookForAutoSave()
{
    // Nothing is marked as done here, so the pending press or step is tried again in a later
    // frame.
    if (!mInvestigation->CanAutoSave()) return;
    // Marked as handled even when saves are disabled, otherwise the same step would be looked at
    // every frame.
    mAutoSaveSteps = mInvestigation->GetProgressSteps();
    mPressPending = false;
    if (IsSavesDisabled()) return;
    // The flag is up only during the write. WriteSave catches serialization errors itself, so the
    // line that lowers it is still reached after a failed write.
    mInvestigation->SetAutomaticSave(true);
    WriteSave(mSavePath, true);
    mInvestigation->SetAutomaticSave(false);
}

// Writes only when a game is running, saves are allowed, there is progress worth keeping and the
// investigation can settle into a state fit for saving.
void CSpyMain::SaveBeforeQuit()
{
    if (mState != STATE_PLAYING && mState != STATE_MENU) return;
    if (IsSavesDisabled() || !mInvestigation->IsAutoSaveProgress()) return;
    if (!mInvestigation->SettleForClose()) return;
    WriteSave(mSavePath, true);
}

// Drops an unfinished read or write along with its data, so the next operation starts with an
// empty archive.
void CSpyMain::StopArchive()
{
    mArchive.CancelOperation();
    mArchive.Clear(true);
}

// For "Anna.save", number 1 gives "Anna.damaged.save" and number 2 gives "Anna.damaged2.save". A
// path without the extension gets the suffix added at its end.
std::wstring CSpyMain::DamagedCopyPath(const std::wstring& savePath, int number)
{
    const std::wstring extension = L".save";
    std::wstring base = savePath;
    if (base.size() >= extension.size() && base.compare(base.size() - extension.size(), extension.size(), extension) == 0)
        base.resize(base.size() - extension.size());
    return base + L".damaged" + (number == 1 ? L"" : std::to_wstring(number)) + extension;
}

// Moves the unreadable save out of the way of the next write, using the numbered names of
// DamagedCopyPath.
void CSpyMain::KeepDamagedSave(const std::wstring& path)
{
    const std::wstring copy = KeepAside(path, [&](int n) { return DamagedCopyPath(path, n); });
    if (!copy.empty()) {
        mDamagedSaveCopy = copy;
        Qorv::Log::LogError(L"CSpyMain. The unreadable save-file was kept as \"" +
                            Qorv::aFileSystem::aFileSys::ShownPath(Qorv::aFileSystem::aPath(copy)) + L"\".");
        return;
    }
    // Without a copy the unreadable file is the only trace of the player's game: it is never written over.
    mDamagedSaveCopy.clear();
    mSavePath.clear();
    Qorv::Log::LogError(L"CSpyMain. Error, the unreadable save-file \"" + path +
                        L"\" could not be kept aside; this game is not saved.");
}

// The frame.

int32_t CSpyMain::Update(float elapsedSeconds)
{
    // Each call handles one state, so a change made here takes effect in the next frame, and the
    // value returned is the state after the step.
    switch (mState) {
    case STATE_START_AFTER_DAMAGED_SAVE:
        mState = STATE_START_REQUESTED;
        break;
    case STATE_START_REQUESTED:
        if (mResLoader) mResLoader->ChooseBackground(mInvestigationName, L"");
        // Tasks left from earlier loading are dropped before the investigation queues its own.
        if (mResManager) mResManager->ClearTasks();
        mRoomNames.clear();
        mInvestigation->Load(kInvestigationsFolder, mInvestigationName, mRoomNames);
        mState = STATE_INVESTIGATION_LOADING;
        break;
    case STATE_INVESTIGATION_LOADING:
        // The loader starts only after the investigation has finished its own loading.
        if (mInvestigation->IsLoading()) break;
        if (mResLoader) mResLoader->StartLoading();
        mState = STATE_RESOURCES_LOADING;
        break;
    case STATE_RESOURCES_LOADING:
        if (!mResLoader || mResLoader->Update(elapsedSeconds) == CResLoader::STATE_FINISHED)
            mState = STATE_CREATING_PERSONAGES;
        break;
    case STATE_CREATING_PERSONAGES:
        // A true result means rooms are still to be awaited; false goes straight on to the final
        // set-up.
        mState = mInvestigation->CreatePersonagesAndAi() ? STATE_WAITING_FOR_ROOMS : STATE_AFTER_LOAD;
        break;
    case STATE_WAITING_FOR_ROOMS:
        if (mResLoader) mResLoader->RefreshProgress();
        if (!mInvestigation->IsRoomsLoading()) mState = STATE_AFTER_LOAD;
        break;
    case STATE_AFTER_LOAD:
        mInvestigation->AfterLoadInit();
        mState = STATE_BEGIN;
        break;
    case STATE_BEGIN:
        ShowChapterNumber();
        if (mOptions) mOptions->ApplyOptions();
        // After a failed restore the state is kept, so the next frame tries again, this time as a
        // fresh start.
        if (!BeginInvestigation()) break;
        // The loading window is hidden only after a successful begin, so it stays up through a
        // retry.
        if (mResLoader && mResLoader->GetWindow()) mResLoader->GetWindow()->SetVisible(false);
        mState = STATE_PLAYING;
        break;
    case STATE_ROOM_LOADING:
        mRoomsManager->ActivateRoom(mInvestigation->GetCurrentRoom());
        if (mResLoader) mResLoader->StartLoading();
        mState = STATE_WAITING_FOR_ROOM;
        break;
    case STATE_WAITING_FOR_ROOM:
        // Without a loader there is nothing to wait for and the room is entered at once.
        if (mResLoader && mResLoader->Update(elapsedSeconds) != CResLoader::STATE_FINISHED) break;
        if (mResLoader && mResLoader->GetWindow()) mResLoader->GetWindow()->SetVisible(false);
        mInvestigation->OnRoomLoaded();
        mState = STATE_PLAYING;
        break;
    case STATE_PLAYING:
        UpdatePlaying(elapsedSeconds);
        break;
    case STATE_MENU:
        UpdateMenu(elapsedSeconds);
        break;
    case STATE_OPTIONS:
        // With no options dialog the player goes back to the menu instead of waiting in a state
        // that cannot end.
        if (!mOptions) {
            mState = STATE_MENU;
            break;
        }
        if (!mOptions->IsVisible()) mOptions->Open();
        mDialogs->Update(elapsedSeconds);
        // Options the layouts lack (the dialog base named them at set-up) are left as a cancel is.
        if (mOptions->GetState() == CDialogOptions::RESULT_CANCELLED ||
            mOptions->GetState() == CDialogBase::STATE_NOT_SET_UP) {
            mOptions->Hide();
            mState = STATE_MENU;
        } else if (mOptions->GetState() == CDialogOptions::RESULT_APPLIED) {
            // Done before hiding the dialog, and only for applied options; a cancel leaves the
            // game's settings alone.
            mInvestigation->ApplyChangedGameSettings(mOptions->IsEffectsQualityChanged());
            mOptions->Hide();
            mState = STATE_MENU;
        }
        break;
    case STATE_OPTIONS_NOTICE:
        mDialogs->Update(elapsedSeconds);
        mInvestigation->Update(elapsedSeconds);
        // Without the message box (named at set-up) the notice cannot wait for its OK.
        if (mDialogs->GetMessageBox().GetState() == CDialogOK::CMD_OK ||
            mDialogs->GetMessageBox().GetState() == CDialogBase::STATE_NOT_SET_UP) {
            mDialogs->GetMessageBox().Hide();
            mState = STATE_OPTIONS;
        }
        break;
    case STATE_HELP:
        if (mHelpScreen.Update(elapsedSeconds)) {
            mHelpScreen.Hide();
            mState = STATE_MENU;
        }
        break;
    default:
        break;
    }
    return mState;
}

// Order matters here: the pause is settled first, then the last press is saved, then the
// investigation advances and its new state decides where the session goes.
void CSpyMain::UpdatePlaying(float elapsedSeconds)
{
    // A pause whose window is not up (missing from the layouts, or hidden) cannot be clicked away.
    if (mInvestigation->IsPaused() && !mInvestigation->IsStateScreenUp(CInvestigation::STATE_PAUSED))
        mInvestigation->EndStateUnanswered();
    if (mDialogs->IsPauseWindowVisible()) {
        // The game stays frozen under the pause window until the left button is let go; that same
        // frame then continues as a normal one.
        if (!LeftButtonReleased()) return;
        Qorv::aSound::GetEngine().SetGlobalPause(false);
        mInvestigation->SetPause(false);
    }
    // What the last press did is saved before this one is handled, where the game may be saved now.
    if (PlayerActed()) {
        LookBeforeThePress();
        // Marked after the look: a new game's first press keeps the earlier game's save until it did something.
        mInvestigation->NotePlayerPress();
    }
    // The state is kept before AutoSave runs, so the switch below acts on the result of this very
    // update.
    const std::int32_t state = mInvestigation->Update(elapsedSeconds);
    AutoSave(elapsedSeconds); // the investigation allows it in states 7 and 17 alone
    switch (state) {
    case CInvestigation::STATE_ENTERING_ROOM: {
        CRoomBase* room = mInvestigation->GetCurrentRoom();
        // A room that is loaded or already loading is entered without a loading screen.
        if (room && room->IsLoadingOrLoaded()) {
            mInvestigation->OnRoomLoaded();
            break;
        }
        if (mResLoader) mResLoader->ChooseBackground(mInvestigationName, room ? room->GetRoomName() : L"");
        mState = STATE_ROOM_LOADING;
        break;
    }
    case CInvestigation::STATE_FINISHED_NEXT:
        // A game started by name ends after its single investigation; the main sequence moves on
        // through the list.
        if (mNamedGame)
            EndGame();
        else
            NextInvestigation();
        break;
    case CInvestigation::STATE_FINISHED_GAME:
        EndGame();
        break;
    case CInvestigation::STATE_MENU:
        mState = STATE_MENU;
        break;
    default:
        break;
    }
}

// Both the dialogs and the investigation go on being updated under the menu, whose answer is read
// afterwards.
void CSpyMain::UpdateMenu(float elapsedSeconds)
{
    CDialogInGameMenu& menu = mDialogs->GetInGameMenu();
    if (!menu.IsVisible()) menu.Show();
    mDialogs->Update(elapsedSeconds);
    mInvestigation->Update(elapsedSeconds);
    switch (menu.GetState()) {
    case CDialogBase::STATE_NOT_SET_UP: // a menu the layouts lack (named at set-up) gives the game back
    case CDialogInGameMenu::CMD_RESUME:
        menu.Hide();
        mInvestigation->Resume();
        mState = STATE_PLAYING;
        break;
    case CDialogInGameMenu::CMD_OPTIONS:
        // When the full-screen switch is unavailable for the first time, the notice comes before
        // the options and STATE_OPTIONS_NOTICE leads on to them.
        mState = CheckFullscreenSwitch() ? STATE_OPTIONS : STATE_OPTIONS_NOTICE;
        if (mOptions && !mOptions->IsVisible()) mOptions->Open();
        break;
    case CDialogInGameMenu::CMD_EXIT:
        // Saved before Leave, and while the state is still STATE_MENU, because TakeHintCount reads
        // the panel only while playing or in the menu.
        SaveGameIfAllowed();
        mInvestigation->Leave();
        HideAllDialogs();
        mState = STATE_MENU_IDLE;
        break;
    case CDialogInGameMenu::CMD_HELP:
        mHelpScreen.Show();
        mState = STATE_HELP;
        break;
    default:
        break;
    }
}

// Shows the number counted from 1, so list index 0 appears as "1". If the panel or its label is
// absent, nothing happens.
void CSpyMain::ShowChapterNumber()
{
    const Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr();
    Qorv::GUI::Widget* root = gui ? gui->GetRoot() : nullptr;
    Qorv::GUI::Widget* panel = root ? root->FindChild(L"SpyGameInterface", true) : nullptr;
    if (Qorv::GUI::Widget* number = panel ? panel->FindChild(L"ChapterNumber", true) : nullptr)
        number->SetText(std::to_wstring(mInvestigationIndex + 1));
}

// Carries out the start chosen earlier. False means the restore failed and mStartKind has been
// changed to a fresh start, which the next call performs.
bool CSpyMain::BeginInvestigation()
{
    switch (mStartKind) {
    case START_RESTORE:
        try {
            // Begin comes before the saved data is read, so the restore works on an investigation
            // that is already set up.
            mInvestigation->Begin(true);
            RestoreInvestigation();
        } catch (const aSerializeException& e) {
            Qorv::Log::LogError(L"Serialization error: " + e.GetText());
            Qorv::Log::LogError(L"Save-file does not approach for this version, investigation restart.");
            StopArchive();
            // The next save would write over the player's game: it is copied aside first.
            KeepDamagedSave(mSavePath);
            mStartKind = START_FRESH;
            return false;
        }
        return true;
    case START_NEXT:
        // The hints left over from the previous investigation are carried into the next one.
        mDialogs->GetGamePanel().GetStaticPanel().SetHintCount(mHintCount);
        mInvestigation->Begin(false);
        mInvestigation->Entry();
        return true;
    default:
        // A fresh game starts with one hint, whatever the previous game left.
        mHintCount = 1;
        mDialogs->GetGamePanel().GetStaticPanel().SetHintCount(mHintCount);
        mInvestigation->Begin(true);
        mInvestigation->Entry();
        return true;
    }
}

// Reads the second half of the save from the archive LoadGame left open, then closes it. An error
// leaves through the exception, which BeginInvestigation handles.
void CSpyMain::RestoreInvestigation()
{
    bool investigationSaved = false;
    SerializeFlag(mArchive, investigationSaved);
    if (investigationSaved) {
        {
            // Effects started while the investigation is being read are held back; the inner block
            // lifts the pause before the game resumes.
            const GroupPause pause(kMainSfxGroup);
            Qorv::aSerialize::SerializeNamedEntity(mArchive, *mInvestigation);
        }
        mInvestigation->Resume();
    } else {
        mInvestigation->Entry();
    }
    mArchive.Close();
}

// Changing and ending investigations.

void CSpyMain::TakeHintCount()
{
    // In other states the panel may not show this game's number yet, so the stored count is kept,
    // for instance the one just read from a save.
    if (mState == STATE_PLAYING || mState == STATE_MENU)
        mHintCount = mDialogs->GetGamePanel().GetStaticPanel().GetHintCount();
}

// Ends the current investigation and requests the next line of the list; false means the list has
// no further one and the game is over.
bool CSpyMain::NextInvestigation()
{
    // Taken before Leave and before the state changes, after which TakeHintCount would no longer
    // read the panel.
    TakeHintCount();
    mInvestigation->Leave();
    mDialogs->GetTipManager().Reset();
    Profile& options = Profile::GetCurrent();
    const uint32_t completed = static_cast<uint32_t>(mInvestigationIndex + 1);
    // The count only rises: finishing index 0 gives 1, which does not lower a stored 3.
    if (options.GetInvestigationsCompleted() < completed) options.SetInvestigationsCompleted(completed);

    const std::wstring& next = ListLine(mInvestigationIndex + 1);
    if (!next.empty() && IsInvestigationAvailable(next, true)) {
        ++mInvestigationIndex;
        mInvestigationName = next;
        // Written after the index and name have moved on, so a program closed during the loading
        // continues with the new investigation.
        SaveGameIfAllowed();
        mStartKind = START_NEXT;
        mState = STATE_START_REQUESTED;
        return true;
    }
    mInvestigation->Leave();
    // Set before saving, because WriteSave derives the game-over flag from the state.
    mState = STATE_GAME_OVER;
    SaveGameIfAllowed();
    HideAllDialogs();
    return false;
}

// Finishes without looking for a next investigation. The state again has to change before the
// save, so that the file records a completed game.
void CSpyMain::EndGame()
{
    mInvestigation->Leave();
    mState = STATE_GAME_OVER;
    SaveGameIfAllowed();
    HideAllDialogs();
}

void CSpyMain::HideAllDialogs()
{
    mDialogs->HideAllAndGamePanel();
}

// Goes back to the linked state, after which the list, the dialogs and the idle menu have to be
// prepared again in that order.
void CSpyMain::UnloadInvestigation()
{
    if (mState == STATE_CONSTRUCTED) return;
    mInvestigation->Unload();
    mRoomsManager->ClearRooms();
    mState = STATE_LINKED;
}

// True means the options can open directly. False means the notice was put up first, which happens
// once in this object's life; later calls return true with the switch merely disabled.
bool CSpyMain::CheckFullscreenSwitch()
{
    CMain* main = CMain::GetMain();
    if (main && main->CanToggleFullscreen()) {
        if (mOptions) mOptions->SetFullscreenSwitchable(true);
        return true;
    }
    if (mOptions) {
        mOptions->SetFullscreenSwitchable(false);
        if (!mOptions->IsVisible()) mOptions->Open();
    }
    if (mNoticeShown) return true;
    // Portrait orientation has its own text; every other reason, including an absent graphics
    // server, uses the full-screen one.
    const Qorv::aGraphServer* graphics = App() ? App()->GetGraphServer() : nullptr;
    const wchar_t* key = graphics && graphics->IsPortrait() ? L"options_isportreitmode" : L"options_onlyfullscreen";
    mDialogs->GetMessageBox().SetText(Qorv::GetStringResourceText(key, L"", true));
    mDialogs->GetMessageBox().Show();
    mNoticeShown = true;
    return false;
}

// Drawing and the window hooks.

void CSpyMain::Draw()
{
    switch (mState) {
    case STATE_INVESTIGATION_LOADING:
    case STATE_RESOURCES_LOADING:
    case STATE_CREATING_PERSONAGES:
    case STATE_WAITING_FOR_ROOMS:
    case STATE_AFTER_LOAD:
    case STATE_BEGIN:
    case STATE_ROOM_LOADING:
    case STATE_WAITING_FOR_ROOM:
        // The state comparison relies on the loader's states being numbered in order, so the
        // window is drawn from STATE_PREPARED onwards.
        if (mResLoader && mResLoader->GetWindow() && mResLoader->GetState() >= CResLoader::STATE_PREPARED) {
            mResLoader->GetWindow()->Render();
        }
        break;
    case STATE_PLAYING:
    case STATE_MENU:
    case STATE_OPTIONS:
    case STATE_OPTIONS_NOTICE:
        mInvestigation->Draw();
        break;
    case STATE_HELP:
        // Help replaces the game picture: only the GUI is drawn and the investigation is not.
        if (Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr()) gui->Render();
        break;
    default:
        break;
    }
}

void CSpyMain::WndProc(Qorv::Platform::Window& window, const Qorv::Platform::Msg& msg)
{
    mInvestigation->OnDebugInput(&window, msg.id, msg.w, msg.l);
}

void CSpyMain::OnDeactivate()
{
    mMouse.Deactivate();
    // Pauses only when the investigation is in a room, so menus, loading and other screens are
    // left as they are.
    if (mState == STATE_PLAYING && mInvestigation->IsInRoomState()) mInvestigation->SetPause(true);
}

void CSpyMain::OnActivate()
{
    mMouse.Activate();
    mInvestigation->GetMouseFreeze().Reset(false);
    // A game paused by losing the focus stays silent after the return, until the click in
    // UpdatePlaying lifts the pause.
    if (mState == STATE_PLAYING && mInvestigation->GetState() == CInvestigation::STATE_PAUSED)
        Qorv::aSound::GetEngine().SetGlobalPause(true);
}

// Parts and state.

int32_t CSpyMain::GetState() const
{
    return mState;
}

std::wstring CSpyMain::GetInvestigationName() const
{
    return mInvestigationName;
}

GameDialogSet* CSpyMain::GetGameDialogSet()
{
    return mDialogs.get();
}

CHelpScreen* CSpyMain::GetHelpScreen()
{
    return &mHelpScreen;
}

CInvestigation* CSpyMain::GetInvestigation()
{
    return mInvestigation.get();
}

CRoomsManager* CSpyMain::GetRoomsManager()
{
    return mRoomsManager.get();
}

CPersonagesManager* CSpyMain::GetPersonagesManager()
{
    return mPersonages.get();
}

// The second string comes first in the stored data; swapping the two lines would exchange the
// values of pairs already saved.
void SerializeStringPair(aSerializeUnit& unit, std::pair<std::wstring, std::wstring>& pair)
{
    unit.SerializeString(pair.second);
    unit.SerializeString(pair.first);
}

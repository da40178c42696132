/*
 * Runs one investigation as a state machine: it loads the data and rooms, starts and ends play,
 * and on each frame updates and draws the room or the screen that interrupts it. The steps go
 * Init, Load, IsLoading until it returns false, CreatePersonagesAndAi, IsRoomsLoading,
 * AfterLoadInit, Begin, Entry, then Update and Draw; the loading steps check the state and do
 * nothing out of turn. mState is the running state, mInterrupted stacks the states under it with
 * the next to come back last, and mWaitingStarts keeps the start functions of screens that wait
 * for their turn. Leave goes back to the prepared state, Unload to the initialised one.
 */
#include "game/SpyGame/Investigation/Investigation.h"

#include "game/SpyGame/Dialogs/DialogEventsAndSpeakPers.h"
#include "game/SpyGame/Dialogs/DialogInGameMenu.h"
#include "game/SpyGame/Dialogs/FindAllDialogs.h"
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/InvestigationCompleteMsg.h"
#include "game/SpyGame/Dialogs/TipManager.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Events/GlobalEventsMan.h"
#include "game/SpyGame/Investigation/MouseFreeze.h"
#include "game/SpyGame/Personages/Inventory.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonageMan.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomItemFlights.h"
#include "game/SpyGame/Rooms/RoomShowAnimationSet.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "game/SpyGame/Shell/TipEvents.h"
#include "qorv/audio/a_ambientsoundsystem.h"
#include "qorv/audio/a_fmod_engine.h"
#include "qorv/audio/a_music_player.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/gfx/a_surface.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

const wchar_t* const kMainSection = L"Main";
const wchar_t* const kGlobalMapName = L"GlobalMap";
const wchar_t* const kInventoryName = L"Inventory";
// Passes a close's settling takes at most: a run that keeps starting others is cut off there.
constexpr int kCloseSettlePasses = 16;

Qorv::aGraphServer* GraphServer()
{
    Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

bool FileExists(const std::wstring& path)
{
    return Qorv::aFileSystem::aFileSys::IsFileExist(Qorv::aFileSystem::aPath(path));
}

// The cast turns a null or a resource of another kind into null, so the sound pointers filled from
// here can be null.
Qorv::aSound* SharedSound(Qorv::aResManager* resManager, const wchar_t* name)
{
    if (!resManager) return nullptr;
    return dynamic_cast<Qorv::aSound*>(resManager->GetResource(name, L"", Qorv::ResKind::Sound, false));
}

} // namespace

CInvestigation::CInvestigation()
    : mTransitions(std::make_unique<RoomShowAnimationSet>()),
      mMouseFreeze(std::make_unique<CMouseFreeze>()),
      mFindAllDialogs(std::make_unique<FindAllDialogs>()),
      mTipEvents(std::make_unique<CTipEvents>()),
      mGlobalEvents(std::make_unique<cGlobalEventsMan>()),
      mEventScript(std::make_unique<cDialogEvents>()),
      mPersonageMan(std::make_unique<cPersonageMan>())
{
    // Published as the shared instance for code that has no investigation at hand; the destructor
    // takes it back.
    cPersonageMan::SetInstance(mPersonageMan.get());
}

// Unload goes first because it still works with the parts this object owns. The shared pointer is
// cleared before the helper is destroyed, so it never points to a dead object.
CInvestigation::~CInvestigation()
{
    Unload();
    cPersonageMan::SetInstance(nullptr);
    mPersonageMan.reset();
}

// Lifecycle.

void CInvestigation::Init(GameDialogSet* dialogSet, CRoomsManager* roomsManager, CPersonagesManager* personagesManager)
{
    // Only the first call counts. Unload goes back to the initialised state, not the constructed
    // one, so the managers set here serve every later Load.
    if (mState != STATE_CONSTRUCTED) return;
    mDialogSet = dialogSet;
    mRoomsManager = roomsManager;
    mPersonagesManager = personagesManager;
    mResManager = Qorv::aResManager::GetSingletonPtr();
    mTipEvents->Init(GetGamePanel(), this);
    mTransitions->Init(dialogSet);
    mMusicStartPending = false;
    mState = STATE_INITIALISED;
}

void CInvestigation::Load(const std::wstring& dataDir, const std::wstring& name, const std::vector<std::wstring>& roomsToLoad)
{
    if (mState == STATE_CONSTRUCTED) return;
    // Returns at once when nothing is loaded; otherwise the old rooms, scripts and resource group
    // go before mName changes, since the group is deleted by that name.
    Unload();
    mName = name;
    Qorv::Log::LogMessage(L"Load investigation: \"" + name + L"\"");
    SetEntityName(L"<Investigation: " + name + L">");

    // The parts are joined as they are, so dataDir must end with its own separator: "cases/" and
    // "Harbour" give "cases/Harbour/".
    mFolder = dataDir + name + L"/";
    mInvestigationFile = Qorv::aFileSystem::aOptionsFile();
    mInvestigationFile.Load(Qorv::aFileSystem::aPath(mFolder + L"_investigation.ini"));
    mFindAllMode = mInvestigationFile.HasSectionKey(kMainSection, L"FindAllMode") &&
                   Qorv::Text::ToInt(mInvestigationFile.GetSectionValue(kMainSection, L"FindAllMode")) != 0;

    // Looked up before this investigation's rooms are set up, so only a map the manager already
    // has is found. It stays null otherwise, and the map button then cannot be enabled.
    mGlobalMap = mRoomsManager && mRoomsManager->IsRoomExist(kGlobalMapName) ? mRoomsManager->GetRoom(kGlobalMapName)
                                                                             : nullptr;
    mStartRoomName = mInvestigationFile.HasSectionKey(kMainSection, L"StartRoom")
                         ? mInvestigationFile.GetSectionValue(kMainSection, L"StartRoom")
                         : std::wstring();
    mInvestigationMusic = mInvestigationFile.HasSectionKey(kMainSection, L"Music")
                              ? mInvestigationFile.GetSectionValue(kMainSection, L"Music")
                              : std::wstring();
    mCurrentMusic = mInvestigationMusic;

    if (mResManager) {
        const std::wstring commonStrings = L"gamedata:Text/Inv_common.strings";
        if (FileExists(commonStrings))
            mResManager->AddOneFileToTask(Qorv::aFileSystem::aPath(commonStrings), Qorv::ResKind::String, mName);
        mResManager->AddDirToTask(Qorv::aFileSystem::aPath(mFolder + L"Locale/"), Qorv::ResKind::String, mName,
                                  nullptr, nullptr, true, false);
    }

    // A list from the caller is taken as it is, without adding the inventory room. An empty one
    // becomes the inventory plus the start room, or plus the map when no start room is named:
    // StartRoom=Hall gives Inventory, Hall.
    std::vector<std::wstring> first = roomsToLoad;
    if (first.empty()) {
        first.push_back(kInventoryName);
        if (!mStartRoomName.empty())
            first.push_back(mStartRoomName);
        else if (mGlobalMap)
            first.push_back(mGlobalMap->GetRoomName());
    }

    mEventScript->Init(mRoomsManager, mPersonagesManager, mName, Qorv::aFileSystem::aPath(mFolder + L"events.ini"),
                       mDialogSet);
    if (mRoomsManager) mRoomsManager->Init(Qorv::aFileSystem::aPath(mFolder), mName, first);
    mState = STATE_LOADING_ROOMS;
}

// Has to be polled until it returns false: that last call is what moves the state on to preparing,
// which the next loading steps require. It also returns false when no room loading is under way.
bool CInvestigation::IsLoading()
{
    if (mState != STATE_LOADING_ROOMS) return false;
    if (mRoomsManager && mRoomsManager->UpdateLoading()) return true;
    mState = STATE_PREPARING;
    return false;
}

// Does nothing while resources are still loading. The result tells whether the manager has rooms
// from this folder, not whether the personages could be created.
bool CInvestigation::CreatePersonagesAndAi()
{
    if (mState != STATE_PREPARING || (mResManager && mResManager->IsLoading())) return false;
    mInventoryRoom =
        mRoomsManager && mRoomsManager->IsRoomExist(kInventoryName) ? mRoomsManager->GetRoom(kInventoryName) : nullptr;
    if (mPersonagesManager) {
        // A failure was logged; Entry then refuses to play without a personage.
        mPersonagesManager->CreatePersonages(mInvestigationFile, mDialogSet, mRoomsManager);
        mPersonagesManager->LoadRoomAiForAll(mFolder + L"GlobalMap.AI/", kGlobalMapName);
        mPersonagesManager->LoadInvestigationAi(mFolder, mName);
    }
    return mRoomsManager && mRoomsManager->HasRooms(Qorv::aFileSystem::aPath(mFolder));
}

// Hands on the inventory room that CreatePersonagesAndAi looked up, so it has to come after that
// call; before it the pointer is still null.
bool CInvestigation::IsRoomsLoading()
{
    if (mState != STATE_PREPARING || (mResManager && mResManager->IsLoading())) return false;
    return mRoomsManager && mRoomsManager->AfterLoadInitRooms(mInventoryRoom);
}

void CInvestigation::AfterLoadInit()
{
    if (mState != STATE_PREPARING || (mResManager && mResManager->IsLoading())) return;

    mZoomInSound = SharedSound(mResManager, L"closeup_zoomin");
    mZoomOutSound = SharedSound(mResManager, L"closeup_zoomout");
    mJumpSound = SharedSound(mResManager, L"move_next_location");
    LoadViewSettings();
    Qorv::aAmbientSoundSystem::ReleaseUnusedSounds();

    mGlobalEvents->Clear();
    mEventScript->Load(mGlobalEvents.get(), mName, this);
    // The pointers are copied out first, so the two passes below do not walk the manager's own
    // container while scripts are being loaded.
    std::vector<CRoomBase*> rooms;
    if (mRoomsManager)
        for (const auto& [roomName, room] : mRoomsManager->GetRooms())
            if (room) rooms.push_back(room.get());
    for (CRoomBase* room : rooms)
        room->GetEvents().Load(mGlobalEvents.get(), mName, this);
    // A second pass, begun only when the common script and every room's script have been loaded
    // with the shared global events.
    mEventScript->Reload();
    for (CRoomBase* room : rooms)
        room->GetEvents().Reload();

    mMouseFreeze->LoadSettings();
    mState = STATE_PREPARED;
}

// Puts a loaded investigation back to its start without reading the rooms again: personages,
// scripts, rooms, panel and tips are reset and leftover requests dropped. It may follow Leave or a
// finished game, and it ends in the ready state, the only one Entry accepts.
void CInvestigation::Begin(bool fullReset)
{
    if (mState == STATE_CONSTRUCTED || mState == STATE_INITIALISED || mState == STATE_PREPARING) return;

    SetCurrentRoom(nullptr);
    mParentRoom = nullptr;
    mMapButtonEnabled = true;
    mLastJumpTarget.clear();
    mRoomStack.clear();

    if (mDialogSet) {
        mDialogSet->GetConversation().Reset();
        mDialogSet->HideAllAndGamePanel();
    }

    if (mPersonagesManager) {
        // The flag is turned round for the personages manager: it gets false on a full reset,
        // while the rooms, panel and tips get true.
        mPersonagesManager->Begin(!fullReset);
        if (!mPersonagesManager->GetActivePersonages().empty())
            SelectPersonage(mPersonagesManager->GetActivePersonages().front());
    }

    StopTransition();
    // Comes after the selection above, because the task helper is bound to the personage that is
    // current at this moment.
    mPersonageMan->Init(GetCurrentPersonage(), mDialogSet, mName);
    mGlobalEvents->Reset();

    if (mRoomsManager) mRoomsManager->ResetRooms(Qorv::aFileSystem::aPath(mFolder), fullReset);
    if (mInventoryRoom) mInventoryRoom->Reset(fullReset);
    if (mGlobalMap) mGlobalMap->Reset(fullReset);
    mEventScript->ResetRoomScript();

    if (mRoomsManager)
        for (const auto& [roomName, room] : mRoomsManager->GetRooms()) {
            if (!room) continue;
            Qorv::aVector2 position;
            Qorv::aShortRect rect{};
            room->CalcDefaultPosition(position, rect);
            room->SetPosition(position, &rect);
        }

    if (mDialogSet) {
        mDialogSet->HideAll();
        mDialogSet->GetGamePanel().Reset(fullReset);
        mDialogSet->GetTipManager().ResetTips(fullReset);
    }
    mTipEvents->ResetDelay();

    if (Qorv::aGraphServer* graphics = GraphServer()) graphics->ShowCursor(true);

    // A request or jump left over from the last play would otherwise be carried out by the first
    // Update in the new one.
    mGoBackRequest = 0;
    mGlobalMapRequest = 0;
    mMapButtonPending = false;
    mJumpKind = JUMP_NONE;
    mJumpTarget.clear();
    mJumpRequestSound = nullptr;
    mInterrupted.clear();
    mPendingState = -1;
    // A new start: "End" runs once the rooms are complete, whatever it read before.
    mEndRan = false;
    mPendingTransition = TRANSITION_NONE;
    mCurrentMusic = mInvestigationMusic;
    mMusicLoop = true;
    mAutoSaveProgress = false;
    mMouseFreeze->Interrupt(true);
    mState = STATE_READY;
}

// Enters the first room and starts play. A named start room wins over the map, and a named one
// that does not exist is not replaced by the map: the error is logged, mCurrentRoom stays null and
// the game finishes. The map is used only when no start room is named.
void CInvestigation::Entry()
{
    if (mState != STATE_READY) return;

    mRoomStack.clear();
    if (mPersonagesManager && !GetCurrentPersonage()) {
        // The investigation's data name no personage to play: the game ends rather than crash on a
        // missing inventory (the manager logged why).
        Qorv::Log::LogError(L"CInvestigation::Entry(). Not exist personage to play!");
        Finish(true);
        return;
    }
    if (CDialogSpyGamePanel* panel = GetGamePanel()) {
        if (!panel->IsVisible()) panel->Show();
        mMapLeadsIntoCase = MapLeadsIntoCase();
        panel->EnableMapButton(IsMapOffered());
    }

    if (!mStartRoomName.empty()) {
        if (mRoomsManager && mRoomsManager->IsRoomExist(mStartRoomName))
            EnterRoom(mRoomsManager->GetRoom(mStartRoomName), STATE_IN_ROOM, TRANSITION_NONE);
        else
            Qorv::Log::LogError(L"CInvestigation::Entry(). Not find start room \"" + mStartRoomName + L"\"");
    } else if (mGlobalMap) {
        GoToGlobalMap();
    } else {
        Qorv::Log::LogError(L"CInvestigation::Entry(). Not exist map and not define start room!");
    }

    if (!mCurrentRoom) {
        // Nothing could be entered: rather than a blank screen that never changes, the game ends (the
        // controller leaves the investigation; the error above says why).
        Finish(true);
        return;
    }
    mCurrentRoom->GetEvents().RunGlobalEntry();

    mMusicStartPending = true;
    if (CDialogSpyGamePanel* panel = GetGamePanel()) panel->SetFlashForMap(false);
    mMouseFreeze->Interrupt(true);
}

// Ends play but keeps the rooms, scripts and resources loaded, so Begin can start again without a
// new Load. Before anything is prepared it does nothing.
void CInvestigation::Leave()
{
    if (mState == STATE_CONSTRUCTED || mState == STATE_INITIALISED || mState == STATE_PREPARING) return;
    if (mDialogSet) {
        mDialogSet->GetInGameMenu().Hide();
        mDialogSet->HideAllAndGamePanel();
    }
    if (mCurrentRoom) mCurrentRoom->Leave();
    SetCurrentRoom(nullptr);
    mMusicStartPending = false;
    // Leaving straight from the pause skips its usual end, so the engine's global pause is lifted
    // here; otherwise the sound would stay paused.
    if (mState == STATE_PAUSED) Qorv::aSound::GetEngine().SetGlobalPause(false);
    mMouseFreeze->Interrupt(true);
    mInterrupted.clear();
    // These start functions belong to screens that never had their turn; kept, they could open in
    // the next play.
    mWaitingStarts.clear();
    mWaitingMessage.reset();
    mPendingState = -1;
    mState = STATE_PREPARED;
}

void CInvestigation::Unload()
{
    if (mState == STATE_CONSTRUCTED || mState == STATE_INITIALISED) return;
    mMouseFreeze->Interrupt(true);
    if (mResManager && mResManager->IsLoading()) mResManager->BreakLoading();
    // The rooms go away: nothing may point at them any more.
    mCurrentRoom = mPreviousRoom = mParentRoom = nullptr;
    mRoomStack.clear();
    mGlobalMap = mInventoryRoom = nullptr;
    // Stopped while the rooms still exist, before the manager removes them below.
    StopTransition();
    if (mRoomsManager) {
        mRoomsManager->RemoveRooms(Qorv::aFileSystem::aPath(mFolder));
        // The game-wide map stays: its runs may point into the functions cleared below.
        if (mRoomsManager->IsRoomExist(kGlobalMapName)) mRoomsManager->GetRoom(kGlobalMapName)->GetEvents().ResetRunState();
    }
    mEventScript->Clear();
    mGlobalEvents->Clear();
    if (mPersonagesManager) mPersonagesManager->Clear();
    // The personages' inventories and task lists are gone: the panel lets go of them.
    if (CDialogSpyGamePanel* panel = GetGamePanel()) {
        panel->SetInventory(nullptr);
        panel->ClearRoomTaskList();
    }
    // The group carries the investigation's name, so it has to be deleted before mName is cleared.
    if (mResManager) mResManager->DeleteGroup(mName);
    mName.clear();
    mCurrentMusic.clear();
    mState = STATE_INITIALISED;
}

void CInvestigation::Finish(bool gameEnd)
{
    // Leave sets the prepared state, so the finished state has to be written after it.
    Leave();
    mState = gameEnd ? STATE_FINISHED_GAME : STATE_FINISHED_NEXT;
}

// States.

bool CInvestigation::HasState(std::int32_t state) const
{
    return mState == state || std::find(mInterrupted.begin(), mInterrupted.end(), state) != mInterrupted.end();
}

// Finds the place just below the unbroken run of screens at the top of the stack. With room, room
// events, pause it steps back over the pause and stops at the room events, which are no screen; an
// insert there gives room, room events, new state, pause.
std::vector<std::int32_t>::iterator CInvestigation::UnderTheScreens()
{
    auto under = mInterrupted.end();
    while (under != mInterrupted.begin() && IsScreenState(*(under - 1)))
        --under;
    return under;
}

// Screens the player opens come up at once, even over another screen; the others wait their turn.
// With the pause running over a room, key items turn the stack from room into room, key items:
// when the pause ends the key items run, and after them the room.
void CInvestigation::PushState(std::int32_t state)
{
    // Entered again, a screen would be answered once and then wait for an answer that never comes.
    if (HasState(state)) return;
    const bool playerOpens = state == STATE_PAUSED || state == STATE_MENU || state == STATE_SOLVE_CONFIRM;
    if (playerOpens || !IsScreenState(mState)) {
        mInterrupted.push_back(mState);
        mState = state;
    } else {
        // Under the screens up now, above what they interrupted: it comes once they have ended.
        mInterrupted.insert(UnderTheScreens(), state);
    }
    ArrangeStateScreens();
}

// Over a plain state the start function runs now, and the state is entered only if it returns
// true. Over another screen it is stored and runs when its turn comes, so whatever it captures
// must live until then or until Leave drops it.
void CInvestigation::StartScreen(std::int32_t state, ScreenStart start)
{
    if (!IsScreenState(mState)) {
        if (HasState(state) || !start()) return;
        SetAsideRunningMessage();
        PushState(state);
        return;
    }
    // A film or comics asked for while one is among the interrupted states takes over its place in
    // the queue instead of adding a second entry. If the same state was already waiting, only its
    // start function is exchanged.
    if (IsMediaState(state)) {
        const auto media = std::find_if(mInterrupted.begin(), mInterrupted.end(), IsMediaState);
        if (media != mInterrupted.end()) {
            // In place of the film or comics waiting; one already started (a pause over it) is put away.
            if (mWaitingStarts.erase(*media) == 0) HideMediaPlayers();
            *media = state;
            mWaitingStarts[state] = std::move(start);
            return;
        }
    }
    // A second request for a screen already in the queue is dropped, and the first one's start
    // function stands.
    if (HasState(state)) return;
    mInterrupted.insert(UnderTheScreens(), state);
    mWaitingStarts[state] = std::move(start);
    ArrangeStateScreens();
}

// Opens the screen that has just become the running state, if its start was put off. When the
// start returns false, LeaveState takes the state away and calls this again, so the queue is
// worked down until a screen opens or a state without a waiting start is reached.
void CInvestigation::StartRunningScreen()
{
    const auto waiting = mWaitingStarts.find(mState);
    if (waiting == mWaitingStarts.end()) return;
    // Moved out and erased before the call, since the start may itself ask for screens and change
    // the map.
    const ScreenStart start = std::move(waiting->second);
    mWaitingStarts.erase(waiting);
    if (start())
        ArrangeStateScreens();
    else
        LeaveState(mState);
}

void CInvestigation::LeaveState(std::int32_t state)
{
    DropState(state);
    // The screen that waited under it has its turn.
    StartRunningScreen();
}

// Removes a state without starting the screen that waited below it; LeaveState adds that step. A
// running state gives way to the top of the stack, while a waiting one is cut out of the middle
// and the running state stays. A state found in neither place changes nothing.
void CInvestigation::DropState(std::int32_t state)
{
    if (mState == state) {
        // Only a damaged save leaves an interruption without the state it interrupted.
        mState = mInterrupted.empty() ? STATE_IN_ROOM : mInterrupted.back();
        if (!mInterrupted.empty()) mInterrupted.pop_back();
    } else {
        const auto waiting = std::find(mInterrupted.rbegin(), mInterrupted.rend(), state);
        if (waiting == mInterrupted.rend()) return;
        // A reverse iterator's base() points one element further on, hence the step. With A, X, B
        // and a search for X, waiting.base() is B and std::next(waiting).base() is X, the element
        // to erase.
        mInterrupted.erase(std::next(waiting).base());
        // Without this the start of a dropped screen would stay stored under its state and could
        // run the next time that state came up.
        mWaitingStarts.erase(state);
    }
    ArrangeStateScreens();
}

// Keeps one screen up: those of the interrupted states are put away and the running state's is
// brought back. It has to be called after each change of mState or mInterrupted; a dialog the
// running state shares with a waiting one is not stowed.
void CInvestigation::ArrangeStateScreens()
{
    FollowSpeechHold();
    CDialogBase* running = StateScreen(mState);
    for (const std::int32_t state : mInterrupted)
        if (CDialogBase* waiting = StateScreen(state); waiting && waiting != running) waiting->Stow();
    if (running) running->Unstow();
}

// Room events interrupt the room but have no screen of their own, so a new screen may open
// directly over them instead of waiting.
bool CInvestigation::IsScreenState(std::int32_t state)
{
    return IsInterruption(state) && state != STATE_ROOM_EVENTS;
}

// Tests ranges of state numbers, so the order of the constants matters: a state added inside one
// of the two ranges becomes an interruption and, through IsScreenState, a screen.
bool CInvestigation::IsInterruption(std::int32_t state)
{
    return state == STATE_PAUSED || (state >= STATE_ROOM_EVENTS && state <= STATE_COMPLETE_MESSAGE) ||
           (state >= STATE_FINDALL_FIRST && state <= STATE_COMICS);
}

std::int32_t CInvestigation::GetPreviousState() const { return mInterrupted.empty() ? -1 : mInterrupted.back(); }

// One frame. In a room or on the map a running transition comes first, then recorded requests, and
// the room itself is updated only when neither had anything to do. Other states go through
// UpdateState. A frame that returns early leaves out the mouse freeze as well.
std::int32_t CInvestigation::Update(float dt)
{
    FollowMapLocations();
    FollowSpeechHold();
    ShowWaitingMessage();
    if (mState == STATE_IN_ROOM || mState == STATE_GLOBAL_MAP) {
        // A transition still running, or a jump or zoom carried out now, ends the frame here; anything else the
        // idle point started skips the room's own frame.
        if (UpdateTransition(dt)) {
            KeepMapPressDuringMove();
            return mState;
        }
        bool roomChanged = false;
        if (CheckRoomsAndRequests(&roomChanged)) {
            if (roomChanged) {
                KeepMapPressDuringMove();
                return mState;
            }
        } else {
            UpdateRoom(dt);
            if (mCurrentRoom && mCurrentRoom->GetEvents().IsIdle() && mDialogSet &&
                !mDialogSet->GetConversation().IsOpen())
                mDialogSet->GetConversation().ClearMessages();
        }
    } else {
        if (mState == STATE_ENTERING_ROOM) KeepMapPressDuringMove();
        // Noted before UpdateState, which may end the interruption and change mState.
        const bool interrupted = IsInterruption(mState);
        UpdateState(dt);
        // Right after the last interruption ends: the case's end or a request follows in the same frame.
        if (interrupted) CheckRoomsAndRequests();
    }

    // The task helper follows the current room, except during room events. The mouse freeze is fed
    // only while that room has an open, visible task and no jump is waiting.
    if (mCurrentRoom && mState != STATE_ROOM_EVENTS) {
        mPersonageMan->SetRoom(mCurrentRoom->GetRoomName());
        if (mPersonageMan->HasOpenVisibleTask() && mJumpKind == JUMP_NONE) FeedMouseFreeze(dt);
    }
    mMouseFreeze->Update(dt, mState != STATE_MENU);
    if (mState == STATE_IN_ROOM) ReadDebugConsole();
    return mState;
}

// Advances the states other than room and map. Those that fall to the default, such as the pause,
// stand still until something else changes the state.
void CInvestigation::UpdateState(float dt)
{
    switch (mState) {
    case STATE_ROOM_EVENTS:
        UpdateRoomEvents(dt);
        break;
    case STATE_SUBJECTS:
        UpdateSubjects(dt);
        break;
    case STATE_SURVEY:
        // Nothing would leave the survey: the interrupted state goes on with the panel and the music (a screen
        // started under the survey then comes over the panel).
        if (mDialogSet) mDialogSet->GetGamePanel().Show();
        if (Qorv::aMusicPlayer* music = Qorv::aMusicPlayer::GetSingletonPtr()) music->PauseMusic(false, 0);
        LeaveState(STATE_SURVEY);
        break;
    case STATE_MENU:
        if (mCurrentRoom) mCurrentRoom->Update(dt, true);
        break;
    case STATE_COMPLETE_MESSAGE:
    case STATE_VIDEO:
    case STATE_SOLVE_CONFIRM:
    case STATE_FINDALL_FIRST:
    case STATE_FINDALL_SECOND:
    case STATE_KEY_ITEMS:
    case STATE_COMICS:
        UpdateScreenState(dt);
        break;
    default:
        break;
    }
}

// Draws from back to front: the room cover first, the dialogs over it. Film and comics draw only
// the dialogs, with no room behind them.
void CInvestigation::Draw()
{
    FollowSpeechHold();
    switch (mState) {
    case STATE_IN_ROOM:
    case STATE_ROOM_EVENTS:
    case STATE_GLOBAL_MAP:
        DrawRoomView();
        break;
    case STATE_PAUSED:
    case STATE_SUBJECTS:
    case STATE_SOLVE_CONFIRM:
    case STATE_FINDALL_FIRST:
    case STATE_FINDALL_SECOND:
    case STATE_MENU:
    case STATE_KEY_ITEMS:
        DrawRoomCover();
        if (mDialogSet) mDialogSet->Draw();
        break;
    case STATE_VIDEO:
    case STATE_COMICS:
        if (mDialogSet) mDialogSet->Draw();
        break;
    case STATE_COMPLETE_MESSAGE:
        DrawRoomCover();
        // The message may come up while a room transition is still running, so that is drawn
        // between the cover and the dialogs.
        if (IsTransitionRunning()) mTransitions->DrawCurrent();
        if (mDialogSet) mDialogSet->Draw();
        break;
    case STATE_ENTERING_ROOM:
        break;
    default:
        DrawStateError();
        break;
    }
}

// The order of the calls is the order of the layers. Flying items and the held item come after the
// dialogs, so they are seen over the game panel, and the click markers lie on top of everything.
void CInvestigation::DrawRoomView()
{
    if (IsHoldingPhone()) RenderPhoneSurface();
    DrawRoomCover();
    if (IsTransitionRunning()) mTransitions->DrawCurrent();
    if (mDialogSet) mDialogSet->Draw();
    if (mCurrentRoom) {
        mCurrentRoom->DrawItemFlights();
        mCurrentRoom->DrawHeldItem();
    }
    DrawPhoneView();
    if (mCurrentRoom) mCurrentRoom->DrawClickMarkers();
}

bool CInvestigation::IsInRoomState() const { return mState == STATE_IN_ROOM || mState == STATE_ROOM_EVENTS; }

// The test of mGlobalMap matters: with no map and no current room, two null pointers would compare
// as equal.
bool CInvestigation::IsInGlobalMap() const { return mGlobalMap && mCurrentRoom == mGlobalMap; }

// Allows a save only when there is new progress and nothing is in motion: plain room or map state,
// no panel mode, no recorded move, transition or waiting message, idle scripts and no item in
// flight.
bool CInvestigation::CanAutoSave() const
{
    if (!mAutoSaveProgress || (mState != STATE_IN_ROOM && mState != STATE_GLOBAL_MAP)) return false;
    if (mDialogSet && !mDialogSet->GetGamePanel().IsModeNone()) return false;
    // A move or an end recorded is made first: no save holds one that waits.
    if (IsMoveOrEndRecorded() || IsTransitionRunning()) return false;
    // A message waiting for the room to be idle is not saved: the save waits until it has run.
    if (mWaitingMessage) return false;
    if (!mEventScript->IsIdle()) return false;
    if (mCurrentRoom) {
        if (!mCurrentRoom->GetEvents().IsIdle()) return false;
        if (mCurrentRoom->GetState() == RoomState::ItemThought) return false;
        if (!mCurrentRoom->GetItemFlights().IsIdle()) return false;
    }
    return true;
}

// Brings a running room script to its end so that the game can be saved on closing, and returns
// whether it may be. It gives up after 16 passes of 10 s, at most 160 s of script time. A room
// already idle leaves the loop in the first pass with ran still false.
bool CInvestigation::SettleForClose()
{
    if (mState == STATE_MENU) return true; // the menu settled the room when it opened
    if (mState != STATE_IN_ROOM && mState != STATE_GLOBAL_MAP && mState != STATE_ROOM_EVENTS) return false;
    if (!mCurrentRoom) return !IsMoveOrEndRecorded();
    cDialogEvents& script = mCurrentRoom->GetEvents();
    bool ran = false;
    // A run may collect items that fly and start picks again; each pass lands them and runs on.
    for (int pass = 0; pass < kCloseSettlePasses; ++pass) {
        mCurrentRoom->FinishAllItemFlights();
        if (script.IsIdle()) break;
        ran = true;
        // A step of 10 s passes every operation at once.
        script.Execute(10.0f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    // The run over, the room takes input again: the save holds the room, not the run.
    const std::int32_t under = GetPreviousState();
    if (ran && mState == STATE_ROOM_EVENTS && script.IsIdle() && (under == STATE_IN_ROOM || under == STATE_GLOBAL_MAP))
        DropState(STATE_ROOM_EVENTS);
    // No save holds a move or an end that waits: the last save stands, and the block runs again from there.
    return !IsMoveOrEndRecorded();
}

// The flag says that there is something to save; the counter grows with each call, so a further
// step shows even when the flag is already set.
void CInvestigation::SetAutoSaveProgress()
{
    mAutoSaveProgress = true;
    ++mProgressSteps;
}

void CInvestigation::ResetMouseFreeze(bool skipNext) { mMouseFreeze->Reset(skipNext); }

bool CInvestigation::IsMouseFrozen() const { return mMouseFreeze->IsEnabled() && mMouseFreeze->IsFrozen(); }

std::size_t CInvestigation::CountFlightsToStrip() const
{
    CRoomBase* room = GetCurrentRoom();
    return room ? room->GetItemFlights().GetFlightCount() : 0;
}

// Takes only a name from the active list; any other is logged and the current personage stays. The
// panel gets a pointer to the inventory inside the personage, which Unload takes back when the
// personages are cleared.
void CInvestigation::SelectPersonage(const std::wstring& name)
{
    if (!mPersonagesManager) return;
    const auto& active = mPersonagesManager->GetActivePersonages();
    if (std::find(active.begin(), active.end(), name) == active.end()) {
        Qorv::Log::LogError(L"CInvestigation:SelectPersonage: not find " + name + L" in active personages list!");
        return;
    }
    mPersonagesManager->SelectPersonage(name);
    if (CDialogSpyGamePanel* panel = GetGamePanel())
        if (CPersonage* personage = GetCurrentPersonage()) {
            panel->SetInventory(&personage->GetInventory());
            panel->OnChangeInvTask(personage->GetInvTask());
        }
}

void CInvestigation::SetMapButtonEnabled(bool enable, bool)
{
    // Without a global map the button stays off whatever is asked for. The wish is kept apart from
    // what the panel shows, which IsMapOffered decides.
    mMapButtonEnabled = enable && mGlobalMap;
    if (CDialogSpyGamePanel* panel = GetGamePanel()) panel->EnableMapButton(IsMapOffered());
}

// Parts and state.

std::wstring CInvestigation::GetFolder() const { return mFolder; }
bool CInvestigation::IsFindAllMode() const { return mFindAllMode; }

CPersonage* CInvestigation::GetCurrentPersonage() const
{
    return mPersonagesManager ? mPersonagesManager->GetCurrentPersonage() : nullptr;
}

// The pointer leads into the current personage, so it must not be kept past a change of personage
// or an Unload.
CInventory* CInvestigation::GetCurrentInventory() const
{
    CPersonage* personage = GetCurrentPersonage();
    return personage ? &personage->GetInventory() : nullptr;
}

CRoomBase* CInvestigation::GetGlobalMap() const { return mGlobalMap; }
CRoomBase* CInvestigation::GetInventoryRoom() const { return mInventoryRoom; }
const std::vector<CRoomBase*>& CInvestigation::GetRoomStack() const { return mRoomStack; }
cDialogEvents* CInvestigation::GetEventScript() const { return mEventScript.get(); }
cGlobalEventsMan* CInvestigation::GetGlobalEvents() const { return mGlobalEvents.get(); }
RoomShowAnimationSet* CInvestigation::GetRoomTransitions() const { return mTransitions.get(); }
CTipEvents* CInvestigation::GetTipEvents() const { return mTipEvents.get(); }
std::int32_t CInvestigation::GetJumpKind() const { return mJumpKind; }

CDialogSpyGamePanel* CInvestigation::GetGamePanel() const { return mDialogSet ? &mDialogSet->GetGamePanel() : nullptr; }

// The survey has no screen: the state the survey interrupted comes back on the next frame (see UpdateState).
void CInvestigation::ShowSurveyDialog()
{
    // The function runs at once, or later if another screen is up, so the panel and music stay as
    // they are until the survey's turn. It always returns true, which means the state is entered
    // each time, and UpdateState then undoes both changes.
    StartScreen(STATE_SURVEY, [this] {
        if (mDialogSet) mDialogSet->HideAllAndGamePanel();
        if (Qorv::aMusicPlayer* music = Qorv::aMusicPlayer::GetSingletonPtr()) music->PauseMusic(true, 0);
        return true;
    });
}

#pragma once
// CInvestigation: the running chapter, a state machine from loading to its end: room jumps, zooms and the
// room stack, the room script and conversation states, modal screens (video, comics, menu, dialogs),
// music, the click penalty, the room view drawing and its part of the saved game. One instance
// (singleton), created and driven by the gameplay controller. Main thread only.
#include "game/SpyGame/Dialogs/DialogsInvestigation.h"
#include "game/SpyGame/Dialogs/GamePanel/PanelInvestigation.h"
#include "game/SpyGame/Events/ConditionReadings.h"
#include "game/SpyGame/Events/ScriptInvestigation.h"
#include "game/SpyGame/Personages/StripFlights.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/serialize/a_serialize_entity.h"
#include "qorv/util/a_short_rect.h"
#include "qorv_base/templates/a_singleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Qorv {
class aImage;
class aResManager;
class aSound;
class aSurface;
namespace Platform {
class Window;
}
namespace aSerialize {
class aSerializeUnit;
}
} // namespace Qorv

class CRoomBase;
class CRoomsManager;
class CSpyItem;
class CPersonage;
class CPersonagesManager;
class CInventory;
class CMouseFreeze;
class GameDialogSet;
class FindAllDialogs;
class cDialogEvents;
class cGlobalEventsMan;
class RoomShowAnimationSet;
class CTipEvents;
class CDialogSpyGamePanel;
class CDialogBase;
class cPersonageMan;

class CInvestigation : public Qorv::aSerialize::aSerializeEntity,
                       public Qorv::Templates::aSingleton<CInvestigation>,
                       public PanelInvestigation,
                       public DialogsInvestigation,
                       public ScriptInvestigation,
                       public StripFlights {
public:
    using Qorv::Templates::aSingleton<CInvestigation>::GetSingletonPtr;
    using Qorv::Templates::aSingleton<CInvestigation>::GetSingleton;

    // The state numbers; 9 is not used.
    enum State : std::int32_t {
        STATE_CONSTRUCTED = 0,
        STATE_INITIALISED = 1, // also after Unload
        STATE_LOADING_ROOMS = 2,
        STATE_PREPARING = 3, // rooms loaded, personages and scripts being prepared
        STATE_PREPARED = 4,  // also after Leave
        STATE_READY = 5,     // ready for Entry
        STATE_PAUSED = 6,
        STATE_IN_ROOM = 7,
        STATE_ENTERING_ROOM = 8, // waiting for the room's resources
        STATE_ROOM_EVENTS = 10,  // the room script runs (conversation)
        STATE_SUBJECTS = 11,
        STATE_VIDEO = 12,
        STATE_SOLVE_CONFIRM = 13,
        STATE_COMPLETE_MESSAGE = 14,
        STATE_FINISHED_NEXT = 15, // the next investigation follows
        STATE_FINISHED_GAME = 16, // the game ends
        STATE_GLOBAL_MAP = 17,
        STATE_FINDALL_FIRST = 18,
        STATE_FINDALL_SECOND = 19,
        STATE_MENU = 20,
        STATE_KEY_ITEMS = 21,
        STATE_SURVEY = 22,
        STATE_COMICS = 23,
    };
    // Recorded jump request kinds.
    enum JumpKind : std::int32_t { JUMP_NONE = 0, JUMP_JUMP = 1, JUMP_ZOOM = 2 };
    // Room transitions by number; 255 is none.
    enum Transition : std::uint8_t {
        TRANSITION_ZOOM_IN_SHOW = 0,
        TRANSITION_ZOOM_OUT_HIDE = 1,
        TRANSITION_JUMP_SHOW = 2,
        TRANSITION_BACK_HIDE = 3, // going back and the global map
        TRANSITION_JUMP_HIDE = 4,
        TRANSITION_MESSAGE_SHOW = 5,
        TRANSITION_NONE = 255,
    };

    // The message number of the developer console's input (see OnDebugInput).
    static constexpr std::uint32_t kDebugInputMessage = 1024;

    CInvestigation();
    virtual ~CInvestigation();
    CInvestigation(const CInvestigation&) = delete;
    CInvestigation& operator=(const CInvestigation&) = delete;

    // Lifecycle, called by the gameplay controller in this order.
    virtual void Init(GameDialogSet* dialogSet, CRoomsManager* roomsManager, CPersonagesManager* personagesManager);
    virtual void Load(const std::wstring& dataDir, const std::wstring& name, const std::vector<std::wstring>& roomsToLoad);
    virtual bool IsLoading();
    // True when the caller must poll IsRoomsLoading.
    virtual bool CreatePersonagesAndAi();
    virtual bool IsRoomsLoading();
    virtual void AfterLoadInit();
    virtual void Entry();
    virtual void Leave();
    virtual void Unload();
    // fullReset: true for a new and a restored game, false for the next investigation of the list.
    virtual void Begin(bool fullReset);
    // Returns the state (7 or 17: an autosave may follow; 8: a room's resources are wanted; 15, 16: finished;
    // 20: the in-game menu is wanted).
    virtual std::int32_t Update(float dt);
    virtual void Draw();

    // Rooms.
    virtual void SetCurrentRoom(CRoomBase* room);
    CRoomBase* GetCurrentRoom() const override;
    // The room left last.
    CRoomBase* GetPreviousRoom() const override;
    // The room the current close-up was zoomed from.
    CRoomBase* GetParentRoom() const override;
    // Leaves the menu state 20 (also after a restore).
    virtual void Resume();
    // Developer console, active only with "EnableCheatKeys" (message kDebugInputMessage; kind 0 clear, 1
    // append, 2 submit). The keyboard feeds it in room frames (see ReadDebugConsole).
    virtual void OnDebugInput(Qorv::Platform::Window* window, std::uint32_t message, std::uintptr_t kind,
                              std::intptr_t character);
    virtual void SetPause(bool pause);
    // Whether the window the modal state waits on can be answered now (in the layouts, shown, with its
    // answer button); a state that waits on no window is always up.
    bool IsStateScreenUp(std::int32_t state) const;
    // Ends the current modal state as if its window had been answered by default (the solve question as
    // "no", the key items without the room's return jump, the pause lifted), with one log line naming the
    // window.
    void EndStateUnanswered();
    virtual void UpdateRoom(float dt);
    virtual void GoBack(std::int32_t levels);
    virtual void RequestGoBack();
    virtual bool OpenMenu();
    virtual void SelectPersonage(const std::wstring& name);
    virtual void RequestGlobalMap();
    // The panel's map button: the player's own way out leaves at once. A move or an end a script asked for
    // that waits for the lines said before it is made first, in the same step (the panels emptied, as leaving
    // empties them); the map request follows at the idle point where nothing is recorded, so every room left
    // runs its "Exit" once.
    void PressMapButton();
    virtual void GoToGlobalMap();
    virtual void UpdatePanelForRoom();
    virtual void DrawRoomCover();

    // Room navigation.
    // A jump request, carried out by a later frame (null sound: the investigation's jump sound). Ignored
    // while one is recorded, without a current room, for the current room and for an unknown room.
    void JumpRoom(const std::wstring& name, CSpyItem* item, Qorv::aSound* sound) override;
    // A zoom into a close-up; ignored in the same cases.
    void ZoomRoom(const std::wstring& name, CSpyItem* item) override;
    void EnterRoom(CRoomBase* room, std::int32_t pendingState, std::uint8_t transition);
    // The requested room's resources are loaded: the room enters.
    void OnRoomLoaded();
    void CloseRoomInteraction();
    bool IsInRoomState() const;
    bool IsInGlobalMap() const;
    // Whether the map shows a location leading into a room of this case: only then do the map button, GoMap
    // and the map request take the player there (a room named "GlobalMap" of another class always does).
    bool MapLeadsIntoCase() const;
    // The map button's state wherever the map is not the current room.
    bool IsMapOffered() const { return mMapButtonEnabled && MapLeadsIntoCase(); }

    // Room script and conversation.
    void BeginRoomEvents();
    void ContinueRoomEvents();
    // One step of the current room's script.
    void StepRoomEvents(float dt);
    void OpenSubjectsDialog();

    // Screens, controls and music.
    void PlayVideo(const std::wstring& name, bool restoreMusic) override;
    void PlayComics(const std::wstring& name) override;
    // The screen-wide message over the darkened current room (times in seconds, text translated); nothing
    // without a current room. It never takes a room transition's place: started while a screen shows or the
    // room is not idle (a transition running or about to start, a move recorded), or running when a screen
    // or a room transition starts, it waits and plays from its start once the room is idle. A message over
    // a message replaces it.
    void ShowGlobalMessage(float fadeInTime, float displayTime, float fadeOutTime, const std::wstring& text) override;
    void ShowKeyItems() override;
    void ShowSurveyDialog() override;
    // In find-all mode, opens the second find-all message when its condition holds.
    void CheckFindAllDialog() override;
    void PlayMusic(const std::wstring& name, bool loop, float volume, float pan) override;
    void StopMusic() override;
    void StartPendingMusic();
    void ApplyChangedGameSettings(bool particlesChanged);
    void SetMapButtonEnabled(bool enable, bool flash) override;
    void Finish(bool gameEnd);

    // Saving.
    // Whether an automatic save may be written now.
    bool CanAutoSave() const;
    // The autosave progress flag, set by jumps, the global map and the first "ISpyComplete" (each a step of
    // progress, counted), by a press of the player's (NotePlayerPress) and by a restore (the game came from a
    // save); only Begin clears it.
    void SetAutoSaveProgress() override;
    // The player pressed something in this case: from here on what the player does is saved, also before the
    // case's first move (a new game's earlier presses, and the start of the next case, were the player's).
    void NotePlayerPress() { mAutoSaveProgress = true; }
    // A close: what the player set going is carried to the point the in-game menu saves at, as if the game
    // had gone on to it. Finds in flight land (their picks start, as the menu has them), and the room's
    // script runs to its end at once, its lines and waits passed, so that the pick's run is kept whole.
    // Whether the save may be written then: in a room, on the map or in the menu, with no move or end that
    // waits recorded (no save holds one).
    bool SettleForClose();
    // The steps of progress so far: the automatic save writes at once after one.
    std::uint32_t GetProgressSteps() const { return mProgressSteps; }
    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);
    // While set, a save's writing leaves a running click penalty alone (the automatic save, which looks at the
    // game at the player's presses); every other save and every restore end it.
    void SetAutomaticSave(bool automatic) { mAutomaticSave = automatic; }

    // Room view drawing and the phone view.
    bool IsHoldingPhone() const;
    void RenderPhoneSurface();
    void DrawPhoneView();
    // The part of the phone surface the view magnifies around the cursor, kept inside the surface; empty
    // for a zoom of zero or less.
    static Qorv::aShortRect GetPhoneSourceRect(int cursorX, int cursorY, int surfaceWidth, int surfaceHeight,
                                               float zoomX, float zoomY);

    // Parts and state.
    std::int32_t GetState() const { return mState; }
    // In a room, its conversation or the map.
    bool IsPlayingRoomOrMap() const override
    {
        return mState == STATE_IN_ROOM || mState == STATE_ROOM_EVENTS || mState == STATE_GLOBAL_MAP;
    }
    const std::wstring& GetName() const override { return mName; }
    // dataDir + name + "/".
    std::wstring GetFolder() const;
    bool IsFindAllMode() const override;
    GameDialogSet* GetDialogSet() const { return mDialogSet; }
    CRoomsManager* GetRoomsManager() const { return mRoomsManager; }
    CPersonagesManager* GetPersonagesManager() const { return mPersonagesManager; }
    CPersonage* GetCurrentPersonage() const;
    // The current personage's inventory, or null.
    CInventory* GetCurrentInventory() const;
    FindAllDialogs& GetFindAllDialogs() override { return *mFindAllDialogs; }
    CMouseFreeze& GetMouseFreeze() { return *mMouseFreeze; }
    void ResetMouseFreeze(bool skipNext) override;
    bool IsMouseFrozen() const override;
    bool IsPaused() const override { return mState == STATE_PAUSED; }
    // A film or comics running or waiting for its turn.
    bool IsPlayingVideo() const override { return HasState(STATE_VIDEO); }
    bool IsPlayingComics() const override { return HasState(STATE_COMICS); }
    bool IsShowingKeyItems() const override { return HasState(STATE_KEY_ITEMS); }
    // A screen over the room runs (not the subject choice, which is the conversation's own).
    bool IsScreenShowing() const override { return IsScreenState(mState) && mState != STATE_SUBJECTS; }
    // Whether the state runs or waits in the stack of interruptions.
    bool HasState(std::int32_t state) const;
    CInvestigation* GetInvestigation() override { return this; }
    // The current room's items flying to the inventory strip.
    std::size_t CountFlightsToStrip() const override;
    CRoomBase* GetGlobalMap() const override;
    CRoomBase* GetInventoryRoom() const;
    const std::vector<CRoomBase*>& GetRoomStack() const override;
    cDialogEvents* GetEventScript() const;
    cGlobalEventsMan* GetGlobalEvents() const;
    RoomShowAnimationSet* GetRoomTransitions() const override;
    CTipEvents* GetTipEvents() const;
    // A recorded jump or zoom request (JumpKind).
    std::int32_t GetJumpKind() const;

    // The state the running interruption returns to (-1 when nothing is interrupted).
    std::int32_t GetPreviousState() const;
    // The states interrupted, the first at the bottom; the running state is above the last.
    const std::vector<std::int32_t>& GetInterruptedStates() const { return mInterrupted; }
    // The state a room being entered (state 8) goes to once loaded (-1 when none is entered).
    std::int32_t GetPendingState() const { return mPendingState; }
    // The global-map request and the go-back request count (carried out when the room is idle).
    std::int32_t GetGlobalMapRequest() const { return mGlobalMapRequest; }
    std::int32_t GetGoBackRequest() const { return mGoBackRequest; }
    // The running room transition (TRANSITION_NONE when none runs).
    std::uint8_t GetRunningTransition() const { return mRunningTransition; }
    // Whether a screen-wide message waits for the room to be idle.
    bool IsMessageWaiting() const { return mWaitingMessage.has_value(); }
    const std::wstring& GetLastJumpTarget() const { return mLastJumpTarget; }
    bool IsMapButtonEnabled() const { return mMapButtonEnabled; }
    bool IsAutoSaveProgress() const { return mAutoSaveProgress; }
    const std::wstring& GetStartRoomName() const { return mStartRoomName; }
    const std::wstring& GetCurrentMusic() const { return mCurrentMusic; }
    Qorv::aFileSystem::aOptionsFile& GetInvestigationFile() { return mInvestigationFile; }

protected:
    // Interruptions (states 6, 10, 11, 12, 13, 14, 18 to 23) form a stack whose top is the running state.
    // What the player opens (the pause, the menu, the solve question) and whatever starts while no screen
    // runs go on top; a screen the game starts while screens are up goes under them and follows them, in the
    // order started. A state already in the stack is not entered again. Only the running state's window is
    // shown; a waiting one is stowed until its turn.
    void PushState(std::int32_t state);
    // Shows a screen and returns whether it could (a comics that cannot open cannot).
    using ScreenStart = std::function<bool()>;
    // A screen the game starts (PushState's order): started at once where no screen runs; else it waits,
    // unstarted, under the screens up now and starts when its turn comes (see LeaveState). A film or comics
    // takes the place of one waiting; another screen already running or waiting is not started again.
    void StartScreen(std::int32_t state, ScreenStart start);
    // The start of the running state when it waited unstarted; a start that fails leaves the state.
    void StartRunningScreen();
    // A screen or a room transition starts: the screen-wide message running waits for the room to be idle.
    void SetAsideRunningMessage();
    // Whether the message may start now: the room view (states 7, 10, 17) with no room transition running
    // or pending. A move recorded waits for the message (the idle point waits for every transition).
    bool IsRoomIdleForMessage() const;
    // The room idle: the message that waited plays.
    void ShowWaitingMessage();
    // Where a state started under the screens up now goes: above what they interrupted.
    std::vector<std::int32_t>::iterator UnderTheScreens();
    // Takes that state out of the stack wherever it sits: the running one gives way to the state under it
    // (7 when none is remembered), a waiting one is dropped. A state not in the stack changes nothing.
    void LeaveState(std::int32_t state);
    // LeaveState without the start of the screen whose turn comes (the caller starts it).
    void DropState(std::int32_t state);
    // Whether the state interrupts another (remembers one to return to).
    static bool IsInterruption(std::int32_t state);
    // Whether the interruption is a screen over the room (every one but the script run, state 10).
    static bool IsScreenState(std::int32_t state);
    // The running state's window shown on top, the waiting states' windows stowed.
    void ArrangeStateScreens();

    // Navigation steps of a frame in states 7 and 17.
    bool UpdateTransition(float dt);
    // Ends the transition of that number: the step that follows it.
    void EndTransition(std::uint8_t number);
    bool PerformRoomChange();
    void ZoomIntoCloseUp();
    // The idle point, reached in states 7 and 17 with no transition running: in every room frame and right
    // after an interruption ends. A busy room script enters state 10; otherwise, in this order, the message
    // that waited (everything after it waits for it), a recorded jump or zoom (so it waits for the script run
    // that recorded it), the go-back and map requests, the investigation-wide "End" (when every room is complete
    // and a value its last run read has moved since), and the two end
    // flags (read once the room returned to is idle, and taken once the speech panels are done). A move or an
    // end waits while lines are queued (IsWaitingForSpeech). True when it started something;
    // *roomChanged (when given) tells that it carried out a jump or zoom.
    bool CheckRoomsAndRequests(bool* roomChanged = nullptr);
    // The end flags: the game end leaves the investigation (16), the investigation end shows its message (14);
    // either waits while a speech panel is up, so the line is read before the room is left.
    bool CheckEndFlags();
    // Runs "End" when every room is complete and a value its last run read (a condition's reading, a "++"'s,
    // in its blocks, the functions and item blocks it runs; see ConditionReadings) reads otherwise now; a value
    // the run wrote before reading it is its own and does not count; a random draw comes out anew at every
    // check. It waits while an item flies or is thought about, as the script's steps do. True when the run
    // started something: a request recorded before it is not its own.
    bool RunEndWhenChanged();
    // The readings of the conditions of "End" now.
    ConditionReadings ReadEndConditions() const;
    // Whether "End" has to run: it has not run yet, or a value its last run read has moved since.
    bool HasEndReadingMoved() const;
    // The room's script waits: an item flies to the strip or the room thinks about one.
    bool IsRoomScriptHeld() const;
    // Every room but the game-wide ones is complete.
    bool AreAllRoomsComplete() const;
    void DoRequestedBack();
    // Starts a transition on the room; it runs until UpdateTransition sees it end. A room transition sets the
    // screen-wide message aside (it waits); nothing else is started over a running room transition.
    void StartTransition(CRoomBase* room, std::uint8_t number);
    void StopTransition();
    bool IsTransitionRunning() const override { return mRunningTransition != TRANSITION_NONE; }
    // The top of the room stack becomes current after a zoom-out.
    void LandOnStackTop(std::uint8_t transition);
    void EnableMapButtonForStack();
    // The map button follows the map's locations shown and hidden by scripts (not while on the map).
    void FollowMapLocations();
    // Whether the move recorded leads onto the map: a jump or zoom to it, the map request, or a go-back with
    // nothing on the stack.
    bool IsMapMoveRecorded() const;
    // The one gate onto the map, at the idle point where a recorded move onto it would start: a map leading
    // into no room of the running case is not entered from a room. True when it refused: the moves dropped,
    // one log line, the room entered again when the request closed it.
    bool RefuseMapLeadingNowhere();
    // One log line for a way to the map refused because it leads nowhere.
    void LogMapLeadsNowhere() const;
    // A restored game on a map that leads nowhere goes on in the room the map was opened from.
    void LeaveMapLeadingNowhere();
    CRoomBase* RoomToLeaveTheMapFor() const;
    void ShowRoomButtons();
    // The room takes no click: a transition runs, a speech panel shows or took this frame's click, the
    // conversation is open, or a move or an end waits for the speech panels.
    bool IsBusy() const;
    // The speech panels: none queued.
    bool IsSpeechIdle() const;
    // A move recorded (a jump, zoom, go-back or map request) or an end flag waits for the lines queued
    // before it: the player reads each first. The map request of the panel's button does not wait (leaving
    // the room empties the panels).
    bool IsWaitingForSpeech() const;
    bool IsMoveWaitingForSpeech() const;
    // An end flag is set and not yet taken.
    bool IsEndRecorded() const;
    // A move a script asked for (a jump, zoom, go-back or map request, and the map button's press waiting for
    // one) or an end is recorded and not yet made: the autosave and the in-game menu wait for it, so no save
    // lacks it. The map button's own request is the player's and keeps the save's rule for it.
    bool IsMoveOrEndRecorded() const;
    // The map button's press that waited for a script's move: taken once nothing is recorded (true: the map
    // request is recorded, the room's "Exit" runs first).
    bool TakeMapButtonPress();
    // A press of the map button while the room changes (a transition runs, a jump or a zoom is carried out, the
    // next room loads), when no room frame takes the panel's commands: kept as a press the idle point takes once
    // the move is made.
    void KeepMapPressDuringMove();
    // Whether the state is a screen that covers the room (12, 13, 14, 18, 19, 21, 23): it holds the speech
    // panels (GameDialogSet::HoldSpeech).
    static bool IsSpeechCoveringState(std::int32_t state);
    // Holds the speech panels while the running state covers the room, and lets them go on when it does not.
    void FollowSpeechHold();

    // The frame of the room script (state 10) and of the subject choice (state 11).
    void UpdateRoomEvents(float dt);
    void UpdateSubjects(float dt);
    void RequestScriptedGoBacks(std::int32_t count);

    // The state-dependent parts of Update and Draw.
    void UpdateState(float dt);
    void DrawRoomView();
    void DrawStateError();
    CDialogSpyGamePanel* GetGamePanel() const;

    // Screens and controls (modal states 12, 13, 14, 18, 19, 21, 23).
    void UpdateScreenState(float dt);
    // The video (12) or comics (23) frame; the player stopped: it is hidden and the interrupted state
    // comes back.
    void UpdatePlayerState(float dt);
    // Whether the state is a film's or a comics' (12 or 23).
    static bool IsMediaState(std::int32_t state);
    // A film or comics started: over a film or comics running it takes its place at once (its player
    // hidden); otherwise it starts or waits as any screen (StartScreen).
    void StartMedia(std::int32_t state, ScreenStart start);
    // The starts of the screens: what each shows when its turn comes.
    bool BeginVideo(const std::wstring& name, bool restoreMusic);
    bool BeginComics(const std::wstring& name);
    bool BeginKeyItems();
    // Both players hidden: their sound stops and the game music they paused comes back.
    void HideMediaPlayers();
    // The window a state shows over the room (null for states without one of their own).
    CDialogBase* StateScreen(std::int32_t state) const;
    // After a video or comics: the requests recorded meanwhile, a hide transition ended at once, music.
    void FinishPlayerState();
    // The room frame around the room's own update (states 7 and 17): before it, the dialogs, the inventory
    // and the panel's buttons (true: the frame ends here); after it, the task window, clicks on the
    // inventory strip and the warm-up of queued particle groups.
    bool UpdateRoomControls(float dt);
    void UpdateRoomAfter(float dt);
    // The panel's buttons; true when the frame ends here.
    bool UpdatePanelCommands();
    // A click on the inventory strip: take an item, drop the held one, or use it on an inventory item.
    void UpdateInventoryClick();
    // Starts the first (room) or second find-all message once per profile.
    void ShowFindAllMessage(bool second);
    // The click penalty's per-frame feed (a listed task is open, no jump recorded).
    void FeedMouseFreeze(float dt);
    // The room cover and the phone settings (after loading).
    void LoadViewSettings();
    // The developer console's keys of this frame: typed characters append, Enter submits, Backspace clears
    // (see OnDebugInput).
    void ReadDebugConsole();
    // Saving: the music fields, and what a restore does after the room stack is read.
    void SerializeMusic(Qorv::aSerialize::aSerializeUnit& unit);
    void SerializePreviousState(Qorv::aSerialize::aSerializeUnit& unit);
    void RestoreAfterRead();

private:
    std::unique_ptr<RoomShowAnimationSet> mTransitions;
    std::unique_ptr<CMouseFreeze> mMouseFreeze;
    std::unique_ptr<FindAllDialogs> mFindAllDialogs;
    bool mFindAllMode = false;
    Qorv::aFileSystem::aOptionsFile mInvestigationFile;
    std::wstring mFolder;
    std::wstring mName;
    std::wstring mStartRoomName;
    std::wstring mCurrentMusic;
    std::wstring mInvestigationMusic;
    bool mMusicLoop = true;
    std::unique_ptr<CTipEvents> mTipEvents;
    CRoomBase* mGlobalMap = nullptr;
    CRoomBase* mInventoryRoom = nullptr;
    Qorv::aSound* mZoomInSound = nullptr;
    Qorv::aSound* mZoomOutSound = nullptr;
    Qorv::aSound* mJumpSound = nullptr;
    std::uint8_t mPendingTransition = TRANSITION_NONE;
    std::uint8_t mRunningTransition = TRANSITION_NONE;
    std::int32_t mState = STATE_CONSTRUCTED;
    // The interrupted states (see PushState); empty where nothing interrupts, the only place saves are made.
    std::vector<std::int32_t> mInterrupted;
    // The starts of the screens in the stack that wait for their turn unstarted (see StartScreen).
    std::map<std::int32_t, ScreenStart> mWaitingStarts;
    // The screen-wide message shown last, and one waiting for the room to be idle (see ShowGlobalMessage).
    struct GlobalMessage {
        float fadeInTime = 0.0f;
        float displayTime = 0.0f;
        float fadeOutTime = 0.0f;
        std::wstring text;
    };
    GlobalMessage mShownMessage;
    std::optional<GlobalMessage> mWaitingMessage;
    // The state a room being entered goes to (see EnterRoom).
    std::int32_t mPendingState = -1;
    // Whether End ran since the case began or since the rooms were last all complete.
    bool mEndRan = false;
    // The readings stamp End's last run began with: the values read since carry it or a later one.
    ReadingsStamp mEndStamp = 0;
    CRoomsManager* mRoomsManager = nullptr;
    std::wstring mLastJumpTarget;
    CRoomBase* mCurrentRoom = nullptr;
    CRoomBase* mPreviousRoom = nullptr;
    CRoomBase* mParentRoom = nullptr;
    std::vector<CRoomBase*> mRoomStack;
    CPersonagesManager* mPersonagesManager = nullptr;
    bool mMapButtonEnabled = true;
    // MapLeadsIntoCase as FollowMapLocations saw it last.
    bool mMapLeadsIntoCase = false;
    // The room a refused move onto the map entered again, until it reaches an idle point with nothing recorded.
    CRoomBase* mMapRefusedIn = nullptr;
    bool mMusicStartPending = false;
    bool mAutoSaveProgress = false;
    bool mAutomaticSave = false;
    std::uint32_t mProgressSteps = 0;
    std::unique_ptr<cGlobalEventsMan> mGlobalEvents;
    std::unique_ptr<cDialogEvents> mEventScript;
    std::int32_t mGoBackRequest = 0;
    std::int32_t mGlobalMapRequest = 0;
    // The map request recorded is the panel's map button's (the player's own way out).
    bool mMapButtonRequest = false;
    // The map button was pressed while a script's move or end waited for the lines (see PressMapButton), or while
    // the room changed (KeepMapPressDuringMove).
    bool mMapButtonPending = false;
    std::wstring mJumpTarget;
    Qorv::aSound* mJumpRequestSound = nullptr;
    std::int32_t mJumpKind = JUMP_NONE;
    // The developer console's typed text.
    std::wstring mDebugText;
    GameDialogSet* mDialogSet = nullptr;
    Qorv::aResManager* mResManager = nullptr;
    std::unique_ptr<cPersonageMan> mPersonageMan;
    // The room view: the phone's off-screen picture of the room, its settings, the close-up frame.
    std::unique_ptr<Qorv::aSurface> mPhoneSurface;
    float mPhoneTimer = 0.0f;
    bool mPhoneShown = false;
    float mPhoneZoomX = 1.0f;
    float mPhoneZoomY = 1.0f;
    std::uint32_t mPhoneColor = 0xFFFFFFFFu;
    Qorv::aImage* mRoomCover = nullptr;
    float mRoomCoverBorder = 0.0f;
};

#pragma once
// The event script of one room or of the investigation: the entry points through which rooms, the
// investigation, the task panel and script commands fire events into it, and what it answers. Every room
// owns one (made through the maker registered for RoomScript), the investigation owns one. Main thread only.
#include "game/SpyGame/Dialogs/ConversationScript.h"
#include "game/SpyGame/Events/EventsLoader.h"
#include "game/SpyGame/Rooms/RoomScript.h"

#include <string>
#include <vector>

class CRoomBase;
class CSpyItem;
// A subject list entry (name, spoken), defined with the conversation window that shows the list.
struct DialogSubject;

class cDialogEvents : public cEventsLoader, public ConversationScript, public RoomScript {
public:
    cDialogEvents();
    ~cDialogEvents() override;

    // Resets the run state, runs "Reset" to its end and clears the entered flag; what RunReset answered.
    bool ResetRoomScript() override;
    // Runs "Reset" fast-forward until the script is idle; whether it did something.
    bool RunReset();

    // Standard events. The answers: whether the started function does something (or, where the caller
    // asks, whether the script is busy).
    bool Entry();
    bool Exit();
    bool CheckTaskComplete() override;
    bool CheckISpyComplete() override;
    // Only when the script is idle.
    bool OnClick() override;
    bool OnMouseUp() override;
    bool ClickInterface() override;
    bool ExecAllAA() override;
    bool ClickItemOnItem() override;
    bool OnAddToInventory() override;
    bool OnRemFromInventory() override;
    bool PressHint() override;
    bool OnShowHint() override;
    bool OnCrossOutTask() override;
    bool ChangeGameSettings();
    bool CloseSubjects();

    // Starts the click function of the item's block; true when the script is busy afterwards (the room then
    // plays no default click sound).
    bool ClickItem(const std::wstring& itemName) override;
    // Fires "OnPickQuest" / "OnPickISpy" (room, then global) and the item's pick function; busy.
    bool PickItem(CSpyItem* item) override;

    // Dialogue subjects of the current item block.
    void SelectDialogItem(const std::wstring& itemName);
    bool GetSubjectList(std::vector<DialogSubject>& subjects);
    bool RunSubject(const std::wstring& subjectName);

    // The conversation window's step (Execute, telling whether it stopped at a spoken line).
    bool StepConversation(float dt, bool holdMessages, Line& line) override;

    // Whether "PressHint" has at least one operation.
    bool HasPressHint() override;
    bool HasUserFunction(const std::wstring& name) override;
    // Runs a user function as a run of its own; a missing one is logged.
    bool RunUserFunction(const std::wstring& name) override;
    // The global events manager's "Entry" and "End" in this script's run queue.
    bool RunGlobalEntry();
    bool RunGlobalEnd();
    // Brings the owner room's sparkling-items task up to date (zero time, no refresh); nothing without one.
    void ResetOwnerState() override;
    // "TaskComplete" / "ISpyComplete" may fire again.
    void RearmTaskComplete();
    void RearmISpyComplete();

    // The investigation the script works for; null before the declarations pass.
    CInvestigation* GetInvestigation() const;
    ScriptInvestigation* GetScriptInvestigation() const;
    RoomInvestigation* GetRoomInvestigation() const override;

    // The name of the current item block's item, whose subjects are offered (empty without one).
    std::wstring GetDialogItemName() const;

    // The script data's own set-up, state and saved form, as the room asks them.
    void Init(CRoomsManager* roomsManager, CPersonagesManager* personagesManager, const std::wstring& scriptName,
              const Qorv::aFileSystem::aPath& scriptPath, GameDialogSet* dialogSet) override;
    void SetPendingEvent(const std::wstring& name) override;
    bool IsIdle() const override;
    std::int32_t& LocationComplete() override;
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit) override;
    cDialogEvents& GetDialogEvents() override { return *this; }

private:
    bool RunStandard(const wchar_t* name);
    // The room whose script this is, or null (the investigation's script).
    CRoomBase* OwnerRoom() const;
};

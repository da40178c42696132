#pragma once
// The creation context that the script loader hands to every command and condition creator: the script
// being loaded, its owners, the arguments of the current line, and the shared argument readers. Arguments
// are read and resolved once, at load. Main thread only.
#include "game/SpyGame/Events/EventsData.h"

#include <cstdint>
#include <string>
#include <vector>

class CRoomBase;

namespace Qorv {
class aSound;
}

class OperationContext {
public:
    using Args = std::vector<std::wstring>;

    OperationContext();
    ~OperationContext();
    OperationContext(const OperationContext&) = delete;
    OperationContext& operator=(const OperationContext&) = delete;

    // The words of the current line or condition atom, numbered from 0.
    const Args& GetArgs() const { return mArgs; }
    void SetArgs(const Args& args) { mArgs = args; }

    // The argument's text; the default when it is missing (an empty argument stays empty).
    std::wstring GetParam(std::size_t index, const std::wstring& defaultValue) const;
    // The argument's text; the owner room's name when it is missing or empty.
    std::wstring GetParamOrRoomName(std::size_t index) const;
    // The room the argument names; the owner room when it is missing or empty (null for the investigation).
    CRoomBase* GetRoomParam(std::size_t index) const;
    // The room's sound (or, without an owner room, the global one) that the argument names; null when
    // required and the argument is missing or empty.
    Qorv::aSound* GetSoundParam(std::size_t index, bool required) const;
    std::int32_t GetArgInt(std::size_t index, std::int32_t defaultValue) const;
    float GetArgFloat(std::size_t index, float defaultValue) const;
    // "0" false, "1" true; other texts are logged and give false.
    bool GetArgBool(std::size_t index, bool defaultValue) const;

    // The item named by argument index in the room of argument index + 1 (default: the script's room); past
    // the arguments, the item of the current item block.
    CSpyItem* GetArgItem(std::size_t index) const;
    // The name of the item a dialogue or click command speaks of; empty (and logged) when none.
    std::wstring GetPersonage(std::size_t index) const;
    // The item block named by the arguments (item, optional room), or the current one; null when none.
    EXFUNC* GetArgItemBlock() const;
    // The subject named by the arguments (subject, optional item, optional room), created when missing.
    SUBJ* GetSubject() const;

    // The argument exists and is not empty.
    bool HasArg(std::size_t index) const;
    // The name of the script being loaded (empty without one).
    const std::wstring& GetScriptName() const;
    // The script of the named room (the rooms manager logs a missing room), or null.
    cEventsData* GetRoomScript(const std::wstring& roomName) const;

    // Fields, set by the loader at the start of each pass (the global events manager and the investigation
    // in the declarations pass).
    cEventsData* mEventsData = nullptr;
    const std::wstring* mDialogPrefix = nullptr;
    Args mArgs;
    UserParamTable* mParams = nullptr;
    CPersonagesManager* mPersonagesManager = nullptr;
    CRoomsManager* mRoomsManager = nullptr;
    CRoomBase* mOwnerRoom = nullptr;
    GameDialogSet* mDialogSet = nullptr;
    cGlobalEventsMan* mGlobalEventsMan = nullptr;
    ScriptInvestigation* mInvestigation = nullptr;
    Qorv::aResManager* mResManager = nullptr;
};

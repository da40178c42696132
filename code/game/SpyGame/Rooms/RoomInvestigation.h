#pragma once
// What a room asks of the running investigation: the rooms it stands among (current, parent, previous),
// jumps and zooms, whether the game is paused, the find-all mode and its second message, and the click
// penalty. The investigation implements it (as part of ScriptInvestigation) and hands itself to every
// room's script it loads; a room asks it through its script (CRoomBase::GetRoomInvestigation). Main
// thread only.
#include <string>

namespace Qorv {
class aSound;
}

class CInvestigation;
class CRoomBase;
class CSpyItem;

class RoomInvestigation {
public:
    virtual CRoomBase* GetCurrentRoom() const = 0;
    // The room the current close-up was zoomed from, and the room left last.
    virtual CRoomBase* GetParentRoom() const = 0;
    virtual CRoomBase* GetPreviousRoom() const = 0;
    // A jump or zoom request, carried out by a later frame (null sound: the investigation's own).
    virtual void JumpRoom(const std::wstring& name, CSpyItem* item, Qorv::aSound* sound) = 0;
    virtual void ZoomRoom(const std::wstring& name, CSpyItem* item) = 0;
    virtual bool IsPaused() const = 0;
    virtual bool IsFindAllMode() const = 0;
    // In find-all mode, opens the second find-all message when its condition holds.
    virtual void CheckFindAllDialog() = 0;
    // The click penalty: whether the frozen cursor shows, and its counting window starting again (skipNext:
    // the next count is skipped).
    virtual bool IsMouseFrozen() const = 0;
    virtual void ResetMouseFreeze(bool skipNext) = 0;

    // The whole investigation, for the code above the rooms that holds its class.
    virtual CInvestigation* GetInvestigation() = 0;

protected:
    ~RoomInvestigation() = default;
};

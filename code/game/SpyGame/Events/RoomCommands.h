#pragma once
// The room and navigation commands of the script language: jumps and zooms between rooms, going back and
// to the map, the two ends (investigation, game), a room's zoom, position and transparency, freeing a
// room's resources, the room-level switches (solve button, hints) and calls into a room class's own code.
// Each class is the command word of its name, built from the loader's creation context; arguments are
// read and resolved once, at load. Main thread only.
#include "game/SpyGame/Events/EventsData.h"
#include "game/SpyGame/Events/ScriptWords.h"

#include <string>
#include <vector>

class ScriptInvestigation;
class CRoomBase;
class CRoomsManager;
class CSpyItem;

namespace Qorv {
class aSound;
}

// JumpRoom(room[, sound]): asks the investigation for a jump; valid when the room exists.
class JumpRoom : public cEventsData::cBaseOp {
public:
    explicit JumpRoom(OperationContext& context);
    void Execute() override;
    bool IsValid() const override;
    std::wstring GetName() const override { return L"JumpRoom"; }

private:
    ScriptInvestigation* mInvestigation;
    CRoomsManager* mRoomsManager;
    std::wstring mTarget;
    Qorv::aSound* mSound = nullptr;
};

// ZoomRoom(room[, item[, item's room]]): asks the investigation for a zoom into a close-up.
class ZoomRoom : public cEventsData::cBaseOp {
public:
    explicit ZoomRoom(OperationContext& context);
    void Execute() override;
    bool IsValid() const override;
    std::wstring GetName() const override { return L"ZoomRoom"; }

private:
    ScriptInvestigation* mInvestigation;
    CRoomsManager* mRoomsManager;
    std::wstring mTarget;
    CSpyItem* mItem;
};

// The base of the commands that change the owning script's data.
class cScriptDataOp : public cEventsData::cBaseOp {
public:
    explicit cScriptDataOp(OperationContext& context);
    bool IsValid() const override { return true; }

protected:
    // The script the block runs in: the current room's, wherever the block is written (an "Inv" block in
    // another room's file runs in the current room's script); the owning script without a current room.
    cEventsData* RunningScript() const;

    cEventsData* mData;
    ScriptInvestigation* mInvestigation;
};

// GoBack(): one more go-back for the investigation to take from the room's script.
class GoBack : public cScriptDataOp {
public:
    using cScriptDataOp::cScriptDataOp;
    void Execute() override;
    std::wstring GetName() const override { return L"GoBack"; }
};

// GoMap(): ten more go-backs (as far as the map).
class GoMap : public cScriptDataOp {
public:
    using cScriptDataOp::cScriptDataOp;
    void Execute() override;
    std::wstring GetName() const override { return L"GoMap"; }
};

// InvEnd(): the investigation ends once the running events are over.
class InvEnd : public cScriptDataOp {
public:
    using cScriptDataOp::cScriptDataOp;
    void Execute() override;
    std::wstring GetName() const override { return L"InvEnd"; }
};

// GameEnd(): the game ends once the running events are over.
class GameEnd : public cScriptDataOp {
public:
    using cScriptDataOp::cScriptDataOp;
    void Execute() override;
    std::wstring GetName() const override { return L"GameEnd"; }
};

// The base of the commands on a room (argument index: the room; missing or empty: the own room).
class cRoomBaseOp : public cEventsData::cBaseOp {
public:
    cRoomBaseOp(OperationContext& context, std::size_t roomArgument);
    bool IsValid() const override { return mRoom != nullptr; }

protected:
    CRoomBase* mRoom;
};

// SetRoomZoom(zoom[, room]): the zoom on both axes, keeping the room's centre; bounded as "RoomZoom" is.
class SetRoomZoom : public cRoomBaseOp {
public:
    explicit SetRoomZoom(OperationContext& context);
    void Execute() override;
    std::wstring GetName() const override { return L"SetRoomZoom"; }

private:
    float mZoom;
};

// SetRoomCoord(x, y[, room]): the room's screen position.
class SetRoomCoord : public cRoomBaseOp {
public:
    explicit SetRoomCoord(OperationContext& context);
    void Execute() override;
    std::wstring GetName() const override { return L"SetRoomCoord"; }

private:
    float mX;
    float mY;
};

// SetRoomZoomCentered(zoom, x, y, seconds): zooms the own room from 1 towards the zoom over the time,
// towards the point; the frame the time runs out ends without applying the zoom itself. The time is cut at
// an hour; one below the smallest normal float ends at once.
class SetRoomZoomCentered : public cEventsData::cBaseWaitOp {
public:
    explicit SetRoomZoomCentered(OperationContext& context);
    bool Update(float dt) override;
    bool IsValid() const override { return mRoom != nullptr; }
    std::wstring GetName() const override { return L"SetRoomZoomCentered"; }

private:
    void Apply(float zoom);

    CRoomBase* mRoom;
    float mTargetZoom;
    float mCentreX;
    float mCentreY;
    float mDuration;
    float mElapsed = 0.0f;
};

// AnimateChangeRoomAlpha(from, to, seconds[, room]): fades the room; ends on exactly the end alpha. The
// time is bounded as the centred zoom's.
class AnimateChangeRoomAlpha : public cEventsData::cBaseWaitOp {
public:
    explicit AnimateChangeRoomAlpha(OperationContext& context);
    bool Update(float dt) override;
    bool IsValid() const override { return mRoom != nullptr; }
    std::wstring GetName() const override { return L"AnimateChangeRoomAlpha"; }

private:
    CRoomBase* mRoom;
    float mStart;
    float mEnd;
    float mDuration;
    float mElapsed = 0.0f;
};

// ClearRoomResources([room]): frees the room's resources, unless the player stands in it.
class ClearRoomResources : public cRoomBaseOp {
public:
    explicit ClearRoomResources(OperationContext& context);
    void Execute() override;
    std::wstring GetName() const override { return L"ClearRoomResources"; }

private:
    ScriptInvestigation* mInvestigation;
};

// The room switches: each word sets its switch of the room (argument 0, default the own room).
#define SPY_ROOM_SWITCH_COMMAND(Class)                                                                     \
    class Class : public cRoomBaseOp {                                                                     \
    public:                                                                                                \
        explicit Class(OperationContext& context) : cRoomBaseOp(context, 0) {}                             \
        void Execute() override;                                                                           \
        std::wstring GetName() const override { return SPY_SCRIPT_WORD_CONCAT(L, #Class); }                                       \
    }
SPY_ROOM_SWITCH_COMMAND(EnableSolveButton);
SPY_ROOM_SWITCH_COMMAND(DisableSolveButton);
// No effect: the room has no back button of its own.
SPY_ROOM_SWITCH_COMMAND(EnableBackButton);
SPY_ROOM_SWITCH_COMMAND(DisableBackButton);
SPY_ROOM_SWITCH_COMMAND(EnableHintsByRoom);
SPY_ROOM_SWITCH_COMMAND(DisableHintsByRoom);
SPY_ROOM_SWITCH_COMMAND(EnableHintsButton);
SPY_ROOM_SWITCH_COMMAND(DisableHintsButton);
#undef SPY_ROOM_SWITCH_COMMAND

// RunUserFuncFromCode(name[, room]): a routine of the room class by name.
class RunUserFuncFromCode : public cRoomBaseOp {
public:
    explicit RunUserFuncFromCode(OperationContext& context);
    void Execute() override;
    std::wstring GetName() const override { return L"RunUserFuncFromCode"; }

private:
    std::wstring mFunction;
};

// RunUserFuncFromCodeArgs(text, ..., room): the whole argument list to the room class; the last argument
// also names the room.
class RunUserFuncFromCodeArgs : public cEventsData::cBaseOp {
public:
    explicit RunUserFuncFromCodeArgs(OperationContext& context);
    void Execute() override;
    bool IsValid() const override { return mRoom != nullptr; }
    std::wstring GetName() const override { return L"RunUserFuncFromCodeArgs"; }

private:
    std::vector<std::wstring> mArguments;
    CRoomBase* mRoom;
};

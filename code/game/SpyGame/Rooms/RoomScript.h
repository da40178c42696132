#pragma once
// What a room asks of its "events.ini" script: set-up, the events the room's frame, input, hints and
// inventory fire into it, what it answers, its saved state and the investigation it works for. The event
// script class implements it and registers a maker at static initialisation (every program links the game
// whole); each room makes its own script with it. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

namespace Qorv {
namespace aFileSystem {
class aPath;
}
namespace aSerialize {
class aSerializeUnit;
}
} // namespace Qorv

class cDialogEvents;
class CPersonagesManager;
class CRoomsManager;
class CSpyItem;
class GameDialogSet;
class RoomInvestigation;

class RoomScript {
public:
    using Maker = std::unique_ptr<RoomScript> (*)();
    // Stores the maker (the last one given holds); the answer only lets a registration keep a static flag.
    static bool SetMaker(Maker maker);
    // A new script from the registered maker; null when none is registered.
    static std::unique_ptr<RoomScript> Make();

    virtual ~RoomScript() = default;

    // Set-up by the room's Load: its managers, the script's name (the room's) and file, the dialog set.
    virtual void Init(CRoomsManager* roomsManager, CPersonagesManager* personagesManager,
                      const std::wstring& scriptName, const Qorv::aFileSystem::aPath& scriptPath,
                      GameDialogSet* dialogSet) = 0;
    // Room reset: the run state and "Reset"; the sparkling-items task brought up to date on entry.
    virtual bool ResetRoomScript() = 0;
    virtual void ResetOwnerState() = 0;
    // The standard function of this name starts when the script next becomes idle (empty: none).
    virtual void SetPendingEvent(const std::wstring& name) = 0;

    // Events of the room's input, frame, hints and inventory; the answers are the script's own (see
    // cDialogEvents).
    virtual bool OnClick() = 0;
    virtual bool OnMouseUp() = 0;
    virtual bool ClickItem(const std::wstring& itemName) = 0;
    virtual bool ClickItemOnItem() = 0;
    virtual bool PickItem(CSpyItem* item) = 0;
    virtual bool ClickInterface() = 0;
    virtual bool ExecAllAA() = 0;
    virtual bool CheckTaskComplete() = 0;
    virtual bool CheckISpyComplete() = 0;
    virtual bool OnAddToInventory() = 0;
    virtual bool OnRemFromInventory() = 0;
    virtual bool PressHint() = 0;
    virtual bool OnShowHint() = 0;
    // The game panel crossed one of the room's tasks out.
    virtual bool OnCrossOutTask() = 0;
    virtual bool HasPressHint() = 0;
    virtual bool HasUserFunction(const std::wstring& name) = 0;
    virtual bool RunUserFunction(const std::wstring& name) = 0;

    virtual bool IsIdle() const = 0;
    // Set and read by scripts; saved with the script.
    virtual std::int32_t& LocationComplete() = 0;
    // The script's state in a save.
    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit) = 0;

    // The investigation the script works for; null before the declarations pass.
    virtual RoomInvestigation* GetRoomInvestigation() const = 0;
    // The whole script, for the code above the rooms that holds its class.
    virtual cDialogEvents& GetDialogEvents() = 0;
};

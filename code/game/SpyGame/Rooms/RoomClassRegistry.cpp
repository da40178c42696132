#include "game/SpyGame/Rooms/RoomClassRegistry.h"

#include "game/SpyGame/Rooms/RoomBase.h"

#include <algorithm>
#include <iterator>

namespace {

// The game's puzzle and location room classes; each leaves this list when its class is written and
// registers itself. Sized by its entries, so that a class leaving it leaves no empty slot behind.
constexpr auto kNotBuiltRoomClasses = std::to_array<const wchar_t*>({
    L"SYTable", L"WiringCover", L"PatchOfLeaves", L"Alcove", L"BSExterior", L"BSInterior", L"CH_Exterior",
    L"EdgeOfTheIsland", L"Fountain", L"UndergroundChamber", L"LimoUnderside", L"PSPowerPanel",
});

} // namespace

RoomClassFactory::Registry& RoomClassRegistry()
{
    return RoomClassFactory::GetRegistry();
}

bool IsRoomClassNotBuilt(const std::wstring& className)
{
    if (RoomClassFactory::IsRegistered(className)) return false;
    return std::any_of(std::begin(kNotBuiltRoomClasses), std::end(kNotBuiltRoomClasses),
                       [&](const wchar_t* name) { return className == name; });
}

#include "game/SpyGame/Rooms/RoomClassRegistry.h"

#include "game/SpyGame/Rooms/RoomBase.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The game's puzzle and location room classes not written yet: a room naming one loads as a plain room
// (logged). Each class leaves this list when it is written and registers itself; the list may end empty,
// and a key neither registered nor listed is then an unknown class.
constexpr std::initializer_list<const wchar_t*> kNotBuiltRoomClasses = {
};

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

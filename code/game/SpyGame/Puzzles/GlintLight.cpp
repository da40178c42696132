/*
 * Collects a room's numbered glint items and feeds a lighter the alpha, speed and delay ranges
 * from the room's settings. The two functions share no state and can be called in either order.
 */
#include "game/SpyGame/Puzzles/GlintLight.h"

#include "game/SpyGame/Rooms/Lighter.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/filesystem/a_options_file.h"

#include <string>
#include <utility>

namespace {

// The first two values of a float list key of the current section: one value is used for both.
std::pair<float, float> ReadRange(const Qorv::aFileSystem::aOptionsFile& file, const wchar_t* key)
{
    std::vector<float> values;
    file.GetFloatList(key, values, L", ");
    if (values.empty()) return {0.0f, 0.0f};
    return {values[0], values.size() > 1 ? values[1] : values[0]};
}

} // namespace

std::vector<CSpyItem*> FindGlints(CRoomBase& room)
{
    std::vector<CSpyItem*> glints;
    for (int j = 1; j <= 10; ++j) {
        for (int k = 1; k <= 10; ++k) {
            const std::wstring name = L"BLIK" + std::to_wstring(j) + std::to_wstring(k);
            // The break ends only the current row: without BLIK13, row 1 stops after two items and
            // the search goes on at BLIK21.
            if (!room.HasItem(name)) break;
            glints.push_back(room.GetItem(name));
        }
    }
    return glints;
}

bool InitLighterFromSettings(CRoomBase& room, CLighter& lighter)
{
    Qorv::aFileSystem::aOptionsFile& ext = room.GetRoomExtIni();
    std::pair<float, float> alpha{0.0f, 0.0f}, delay{0.0f, 0.0f}, speed{0.0f, 0.0f};
    const bool found = ext.SetCurrentSection(L"LIGHTER");
    if (found) {
        alpha = ReadRange(ext, L"LightAlpha");
        delay = ReadRange(ext, L"LightDelay");
        speed = ReadRange(ext, L"LightSpeed");
    }
    // Init takes speed before delay, unlike the order of reading above. It runs even without the
    // section, with zero ranges.
    lighter.Init(alpha.first, alpha.second, speed.first, speed.second, delay.first, delay.second);
    return found;
}

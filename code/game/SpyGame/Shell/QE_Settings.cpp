#include "game/SpyGame/Shell/QE_Settings.h"

#include "game/SpyGame/Pending.h"
#include "qorv/filesystem/a_options_file.h"

namespace QE_Settings {

void Load(const std::wstring&)
{
    SPY_PENDING();
}

Qorv::aFileSystem::aOptionsFile& GetIni()
{
    SPY_PENDING();
    static Qorv::aFileSystem::aOptionsFile empty;
    return empty;
}

float GAME_BUTTONS::GetSolveLockTime()
{
    SPY_PENDING();
    return 0.0f;
}

bool ROOM::GetAutoParticles()
{
    SPY_PENDING();
    return true;
}

void DYNAMIC_PANEL::GetSettings(Settings&)
{
    SPY_PENDING();
}

std::wstring SURVEY_MODE::GetURL()
{
    SPY_PENDING();
    return {};
}

std::wstring SURVEY_MODE::GetImage()
{
    SPY_PENDING();
    return {};
}

void HINT_BUTTON::GetSettings(Settings&)
{
    SPY_PENDING();
}

void MAGIC_STARS::GetGroupSettings(const std::wstring&, MagicStarsSettings&)
{
    SPY_PENDING();
}

void SPEECH::GetSettings(Settings&)
{
    SPY_PENDING();
}

std::wstring MUSIC::GetMenuMusic()
{
    SPY_PENDING();
    return {};
}

std::wstring MUSIC::GetCreditsMusic()
{
    SPY_PENDING();
    return {};
}

void SPY_PHONE::GetSettings(Settings&)
{
    SPY_PENDING();
}

void SPY_TASK::GetSettings(Settings&)
{
    SPY_PENDING();
}

void MOVE_ARROWS::GetSettings(Settings&)
{
    SPY_PENDING();
}

void ROOM_COVER::GetSettings(Settings&)
{
    SPY_PENDING();
}

void TASK_PANEL::GetSettings(Settings&)
{
    SPY_PENDING();
}

void TASK_PANEL::CreateTaskDelImagesList(Settings&)
{
    SPY_PENDING();
}

void COLORS_MAP::GetColorsMap(ColorsMap& colors)
{
    SPY_PENDING();
    colors.clear();
}

} // namespace QE_Settings

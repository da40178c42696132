/*
 * Fills the switches section by section, entering a block only if its section can be selected.
 * Each read passes the field's present value as the default, so a "Graphics" section holding only
 * ScrWidth=800 gives 800 by 768. For the same reason, a second Load keeps earlier values for
 * absent keys.
 */
#include "game/SpyGame/Shell/GameIni.h"

#include "qorv/filesystem/a_options_file.h"

void CGameIni::Load(const std::wstring& path)
{
    Qorv::aFileSystem::aOptionsFile ini;
    ini.Load(Qorv::aFileSystem::aPath(path));

    if (ini.SetCurrentSection(L"Graphics")) {
        HiColor = ini.GetCurrentBool(L"HiColor", HiColor);
        ShowFPS = ini.GetCurrentBool(L"ShowFPS", ShowFPS);
        ScrWidth = ini.GetCurrentInt(L"ScrWidth", ScrWidth);
        ScrHeight = ini.GetCurrentInt(L"ScrHeight", ScrHeight);
    }
    if (ini.SetCurrentSection(L"Game")) {
        Language = ini.GetValueDef(L"Language", Language);
        SplashScrEnabled = ini.GetCurrentBool(L"SplashScrEnabled", SplashScrEnabled);
        FastStart = ini.GetCurrentBool(L"FastStart", FastStart);
        EnableCheatKeys = ini.GetCurrentBool(L"EnableCheatKeys", EnableCheatKeys);
        DisableSaves = ini.GetCurrentBool(L"DisableSaves", DisableSaves);
    }
    if (ini.SetCurrentSection(L"Sound")) {
        Ambient = ini.GetCurrentBool(L"Ambient", Ambient);
        Music = ini.GetCurrentBool(L"Music", Music);
    }
}

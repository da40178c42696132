#pragma once
// The read-only view of "home:Game.ini" (display, language, developer and sound switches), read once at
// start-up and consulted by the whole shell through its singleton. Main thread only.
#include "qorv_base/templates/a_singleton.h"

#include <string>

class CGameIni : public Qorv::Templates::aSingleton<CGameIni> {
public:
    CGameIni() = default;

    // Reads the file; a missing file, section or key keeps the defaults below.
    void Load(const std::wstring& path);

    // One field per key, named after the key.
    // "Graphics"
    bool HiColor = true;
    bool ShowFPS = false;
    int ScrWidth = 1024;
    int ScrHeight = 768;
    // "Game"
    std::wstring Language = L"INT";
    bool SplashScrEnabled = true;
    bool FastStart = false;
    bool EnableCheatKeys = false;
    bool DisableSaves = false;
    // "Sound"
    bool Ambient = true;
    bool Music = true;
};

#pragma once
// The splash sequence that opens the program: the "splash" sections of a settings file, each a picture or
// a video with an optional sound, faded in from a colour, shown, faded out, optionally skippable.
// Main thread only.
#include <cstdint>
#include <string>

class SplashManager {
public:
    // Skip modes of an entry.
    enum Skip : int32_t { SKIP_NONE = 0, SKIP_ENTRY = 1, SKIP_TO_LAST = 2 };

    // Reads the entries of the settings file ("branding:settings.ini").
    explicit SplashManager(const std::wstring& settingsPath);
    SplashManager(const SplashManager&) = delete;
    SplashManager& operator=(const SplashManager&) = delete;
    virtual ~SplashManager();

    // Starts the first entry with the player's sound volume; nothing starts without entries.
    void Start(float soundVolume);
    // True while an entry is playing.
    bool Update(float elapsedSeconds);
    void Draw();
    // The entry playing, -1 before the start and once finished.
    int32_t GetIndex() const;
};

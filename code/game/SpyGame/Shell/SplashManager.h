#pragma once
// The splash sequence that opens the program: the "splash" sections of a settings file, each a picture or
// a video with an optional sound, faded in from a colour, shown, faded out, optionally skippable.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Qorv {
class aImage;
class aSound;
class aTheoraVideo;
namespace aFileSystem {
class aOptionsFile;
}
} // namespace Qorv

class SplashManager {
public:
    // Skip modes of an entry.
    enum Skip : int32_t { SKIP_NONE = 0, SKIP_ENTRY = 1, SKIP_TO_LAST = 2 };

    // One "splash" section.
    struct Entry {
        std::wstring image;
        std::vector<std::wstring> sounds; // none or one
        bool video = false;
        bool centered = false;
        uint32_t fadeInColor = 0;
        uint32_t fadeOutColor = 0;
        float fadeInTime = 0.0f;
        float fadeOutTime = 0.0f;
        float showTime = 0.0f;
        int32_t skip = SKIP_NONE;
    };

    // Reads the entries of the settings file ("branding:settings.ini").
    explicit SplashManager(const std::wstring& settingsPath);
    SplashManager(const SplashManager&) = delete;
    SplashManager& operator=(const SplashManager&) = delete;
    virtual ~SplashManager();

    // The entries of a settings file already read, their paths relative to the folder.
    static std::vector<Entry> ReadEntries(Qorv::aFileSystem::aOptionsFile& settings, const std::wstring& folder);

    // Starts the first entry with the player's sound volume; nothing starts without entries.
    void Start(float soundVolume);
    // True while an entry is playing.
    bool Update(float elapsedSeconds);
    void Draw();
    // The entry playing, -1 before the start and once finished.
    int32_t GetIndex() const;

    const std::vector<Entry>& GetEntries() const { return mEntries; }
    // The opacity of the entry playing.
    float GetFade() const { return mFade; }

private:
    void StartEntry(int32_t index);
    void Finish();
    void SetClearColour(uint32_t colour);
    void PassFade();
    // A mouse button, Space or Escape pressed this frame.
    static bool SkipPressed();

    int32_t mIndex = -1;
    Entry mCurrent;
    // The list entry mCurrent copies: its fade times scale the fades. A skip to the last entry moves the
    // index while this entry still fades out.
    int32_t mShown = -1;
    std::unique_ptr<Qorv::aImage> mPicture;
    std::unique_ptr<Qorv::aTheoraVideo> mVideo;
    std::unique_ptr<Qorv::aSound> mSound;
    float mFade = 0.0f;
    float mVolume = 1.0f;
    std::vector<Entry> mEntries;
};

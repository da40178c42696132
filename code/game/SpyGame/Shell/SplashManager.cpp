/*
 * Plays the opening splash sequence as a small state machine stepped once a frame. The constructor
 * fills mEntries from the settings file, Start launches the first entry, and Update then counts
 * its fade-in, show and fade-out times down while Draw paints it over the clear colour with the
 * opacity mFade. mCurrent is a working copy whose times are used up, so mEntries keeps the full
 * lengths the fades are divided by. When an entry runs out, Update starts the next one or, after
 * the last, releases the media and returns false.
 */
#include "game/SpyGame/Shell/SplashManager.h"

#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv/util/a_text_utils.h"
#include "qorv/video/a_theora_video.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <limits>

namespace {

using Qorv::aFileSystem::aOptionsFile;
using Qorv::aFileSystem::aPath;

constexpr int kKeySpace = 57;
constexpr int kSplashKeyEscape = 1;
// No fade or show lasts longer: the count-down stops shrinking by a frame's dt after a few days, so a
// longer time would hold the start-up for ever.
constexpr float kLongestTime = 3600.0f;
const std::wstring kSplashSfxGroup = L"~SFX~";

Qorv::aGraphServer* SplashGraphics()
{
    Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

std::wstring Value(const aOptionsFile& settings, const wchar_t* key)
{
    return settings.HasKey(key) ? settings.GetValue(key) : std::wstring();
}

// A time in seconds: a non-finite one reads 0 (as a word that is not a number does), a negative one 0,
// which no count-down runs; at most kLongestTime.
float TimeValue(const aOptionsFile& settings, const wchar_t* key)
{
    const std::wstring text = Value(settings, key);
    const float seconds = text.empty() ? 0.0f : Qorv::Text::ToFloat(text);
    // FiniteOr has to come first: clamp works by comparing, and comparisons with a NaN are false,
    // so it would let one through.
    return std::clamp(Qorv::Math::FiniteOr(seconds, 0.0f), 0.0f, kLongestTime);
}

// wcstol stops at the first character that is no digit, so "12px" reads 12 and "yes" reads 0.
// Where long has 64 bits, the clamp keeps large values from wrapping: "3000000000" becomes
// 2147483647.
int32_t IntValue(const aOptionsFile& settings, const wchar_t* key)
{
    const std::wstring text = Value(settings, key);
    const long value = text.empty() ? 0 : std::wcstol(text.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long>(value, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
}

} // namespace

SplashManager::SplashManager(const std::wstring& settingsPath)
{
    // The separator is kept: "branding:settings.ini" gives "branding:", ready to stand before a
    // file name. A bare file name gives an empty folder.
    const auto slash = settingsPath.find_last_of(L"\\/:");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : settingsPath.substr(0, slash + 1);
    aOptionsFile settings;
    const aPath path(settingsPath);
    if (Qorv::aFileSystem::aFileSys::IsFileExist(path) && settings.Load(path))
        mEntries = ReadEntries(settings, folder);
}

SplashManager::~SplashManager() = default;

std::vector<SplashManager::Entry> SplashManager::ReadEntries(aOptionsFile& settings, const std::wstring& folder)
{
    std::vector<Entry> entries;
    // Several sections share the name "splash", so they are walked rather than looked up; their
    // order in the file is the order of play.
    for (settings.FirstSection(); !settings.IsSectionsEnd(); settings.NextSection()) {
        if (settings.GetCurrentSectionName() != L"splash")
            continue;
        Entry entry;
        // An empty name stays empty instead of becoming the bare folder, because StartEntry tests
        // for empty to mean no picture.
        if (const std::wstring image = Value(settings, L"image"); !image.empty())
            entry.image = folder + image;
        if (const std::wstring sound = Value(settings, L"sound"); !sound.empty())
            entry.sounds.push_back(folder + sound);
        entry.video = IntValue(settings, L"video") != 0;
        entry.centered = IntValue(settings, L"centered") != 0;
        entry.skip = IntValue(settings, L"skip");
        entry.fadeInTime = TimeValue(settings, L"fadeintime");
        entry.fadeOutTime = TimeValue(settings, L"fadeouttime");
        entry.showTime = TimeValue(settings, L"showtime");
        entry.fadeInColor = Qorv::StringToHex(Value(settings, L"fadeincolor"));
        entry.fadeOutColor = Qorv::StringToHex(Value(settings, L"fadeoutcolor"));
        entries.push_back(entry);
    }
    return entries;
}

int32_t SplashManager::GetIndex() const
{
    return mIndex;
}

void SplashManager::SetClearColour(uint32_t colour)
{
    if (Qorv::aGraphServer* graphics = SplashGraphics())
        graphics->mClearColor = colour;
}

void SplashManager::Start(float soundVolume)
{
    mVolume = soundVolume;
    if (!mEntries.empty())
        StartEntry(0);
}

void SplashManager::StartEntry(int32_t index)
{
    mIndex = index;
    mShown = index;
    mCurrent = mEntries[static_cast<std::size_t>(index)];
    SetClearColour(mCurrent.fadeInColor);
    mSound.reset();
    if (mCurrent.video) {
        if (!mVideo)
            mVideo = std::make_unique<Qorv::aTheoraVideo>();
        std::vector<aPath> tracks;
        for (const std::wstring& sound : mCurrent.sounds)
            tracks.emplace_back(sound);
        mVideo->Open(aPath(mCurrent.image), 0, &tracks, nullptr, nullptr, false, L"");
    } else {
        const aPath image(mCurrent.image);
        // Without a picture Draw paints nothing, but the entry's times still run and show the
        // plain clear colour.
        mPicture = mCurrent.image.empty()
                       ? nullptr
                       : Qorv::aImage::CreateFromFile(aPath(image.GetDirectory()), image.GetFileTitle());
        if (!mCurrent.sounds.empty()) {
            mSound = std::make_unique<Qorv::aSound>();
            if (mSound->LoadFromFile(aPath(mCurrent.sounds.front()), std::wstring(), nullptr, &kSplashSfxGroup))
                mSound->Play(false, false);
            else
                mSound.reset();
        }
        // The video object is kept for a later video entry and only stopped here; Finish releases
        // it.
        if (mVideo)
            mVideo->Stop();
    }
    // An entry without a fade-in starts opaque, since Update skips the branch that would raise the
    // fade.
    mFade = mCurrent.fadeInTime > 0.0f ? 0.0f : 1.0f;
    // The player's volume goes to the whole group, while PassFade sets the fade on the sound
    // itself, so neither overwrites the other.
    if (Qorv::aChannelsGroup* sfx = Qorv::aSound::GetMainChannelsGroup(kSplashSfxGroup))
        sfx->SetVolume(mVolume);
    PassFade();
}

void SplashManager::PassFade()
{
    if (mSound)
        mSound->SetVolume(mFade);
    if (mVideo && mCurrent.video)
        mVideo->SetVolume(mFade);
}

bool SplashManager::SkipPressed()
{
    Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    const Qorv::aInputServer* input = app ? app->GetInputServer() : nullptr;
    if (!input)
        return false;
    return input->IsAnyMouseButtonPressed() || input->GetKeyState(kKeySpace) == Qorv::aInputServer::STATE_PRESSED ||
           input->GetKeyState(kSplashKeyEscape) == Qorv::aInputServer::STATE_PRESSED;
}

bool SplashManager::Update(float elapsedSeconds)
{
    if (mIndex == -1)
        return false;
    if (mCurrent.video && mVideo)
        mVideo->Update(elapsedSeconds);
    // Indexed by mShown, as a skip may already have moved mIndex to another entry whose fade times
    // differ.
    const Entry& entry = mEntries[static_cast<std::size_t>(mShown)];
    if (mCurrent.fadeInTime > 0.0f) {
        mCurrent.fadeInTime -= elapsedSeconds;
        // With a fade-in of 2 s and 1.5 s left the fade is 1 - 1.5 / 2 = 0.25. Once the time drops
        // below 0 the same call goes on to the show time, which is charged the full frame as well.
        if (mCurrent.fadeInTime >= 0.0f) {
            mFade = 1.0f - mCurrent.fadeInTime / entry.fadeInTime;
            SetClearColour(mCurrent.fadeInColor);
            PassFade();
            return true;
        }
    }
    if (mCurrent.showTime > 0.0f) {
        mCurrent.showTime -= elapsedSeconds;
        mFade = 1.0f;
        SetClearColour(mCurrent.fadeInColor);
        if (mCurrent.skip != SKIP_NONE && SkipPressed()) {
            mCurrent.showTime = 0.0f;
            mCurrent.fadeInTime = 0.0f;
            // With the index on the last entry, the test at the end of Update calls Finish once
            // this entry has faded out. Skipping entry 0 of 4 sets 3, and no further entry is
            // started.
            if (mCurrent.skip == SKIP_TO_LAST)
                mIndex = static_cast<int32_t>(mEntries.size()) - 1;
        }
        // Returns even when the show time has just run out, so the fade-out begins with the next
        // call.
        return true;
    }
    if (mCurrent.fadeOutTime > 0.0f) {
        mCurrent.fadeOutTime -= elapsedSeconds;
        if (mCurrent.fadeOutTime >= 0.0f) {
            // Mirrors the fade-in: with 0.5 s left of 2 s the fade is 0.25. The divisor is above
            // 0, because mCurrent's time began as a copy of it.
            mFade = mCurrent.fadeOutTime / entry.fadeOutTime;
            SetClearColour(mCurrent.fadeOutColor);
            PassFade();
            return true;
        }
    }
    if (mIndex == static_cast<int32_t>(mEntries.size()) - 1)
        Finish();
    else
        StartEntry(mIndex + 1);
    return mIndex != -1;
}

void SplashManager::Finish()
{
    mIndex = -1;
    SetClearColour(0xFF000000u);
    mPicture.reset();
    mVideo.reset();
    mSound.reset();
}

void SplashManager::Draw()
{
    Qorv::aGraphServer* graphics = SplashGraphics();
    if (mIndex == -1 || !graphics)
        return;
    // A fade of 0.25 gives 63.75 + 0.5, stored as 64, so the colour is 0x40FFFFFF: white, which
    // leaves the picture's own colours, at a quarter opacity.
    const uint32_t alpha = Qorv::Math::SaturatingCast<uint8_t>(mFade * 255.0f + 0.5f);
    const uint32_t colour = alpha << 24 | 0x00FFFFFFu;
    const float screenWidth = graphics->GetScreenWidth();
    const float screenHeight = graphics->GetScreenHeight();
    int width = 0;
    int height = 0;
    if (mCurrent.video && mVideo) {
        width = mVideo->GetWidth();
        height = mVideo->GetHeight();
    } else if (mPicture) {
        width = mPicture->GetWidth();
        height = mPicture->GetHeight();
    } else {
        return;
    }
    // Both sizes are divisors below, so an empty picture or video must leave here.
    if (width <= 0 || height <= 0)
        return;
    float x = 0.0f;
    float y = 0.0f;
    // Stretches each axis on its own without keeping the proportions: 800x600 on a 1600x900 screen
    // is scaled by 2 and 1.5.
    Qorv::aVector2 scale(screenWidth / static_cast<float>(width), screenHeight / static_cast<float>(height));
    const Qorv::aVector2* scaling = &scale;
    // Centred entries keep their own size. Integer division gives whole pixels, and a picture
    // wider than the screen gets a negative offset: (1024 - 1280) / 2 = -128 cuts both sides
    // equally.
    if (mCurrent.centered) {
        x = static_cast<float>((static_cast<int>(screenWidth) - width) / 2);
        y = static_cast<float>((static_cast<int>(screenHeight) - height) / 2);
        scaling = nullptr;
    }
    if (mCurrent.video && mVideo)
        mVideo->Draw(x, y, nullptr, colour, scaling);
    else
        graphics->DrawImage(mPicture.get(), x, y, nullptr, colour, scaling, 0.0f, nullptr, 0);
}

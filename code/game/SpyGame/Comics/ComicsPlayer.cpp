/*
 * Plays a comics in a dialog window. Open reads the playlist and pages, starts the sounds and
 * calls Show, which activates the first page. Update then fades the button panel, advances the
 * time and hands the clock to the current page, while the view's render event draws it. The clock
 * is the soundtrack's position while that plays and the summed frame time otherwise, so jumps set
 * both. When the last page finishes, mPlaying drops and Replay and Continue replace Skip and Next.
 * Hide drops the pages and sounds and resumes game music the player had paused.
 */
#include "game/SpyGame/Comics/ComicsPlayer.h"

#include "game/SpyGame/Shell/Profile.h"
#include "qorv/audio/a_music_player.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_image.h"
#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guistaticimage.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cwchar>

namespace {

using Qorv::aFileSystem::aFileSys;
using Qorv::aFileSystem::aPath;
using Qorv::GUI::Widget;

// Alpha per second: a full fade of the panel takes half a second.
constexpr float kPanelFadePerSecond = 2.0f;
constexpr float kPanelIdleSeconds = 2.0f;
// Tied to the factor 2 in Update's fade formula, which starts at volume 0 only for half a second.
constexpr float kMusicFadeSeconds = 0.5f;
// The page number has two digits in the file name, and the loader stops here at the latest.
constexpr unsigned kMaxPages = 99;

// The comics' folder under the "comics:" assign.
std::wstring FolderOf(const std::wstring& name)
{
    return L"comics:" + name + L"/";
}

Qorv::aMusicPlayer* Music()
{
    return Qorv::aMusicPlayer::GetSingletonPtr();
}

bool InputThisFrame()
{
    Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    const Qorv::aInputServer* input = app ? app->GetInputServer() : nullptr;
    if (!input)
        return false;
    return input->GetMouseMoveX() != 0 || input->GetMouseMoveY() != 0 || input->IsAnyMouseButtonPressed() ||
           input->IsAnyKeyPressed();
}

void SetShown(Widget* widget, bool shown)
{
    if (widget)
        widget->SetVisible(shown);
}

// Seconds as whole milliseconds for a sound position: below 0 and NaN give 0, beyond the type its end.
uint32_t Milliseconds(float seconds)
{
    return Qorv::Math::SaturatingCast<uint32_t>(seconds * 1000.0f);
}

std::wstring PageFileName(const std::wstring& name, unsigned number)
{
    // Page files carry only the first two characters of the comics' name: "intro" with number 3
    // gives "in_03".
    wchar_t digits[8];
    std::swprintf(digits, 8, L"_%02u", number);
    return name.substr(0, 2) + digits;
}

} // namespace

CComicsPlayer::CComicsPlayer() = default;

CComicsPlayer::~CComicsPlayer() = default;

float CComicsPlayer::SoundtrackVolumeFor(float musicVolume)
{
    // Stretches the option range 0 to 0.85 over 0 to 1, so 0.425 gives 0.5; at 0.85 both branches
    // meet at 1.
    return musicVolume >= 0.85f ? 1.0f : musicVolume + musicVolume * 0.15f / 0.85f;
}

float CComicsPlayer::MusicOption()
{
    return Profile::GetCurrent().GetMusicVolume();
}

void CComicsPlayer::OneTimeInit()
{
    // Once the state has left STATE_NOT_SET_UP the handlers are not bound again.
    if (m_state != STATE_NOT_SET_UP)
        return;
    Widget* root = GetRootWidget();
    m_windowName = L"ComicsPlayer";
    m_widget = root ? root->FindChild(m_windowName, true) : nullptr;
    mView = m_widget ? m_widget->FindChild(L"CmxView", true) : nullptr;
    mButtonPanel = m_widget ? m_widget->FindChild(L"ButtonPanel", true) : nullptr;
    // The four buttons are looked up inside the panel only. A widget that is not found stays null,
    // and the later uses test for that.
    if (mButtonPanel) {
        mSkip = mButtonPanel->FindChild(L"CmxSkip", true);
        mReplay = mButtonPanel->FindChild(L"CmxReplay", true);
        mNext = mButtonPanel->FindChild(L"CmxNext", true);
        mContinue = mButtonPanel->FindChild(L"CmxContinue", true);
    }
    using Binder = Qorv::GUI::_memberBinder<CComicsPlayer>;
    if (mView) {
        mView->SetNotifyRender(true);
        BindEvent(mView, L"BeginRender", std::make_unique<Binder>(this, &CComicsPlayer::OnDrawPage));
    }
    if (mSkip)
        BindEvent(mSkip, L"Click", std::make_unique<Binder>(this, &CComicsPlayer::OnHide));
    if (mContinue)
        BindEvent(mContinue, L"Click", std::make_unique<Binder>(this, &CComicsPlayer::OnHide));
    if (mReplay)
        BindEvent(mReplay, L"Click", std::make_unique<Binder>(this, &CComicsPlayer::OnReplay));
    if (mNext)
        BindEvent(mNext, L"Click", std::make_unique<Binder>(this, &CComicsPlayer::OnNext));
    CDialogBase::OneTimeInit();
}

bool CComicsPlayer::CanBeAnswered() const
{
    // Needs a button that can close the player. Continue counts even during play because it
    // appears when the pages end; Skip counts only while playing because it is hidden afterwards.
    return CDialogBase::CanBeAnswered() && (mContinue || (mPlaying && mSkip));
}

bool CComicsPlayer::OnHide(const Qorv::GUI::EventArgs&)
{
    Hide();
    return true;
}

bool CComicsPlayer::OnReplay(const Qorv::GUI::EventArgs&)
{
    Replay();
    return true;
}

bool CComicsPlayer::OnNext(const Qorv::GUI::EventArgs&)
{
    Next();
    return true;
}

bool CComicsPlayer::OnDrawPage(const Qorv::GUI::EventArgs&)
{
    // The index test covers the time after Hide, when there are no pages. The view's position is
    // read at each draw, so the page follows the view.
    if (mView && mCurrentPage < mPages.size())
        mPages[mCurrentPage].Draw(
            {static_cast<float>(mView->GetScreenX()), static_cast<float>(mView->GetScreenY())});
    return true;
}

void CComicsPlayer::Show()
{
    CDialogBase::Show();
    // Loaded pages start inactive, so without this no page would update or draw.
    for (std::size_t i = 0; i < mPages.size(); ++i)
        mPages[i].SetActive(i == 0 ? 1 : 0);
    mBackground = Qorv::aImage::CreateFromFile(aPath(L"gamedata:comics"), L"comics_back");
    // The window gets a bare pointer while mBackground keeps the image alive, which is why Hide
    // detaches it before the reset.
    if (auto* window = dynamic_cast<Qorv::GUI::StaticImage*>(m_widget))
        window->SetNormalImage(mBackground.get());
}

void CComicsPlayer::Hide()
{
    CDialogBase::Hide();
    if (auto* window = dynamic_cast<Qorv::GUI::StaticImage*>(m_widget))
        window->SetNormalImage(nullptr);
    mBackground.reset();
    mPages.clear();
    mCurrentPage = 0;
    mPlaying = false;
    mSoundtrack.reset();
    StopMusicSound();
    // Resumes the game music only if StartMusic paused it for this comics.
    if (mMusicPaused && Music())
        Music()->PauseMusic(false, 1);
    mMusicPaused = false;
}

void CComicsPlayer::StopMusicSound()
{
    if (mMusicSound)
        mMusicSound->Stop();
    // The sound comes from the resource manager, so it is stopped and forgotten here, whereas
    // mSoundtrack is owned and destroyed.
    mMusicSound = nullptr;
}

bool CComicsPlayer::Exists(const std::wstring& name)
{
    if (aFileSys::IsDirExist(aPath(FolderOf(name)))) return true;
    Qorv::Log::LogError(L"CComicsPlayer::Open(). Comics not find \"" + name + L"\"");
    return false;
}

// Checks what Open needs without touching the player's state. Open can still fail afterwards, when
// the playlist or every page file exists but does not load.
bool CComicsPlayer::CanOpen(const std::wstring& name)
{
    if (!Exists(name)) return false;
    const std::wstring folder = FolderOf(name);
    if (!aFileSys::IsFileExist(aPath(folder + L"playlist.ini"))) {
        Qorv::Log::LogError(L"CComicsPlayer::Open(). Comics has no playlist \"" + name + L"\"");
        return false;
    }
    // The pages are read from the first number on: without the first there are none.
    if (!aFileSys::IsFileExist(aPath(folder + PageFileName(name, 1) + L".pos"))) {
        Qorv::Log::LogError(L"CComicsPlayer::Open(). Comics has no pages \"" + name + L"\"");
        return false;
    }
    return true;
}

bool CComicsPlayer::Open(const std::wstring& name)
{
    // A comics opened over another stops that one's track.
    StopMusicSound();
    mPages.clear();
    // Counting from -1 gives the panel three seconds without input before its first fade-out,
    // instead of the usual two.
    mIdleTime = -1.0f;
    mCurrentPage = 0;
    mPlaying = false;
    mMusicPaused = false;
    mFinalReveal = false;
    mWaitingForSoundtrack = true;
    mUpdating = true;

    const std::wstring folder = FolderOf(name);
    // The state is already cleared at this point, so a failed Open leaves a player with no pages
    // that is not playing.
    if (!Exists(name)) return false;
    Qorv::aFileSystem::aOptionsFile playlist;
    const aPath playlistPath(folder + L"playlist.ini");
    if (!aFileSys::IsFileExist(playlistPath) || !playlist.Load(playlistPath))
        return false;
    std::wstring track;
    float trackStart = 0.0f;
    if (playlist.SetCurrentSection(L"General")) {
        track = playlist.GetValueDef(L"Track", L"");
        trackStart = playlist.GetCurrentFloat(L"Time", 0.0f);
    }
    LoadPages(name, folder, playlist);
    if (mPages.empty()) {
        // Nothing could show or close a player without pages.
        Qorv::Log::LogError(L"CComicsPlayer::Open(). Comics has no pages \"" + name + L"\"");
        return false;
    }
    StartSoundtrack(folder);
    mPlayTime = 0.0f;
    mPlaying = true;
    RefreshButtons();
    // Must follow LoadPages, since Show activates the first page, and RefreshButtons needs both
    // the pages and mPlaying to choose the buttons.
    Show();
    if (!track.empty())
        StartMusic(track, trackStart);
    return true;
}

void CComicsPlayer::LoadPages(const std::wstring& name, const std::wstring& folder,
                              const Qorv::aFileSystem::aOptionsFile& playlist)
{
    mPages.reserve(10);
    for (unsigned number = 1; number <= kMaxPages; ++number) {
        const std::wstring file = PageFileName(name, number);
        // The first gap in the numbers ends the comics: files 01, 02 and 04 give two pages. A file
        // that exists but fails to load is only dropped, and the next number is still tried.
        if (!aFileSys::IsFileExist(aPath(folder + file + L".pos")))
            break;
        mPages.emplace_back();
        if (!mPages.back().Load(folder, file, playlist)) {
            mPages.pop_back();
            Qorv::Log::LogError(L"CComicsPlayer::Open(). Error create page \"" + file + L"\"");
        }
    }
}

void CComicsPlayer::StartSoundtrack(const std::wstring& folder)
{
    // Each early return below leaves mSoundtrack empty, and Clock then runs on the summed frame
    // time.
    mSoundtrack.reset();
    Qorv::aFileSystem::PathList files;
    const aPath folderPath(folder);
    aFileSys::FindFiles(folderPath, files, L"track.mp3|track.ogg", false);
    if (files.empty())
        return;
    auto sound = std::make_unique<Qorv::aSound>();
    const Qorv::aResource::aResPropertyList none;
    if (!sound->LoadFromFile(folderPath.Combine(files.front()), L"", &none, nullptr))
        return;
    sound->Play(false, false);
    sound->SetVolume(SoundtrackVolumeFor(MusicOption()));
    mSoundtrack = std::move(sound);
}

void CComicsPlayer::StartMusic(const std::wstring& track, float startSeconds)
{
    Qorv::aMusicPlayer* music = Music();
    mMusicPaused = music && music->GetCurrentMusic(mRememberedMusic, mRememberedGroup);
    // The game music simply plays on; clearing the flag keeps Hide from resuming something that
    // was not paused.
    if (mRememberedMusic == track) {
        mMusicPaused = false;
        return; // the game music already is this track
    }
    if (mMusicPaused)
        music->PauseMusic(true, 1);
    Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr();
    auto* sound = resources ? dynamic_cast<Qorv::aSound*>(resources->GetResource(track, L"", Qorv::ResKind::Sound, false))
                            : nullptr;
    if (!sound)
        return;
    mMusicSound = sound;
    mMusicSound->Play(true, false);
    // Kept in a member because Replay starts the track from the same position.
    mMusicStartMs = Milliseconds(startSeconds);
    mMusicSound->SetPosition(mMusicStartMs);
    // Only a track entered part-way fades in; one that starts at 0 plays at the option's volume at
    // once.
    mMusicFadeRemaining = mMusicStartMs != 0 ? kMusicFadeSeconds : 0.0f;
    mMusicSound->SetVolume(MusicOption());
}

void CComicsPlayer::RefreshButtons()
{
    // Everything is hidden first, so a player without pages shows no button at all.
    SetShown(mSkip, false);
    SetShown(mReplay, false);
    SetShown(mNext, false);
    SetShown(mContinue, false);
    if (mPages.empty())
        return;
    SetShown(mSkip, mPlaying);
    SetShown(mNext, mPlaying);
    SetShown(mReplay, !mPlaying);
    SetShown(mContinue, !mPlaying);
}

void CComicsPlayer::Update(float dt)
{
    if (!IsVisible() || !mUpdating)
        return;
    UpdatePanel(dt);
    // UpdatePanel clears mUpdating in the frame that completes the final reveal.
    if (!mUpdating)
        return;
    if (mMusicSound && mMusicFadeRemaining > 0.0f) {
        mMusicFadeRemaining = std::max(0.0f, mMusicFadeRemaining - dt);
        // With 0.5 s remaining the factor is 0, with 0.25 s it is 0.5, and at the end it is 1. The
        // option is read anew each frame, so a change during the fade takes effect.
        mMusicSound->SetVolume((1.0f - 2.0f * mMusicFadeRemaining) * MusicOption());
    }
    if (mPlaying) {
        // After the last page the player waits for the soundtrack to end, or goes on at once
        // without one. It then does a single time what follows: restarts the idle count, so the
        // panel fades in, and asks for the final reveal.
        UpdatePages(dt);
    } else if (mWaitingForSoundtrack && !(mSoundtrack && mSoundtrack->IsPlaying())) {
        mWaitingForSoundtrack = false;
        mIdleTime = 0.0f;
        mFinalReveal = true;
    }
}

void CComicsPlayer::UpdatePanel(float dt)
{
    if (InputThisFrame())
        mIdleTime = 0.0f;
    else
        mIdleTime += dt;
    float step = 1.0f;
    if (mIdleTime != -1.0f)
        step = mIdleTime < kPanelIdleSeconds ? kPanelFadePerSecond * dt : -kPanelFadePerSecond * dt;
    if (!mButtonPanel)
        return;
    // At 2 per second a frame of 0.02 s moves the alpha by 0.04, up while input is recent and down
    // after two idle seconds.
    const float alpha = std::clamp(mButtonPanel->GetAlpha(true) + step, 0.0f, 1.0f);
    mButtonPanel->SetAlpha(alpha);
    // The exact comparison works because the clamp returns 1.0f itself. Updating then stops with
    // the buttons fully visible, until Replay or Open turns it on again.
    if (mFinalReveal && alpha == 1.0f) {
        mFinalReveal = false;
        mUpdating = false;
    }
}

float CComicsPlayer::Clock()
{
    if (mSoundtrack && mSoundtrack->IsPlaying())
        return static_cast<float>(mSoundtrack->GetPosition()) / 1000.0f;
    return mPlayTime;
}

void CComicsPlayer::UpdatePages(float dt)
{
    // Advances even while the soundtrack supplies the clock, so that a usable time remains when
    // the track ends before the pages.
    mPlayTime += dt;
    const float clock = Clock();
    if (mCurrentPage >= mPages.size())
        return;
    mPages[mCurrentPage].Update(dt, clock);
    if (mCurrentPage + 1 < mPages.size()) {
        // The next page's first timed content turns the page, whether or not the current one has
        // finished. If that content starts at 12.5, the page turns once the clock reaches 12.5; a
        // page with nothing timed reports -1 and is turned to at once.
        if (mPages[mCurrentPage + 1].GetContentTime(0) <= clock)
            ActivatePage(mCurrentPage + 1);
    } else if (mPages[mCurrentPage].IsFinished()) {
        mPlaying = false;
        RefreshButtons();
    }
}

void CComicsPlayer::ActivatePage(std::size_t index)
{
    // The index must be below the page count, which both callers check. The old page is switched
    // off first, so just one page stays active.
    if (mCurrentPage < mPages.size())
        mPages[mCurrentPage].SetActive(0);
    mCurrentPage = index;
    mPages[mCurrentPage].SetActive(1);
}

void CComicsPlayer::SetSoundtrackPosition(float seconds)
{
    // Without a soundtrack there is nothing to move, and the caller's mPlayTime alone is the
    // clock.
    if (mSoundtrack)
        mSoundtrack->SetPosition(Milliseconds(seconds));
}

bool CComicsPlayer::Next()
{
    if (!mPlaying || mCurrentPage >= mPages.size())
        return false;
    CComicsPage& page = mPages[mCurrentPage];
    // When everything on the page is shown the time comes back as -1, which leads on to the page
    // turn below.
    const float next = page.GetContentTime(page.FirstUnshownIndex());
    if (next > 0.0f) {
        // Jumps only forward. With pictures at 3 and 8 and a play time of 5, the time becomes 8;
        // if the found picture has already started and is still fading, nothing moves, but the
        // call still succeeds.
        if (next >= mPlayTime) {
            mPlayTime = next;
            SetSoundtrackPosition(next);
        }
        return true;
    }
    if (mCurrentPage + 1 >= mPages.size())
        return false;
    ActivatePage(mCurrentPage + 1);
    // Starts the new page at its first timed content, so that picture is due in the next Update.
    mPlayTime = mPages[mCurrentPage].GetContentTime(0);
    SetSoundtrackPosition(mPlayTime);
    RefreshButtons();
    return true;
}

void CComicsPlayer::Replay()
{
    // Reuses the loaded pages and sounds: only times, flags and positions go back to their values
    // at the start.
    mPlayTime = 0.0f;
    mPlaying = true;
    mCurrentPage = 0;
    mFinalReveal = false;
    mWaitingForSoundtrack = true;
    mUpdating = true;
    RefreshButtons();
    if (mSoundtrack) {
        mSoundtrack->Stop();
        mSoundtrack->Play(false, false);
        mSoundtrack->SetVolume(SoundtrackVolumeFor(MusicOption()));
    }
    if (mMusicSound) {
        mMusicFadeRemaining = mMusicStartMs != 0 ? kMusicFadeSeconds : 0.0f;
        mMusicSound->Play(true, false);
        mMusicSound->SetPosition(mMusicStartMs);
    }
    // Every page is reset, not just the current one, because pages seen earlier still hold shown
    // pictures.
    for (std::size_t i = 0; i < mPages.size(); ++i) {
        mPages[i].Reset();
        mPages[i].SetActive(i == 0 ? 1 : 0);
    }
}

void CComicsPlayer::Stop()
{
    // Ends the pages and the soundtrack but leaves the window open and the playlist's music
    // running; the buttons change to Replay and Continue.
    if (!mPlaying)
        return;
    mPlaying = false;
    RefreshButtons();
    if (mSoundtrack)
        mSoundtrack->Stop();
}

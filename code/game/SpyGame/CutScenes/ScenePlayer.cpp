/*
 * Runs a movie inside a dialog window and looks after the music around it. ShowAndPlayVideo loads
 * the content, reads its settings, notes the music in play and shows the window. Update then
 * advances the movie and drives subtitles, key frames, music volume and the skip button from it,
 * while the picture is drawn from a render event. Both the end of the movie and the skip button
 * lead to Hide, which settles the music and drops the content. OneTimeInit has to find the window
 * before any of this works.
 */
#include "game/SpyGame/CutScenes/ScenePlayer.h"

#include "game/SpyGame/CutScenes/CutSceneVideo.h"
#include "qorv/audio/a_music_player.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_draw_helper.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/util/a_text_utils.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace {

using Qorv::aFileSystem::aPath;

// Alpha per second, so a full fade of the skip button takes half a second.
constexpr float kSkipFadePerSecond = 2.0f;
constexpr float kSkipIdleSeconds = 2.0f;
constexpr int kFadeInGoingOn = 3;
constexpr int kFadeOutAndStop = 2;
constexpr int kFadeOutAndPause = 3;

Qorv::aMusicPlayer* Music()
{
    return Qorv::aMusicPlayer::GetSingletonPtr();
}

const Qorv::aInputServer* Input()
{
    Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetInputServer() : nullptr;
}

bool InputThisFrame()
{
    const Qorv::aInputServer* input = Input();
    if (!input)
        return false;
    return input->GetMouseMoveX() != 0 || input->GetMouseMoveY() != 0 || input->IsAnyMouseButtonPressed() ||
           input->IsAnyKeyPressed();
}

bool HasCurrentMusic()
{
    // The names are thrown away; only the presence of a current track matters.
    std::wstring name, group;
    return Music() && Music()->GetCurrentMusic(name, group);
}

// "2, 5(m2)": items split at commas and blanks; a time, optionally followed by a music name in parentheses.
// An item whose "(" has no ")" is logged and keeps its time; the items after it are read as usual.
std::vector<CutSceneKeyFrame> ParseKeyFrames(const std::wstring& list, const std::wstring& movie)
{
    std::vector<CutSceneKeyFrame> frames;
    std::wstring item;
    // Empty items are dropped, so the comma and blank in "2, 5(m2)" give two frames, not three:
    // time 2 without music and time 5 with "m2". Since blanks and commas split items, a music name
    // here cannot contain either.
    auto flush = [&] {
        if (item.empty())
            return;
        CutSceneKeyFrame frame;
        frame.time = Qorv::Text::ToFloat(item);
        if (const std::size_t open = item.find(L'('); open != std::wstring::npos) {
            const std::size_t close = item.find(L')', open);
            if (close == std::wstring::npos)
                Qorv::Log::LogError(L"CScenePlayer::ReadExtPlaySettings(). Error in KeyFrames list for movie \"" +
                                    movie + L"\"");
            else
                frame.music = item.substr(open + 1, close - open - 1);
        }
        frames.push_back(frame);
        item.clear();
    };
    for (wchar_t c : list) {
        if (c == L',' || std::iswspace(c))
            flush();
        else
            item += c;
    }
    // The last item has no separator after it and is stored here.
    flush();
    return frames;
}

} // namespace

CScenePlayer::CScenePlayer() = default;

CScenePlayer::~CScenePlayer() = default;

void CScenePlayer::OneTimeInit()
{
    if (m_state != STATE_NOT_SET_UP)
        return;
    mIdleTime = 0.0f;
    Qorv::GUI::Widget* root = GetRootWidget();
    m_widget = root ? root->FindChild(L"ScenePlayer", true) : nullptr;
    if (!m_widget)
        return; // no window: the player stays inert
    Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    if (const Qorv::aGraphServer* graphics = app ? app->GetGraphServer() : nullptr) {
        const uint16_t width = graphics->GetScreenWidth();
        const uint16_t height = graphics->GetScreenHeight();
        // Half the screen to the left and up: on a 1024 by 768 screen the window goes to -512,
        // -384.
        m_widget->SetPosition(static_cast<int16_t>(-(width / 2)), static_cast<int16_t>(-(height / 2)));
        m_widget->SetSize(width, height);
    }
    mSkip = m_widget->FindChild(L"skip", true);
    if (mSkip)
        BindEvent(mSkip, L"Click", std::make_unique<Qorv::GUI::_memberBinder<CScenePlayer>>(this, &CScenePlayer::OnSkip));
    mSubtitles = m_widget->FindChild(L"subtitles", true);
    if (mSubtitles) {
        // The movie is drawn from this widget's BeginRender event, which is how the picture comes
        // to lie under the subtitle text.
        mSubtitles->SetNotifyRender(true);
        BindEvent(mSubtitles, L"BeginRender",
                  std::make_unique<Qorv::GUI::_memberBinder<CScenePlayer>>(this, &CScenePlayer::OnDrawFrame));
    }
    CDialogBase::OneTimeInit();
}

bool CScenePlayer::OnSkip(const Qorv::GUI::EventArgs&)
{
    // Skipping takes the same way out as the end of the movie, so the music is settled in both
    // cases.
    Hide();
    return true;
}

void CScenePlayer::ShowAndPlayVideo(const std::wstring& path, bool restoreMusic)
{
    if (m_state == STATE_NOT_SET_UP)
        return;
    mShownLines = nullptr;
    if (mSubtitles)
        mSubtitles->SetText(L"");
    // Starting below zero keeps the skip button shown for about three seconds at first, instead of
    // the two that follow any input.
    mIdleTime = -1.0f;

    auto video = std::make_shared<CCutSceneVideo>();
    mContent = video;
    if (!video->Load(path)) {
        Qorv::Log::LogError(L"CScenePlayer::ShowAndPlayVideo(). Error play movie \"" + aPath(path).GetFileName() +
                            L"\"");
        // Nothing has been shown and no music touched yet, so dropping the content is all the
        // undoing needed.
        mContent.reset();
        return;
    }
    ReadExtPlaySettings(path);

    // This must come before any movie music starts, or RestoreMusic would bring back the movie's
    // own track.
    mSavedMusicPlaying = Music() && Music()->GetCurrentMusic(mSavedMusicName, mSavedMusicGroup);
    if (!mSavedMusicPlaying) {
        mSavedMusicName.clear();
        mSavedMusicGroup.clear();
    }
    mSavedVolume = 1.0f;
    mSavedPan = 0.5f;
    if (mSavedMusicPlaying) {
        Music()->GetVolume(mSavedVolume);
        // The track's pan is its sound's.
        if (Qorv::aSound* sound = Music()->GetCurrentSound())
            mSavedPan = sound->GetPan();
    }
    mVolumeNow = mSavedVolume;
    mRestoreMusic = restoreMusic;
    // Set by PlayMovieMusic only when it really starts a track. It stays false if the wanted track
    // was already playing.
    mOwnMusic = false;
    mNextKeyFrame = 0;

    if (!mBackgroundMusic.empty())
        PlayMovieMusic(mBackgroundMusic);
    if (!mOwnMusic && mPauseGlobalMusic && mSavedMusicPlaying && Music())
        Music()->PauseMusic(true, 1);

    // Load only recorded paths. The video is opened here, before LayOut asks for its size.
    mContent->Start();
    LayOut();
    Show();
}

void CScenePlayer::LayOut()
{
    const Qorv::aShortRect rect = GetRect();
    const float videoWidth = mContent->GetWidth();
    const float videoHeight = mContent->GetHeight();
    float scale = 1.0f;
    // A window 1024 wide is fitted by width, any other by height. A 1280 by 720 movie in a 1024 by
    // 768 window gets scale 0.8 and is 1024 by 576. A size of zero is never divided by.
    if (rect.width == 1024 && videoWidth > 0.0f)
        scale = 1024.0f / videoWidth;
    else if (videoHeight > 0.0f)
        scale = rect.height / videoHeight;
    mVideoScale = {scale, scale};
    // Centres the movie, with half its scaled size rounded to whole pixels. In the example above
    // the top edge lies 384 - 288 = 96 below the window's.
    mVideoPos = {rect.x + rect.width / 2.0f - std::floor(videoWidth * scale * 0.5f + 0.5f),
                 rect.y + rect.height / 2.0f - std::floor(videoHeight * scale * 0.5f + 0.5f)};
}

void CScenePlayer::ReadExtPlaySettings(const std::wstring& path)
{
    // The player is reused, so the previous movie's settings are cleared before any early return.
    mStartFade = 0.0f;
    mEndFade = 0.0f;
    mBackgroundMusic.clear();
    mMusicVolume = 1.0f;
    mMusicLoop = false;
    mPauseGlobalMusic = false;
    mKeyFrames.clear();

    const aPath movie(path);
    const aPath settingsPath(movie.GetDirectory() + L"movies.ini");
    if (!Qorv::aFileSystem::aFileSys::IsFileExist(settingsPath))
        return;
    Qorv::aFileSystem::aOptionsFile settings;
    if (!settings.Load(settingsPath))
        return;
    auto readSection = [&](const std::wstring& section) {
        if (!settings.SetCurrentSection(section))
            return false;
        // The present value serves as the fallback, so a section changes only the settings it
        // names.
        mStartFade = settings.GetCurrentFloat(L"StartFade", mStartFade);
        mEndFade = settings.GetCurrentFloat(L"EndFade", mEndFade);
        if (settings.HasKey(L"BackgroundMusic"))
            mBackgroundMusic = settings.GetValue(L"BackgroundMusic");
        mMusicVolume = settings.GetCurrentFloat(L"MusicVolume", mMusicVolume);
        mMusicLoop = settings.GetCurrentInt(L"MusicLoop", mMusicLoop ? 1 : 0) != 0;
        mPauseGlobalMusic = settings.GetCurrentInt(L"PauseGlobalMusic", mPauseGlobalMusic ? 1 : 0) != 0;
        return true;
    };
    // The order matters: the movie's own section is read second and overrides the defaults. Key
    // frames are taken only when that section exists.
    readSection(L"Default");
    if (readSection(movie.GetFileName()) && settings.HasKey(L"KeyFramesList"))
        mKeyFrames = ParseKeyFrames(settings.GetValue(L"KeyFramesList"), movie.GetFileName());
}

void CScenePlayer::PlayMovieMusic(const std::wstring& name)
{
    Qorv::aMusicPlayer* music = Music();
    if (!music)
        return;
    std::wstring currentName, currentGroup;
    // The wanted track is already the one playing from before the movie, so it goes on without a
    // restart and only its volume is set.
    if (mSavedMusicPlaying && music->GetCurrentMusic(currentName, currentGroup) && currentName == name &&
        currentGroup.empty() && (name == mSavedMusicName || name == mSavedMusicGroup)) {
        music->SetVolume(mMusicVolume);
        return;
    }
    // Keeps the tracked volume equal to the one passed to the player, as UpdateMusicVolume fades
    // from it.
    mVolumeNow = mMusicVolume;
    mOwnMusic = true;
    music->PlayMusic(name, L"", kFadeInGoingOn, kFadeOutAndPause, mMusicVolume, 0.5f, mMusicLoop);
}

void CScenePlayer::RestoreMusic()
{
    Qorv::aMusicPlayer* music = Music();
    if (!music)
        return;
    // With restoring on, the saved track returns at its saved volume and pan, or the music stops
    // if there was none before the movie.
    if (mRestoreMusic) {
        if (mSavedMusicPlaying)
            music->PlayMusic(mSavedMusicName, mSavedMusicGroup, kFadeInGoingOn, kFadeOutAndStop, mSavedVolume,
                             mSavedPan, true);
        else
            music->StopMusic(1);
        return;
    }
    std::wstring name, group;
    // Without restoring, the current track stays and is only brought back up: saved 0.8 against a
    // movie volume of 0.5 returns it to 0.8, while saved 0.4 leaves it alone.
    if (music->GetCurrentMusic(name, group) && mSavedVolume > mMusicVolume)
        music->PlayMusic(name, group, kFadeInGoingOn, kFadeOutAndStop, mSavedVolume, mSavedPan, true);
}

void CScenePlayer::Update(float dt)
{
    if (!mContent || !IsVisible())
        return;
    // The content advances first so that the steps below see the new time. The result is acted on
    // after them, because Hide releases mContent, which they use.
    const bool stopped = !mContent->Update(dt);
    UpdateSubtitles();
    UpdateKeyFrames();
    UpdateMusicVolume(dt);
    if (stopped) {
        Hide();
        return;
    }
    UpdateSkipButton(dt);
}

void CScenePlayer::UpdateSubtitles()
{
    const std::vector<std::wstring>* lines = mContent->GetSubtitleLines();
    // Compares the address of the line list, not its text, so the widget is touched only when
    // another list, or none, is reported.
    if (lines == mShownLines)
        return;
    mShownLines = lines;
    std::wstring text;
    if (lines) {
        for (std::size_t i = 0; i < lines->size(); ++i) {
            if (i)
                text += L'\r';
            text += (*lines)[i];
        }
    }
    if (mSubtitles)
        mSubtitles->SetText(text);
}

void CScenePlayer::UpdateKeyFrames()
{
    // At most one frame is taken per update, in list order, so times should ascend: a frame waits
    // until those before it have passed. The index moves on even when a frame names no music.
    if (mNextKeyFrame >= mKeyFrames.size() || mContent->GetTime() <= mKeyFrames[mNextKeyFrame].time)
        return;
    if (!mKeyFrames[mNextKeyFrame].music.empty())
        PlayMovieMusic(mKeyFrames[mNextKeyFrame].music);
    ++mNextKeyFrame;
}

void CScenePlayer::UpdateMusicVolume(float dt)
{
    Qorv::aMusicPlayer* music = Music();
    // A movie volume of -1 turns this fading off.
    if (mMusicVolume == -1.0f || !music || !HasCurrentMusic())
        return;
    const float remaining = mContent->GetTotalTime() - mContent->GetTime();
    // Volume changes by 1 per second, so the difference is also the seconds needed to climb back.
    // With saved 1.0 and now 0.4, the rise starts when 0.6 seconds remain.
    if (mSavedVolume - mVolumeNow >= remaining) {
        // The movie's own track is to be replaced by RestoreMusic, so it is stopped rather than
        // raised.
        if (mRestoreMusic && mOwnMusic) {
            music->StopMusic(1);
            return;
        }
        mVolumeNow = std::min(mVolumeNow + dt, mSavedVolume);
    } else if (mVolumeNow > mMusicVolume) {
        mVolumeNow = std::max(mVolumeNow - dt, mMusicVolume);
    } else {
        return;
    }
    music->SetVolume(mVolumeNow);
}

void CScenePlayer::UpdateSkipButton(float dt)
{
    if (InputThisFrame())
        mIdleTime = 0.0f;
    else
        mIdleTime += dt;
    if (!mSkip)
        return;
    // The button fades in while the last input is under two seconds old and out afterwards; the
    // clamp holds it at either end.
    const float step = mIdleTime < kSkipIdleSeconds ? kSkipFadePerSecond * dt : -kSkipFadePerSecond * dt;
    mSkip->SetAlpha(std::clamp(mSkip->GetAlpha(true) + step, 0.0f, 1.0f));
}

float CScenePlayer::GetFadeFactor() const
{
    if (!mContent)
        return 0.0f;
    const float time = mContent->GetTime();
    const float total = mContent->GetTotalTime();
    float factor = 0.0f;
    // The factor is the opacity of the black cover. With a start fade of 2 seconds, time 0.5 gives
    // 0.75.
    if (mStartFade > 0.0f && time < mStartFade)
        factor = 1.0f - time / mStartFade;
    const float remaining = total - time;
    // Where both fades overlap, the end fade replaces the start fade. An unknown total of 0 gives
    // no end fade.
    if (total > 0.0f && mEndFade > 0.0f && remaining < mEndFade)
        factor = 1.0f - remaining / mEndFade;
    return std::clamp(factor, 0.0f, 1.0f);
}

bool CScenePlayer::OnDrawFrame(const Qorv::GUI::EventArgs&)
{
    if (!mContent)
        return false;
    mContent->Draw(mVideoPos, mVideoScale);
    const float factor = GetFadeFactor();
    // The cover is filled after the movie is drawn, so it darkens the picture.
    if (factor > 0.0f) {
        if (Qorv::aDrawHelper* helper = Qorv::aDrawHelper::GetSingletonPtr()) {
            const Qorv::aShortRect rect = GetRect();
            helper->FillRect(static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width),
                             static_cast<float>(rect.height), Qorv::MakeColorARGB(factor, 0.0f, 0.0f, 0.0f));
        }
    }
    return false;
}

void CScenePlayer::Hide()
{
    // A film set aside under another screen has its music set up as well.
    if ((IsVisible() || IsStowed()) && mContent) {
        RestoreMusic();
        // Dropping the content also makes a second Hide skip this block, so the music is not
        // restored twice.
        mContent.reset();
        mKeyFrames.clear();
    }
    CDialogBase::Hide();
}

void CScenePlayer::GoToNextKeyFrame()
{
    if (!mContent || mContent->GetTime() == -1.0f)
        return;
    // With no key frame left, going on means ending the movie.
    if (mNextKeyFrame >= mKeyFrames.size()) {
        Hide();
        return;
    }
    // The index is not moved here; UpdateKeyFrames does that once the movie's time has passed the
    // frame.
    const float time = mKeyFrames[mNextKeyFrame].time;
    if (time < mContent->GetTotalTime())
        mContent->Seek(time); // the video content plays on where it is
    else
        Qorv::Log::LogError(L"CScenePlayer::GoToNextKeyFrame(). Error jump to non-existent frame " +
                            std::to_wstring(time) + L" in movie!");
}

/*
 * Plays a movie file through a Theora video object that this class owns for its whole life. Load
 * only records the paths of the movie and of the side files that exist. Start opens the video with
 * those paths, so the picture size and times are meant to be asked for after it. Update advances
 * the video and reports whether it still plays.
 */
#include "game/SpyGame/CutScenes/CutSceneVideo.h"

#include "game/SpyGame/Shell/Profile.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/video/a_theora_video.h"

using Qorv::aFileSystem::aFileSys;
using Qorv::aFileSystem::aPath;

CCutSceneVideo::CCutSceneVideo() : mVideo(std::make_unique<Qorv::aTheoraVideo>()) {}

CCutSceneVideo::~CCutSceneVideo() = default;

float CCutSceneVideo::SoundVolumeFor(float musicVolume)
{
    // An option of 0.425 gives 0.5, and 0.85 or more gives full volume.
    return musicVolume >= 0.85f ? 1.0f : musicVolume / 0.85f;
}

bool CCutSceneVideo::Load(const std::wstring& path)
{
    // Clearing first means a failed load leaves no earlier movie's paths behind, and Start then
    // does nothing.
    Close();
    const aPath video(path);
    if (!aFileSys::IsFileExist(video))
        return false;
    mVideoPath = video;
    const std::wstring base = video.GetDirectory() + video.GetFileTitle();
    mSubtitlePath = aPath(base + L".srt");
    if (!aFileSys::IsFileExist(mSubtitlePath))
        mSubtitlePath.Clear();
    const aPath track(base + L".ogg");
    if (aFileSys::IsFileExist(track))
        mSoundTracks.push_back(track);
    return true;
}

void CCutSceneVideo::Close()
{
    mVideo->Close();
    mSoundTracks.clear();
    mVideoPath.Clear();
    mSubtitlePath.Clear();
}

void CCutSceneVideo::Start()
{
    if (mVideoPath.IsEmpty())
        return;
    // Missing subtitles are passed as null, while the track list is passed even when empty.
    mVideo->Open(mVideoPath, 0, &mSoundTracks, mSubtitlePath.IsEmpty() ? nullptr : &mSubtitlePath, nullptr, true,
                 L"");
    // The option is read once here, so a later change does not reach a running movie.
    mVideo->SetVolume(SoundVolumeFor(Profile::GetCurrent().GetMusicVolume()));
}

bool CCutSceneVideo::IsPlaying() const
{
    return mVideo->IsPlaying();
}

void CCutSceneVideo::Stop()
{
    mVideo->Stop();
}

void CCutSceneVideo::SetPause(bool pause)
{
    mVideo->SetPause(pause);
}

bool CCutSceneVideo::IsPaused() const
{
    return mVideo->IsPaused();
}

bool CCutSceneVideo::Update(float dt)
{
    mVideo->Update(dt);
    return mVideo->IsPlaying();
}

void CCutSceneVideo::Draw(const Qorv::aVector2& position, const Qorv::aVector2& scale)
{
    mVideo->Draw(position.x, position.y, nullptr, 0xFFFFFFFF, &scale);
}

float CCutSceneVideo::GetTotalTime() const
{
    return mVideo->GetStream().GetSeekTable().GetTotalTime();
}

float CCutSceneVideo::GetTime() const
{
    return mVideo->GetTime();
}

void CCutSceneVideo::Seek(float) {}

std::uint16_t CCutSceneVideo::GetWidth() const
{
    return static_cast<std::uint16_t>(mVideo->GetWidth());
}

std::uint16_t CCutSceneVideo::GetHeight() const
{
    return static_cast<std::uint16_t>(mVideo->GetHeight());
}

const std::vector<std::wstring>* CCutSceneVideo::GetSubtitleLines() const
{
    return mVideo->GetSubtitleLines();
}

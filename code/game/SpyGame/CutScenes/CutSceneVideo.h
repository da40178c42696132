#pragma once
// CCutSceneVideo: a Theora movie as cut-scene content, with the ".ogg" sound track and ".srt" subtitles
// found beside it. Main thread only.
#include "game/SpyGame/CutScenes/CutSceneContent.h"
#include "qorv/filesystem/a_path.h"

#include <memory>
#include <vector>

namespace Qorv {
class aTheoraVideo;
}

class CCutSceneVideo : public CCutSceneContent {
public:
    CCutSceneVideo();
    ~CCutSceneVideo() override;

    // False when the movie does not exist; the sound track and subtitles are optional.
    bool Load(const std::wstring& path) override;
    void Close() override;
    void Start() override;
    bool IsPlaying() const override;
    void Stop() override;
    void SetPause(bool pause) override;
    bool IsPaused() const override;
    bool Update(float dt) override;
    void Draw(const Qorv::aVector2& position, const Qorv::aVector2& scale) override;
    // From the movie's seek side file; 0 while the video has none.
    float GetTotalTime() const override;
    float GetTime() const override;
    // Does nothing: the video does not seek.
    void Seek(float time) override;
    std::uint16_t GetWidth() const override;
    std::uint16_t GetHeight() const override;
    const std::vector<std::wstring>* GetSubtitleLines() const override;

    // The volume the movie's sound plays at for a music volume option: value / 0.85, at most 1.
    static float SoundVolumeFor(float musicVolume);

private:
    std::unique_ptr<Qorv::aTheoraVideo> mVideo;
    std::vector<Qorv::aFileSystem::aPath> mSoundTracks;
    Qorv::aFileSystem::aPath mVideoPath;
    Qorv::aFileSystem::aPath mSubtitlePath;
};

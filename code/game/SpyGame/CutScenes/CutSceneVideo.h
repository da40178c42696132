#pragma once
// CCutSceneVideo: a Theora movie as cut-scene content, with the ".ogg" sound track and ".srt" subtitles
// found beside it. Main thread only.
#include "game/SpyGame/CutScenes/CutSceneContent.h"

class CCutSceneVideo : public CCutSceneContent {
public:
    CCutSceneVideo();
    ~CCutSceneVideo() override;

    bool Load(const std::wstring& path) override;
    void Close() override;
    void Start() override;
    bool IsPlaying() const override;
    void Stop() override;
    void SetPause(bool pause) override;
    bool IsPaused() const override;
    bool Update(float dt) override;
    void Draw(const Qorv::aVector2& position, const Qorv::aVector2& scale) override;
    float GetTotalTime() const override;
    float GetTime() const override;
    // Does nothing: the video does not seek.
    void Seek(float time) override;
    std::uint16_t GetWidth() const override;
    std::uint16_t GetHeight() const override;
    const std::vector<std::wstring>* GetSubtitleLines() const override;
};

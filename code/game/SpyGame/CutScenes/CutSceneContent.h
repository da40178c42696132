#pragma once
// CCutSceneContent: what the cut-scene player plays (a video with its sound track and subtitles), behind
// an interface so the player does not depend on the kind of content. Main thread only.
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <string>
#include <vector>

class CCutSceneContent {
public:
    CCutSceneContent() = default;
    CCutSceneContent(const CCutSceneContent&) = delete;
    CCutSceneContent& operator=(const CCutSceneContent&) = delete;
    virtual ~CCutSceneContent();

    virtual bool Load(const std::wstring& path) = 0;
    virtual void Close() = 0;
    virtual void Start() = 0;
    virtual bool IsPlaying() const = 0;
    virtual void Stop() = 0;
    virtual void SetPause(bool pause) = 0;
    virtual bool IsPaused() const = 0;
    // Advances the content; false once it has stopped playing.
    virtual bool Update(float dt) = 0;
    virtual void Draw(const Qorv::aVector2& position, const Qorv::aVector2& scale) = 0;
    // Seconds.
    virtual float GetTotalTime() const = 0;
    virtual float GetTime() const = 0;
    virtual void Seek(float time) = 0;
    virtual std::uint16_t GetWidth() const = 0;
    virtual std::uint16_t GetHeight() const = 0;
    // The lines of the subtitle shown now, or null.
    virtual const std::vector<std::wstring>* GetSubtitleLines() const = 0;
};

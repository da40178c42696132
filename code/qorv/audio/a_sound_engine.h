#pragma once
// The abstract sound engine and channel group of the engine; aSound::aFModEngine and
// aSound::aFmodChannelsGroup implement them.

namespace Qorv {

class aSoundEngine {
public:
    virtual ~aSoundEngine() = default;
    virtual void Init() = 0;
    virtual void Update() = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual float GetMasterVolume() = 0;
    virtual void SetGlobalPause(bool paused) = 0;
    virtual bool GetGlobalPause() = 0;
    virtual void Stop() = 0;
    virtual bool IsOutputEnabled() = 0;
};

// A channel group: the setters and Stop answer the sound layer's result code.
class aChannelsGroup {
public:
    virtual ~aChannelsGroup() = default;
    virtual int Stop() = 0;
    virtual int SetPaused(bool paused) = 0;
    virtual bool GetPaused() = 0;
    virtual int SetMute(bool mute) = 0;
    virtual bool GetMute() = 0;
    virtual int SetVolume(float volume) = 0;
    virtual float GetVolume() = 0;
    virtual int SetPitch(float pitch) = 0;
    virtual float GetPitch() = 0;
};

} // namespace Qorv

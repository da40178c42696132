#pragma once
// CInvestigationCompleteMsg: the end-of-investigation caption: particles, a pause, then a fade to black
// with the caption image fading out. Drawn over everything by the dialog set. Main thread only.
#include <cstdint>

namespace Qorv {
class aImage;
class aParticleSystem;
class aResManager;
class aSound;
} // namespace Qorv

class CInvestigationCompleteMsg {
public:
    enum State : int32_t {
        STATE_NOT_INITIALISED = 0,
        STATE_PARTICLES = 1,
        STATE_PAUSE = 2,
        STATE_FADING = 3,
        STATE_IDLE = 4,
    };

    CInvestigationCompleteMsg();
    ~CInvestigationCompleteMsg();
    CInvestigationCompleteMsg(const CInvestigationCompleteMsg&) = delete;
    CInvestigationCompleteMsg& operator=(const CInvestigationCompleteMsg&) = delete;

    // Sound, particle system and section "WinMsg"; state 4. A time that is not finite reads as 0; the pause
    // and the fade to black last 0 to 3600 s, a negative one 0.
    void Init();
    // Stops music and sound and starts the caption ("findall_completed" in find-all mode); false in state 0.
    // The particles play their first run only, 10 s at most.
    bool Show(bool findAllMode);
    // States 1 to 3.
    bool IsShowing() const;
    // Leaves the particle phase once no particle lives, or 20 s after Show with the living ones still drawn.
    void Update(float dt);
    void Draw();
    // A showing caption goes idle at once.
    void SetIdle();
    State GetState() const;

    // The black cover's alpha (0 to 1) and the caption's alpha byte as Draw uses them now.
    float GetCoverAlpha() const;
    uint8_t GetCaptionAlpha() const;

private:
    State mState = STATE_NOT_INITIALISED;
    Qorv::aResManager* mResManager = nullptr;
    Qorv::aImage* mImage = nullptr;             // the caption; owned by the resource manager, may be null
    Qorv::aSound* mSound = nullptr;             // "investigation_completed"
    Qorv::aParticleSystem* mParticles = nullptr; // "InvestigationComplete"
    float mTimer = 0.0f;
    float mParticleTime = 0.0f; // seconds since Show in the particle phase
    float PauseTime = 0.3f;
    float HideTime = 3.0f;
    float HideCaptionDelay = 2.0f;
    float HideCaptionTime = 1.0f;
};

#pragma once
// CInvestigationCompleteMsg: the end-of-investigation caption: particles, a pause, then a fade to black
// with the caption image fading out. Drawn over everything by the dialog set. Main thread only.
#include <cstdint>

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

    // Sound, particle system and section "WinMsg"; state 4.
    void Init();
    // Stops music and sound and starts the caption ("findall_completed" in find-all mode); false in state 0.
    bool Show(bool findAllMode);
    // States 1 to 3.
    bool IsShowing() const;
    void Update(float dt);
    void Draw();
    // A showing caption goes idle at once.
    void SetIdle();
    State GetState() const;
};

#pragma once
// What the game panel asks of the dialog set that owns it at run time: whether the personages' speech
// panels are idle (the skip button waits for them) and to draw them over the panel. The in-game dialog set
// implements it and hands itself to the panel. Main thread only.

class PanelSpeech {
public:
    virtual bool IsSpeechIdle() const = 0;
    virtual void DrawSpeech() = 0;

protected:
    ~PanelSpeech() = default;
};

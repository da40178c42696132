#pragma once
// CComicsPlayer: the comics player window "ComicsPlayer": plays the pages of "comics:" + name + "/" on its
// own clock with the comics' music and sound track, with skip, next, replay and continue buttons. Main
// thread only.
#include "game/SpyGame/Shell/DialogBase.h"

#include <string>

class CComicsPlayer : public CDialogBase {
public:
    CComicsPlayer();
    ~CComicsPlayer() override;

    void OneTimeInit() override;
    // Page 0 active and the "comics_back" background.
    void Show() override;
    // Frees the pages and the background, stops the comics' sound and resumes the game music.
    void Hide() override;
    // Loads and starts the comics; true when it started.
    virtual bool Open(const std::wstring& name);
    virtual void Update(float dt);
    virtual void Stop();
};

#pragma once
// CScenePlayer: the cut-scene player window "ScenePlayer": plays a movie full-screen with its subtitles,
// fades and "movies.ini" music and key frames, and a skip button that fades out while the player is idle.
// One instance (singleton) in the dialog set. Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"
#include "qorv_base/templates/a_singleton.h"

#include <string>

class CScenePlayer : public CDialogBase, public Qorv::Templates::aSingleton<CScenePlayer> {
public:
    CScenePlayer();
    ~CScenePlayer() override;

    void OneTimeInit() override;
    // Puts the music back and releases the content, then hides.
    void Hide() override;
    // Plays the movie at the path; restoreMusic brings the game music back at the end.
    virtual void ShowAndPlayVideo(const std::wstring& path, bool restoreMusic);
    virtual void Update(float dt);
    // Reads the movie's "movies.ini" settings ("Default" and the movie's own section).
    void ReadExtPlaySettings(const std::wstring& path);
    void GoToNextKeyFrame();
};

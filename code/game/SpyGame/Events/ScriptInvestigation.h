#pragma once
// What script commands and conditions ask of the running investigation, beyond what a room asks
// (RoomInvestigation): its name and rooms, the room transitions, the autosave progress, its screens,
// controls and music. The investigation implements it and hands itself to every script it loads
// (OperationContext::mInvestigation); deriving also registers it for the investigation's lifetime. Main
// thread only.
#include "game/SpyGame/Rooms/RoomInvestigation.h"
#include "qorv_base/templates/a_singleton.h"

#include <string>
#include <vector>

class CRoomBase;
class RoomShowAnimationSet;

class ScriptInvestigation : public Qorv::Templates::aSingleton<ScriptInvestigation>, public RoomInvestigation {
public:
    // The investigation's name (the string group of its texts).
    virtual const std::wstring& GetName() const = 0;

    // Rooms and navigation.
    virtual CRoomBase* GetGlobalMap() const = 0;
    virtual const std::vector<CRoomBase*>& GetRoomStack() const = 0;
    virtual RoomShowAnimationSet* GetRoomTransitions() const = 0;
    virtual void SetAutoSaveProgress() = 0;

    // Screens, controls and music.
    virtual void PlayVideo(const std::wstring& name, bool restoreMusic) = 0;
    virtual void PlayComics(const std::wstring& name) = 0;
    // A film (comics) running or waiting for its turn.
    virtual bool IsPlayingVideo() const = 0;
    virtual bool IsPlayingComics() const = 0;
    virtual void ShowGlobalMessage(float fadeInTime, float displayTime, float fadeOutTime,
                                   const std::wstring& text) = 0;
    virtual void ShowKeyItems() = 0;
    // The key items run or wait for their turn.
    virtual bool IsShowingKeyItems() const = 0;
    // A screen shows over the room: the script's conversation lines wait for it to end.
    virtual bool IsScreenShowing() const = 0;
    virtual void ShowSurveyDialog() = 0;
    virtual void SetMapButtonEnabled(bool enable, bool flash) = 0;
    virtual void PlayMusic(const std::wstring& name, bool loop, float volume, float pan) = 0;
    virtual void StopMusic() = 0;

protected:
    ScriptInvestigation() = default;
    ~ScriptInvestigation() = default;
};

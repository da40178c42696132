#pragma once
// What script commands and conditions ask of the running investigation: its rooms and navigation, its
// screens, controls and music. The investigation implements it and hands itself to every script it loads
// (OperationContext::mInvestigation); deriving also registers it for the investigation's lifetime. Main
// thread only.
#include "qorv_base/templates/a_singleton.h"

#include <string>
#include <vector>

namespace Qorv {
class aSound;
}

class CInvestigation;
class CRoomBase;
class CSpyItem;
class RoomShowAnimationSet;

class ScriptInvestigation : public Qorv::Templates::aSingleton<ScriptInvestigation> {
public:
    // The investigation's name (the string group of its texts) and its find-all mode.
    virtual const std::wstring& GetName() const = 0;
    virtual bool IsFindAllMode() const = 0;

    // Rooms and navigation.
    virtual CRoomBase* GetCurrentRoom() const = 0;
    virtual CRoomBase* GetGlobalMap() const = 0;
    virtual const std::vector<CRoomBase*>& GetRoomStack() const = 0;
    virtual RoomShowAnimationSet* GetRoomTransitions() const = 0;
    virtual void JumpRoom(const std::wstring& name, CSpyItem* item, Qorv::aSound* sound) = 0;
    virtual void ZoomRoom(const std::wstring& name, CSpyItem* item) = 0;
    virtual void SetAutoSaveProgress() = 0;

    // Screens, controls and music.
    virtual void PlayVideo(const std::wstring& name, bool restoreMusic) = 0;
    virtual void PlayComics(const std::wstring& name) = 0;
    virtual bool IsPlayingVideo() const = 0;
    virtual bool IsPlayingComics() const = 0;
    virtual void ShowGlobalMessage(float fadeInTime, float displayTime, float fadeOutTime,
                                   const std::wstring& text) = 0;
    virtual void ShowKeyItems() = 0;
    virtual void ShowSurveyDialog() = 0;
    virtual void SetMapButtonEnabled(bool enable, bool flash) = 0;
    virtual void PlayMusic(const std::wstring& name, bool loop, float volume, float pan) = 0;
    virtual void StopMusic() = 0;
    // The click penalty ends.
    virtual void ResetMouseFreeze() = 0;

    // The whole investigation, for the code above the scripts that holds its class.
    virtual CInvestigation* GetInvestigation() = 0;

protected:
    ScriptInvestigation() = default;
    ~ScriptInvestigation() = default;
};

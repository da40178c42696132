#pragma once
// The six room transitions of RoomShowAnimationSet: close-ups zooming open and shut, rooms fading from
// and to black, and a message over the darkened screen. Main thread only.
#include "qorv/util/a_vector2.h"
#include "qorv_base/math/a_interpolator.h"

#include <cstdint>
#include <string>

namespace Qorv {
class aFont;
namespace aSerialize {
class aSerializeUnit;
}
} // namespace Qorv

class CRoomBase;
class TransitionDialogs;
class RoomShowAnimationSet;

namespace CRoomShowAnimations {

// The base of the six transitions; the level runs from 0 to 1.
class CBaseAnimation {
public:
    CBaseAnimation() = default;
    CBaseAnimation(const CBaseAnimation&) = delete;
    CBaseAnimation& operator=(const CBaseAnimation&) = delete;

    virtual ~CBaseAnimation();
    // Stores the in-game dialogs and the transition set.
    virtual void Init(TransitionDialogs* owner, RoomShowAnimationSet* set);
    // Prepares a run (base: level 0).
    virtual void Start();
    // Called when the run is stopped (base: nothing).
    virtual void Finish();
    // Advances the run; true while it runs.
    virtual bool Update(CRoomBase* room, float dt) = 0;
    // The transition's overlay (base: nothing).
    virtual void Draw();
    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);
    virtual float GetProgress() const;
    virtual void SetCentre(const Qorv::aVector2& centre);
    virtual void OffsetCentre(const Qorv::aVector2& offset);

protected:
    // The room buttons and the game panel of the owner, when there is one.
    void SetButtonsAlpha(float alpha);
    void SetPanelAlpha(float alpha);
    void UpdateDialogs(float dt);
    // The level and, in a child unit behind a version byte, its four raw bytes.
    void SerializeLevelUnit(Qorv::aSerialize::aSerializeUnit& unit);

    TransitionDialogs* mOwner = nullptr;
    RoomShowAnimationSet* mSet = nullptr;
    // Before any start the room counts as fully shown.
    float mLevel = 1.0f;
};

// The zoom transitions' shared layout: the close-up's centre, the run time and the two curves.
class CZoomRoomBase : public CBaseAnimation {
public:
    CZoomRoomBase();
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void SetCentre(const Qorv::aVector2& centre) override;
    void OffsetCentre(const Qorv::aVector2& offset) override;
    const Qorv::aVector2& GetCentre() const { return mCentre; }

protected:
    // Places and scales the room for the present time; the first update of a run takes the path's ends.
    void Apply(CRoomBase* room, float dt);

    Qorv::aVector2 mCentre;
    float mTime = 0.0f;
    Qorv::Math::aInterpolator<float, 0> mZoomCurve;
    Qorv::Math::aInterpolator<Qorv::aVector2, 0> mPathCurve;
};

// Index 0: a close-up grows from the point the mouse was at when it started.
class CZoomRoomShow : public CZoomRoomBase {
public:
    void Start() override;
    bool Update(CRoomBase* room, float dt) override;
};

// Index 1: a close-up shrinks back into that point.
class CZoomRoomHide : public CZoomRoomBase {
public:
    void Start() override;
    bool Update(CRoomBase* room, float dt) override;
};

// Index 2: the room fades in from black.
class CJumpRoomShow : public CBaseAnimation {
public:
    void Start() override;
    bool Update(CRoomBase* room, float dt) override;
    void Finish() override;
    void Draw() override;
};

// Indexes 3 and 4: the room fades to black.
class CJumpRoomHide : public CBaseAnimation {
public:
    void Start() override;
    bool Update(CRoomBase* room, float dt) override;
    void Draw() override;
};

// Index 5: a message over the darkened screen; the level is the darkness.
class CRoomGlobalMessageShow : public CBaseAnimation {
public:
    CRoomGlobalMessageShow() { mLevel = 0.0f; }
    void Start() override;
    bool Update(CRoomBase* room, float dt) override;
    void Draw() override;
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void Finish() override;
    // Times in seconds, each at most an hour, a negative one 0; a non-finite one passed here is the script's
    // default (0.25 s fades, 5 s hold), though a script's "nan" or "inf" reads 0 before it gets here. The text is already translated. Also fetches the font "typewriter_title".
    void SetMessage(float fadeInTime, float holdTime, float fadeOutTime, const std::wstring& text);
    float GetTextAlpha() const { return mTextAlpha; }
    float GetElapsed() const { return mElapsed; }
    const std::wstring& GetText() const { return mText; }

private:
    void SetTimes(float fadeInTime, float holdTime, float fadeOutTime);
    void FetchFont();

    float mFadeOutTime = 0.0f;
    float mFadeInTime = 0.0f;
    float mHoldTime = 0.0f;
    float mElapsed = 0.0f;
    float mTextAlpha = 0.0f;
    Qorv::aFont* mFont = nullptr;
    std::wstring mText;
};

} // namespace CRoomShowAnimations

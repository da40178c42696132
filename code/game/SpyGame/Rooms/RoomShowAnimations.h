#pragma once
// The six room transitions of RoomShowAnimationSet: close-ups zooming open and shut, rooms fading from
// and to black, and a message over the darkened screen. Main thread only.
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <string>

namespace Qorv::aSerialize {
class aSerializeUnit;
}

class CRoomBase;
class GameDialogSet;
class RoomShowAnimationSet;

namespace CRoomShowAnimations {

// The base of the six transitions; the level runs from 0 to 1.
class CBaseAnimation {
public:
    CBaseAnimation() = default;
    CBaseAnimation(const CBaseAnimation&) = delete;
    CBaseAnimation& operator=(const CBaseAnimation&) = delete;

    virtual ~CBaseAnimation();
    // Stores the in-game dialog set and the transition set.
    virtual void Init(GameDialogSet* owner, RoomShowAnimationSet* set);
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
};

// Index 0: a close-up grows from the point the mouse was at when it started.
class CZoomRoomShow : public CBaseAnimation {
public:
    void Start() override;
    bool Update(CRoomBase* room, float dt) override;
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void SetCentre(const Qorv::aVector2& centre) override;
    void OffsetCentre(const Qorv::aVector2& offset) override;
};

// Index 1: a close-up shrinks back into that point.
class CZoomRoomHide : public CBaseAnimation {
public:
    void Start() override;
    bool Update(CRoomBase* room, float dt) override;
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void SetCentre(const Qorv::aVector2& centre) override;
    void OffsetCentre(const Qorv::aVector2& offset) override;
};

// Index 2: the room fades in from black.
class CJumpRoomShow : public CBaseAnimation {
public:
    void Start() override;
    bool Update(CRoomBase* room, float dt) override;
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
    void Start() override;
    bool Update(CRoomBase* room, float dt) override;
    void Draw() override;
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    // Times in seconds; the text is already translated. Also fetches the font "typewriter_title".
    void SetMessage(float fadeInTime, float holdTime, float fadeOutTime, const std::wstring& text);
};

} // namespace CRoomShowAnimations

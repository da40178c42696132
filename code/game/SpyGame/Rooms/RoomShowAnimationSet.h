#pragma once
// RoomShowAnimationSet: the investigation's six room transitions (0 zoom show, 1 zoom hide, 2 jump show,
// 3 and 4 jump hide, 5 screen-wide message); at most one runs at a time. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Qorv::aSerialize {
class aSerializeUnit;
}

namespace CRoomShowAnimations {
class CBaseAnimation;
}

class CRoomBase;
class TransitionDialogs;

class RoomShowAnimationSet {
public:
    static constexpr unsigned ZoomShow = 0;
    static constexpr unsigned ZoomHide = 1;
    static constexpr unsigned JumpShow = 2;
    static constexpr unsigned JumpHideBack = 3;
    static constexpr unsigned JumpHide = 4;
    static constexpr unsigned GlobalMessage = 5;
    // No transition.
    static constexpr unsigned None = 255;

    // Builds the six transitions in index order.
    RoomShowAnimationSet();
    ~RoomShowAnimationSet();
    RoomShowAnimationSet(const RoomShowAnimationSet&) = delete;
    RoomShowAnimationSet& operator=(const RoomShowAnimationSet&) = delete;

    void Init(TransitionDialogs* owner);
    // Stops the running transition, starts the one of that index (None starts none), runs its first
    // update and answers it. Index 0 centres the zoom on the cursor.
    bool Start(CRoomBase* room, unsigned index, bool startFlag);
    // Advances the running transition; true while it runs (dt 1000 ends it at once).
    bool Update(CRoomBase* room, float dt);
    void StopCurrent();
    void DrawCurrent();
    unsigned GetCurrentIndex() const;
    // The running transition (its GetProgress covers the room), or null.
    CRoomShowAnimations::CBaseAnimation* GetCurrent() const;
    // Times in seconds; the text is already translated.
    void SetGlobalMessage(float fadeInTime, float holdTime, float fadeOutTime, const std::wstring& text);
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version, CRoomBase* currentRoom);
    // The transition of that index (0 to 5), or null.
    CRoomShowAnimations::CBaseAnimation* GetAnimation(unsigned index) const;

private:
    std::vector<std::unique_ptr<CRoomShowAnimations::CBaseAnimation>> mAnimations;
    CRoomShowAnimations::CBaseAnimation* mCurrent = nullptr;
};

#pragma once
// DustBrushing: the dust-brushing stage that the screw-down and footprint rooms share. With the brush item
// "SHETKA" on the cursor and the left button held, each frame erases the dust picture ("DUST") under the
// brush shape ("MASK") at the cursor; the brush wobbles, a looped erase sound plays and a particle effect
// ("DUST_EFFECT", optional) follows the cursor. Settings come from one section of "room_ext.ini"; the
// dust starts afresh each time the room's pictures are made ready, and saves keep it. A room member; the room
// calls it from its own overrides and runs its own user function when the dust is first cleared. Main
// thread only.
#include "game/SpyGame/Puzzles/EraseMaskImage.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <string>

class CRoomBase;
class CSpyItem;

class DustBrushing {
public:
    // The brush item's name.
    static constexpr wchar_t kBrushItem[] = L"SHETKA";
    // The effect is placed again after more mouse travel than this.
    static constexpr float kEffectTravel = 5.0f;
    // The wobble's limit, radians.
    static constexpr float kWobbleLimit = 0.05f;

    // The erase step before the settings are read ("StepAlpha").
    explicit DustBrushing(std::uint8_t stepAlpha);

    // After loading: the erase sound (shared by the hold sound); with items, the mask and dust items.
    void Bind(CRoomBase& room, const std::wstring& soundName, bool items);
    // The reset's part: "BrushSpeed", "OffsetMask", "Percent" from the section; brushing stops.
    void ReadResetSettings(CRoomBase& room, const std::wstring& section);
    // Binds the effect item (null when the room has none), pauses and hides it.
    void BindEffect(CRoomBase& room);
    // When the pictures are ready: "PercOfErase", "StepAlpha", "Threshold", "Rect" and the outline
    // points "M0", "M1", …, then the brush preparation: the dust starts afresh.
    void Prepare(CRoomBase& room, const std::wstring& section);
    // The press with the brush: brushing and wobbling start, the erase sound loops.
    void Start(const PuzzleMouse& mouse);
    // One frame while the room is active: brushing under the cursor, the wobble, the effect and the hold
    // sound. True in the frame in which the dust is first cleared (cleared is then set). With
    // effectWhenCleared false the effect is not shown again once the dust is cleared.
    bool Frame(CRoomBase& room, float dt, bool effectWhenCleared);
    // The brush item leaves the cursor: its angle goes back to 0.
    void OnHeldItemDropped(CRoomBase& room, CSpyItem* newItem);
    // The working copy of the dust at the dust item's place with the room's zoom and alpha; strokes land in
    // it where the cursor is.
    void DrawDust(CRoomBase& room);
    void HideEffect();
    void StopSound();
    // Clears the brush's saved flag byte.
    void ClearBrushFlag() { mBrush.ClearFlag(); }
    // The save fields, the last of the room's data; the step alpha and the effect's shown flag only where
    // the room saves them.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, bool withStepAlpha, bool withEffectShown);

    CSpyItem* GetEffect() const { return mEffect; }
    CSpyItem* GetDust() const { return mDust; }
    bool IsBrushing() const { return mBrushing; }
    bool IsCleared() const { return mCleared; }
    void SetCleared(bool cleared) { mCleared = cleared; }
    float GetErasedShare() const;
    float GetEraseFraction() const { return mEraseFraction; }
    const Qorv::aShortRect& GetEraseRect() const { return mEraseRect; }
    std::uint8_t GetStepAlpha() const { return mStepAlpha; }
    std::uint8_t GetThreshold() const { return mThreshold; }
    const Qorv::aVector2& GetBrushOffset() const { return mBrushOffset; }
    const CEraseMaskImage& GetBrush() const { return mBrush; }

private:
    void ReadRect(CRoomBase& room, const std::wstring& section);
    void ApplyOffsetShare();
    void StopEffectEmission();
    void MoveEffect(const Qorv::aVector2& cursor, bool show);
    void Wobble(CRoomBase& room, float dt);

    CEraseMaskImage mBrush;
    float mEraseFraction = 0.8f;
    Qorv::aShortRect mEraseRect;
    std::uint8_t mStepAlpha;
    std::uint8_t mThreshold = 40;
    CSpyItem* mMask = nullptr;
    CSpyItem* mDust = nullptr;
    Qorv::aVector2 mBrushOffset;
    bool mOffsetShareDue = false;
    Qorv::aVector2 mLastMouse;
    Qorv::aVector2 mBrushPoint;
    bool mBrushing = false;
    bool mWobbling = false;
    float mWobbleAngle = 0.0f;
    float mWobbleDirection = 1.0f;
    float mWobbleSpeed = 0.0f;
    Qorv::aSound* mEraseSound = nullptr;
    CHoldSound mHold;
    CSpyItem* mEffect = nullptr;
    bool mEffectShown = false;
    float mTravel = 0.0f;
    bool mCleared = false;
};

#pragma once
// CSYTable ("SYTable"): a table with two covers over a hidden bug. Each cover is dragged up by the mouse
// until it has slid off ("CoverRemoved1" / "CoverRemoved2", again for each drag past the end); then the
// tweezers wiggle the bug: every swing from one end of its play to the other widens the play by a degree, and
// past 15 degrees the bug is out ("ExplodeBug"). The room saves only its base part: the covers' places are
// their items' positions, and Reset rebuilds the rest. Main thread only.
#include "game/SpyGame/Puzzles/FadeArrows.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>
#include <string>

// A cover that slides up off the table; offsets are its object's place in room coordinates.
struct SlidingCover {
    CSpyItem* item = nullptr;
    Qorv::aVector2 startOffset;
    Qorv::aVector2 currentOffset;
    std::wstring eventName;
};

class CSYTable : public CRoomBase {
public:
    static constexpr float kDegree = 0.0174534f;
    static constexpr float kHalfPlay = 0.087267f;   // 5 degrees either way of the rest angle
    static constexpr double kLooseRange = 0.261801; // 15 degrees, compared in double precision
    static constexpr float kCoverSpeed = 0.8f;      // cover offset per count of vertical motion

    CSYTable();
    ~CSYTable() override;

    static std::wstring GetClassStaticName() { return L"SYTable"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void ProcessMouse(float dt) override;
    void ProcessMouseWithItem(float dt) override;
    void StopSounds() override;

    // The play between the float limits is wider than 15 degrees. Ten degrees and five widenings lie
    // within a ten-millionth of the threshold: about rest angle 0 the fifth widening passes it, about 0.5
    // the sixth, by the rounding of the limits.
    static bool IsLoose(float lowerLimit, float upperLimit)
    {
        return static_cast<double>(upperLimit - lowerLimit) > kLooseRange;
    }

    bool IsDragging() const { return mDragging; }
    bool IsGripping() const { return mGripping; }
    float GetBugAngle() const { return mBugAngle; }
    float GetLowerLimit() const { return mLimits.lower; }
    float GetUpperLimit() const { return mLimits.upper; }
    const SlidingCover& GetCover(int index) const { return index == 0 ? mFirstCover : mSecondCover; }
    const CFadeArrows& GetArrow() const { return mArrow; }

private:
    void ResetCover(SlidingCover& cover, const wchar_t* itemName, const wchar_t* eventName);
    void StartDrag(SlidingCover& cover);
    void SlideCover(float dy);
    // One frame of wiggling; true when the bug stayed still (a limit was met or it did not move).
    bool TurnBug(float dx, float dy);
    void EndHold();

    CSpyItem* mBug = nullptr;
    bool mGripping = false;
    float mBugAngle = 0.0f;
    WiggleLimits mLimits;
    SlidingCover mFirstCover;
    SlidingCover mSecondCover;
    SlidingCover* mDragged = nullptr;
    bool mDragging = false;
    Qorv::aSound* mCoverSound = nullptr;
    CHoldSound mCoverHold;
    Qorv::aSound* mBugSound = nullptr;
    CHoldSound mBugHold;
    CFadeArrows mArrow;
};

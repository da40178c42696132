#pragma once
// TheOldTunnels ("TheOldTunnels"): a box-stacking puzzle. Places (items "PLACE<d>") hold stacks of boxes of
// four sizes; every place has its own picture of every box ("BOX<place><size>", size 1 the largest, group
// "BOX"), so moving a box hides one item and shows another. The player lifts the top box of a stack and puts
// it onto an empty place or a larger box; four boxes on "PLACE1" win ("GameWin"). The finish place covers a
// manhole: clicked while empty it runs "ManholeUnlock", a box put onto it runs "ManholeLock". Shadows
// "#SH_<box>_<k>" follow what a box stands on. The script's "StartPuzzle" lets the play begin. While a box is
// carried every place shows where it would land (a pale ghost) or, where it may not go, a red silhouette.
// Main thread only.
#include "game/SpyGame/Rooms/RoomBase.h"

#include <map>
#include <string>
#include <vector>

class TheOldTunnels : public CRoomBase {
public:
    struct DropTarget {
        CSpyItem* mayDrop = nullptr;    // the held box when it may be put here
        CSpyItem* mayNotDrop = nullptr; // the held box when it may not
        Qorv::aVector2 position;        // where the held box would stand
    };
    // Transparent rows above and below the visible box inside its picture, in pixels.
    struct BoxMargins {
        float top = 0.0f;
        float bottom = 0.0f;
    };
    using Stack = std::vector<CSpyItem*>;

    TheOldTunnels();
    ~TheOldTunnels() override;

    static std::wstring GetClassStaticName() { return L"TheOldTunnels"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void Reset(bool full) override;
    // Records the authored positions of the boxes on place 1 (kept once recorded).
    void InitAfterResources() override;
    // A box hangs at the cursor by its centre.
    void SetHeldItem(CSpyItem* item) override;
    void SkipPuzzle() override;
    // "StartPuzzle" lets the boxes be lifted.
    void RunUserFuncFromCode(const std::wstring& functionName) override;
    void ProcessMouseWithItem(float dt) override;
    void ProcessMouse(float dt) override;
    void Draw() override;

    // Places, stacks and geometry.
    Stack* GetPlaceBoxes(CSpyItem* place);
    Stack* GetPlaceBoxesByNumber(int number);
    CSpyItem* GetTopBox(CSpyItem* place);
    // The size digit of a five-character name (0 for a character that is no digit); -1 for other names.
    static int GetBoxSize(const CSpyItem* item);
    BoxMargins GetBoxMargins(const std::wstring& boxName) const;
    // Where the box comes to stand on the place, on top of the boxes there.
    Qorv::aVector2 RestingPosition(CSpyItem* place, const CSpyItem* box) const;
    // Where the box would show resting on the place's top box, which it may not be put onto.
    Qorv::aVector2 RestingOnTopBox(CSpyItem* place, const CSpyItem* top, const CSpyItem* box) const;
    // The place's own picture of the box ("BOX<place><size>"), or null when the room has none.
    CSpyItem* PictureOf(CSpyItem* place, const CSpyItem* box);
    // The place's own picture of the box, appended to the place's stack; null (nothing changed) without one.
    CSpyItem* MoveBoxTo(CSpyItem* place, CSpyItem* box);
    CSpyItem* FindShadow(CSpyItem* place, CSpyItem* box);
    void ShowShadow(CSpyItem* place, CSpyItem* box);
    void HideShadows(CSpyItem* box);
    CSpyItem* FindPlaceAt(int x, int y);
    void RemoveBox(CSpyItem* place, CSpyItem* box);
    bool IsSolved();
    void Win();

    // The mouse handling of ProcessMouse and ProcessMouseWithItem for the mouse given.
    void HandleMouse(std::int32_t x, std::int32_t y, bool leftPressed);
    // True when a box was put down (the base handling does not run then).
    bool HandleMouseWithItem(std::int32_t x, std::int32_t y, bool leftPressed);

    // The place number: the sixth character of the name as a digit (0 for another character); -1 for a
    // name shorter than six.
    static int PlaceNumber(const std::wstring& name);

    const std::vector<CSpyItem*>& GetPlaces() const { return mPlaces; }
    const std::map<CSpyItem*, Stack>& GetStacks() const { return mStacks; }
    const DropTarget& GetDropTarget() const { return mDropTarget; }
    const std::vector<DropTarget>& GetPlaceTargets() const { return mPlaceTargets; }
    const std::map<std::wstring, BoxMargins>& GetMarginsMap() const { return mBoxMargins; }
    const std::map<std::wstring, Qorv::aVector2>& GetShadowOffsets() const { return mShadowOffsets; }
    const std::map<std::wstring, Qorv::aVector2>& GetSolvedPositions() const { return mSolvedPositions; }
    bool IsWon() const { return mWon; }
    bool IsStarted() const { return mStarted; }
    bool IsNormalMode() const { return mNormalMode; }
    bool IsManholeUnlocked() const { return mManholeUnlocked; }
    CSpyItem* GetHoveredBox() const { return mHoveredBox; }

private:
    bool ReadPlaces();
    bool AddPlace(const std::wstring& name);
    void ReadMargins();
    void RecordShadows();
    void StackStartBoxes();
    void Hover(CSpyItem* box);
    void LiftBox(CSpyItem* place, CSpyItem* box);
    void SetTarget(DropTarget& target, CSpyItem* place, bool withBox);
    void ClearPlaceTargets();
    bool DropHeldBox(CSpyItem* place);
    void DrawPreviews();
    void StackSolvedBoxes();
    void PlaySound(const wchar_t* name);
    // Calls fn (name) for each "BOX<a><b>" the test accepts, walking a and b from 1: the next b while the
    // test holds, the next a at the first gap after b = 1, the end at a gap at b = 1.
    template <class Test, class Fn>
    static void WalkBoxNames(Test&& exists, Fn&& fn);

    std::vector<CSpyItem*> mPlaces;
    std::map<CSpyItem*, Stack> mStacks;
    DropTarget mDropTarget;
    std::vector<DropTarget> mPlaceTargets;
    std::map<std::wstring, BoxMargins> mBoxMargins;
    std::map<std::wstring, Qorv::aVector2> mShadowOffsets;
    // Relative to the room's position.
    std::map<std::wstring, Qorv::aVector2> mSolvedPositions;
    bool mWon = false;
    CSpyItem* mHoveredBox = nullptr;
    bool mStarted = false;
    bool mNormalMode = true;
    std::wstring mFinishPlaceName;
    bool mManholeUnlocked = false;
};

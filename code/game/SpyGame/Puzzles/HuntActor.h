#pragma once
// HuntActor: one character of the chase room (a detective the player moves, kinds 2 and 3, or the fleeing
// target, kind 4). It finds its start cell on the map, walks a cell path along a curve, keeps the cell it
// stands on and the zone of cells it covers, steps through linked cells, and plays its animations: scene
// items of the room, one per direction (0 up, 1 right, 2 down, 3 left), whose main object is an advanced
// animation. A list slot whose item is missing stays null, so the directions keep their indices.
// Main thread only; the room owns the actors and everything they point at.
#include "game/SpyGame/Puzzles/LogicMap.h"
#include "qorv/gfx/a_curve.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Qorv {
class aImage;
class aResManager;
class aSound;
namespace aFileSystem {
class aOptionsFile;
}
namespace aSerialize {
class aSerializeUnit;
}
} // namespace Qorv

class CSpyItem;
class CSpyItemManager;

class HuntActor {
public:
    enum State : std::int32_t {
        NotStarted = 0,
        Idle = 1,
        Running = 2,
        WeaponUp = 3,
        WeaponDown = 4,
        HandsUp = 5,
        HandsDown = 6,
    };
    enum Direction : std::int32_t { NoDir = -1, Up = 0, Right = 1, Down = 2, Left = 3 };
    using ItemList = std::vector<CSpyItem*>;

    HuntActor();

    // Reads the options file's current section; false when the map holds no cell of the kind.
    bool Init(CLogicMap* map, Qorv::aImage* marker, std::int32_t kind, Qorv::aFileSystem::aOptionsFile& file,
              CSpyItemManager& items, Qorv::aVector2* origin, Qorv::aVector2* cellSize, Qorv::aVector2* tracked);
    // Takes the room's map, marker, origin, cell size and tracked point (Init does so first).
    void Rebind(CLogicMap* map, Qorv::aImage* marker, Qorv::aVector2* origin, Qorv::aVector2* cellSize,
                Qorv::aVector2* tracked);
    void LoadCrySound(Qorv::aFileSystem::aOptionsFile& file, Qorv::aResManager* resources, const std::wstring& group);
    void SetState(std::int32_t state);
    void Update(float dt);
    // Walks the path; an empty path only empties the zone.
    void MoveAlong(const CellPath& path);
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);
    void DrawMarker(float alpha) const;

    // The direction sector of an angle from atan2 (y, x), y growing downwards.
    static std::int32_t DirIndex(float angle);

    const CellPos& GetCell() const { return mCell; }
    const CellPos& GetDestination() const { return mDestination; }
    const CellPath& GetZone() const { return mZone; }
    const ItemList& GetRunAnims() const { return mRunAnims; }
    float GetViewRange() const { return mViewRange; }
    bool IsSelected() const { return mSelected; }
    void SetSelected(bool selected) { mSelected = selected; }
    bool WasLinked() const { return mLinked; }
    void ClearLinked() { mLinked = false; }
    void SetHandsUpPoint(const Qorv::aVector2& point) { mHandsUpPoint = point; }
    std::int32_t GetState() const { return mState; }
    bool IsIdle() const { return mState == Idle; }
    bool IsRunning() const { return mState == Running; }
    bool IsWeaponUp() const { return mState == WeaponUp; }
    bool IsHandsUp() const { return mState == HandsUp; }
    std::int32_t GetDirection() const { return mDirection; }
    std::int32_t GetKind() const { return mKind; }
    std::int32_t GetIdleStep() const { return mIdleStep; }
    std::int32_t GetCurrentLookSet() const { return mCurrentLookSet; }
    std::size_t GetLookSetCount() const { return mLookSets.size(); }
    std::int32_t GetPathLength() const { return mPathLength; }

    // The centre of the run animation of the current direction, in room coordinates; (0, 0) without one.
    Qorv::aVector2 GetAnimCentre() const;
    Qorv::aVector2 CellToRoom(const CellPos& cell) const;
    CellPos CellCentrePixel() const;
    bool OwnsItem(const CSpyItem* item) const;

private:
    void UpdateAnimation();
    void UpdateCell();
    void PlaceAtCell();
    void ShowRunAnim(std::int32_t direction);
    void UpdateIdle(float dt);
    void UpdateRunning(float dt);
    void UpdateWeaponUp();
    void EnterIdle();
    void StartLookSetZero();
    void RestAfterLookSequence();
    void SetZoneToReach();
    CSpyItem* ItemAt(const ItemList& list, std::int32_t direction) const;
    CSpyItem* LookItem(std::int32_t set, std::int32_t direction) const;
    void HideLookSet(std::int32_t set);
    void HideAllLooks();
    void ReadList(Qorv::aFileSystem::aOptionsFile& file, const std::wstring& key, CSpyItemManager& items,
                  float zoom, ItemList& out) const;
    static float RandomIdleInterval();

    Qorv::aVector2* mOrigin = nullptr;
    Qorv::aVector2* mCellSize = nullptr;
    Qorv::aVector2* mTracked = nullptr;
    std::int32_t mKind = 0;
    std::int32_t mState = NotStarted;
    CellPos mCell;
    std::int32_t mDirection = NoDir;
    float mViewRange = 60.0f;
    std::int32_t mPathLength = 0;
    float mIdleTimer = 0.0f;
    float mIdleInterval = 0.0f;
    bool mLookReverse = false;
    bool mLookFromMiddle = false;
    Qorv::aVector2 mHandsUpPoint;
    std::int32_t mIdleStep = 0;
    ItemList mRunAnims;
    std::vector<ItemList> mLookSets;
    std::int32_t mCurrentLookSet = 0;
    ItemList mWeaponAnims;
    ItemList mHandsUpAnims;
    std::vector<std::int32_t> mIdleFrames;
    CellPath mZone;
    CellPath mPassedCells;
    Qorv::aVector2 mRenderDelta;
    Qorv::aCurve mWalk;
    float mMoveSpeed = 1.0f;
    bool mSelected = false;
    CellPos mDestination;
    CellPos mLinkArrival;
    bool mLinked = false;
    Qorv::aSound* mCrySound = nullptr;
    Qorv::aImage* mMarker = nullptr;
    CLogicMap* mMap = nullptr;
};

#pragma once
// CHuntTheShotgunMan ("HuntTheShotgunMan"): the chase. On a cell map the player selects one of two
// detectives (Turino, Lamonte) by clicking its cell and sends it by clicking another; the target flees to
// a far cell when a detective comes within its view range on its level, or is sent along a path that comes
// that near. A detective with a clear line of sight raises its weapon and the target its hands; a
// detective within 50 units of the target catches it ("OnPuzzleWin"). The skip sends both detectives to
// the target, which then stays, across links leg by leg. The chase starts over each time the room's media
// are made ready.
// Main thread only.
#include "game/SpyGame/Puzzles/HuntActor.h"
#include "game/SpyGame/Puzzles/LogicMap.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>
#include <vector>

class CHuntTheShotgunMan : public CRoomBase {
public:
    enum PuzzleState : std::int32_t { Playing = 0, Won = 1, Skipped = 2 };
    static constexpr float kCatchDistance = 50.0f;
    static constexpr std::size_t kSightStep = 32; // the pixel line is tested at every 32nd point

    struct LevelRect {
        std::int16_t x = 0;
        std::int16_t y = 0;
        std::uint16_t width = 0;
        std::uint16_t height = 0;
    };

    CHuntTheShotgunMan();
    ~CHuntTheShotgunMan() override;

    static std::wstring GetClassStaticName() { return L"HuntTheShotgunMan"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    void InitAfterResources() override;
    void Enter(CSpyItem* entryItem) override;
    void Leave() override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void ProcessMouse(float dt) override;
    void Draw() override;

    // Whether the straight line between two cells passes no wall: the wall cells on the cell line are
    // tested against the first point and every 32nd point of the line between the two pixel points
    // (relative to the map origin).
    static bool IsLineClear(const CLogicMap& map, const CellPos& from, const CellPos& to, const CellPos& fromPixel,
                            const CellPos& toPixel, const Qorv::aVector2& cellSize);
    // The index of the first level rectangle holding the cell; -1 when none does.
    std::int32_t LevelOf(const CellPos& cell) const;

    std::int32_t GetPuzzleState() const { return mPuzzleState; }
    const CLogicMap& GetMap() const { return mMap; }
    const HuntActor& GetTurino() const { return mTurino; }
    const HuntActor& GetLamonte() const { return mLamonte; }
    const HuntActor& GetTarget() const { return mTarget; }
    bool IsEntered() const { return mEntered; }

private:
    void ReadSettings();
    void InitActors();
    void CheckFlee();
    void Flee();
    bool TryFleeRoute(const CellPath& standing, const CellPath& moving);
    void React();
    bool TestLineOfSight(HuntActor& detective);
    void CheckCatch();
    bool ClickMoves();
    bool MoverNearsTarget(const HuntActor& mover) const;
    CellPath PathTowards(HuntActor& detective, const CellPos& cell);
    void ChaseLinkedDetectives();
    void ShowDynamicPanel(bool show);

    CLogicMap mMap;
    HuntActor mTurino;
    HuntActor mLamonte;
    HuntActor mTarget;
    std::int32_t mPuzzleState = Playing;
    float mReserved = 0.0f;
    Qorv::aVector2 mTracked;
    bool mEntered = false;
    std::vector<LevelRect> mLevels;
    Qorv::aVector2 mOrigin;
    Qorv::aVector2 mCellSize;
    Qorv::aSound* mCatchSound = nullptr;
    Qorv::aImage* mMarker = nullptr;
};

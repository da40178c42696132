#pragma once
// CBoardPuzzle ("BoardPuzzle"): a board of turning circles. The player first puts each circle's missing
// piece from the inventory on its place; then a click on the left or right half of a circle turns it one
// segment one way or the other, and the circles linked to it turn with it by their own angles. Every
// circle's indicator at the home angle solves the board. Main thread only.
#include "game/SpyGame/Puzzles/Rotator2D.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>
#include <string>
#include <vector>

class CBoardPuzzle : public CRoomBase {
public:
    static constexpr std::size_t kMaxCircles = 5;
    static constexpr std::int32_t kNoCircle = 255;
    static constexpr float kHome = 1.570806f;
    static constexpr float kHomeTolerance = 0.0174f;
    static constexpr float kDegrees = 0.0174534f;

    // One circle: a rotator with its three items (body, placed piece, indicator).
    class CCircle : public CRotator2D {
    public:
        ~CCircle() override;
        // Direction from the sign of to − from; the turn lasts the turn time (instant when it is 0 or less).
        void Init(float from, float to, float speed) override;
        void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;

        void Setup(CSpyItem* body, CSpyItem* placed, CSpyItem* indicator, float startAngle);
        // Rectangle, centre, turning centres, indicator half size and radius from the items as they stand.
        void Measure();
        // Advances the turn by t and places the items; t 0 only places them.
        void ApplyStep(float t, const Qorv::aVector2& roomPosition);
        void ResetToHome();
        bool IsAtHome() const;
        void SetPlaced(bool placed);
        bool Owns(const CSpyItem* item) const { return item && (item == body || item == placed); }
        void SetHighlight(bool highlight);

        std::vector<std::wstring> linkNames;
        std::wstring name;
        std::wstring pieceName;
        CSpyItem* body = nullptr;
        CSpyItem* placed = nullptr;
        CSpyItem* indicator = nullptr;
        float startAngle = 0.0f;
        float direction = 1.0f;
        std::int16_t rect[4] = {0, 0, 0, 0}; // x, y, width, height
        bool isPlaced = false;
        float centre[2] = {0.0f, 0.0f};
        float halfSize[2] = {0.0f, 0.0f};
        float angle = 0.0f;
        float radius = 0.0f;
        // Set by the board before each Init: seconds a turn takes and the height the speed is measured by.
        float turnTime = 0.0f;
        float referenceHeight = 0.0f;
    };

    struct Link {
        std::size_t circle = 0;
        float degrees = 0.0f;
    };

    CBoardPuzzle();
    ~CBoardPuzzle() override;

    static std::wstring GetClassStaticName() { return L"BoardPuzzle"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    // Measures the circles again once their pictures have their sizes and places the indicators.
    void InitAfterResources() override;
    void Enter(CSpyItem* entryItem) override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void ProcessMouseWithItem(float dt) override;
    void ProcessMouse(float dt) override;
    void StopSounds() override;

    const std::vector<CCircle>& GetCircles() const { return mCircles; }
    const std::vector<Link>& GetLinks(std::size_t circle) const { return mLinks[circle]; }
    std::int32_t GetPlacedCount() const { return mPlacedCount; }
    bool IsStarted() const { return mStarted; }
    bool IsSolved() const { return mSolved; }

private:
    void ReadCircles();
    void ReadLinks();
    bool PlacePiece(CSpyItem* under, const CSpyItem* held);
    bool StartTurn(CSpyItem* under, std::int32_t mouseX, bool pressed, bool down);
    bool AnyTurning() const;
    void HighlightUnder();

    std::vector<CCircle> mCircles;
    std::vector<Link> mLinks[kMaxCircles];
    float mSegment = 0.0f;
    float mTurnTime = 0.0f;
    std::int32_t mPlacedCount = 0;
    bool mStarted = false;
    bool mSolved = false;
    bool mHeld = false;
    std::int32_t mActiveCircle = kNoCircle;
    Qorv::aSound* mPutSound = nullptr;
    Qorv::aSound* mRotateSound = nullptr;
};

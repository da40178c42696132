#pragma once
// CPatchOfLeaves ("PatchOfLeaves"): with the brush "SHETKA" on the cursor the player sweeps leaves off a
// patch of pale grass. Six contact points (CMultiTouch) each take hold of a leaf and drag it; a dragged
// leaf pushes and turns the leaves it overlaps, released leaves glide and slow down, and no leaf outline
// may leave the work area. When few enough leaves lie on the grass the room runs "OnEndOfPart1".
// Outlines are traced from the leaf images once and cached in the room's folder. Main thread only.
#include "game/SpyGame/Puzzles/LeafPolygonCache.h"
#include "game/SpyGame/Puzzles/MultiTouch.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/util/a_short_rect.h"

#include <array>
#include <functional>
#include <cstdint>
#include <vector>

class CPatchOfLeaves : public CRoomBase {
public:
    using Polygon = std::vector<Qorv::aVector2>;

    struct CSubject {
        virtual ~CSubject() = default;
        virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);
        void Translate(const Qorv::aVector2& v);

        CSpyItem* item = nullptr;
        Polygon polygon;
        std::int32_t id = -1;
        float minX = 0.0f;
        float minY = 0.0f;
        float maxX = 0.0f;
        float maxY = 0.0f;
    };

    struct CInertia {
        virtual ~CInertia() = default;
        virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);

        bool gliding = false;
        Qorv::aVector2 velocity;
        float factor = 0.0f;
    };

    using PointList = std::array<std::int32_t, CMultiTouch::kPoints>;

    CPatchOfLeaves();
    ~CPatchOfLeaves() override;

    static std::wstring GetClassStaticName() { return L"PatchOfLeaves"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    void Enter(CSpyItem* entryItem) override;
    void InitAfterResources() override;
    RoomState Update(float dt, bool busy) override;
    void SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect = nullptr) override;
    void SkipPuzzle() override {}
    void ProcessMouseWithItem(float dt) override;
    void Draw() override;
    void StopSounds() override;

    // Geometry of the outlines (screen pixels, y down; angles counter-clockwise on screen).
    static float PolarAngle(const Qorv::aVector2& p, const Qorv::aVector2& c);
    static void RotatePolygon(Polygon& polygon, const Qorv::aVector2& c, float angle);
    static void UpdateBounds(CSubject& subject);
    static void TranslatePolygon(Polygon& polygon, const Qorv::aVector2& v);
    static bool IsSubjectHeld(const PointList& held, std::int32_t id);
    static bool IsPointInPolygon(const Qorv::aVector2& a, const Polygon& polygon, float rightEdge);
    static float BoundsCoverage(const CSubject& s, const CSubject& t);
    static float SubjectOverlap(const CSubject& s, const CSubject& t);
    static float RightEdge(const Polygon& polygon);
    // The item's rectangle in room coordinates (its screen rectangle before the first reset).
    static Qorv::aShortRect GetRoomRect(const CSpyItem& item);
    bool IsInsideWorkArea(const Polygon& polygon) const;

    // Settings lists: "RRGGBB" strings to opaque colours; "a" or "a/b" (one random value between) to zooms.
    static std::vector<std::uint32_t> ParseColorList(const std::vector<std::wstring>& texts);
    static std::vector<float> ParseZoomList(const std::vector<std::wstring>& texts);

    // The outline of the template's image (unzoomed image pixels).
    static void TraceOutline(CSubject& subject);
    // Thins the raw ray hits: by distance, then drops points on nearly straight runs.
    static Polygon ThinOutline(const Polygon& raw);
    void FitSubjectPolygon(CSubject& subject) const;
    // The cache file of this room's outlines: the room's folder + "Polygones/polygon.data".
    std::wstring GetCachePath() const;

    // Moves the subject when its moved outline stays in the work area; free leaves turn as well.
    void MoveSubject(CSubject& subject, const Qorv::aVector2& delta, const Qorv::aVector2& point, float factor);

    const std::vector<CSubject>& GetSubjects() const { return mSubjects; }
    const std::vector<CSubject>& GetTemplates() const { return mTemplates; }
    const std::vector<CInertia>& GetInertia() const { return mInertia; }
    const std::vector<CSpyItem*>& GetAllLeaves() const { return mAllLeaves; }
    const Polygon& GetWorkArea() const { return mWorkArea; }
    const Polygon& GetPlacementArea() const { return mPlacementArea; }
    const PointList& GetHeld() const { return mHeld; }
    const CMultiTouch& GetBrush() const { return mBrush; }
    bool IsPolygonsReady() const { return mPolygonsReady; }
    bool IsDone() const { return mDone; }
    std::int32_t GetBrushState() const { return mBrushState; }
    float GetMoveCoefficient() const { return mMoveKoef; }
    float GetTurnCoefficient() const { return mTurnKoef; }
    float GetGlideCoefficient() const { return mGlideKoef; }
    const Qorv::aVector2& GetBrushOffset() const { return mBrushOffset; }
    // Leaves (not "Q50") whose room rectangle overlaps the grass.
    std::int32_t CountLeavesOnGrass() const;
    // The end test's count: live subjects less 2, less one for each subject after the first (not "Q50")
    // that lies off the grass. The sweeping ends once it is at most "LimLeaves".
    std::int32_t EndCount() const;

private:
    void MakeClones();
    void ReadSettings();
    Polygon ReadArea(const std::wstring& itemPrefix, const std::wstring& key);
    void ApplyColorsAndZooms();
    void ApplyToLeafAndClones(const std::wstring& baseName, std::size_t valueCount,
                              const std::function<void(CSpyItem&, std::size_t)>& apply);
    void ScatterLeaves();
    void PlaceLeaf(CSpyItem& item, float minX, float minY, float maxY);
    // Outlines for the templates (cache or trace), then fitted to the live subjects; false while a leaf
    // image is not ready yet (the room's pictures not loaded), and for good (logged once a reset) when a
    // leaf's main object is no picture. Once the pictures are loaded, a leaf without a picture or of no
    // size gets no outline and the others go on.
    bool PrepareOutlines();
    enum class OutlineCache { Missing, Read, Refused };
    OutlineCache ReadOutlineCache(std::vector<LeafOutline>& outlines);
    void WriteOutlineCache(const std::vector<LeafOutline>& outlines);
    void TakeHold();
    void StepDust();
    void DragHeldLeaves(std::vector<std::int32_t>& moved, bool& nothingMoved);
    void PushOverlapped(std::int32_t s, const Qorv::aVector2& delta, const Qorv::aVector2& position,
                        std::vector<std::int32_t>& moved);
    void Glide(const std::vector<std::int32_t>& moved);
    void TestEnd();
    void TurnSubject(CSubject& subject, const Qorv::aVector2& delta, const Qorv::aVector2& point, float factor,
                     float oldMinX, float oldMinY, float oldMaxX, float oldMaxY);
    void ReleaseAll();
    void SanitizeRestored();

    std::vector<CInertia> mInertia;
    std::vector<CSubject> mSubjects;
    std::vector<CSubject> mTemplates;
    std::vector<CSpyItem*> mBaseLeaves;
    std::vector<CSpyItem*> mAllLeaves;
    bool mPolygonsReady = false;
    bool mNoPictureLogged = false;
    float mMoveKoef = 2.0f;
    float mTurnKoef = 4.0f;
    float mGlideKoef = 0.95f;
    bool mDone = false;
    std::int32_t mLimLeaves = 0;
    CMultiTouch mBrush;
    PointList mLastX{};
    PointList mLastY{};
    PointList mHeld{};
    Polygon mWorkArea;
    Polygon mPlacementArea;
    float mWorkRight = 0.0f;
    float mPlacementRight = 0.0f;
    CHoldSound mCleaning;
    CSpyItem* mDust = nullptr;
    CSpyItem* mGrass = nullptr;
    std::int32_t mBrushState = 0;
    Qorv::aVector2 mBrushOffset;
};

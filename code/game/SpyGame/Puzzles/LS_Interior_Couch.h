#pragma once
// CLS_Interior_Couch ("LS_Interior_Couch"): with the grabber on the cursor the player grips an item by its
// mask and drags the mouse down; item and mask slide from the place and size of hidden start items to
// their own while a shadow fades out. At the end the grabber leaves the cursor and "OnDragComplete" runs.
// A release keeps the item where it stands. Main thread only.
#include "game/SpyGame/Puzzles/PuzzleDrag.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv_base/math/a_interpolator.h"

#include <cstdint>

class CLS_Interior_Couch : public CRoomBase {
public:
    using DragPos = PlaceAndScale;
    // Mouse pixels of downward motion for the whole pull.
    static constexpr float kPullPixels = 100.0f;

    CLS_Interior_Couch();
    ~CLS_Interior_Couch() override;

    static std::wstring GetClassStaticName() { return L"LS_Interior_Couch"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void InitAfterResources() override;
    RoomState Update(float dt, bool busy) override;
    void DrawHeldItem() override;
    void SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect = nullptr) override;
    void SkipPuzzle() override;
    void ProcessMouseWithItem(float dt) override;
    void StopSounds() override;

    float GetPullPos() const { return m_pullPos; }
    bool IsDragging() const { return m_dragging; }

private:
    void LoadSettings(Qorv::aFileSystem::aOptionsFile& ini);
    void ApplyPosition(float p);
    void ShowPull();
    bool TryStartDrag();
    void UpdateDrag(float dt);
    void CompletePull();
    bool HoldsGrabber() const;
    void DrawPush(const Qorv::aVector2& at);

    std::wstring m_grabItemName;
    CSpyItem* m_grabItemPush = nullptr;
    CSpyItem* m_moveItem = nullptr;
    CSpyItem* m_moveItemMask = nullptr;
    CSpyItem* m_shadow = nullptr;
    Qorv::aSound* m_clickSound = nullptr;
    Qorv::aSound* m_moveSound = nullptr;
    Qorv::Math::aInterpolator<DragPos, 0> m_itemCurve{Qorv::Math::IT_LINEAR, 1.0f};
    Qorv::Math::aInterpolator<DragPos, 0> m_maskCurve{Qorv::Math::IT_LINEAR, 1.0f};
    CHoldSound m_holdSound;
    float m_pullPos = 0.0f;
    bool m_dragging = false;
    std::int32_t m_lastMouseX = 0;
    std::int32_t m_lastMouseY = 0;
    bool m_curvesReady = false; // both curves have their ends
};

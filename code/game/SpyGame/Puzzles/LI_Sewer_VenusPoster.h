#pragma once
// CLI_Sewer_VenusPoster ("LI_Sewer_VenusPoster"): a poster held by drag handles. With the hand pick on the
// cursor the player grips a handle and works it up and down; every bit of a handle's travel counts, and a
// handle whose count is full drops away. With every handle done the poster falls along accelerating
// place, size and angle curves and "OnWin" runs. The skip starts the fall. Main thread only.
#include "game/SpyGame/Puzzles/ItemFader.h"
#include "game/SpyGame/Puzzles/PuzzleDrag.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv_base/math/a_interpolator.h"

#include <cstdint>
#include <vector>

class CSpyItemManager;

class CLI_Sewer_VenusPoster : public CRoomBase {
public:
    using DragPos = PlaceAndScale;

    // One drag handle: vertical mouse motion slides its stick between two places; all travel adds up.
    class DragItem {
    public:
        // Mouse gain of a move: the stick moves h x (-dy / L) x dt x kGain of its path.
        static constexpr float kGain = 35.0f;

        DragItem();
        // Reads the handle's keys from the settings' current section; false (logged) when the handle
        // cannot work: a missing item, "Iterations" not above 0 or a path of no length.
        bool Setup(Qorv::aFileSystem::aOptionsFile& ini, CSpyItemManager& items, CRoomBase& room);
        void StartDrag();
        // Applies the mouse motion since the last applied move; true when the progress is complete.
        bool Update(float dt, bool initial);
        void Finish();
        // Items bound and a path of some length (a handle read from a save waits for its settings).
        bool IsBuilt();
        void Serialize(Qorv::aSerialize::aSerializeUnit& unit);

        CSpyItem* m_stick = nullptr;
        CSpyItem* m_aniCount = nullptr;
        CSpyItem* m_pickMask = nullptr;
        float m_progress = 0.0f;
        float m_pos = 0.5f;
        float m_progressPerMove = 1.0f;
        std::int32_t m_lastMouseX = 0;
        std::int32_t m_lastMouseY = 0;
        Qorv::Math::aInterpolator<Qorv::aVector2> m_path{Qorv::Math::IT_LINEAR, 1.0f};
        Qorv::Math::aInterpolator<Qorv::aVector2> m_shift{Qorv::Math::IT_LINEAR, 1.0f};
        Qorv::Math::aInterpolator<float, 0> m_hardness{Qorv::Math::IT_LINEAR, 1.0f};
        CItemFader m_arrow;

    private:
        void PlaceItems();
    };

    CLI_Sewer_VenusPoster();
    ~CLI_Sewer_VenusPoster() override;

    static std::wstring GetClassStaticName() { return L"LI_Sewer_VenusPoster"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void InitAfterResources() override;
    RoomState Update(float dt, bool busy) override;
    void DrawHeldItem() override;
    void SkipPuzzle() override;
    void ProcessMouseWithItem(float dt) override;
    void StopSounds() override;

    bool IsSolved() const { return m_solved; }
    bool IsFinished() const { return m_finished; }
    std::int32_t GetDragIndex() const { return m_dragIndex; }
    float GetFallProgress() const { return m_fallProgress; }
    const std::vector<DragItem>& GetDragItems() const { return m_dragItems; }

private:
    void LoadSettings(Qorv::aFileSystem::aOptionsFile& ini);
    void CheckAllDone();
    void SerializeDragItems(Qorv::aSerialize::aSerializeUnit& unit);
    void UpdateDrag(float dt);
    void EndDrag();
    void CompleteHandle(DragItem& handle);
    void UpdateFall(float dt);
    void HideFinishedCounts();
    // Shows the handles and the poster as their saved or kept state says; the handle keptDrag (when there is
    // one) stays dragged, any other drag ends.
    void ShowState(std::int32_t keptDrag = -1);
    bool HoldsHandPick() const;

    std::vector<DragItem> m_dragItems;
    std::int32_t m_dragIndex = -1;
    bool m_solved = false;
    bool m_finished = false;
    float m_fallProgress = 0.0f;
    float m_fallSpeed = 1.0f;
    Qorv::Math::aInterpolator<DragPos, 0> m_fall{Qorv::Math::IT_LINEAR, 1.0f};
    Qorv::Math::aInterpolator<float, 0> m_rotation{Qorv::Math::IT_LINEAR, 1.0f};
    CSpyItem* m_poster = nullptr;
    CSpyItem* m_posterDrop = nullptr;
    CSpyItem* m_handPickClick = nullptr;
    CSpyItem* m_handPick = nullptr;
    CSpyItem* m_bible = nullptr;
    CSpyItem* m_countL = nullptr;
    CSpyItem* m_countR = nullptr;
    bool m_fallReady = false; // the fall's items and curve are bound
    CHoldSound m_holdSound;
};

#pragma once
// CWaterStopCock ("WaterStopCock"): a stop-cock driven by a train of five cogs. The player puts the carried
// cogs on their slots (a right or a wrong one; a cog on the train can be taken off or exchanged); with the
// four right, the room sets the fifth and locks the train, and the water key answers. The script then
// starts and stops the rotation: every cog and the key turn by the rotator's step times their slot's
// Factor and Dir. Main thread only.
#include "game/SpyGame/Puzzles/Rotator2D.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

class CWaterStopCock : public CRoomBase {
public:
    static constexpr std::int32_t kComplete = 5;

    struct StopCockSlot {
        CSpyItem* placedCog = nullptr;
        CSpyItem* sourceItem = nullptr;
        std::wstring rightCog;
        float factor = 1.0f;
        float dir = 1.0f;
    };

    CWaterStopCock();
    ~CWaterStopCock() override;

    static std::wstring GetClassStaticName() { return L"WaterStopCock"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    // Correct count 1, the rotator, the slots and settings afresh; the cog items are not moved, hidden or
    // unlocked (the script and the saved items decide where they are).
    void Reset(bool full) override;
    void InitAfterResources() override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void RunUserFuncFromCode(const std::wstring& functionName) override;
    void ProcessMouseWithItem(float dt) override;
    void ProcessMouse(float dt) override;
    void StopSounds() override;

    std::int32_t GetCorrectCount() const { return mCorrectCount; }
    bool IsRotating() const { return mRotating; }
    const std::map<std::wstring, StopCockSlot>& GetSlots() const { return mSlots; }

private:
    void ReadSlots();
    bool PutCog(CSpyItem* under, CSpyItem* held);
    void TakeCog(CSpyItem* cog);
    void PlaceCog(CSpyItem* cog, const Qorv::aVector2& centre);
    void CompleteTrain();
    void PlaceAtOrigin(CSpyItem* item);
    CSpyItem* RoomCog(const std::wstring& name) const;
    static void SerializeSlot(Qorv::aSerialize::aSerializeUnit& unit, StopCockSlot& slot);

    std::int32_t mCorrectCount = 1;
    CRotator2D mRotator;
    bool mRotating = false;
    CSpyItem* mSpareItem = nullptr;
    std::array<CSpyItem*, 5> mCogs{}; // COG5, COG4, COG3, COG2, COG1
    CSpyItem* mWaterKey = nullptr;
    std::map<std::wstring, StopCockSlot> mSlots;
    Qorv::aSound* mPutSound = nullptr;
    Qorv::aSound* mGetSound = nullptr;
    Qorv::aSound* mRotateSound = nullptr;
};

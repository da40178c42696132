#pragma once
// CJacintaRoom_Chest_Puzzle ("JacintaRoom_Chest_Puzzle"): a chest lock of two rows of disks. A top disk,
// turned in quarter turns by its video (15 frames each) with a wooden key in place, adds its colour step
// to the mixed colour of the current front disk on each of the first three turns and clears it on the
// fourth. A front disk whose mixed colour equals its shuffled target colour plays its colour-key
// animation and unlocks; the key put into it and a press open it. All front disks open runs
// "OnOpenChest". Keys are inventory items of the group "KEYS"; held, they show a top-row or a front-row
// variant of themselves. At most six disks. Main thread only.
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/util/a_play_progress.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Qorv {
class aSound;
}

class CJacintaRoom_Chest_Puzzle : public CRoomBase {
public:
    // Every disk plays its own copy of the turning sound.
    static constexpr std::size_t kMaxDisks = 6;
    static constexpr std::int32_t kQuarterFrames = 15;
    static constexpr std::int32_t kFullTurnFrames = 60;

    struct TopDisk {
        CSpyItem* disk = nullptr;
        CSpyItem* key = nullptr;
        std::uint32_t delta = 0;
        std::uint32_t mask = 0;
        CSpyItem* placedKey = nullptr;
        bool keyPlaced = false;
        bool turning = false;
        std::int32_t reserved = 0;
        std::int32_t frameTarget = kQuarterFrames;
        Qorv::aVector2 keyOffset;
        std::int32_t index = 0;
    };

    struct FrontDisk {
        CSpyItem* disk = nullptr;
        CSpyItem* key = nullptr;
        CSpyItem* colorKey = nullptr;
        CSpyItem* piece = nullptr;
        CSpyItem* placedKey = nullptr;
        bool keyShown = false;
        bool keyPlaced = false;
        bool colorMatching = false;
        bool unlocked = false;
        bool closed = true;
        bool opening = false;
        std::uint32_t mixedColor = 0xFF000000u;
        Qorv::aVector2 keyOffset;
        std::int32_t index = 0;
        // The colour key's flash and the piece's opening; a looping one ends at the end of its run.
        Qorv::aPlayEndWait colorKeyWait;
        Qorv::aPlayEndWait pieceWait;
    };

    // Queued by a finished quarter turn: kind 1 adds the value, kind 2 masks with it.
    enum ChangeKind : std::int32_t { kAddColor = 1, kMaskColor = 2 };
    using ColorChange = std::pair<std::int32_t, std::uint32_t>;

    CJacintaRoom_Chest_Puzzle();
    ~CJacintaRoom_Chest_Puzzle() override;

    static std::wstring GetClassStaticName() { return L"JacintaRoom_Chest_Puzzle"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void SetHeldItem(CSpyItem* item) override;
    void SkipPuzzle() override;
    void ProcessMouseWithItem(float dt) override;
    void ProcessMouse(float dt) override;
    void StopSounds() override;

    // Each byte of the colour plus the matching byte of the step, stopping at 255 (no carry).
    static std::uint32_t AddColorBytes(std::uint32_t color, std::uint32_t step);
    // Moves every colour off its place: position i swaps with i + 1 + rand() mod (n - 1 - i).
    static void ShuffleColors(std::vector<std::uint32_t>& colors);

    const std::vector<std::uint32_t>& GetColors() const { return mColors; }
    const std::map<std::wstring, TopDisk>& GetTopDisks() const { return mTopDisks; }
    const std::vector<FrontDisk>& GetFrontDisks() const { return mFrontDisks; }
    std::int32_t GetCurrentFrontDisk() const { return mCurrentFrontDisk; }
    const std::list<ColorChange>& GetPendingChanges() const { return mPendingChanges; }
    float GetPullDistance() const { return mPullDistance; }
    bool IsOpen() const { return mOpen; }
    std::int32_t GetOpenedCount() const { return mOpenedCount; }
    CSpyItem* GetHeldKey() const { return mHeldKey; }
    std::int32_t GetCursorVariant() const { return mCursorVariant; }
    // The turning sound of that disk number, or null past the six copies.
    Qorv::aSound* DiskSound(std::int32_t index) const;

protected:
    // One frame's pending colour changes applied to the current front disk, oldest first.
    void ApplyColorChanges();
    std::list<ColorChange> mPendingChanges;

private:
    // The pieces of a "SETUP" key (none without the section or the key).
    std::vector<std::wstring> ReadSetupList(const wchar_t* key);
    void ReadTopDisks();
    void ReadFrontDisks();
    void ReadColors();
    // The next disk number, or -1 (logged) when the chest already has six disks.
    std::int32_t TakeDiskNumber(const std::wstring& section);
    // The room's item of that name when it has one, else null.
    CSpyItem* ItemIfAny(const std::wstring& name);
    // The item under the cursor is the disk's mask "#M_<disk name>".
    bool IsDiskMaskUnderCursor(const CSpyItem* disk);
    // The held item is the variant the disk's key slot takes ("<key item name>_CUR").
    bool HeldFitsKeySlot(const CSpyItem* key) const;
    void PlaceHeldKey(CSpyItem*& placedKey, bool& keyPlaced, CSpyItem* key);
    // The key of a disk back onto the cursor.
    void PullKey(CSpyItem*& placedKey, bool& keyPlaced, CSpyItem* key, Qorv::aVector2& keyOffset);
    bool IsPulledFar() const;
    void UpdateDrag();
    void UpdateCursorVariant();
    void UpdateTopDisks(float dt);
    void UpdateMatch(float dt);
    void UpdateFrontDisks(float dt);
    void OpenFrontDisk(std::size_t index);
    void StartDiskSound(std::int32_t index);
    void StopDiskSound(std::int32_t index);
    void ShowRestFrames();

    std::vector<std::uint32_t> mColors;
    std::map<std::wstring, TopDisk> mTopDisks;
    bool mDragging = false;
    std::wstring mDraggedTopDisk;
    Qorv::aVector2 mPressPosition;
    std::vector<FrontDisk> mFrontDisks;
    std::int32_t mCurrentFrontDisk = 0;
    std::int32_t mDraggedFrontDisk = -1;
    float mPullDistance = 15.0f;
    bool mOpen = false;
    std::int32_t mOpenedCount = 0;
    bool mSolving = false;
    Qorv::aSound* mKeyPutSound = nullptr;
    Qorv::aSound* mKeyGetSound = nullptr;
    std::array<std::unique_ptr<Qorv::aSound>, kMaxDisks> mDiskSounds;
    CSpyItem* mHeldKey = nullptr;
    std::int32_t mCursorVariant = -1;
    std::int32_t mDiskCount = 0;
};

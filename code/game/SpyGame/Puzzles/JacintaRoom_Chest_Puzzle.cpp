/*
 * Runs a chest lock made of two rows of disks that take keys. A click on a keyed top disk turns it
 * a quarter, and the finished turn queues a colour change for the mix of the current front disk.
 * When the mix equals that disk's own colour, its key slot unlocks, and a click on the key placed
 * there opens it and makes the next one current. Reset relies on the disk and colour lists that
 * AfterLoadInit reads. The mouse handlers place keys and begin drags, and Update finishes the
 * drags, turns, mixing and opening in a fixed order.
 */
#include "game/SpyGame/Puzzles/JacintaRoom_Chest_Puzzle.h"

#include "game/SpyGame/Investigation/Inventory.h"
#include "game/SpyGame/Items/Objects/SpyObjVideo.h"
#include "game/SpyGame/Items/ScrAdapter.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/util/a_random.h"
#include "qorv/util/a_text_utils.h"
#include "qorv/video/a_theora_video.h"

#include <cmath>

SPY_REGISTER_ROOM_CLASS(CJacintaRoom_Chest_Puzzle);

namespace {

constexpr wchar_t kChestSetup[] = L"SETUP";
constexpr wchar_t kChestDelimiters[] = L", ";
constexpr wchar_t kTopKeysArea[] = L"#M_TOP_KEYS";
// The empty mix: the top byte is full and the three colour bytes are zero. ApplyColorChanges also
// tests for it to decide when the colour key is shown white.
constexpr std::uint32_t kResetColor = 0xFF000000u;

std::int32_t ChestLeftButtonState()
{
    // Without an application or an input server the button reads as up, which UpdateDrag takes as
    // a release.
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    const Qorv::aInputServer* input = app ? app->GetInputServer() : nullptr;
    return input ? input->GetMouseButtonState(0) : Qorv::aInputServer::STATE_UP;
}

bool IsButtonDown(std::int32_t state)
{
    // The press state counts as down too, so a drag begun by the press itself is not taken for a
    // release in the same frame.
    return state == Qorv::aInputServer::STATE_PRESSED || state == Qorv::aInputServer::STATE_HELD;
}

Qorv::aTheoraVideo* VideoOf(const CSpyItem* item)
{
    const CSpyObjVideo* object = item ? item->GetVideoObject() : nullptr;
    return object ? object->GetVideo() : nullptr;
}

Qorv::aVector2 OffsetOf(const CSpyItem* item)
{
    const auto adapter = item ? item->GetScrAdapter() : nullptr;
    return adapter ? adapter->GetObjectOffset() : Qorv::aVector2();
}

void SetVisibleIf(CSpyItem* item, bool visible)
{
    if (item) item->SetVisible(visible);
}

void SerializeColor(Qorv::aSerialize::aSerializeUnit& unit, std::uint32_t& color)
{
    unit.SerializeBytes(&color, 4);
}

void SerializeOffset(Qorv::aSerialize::aSerializeUnit& unit, Qorv::aVector2& offset)
{
    SerializeFourBytes(unit, offset.x);
    SerializeFourBytes(unit, offset.y);
}

void SerializeTopDisk(Qorv::aSerialize::aSerializeUnit& unit, CJacintaRoom_Chest_Puzzle::TopDisk& disk)
{
    // The same calls read and write, so their order is the save layout: moving or inserting one
    // makes existing saves load into the wrong fields. The disk's name is not part of the record;
    // Serialize stores it in front as the map key.
    SerializeSpyItemRef(unit, disk.disk);
    SerializeSpyItemRef(unit, disk.key);
    SerializeColor(unit, disk.delta);
    SerializeColor(unit, disk.mask);
    SerializeSpyItemRef(unit, disk.placedKey);
    SerializePuzzleFlag(unit, disk.keyPlaced);
    SerializePuzzleFlag(unit, disk.turning);
    unit.SerializeInt(disk.reserved);
    unit.SerializeInt(disk.frameTarget);
    SerializeOffset(unit, disk.keyOffset);
    unit.SerializeInt(disk.index);
}

void SerializeFrontDisk(Qorv::aSerialize::aSerializeUnit& unit, CJacintaRoom_Chest_Puzzle::FrontDisk& disk)
{
    // As with the top disks, this order is the save layout. The two waits, colorKeyWait and
    // pieceWait, are not part of it.
    for (CSpyItem** item : {&disk.disk, &disk.key, &disk.colorKey, &disk.piece, &disk.placedKey})
        SerializeSpyItemRef(unit, *item);
    for (bool* flag : {&disk.keyShown, &disk.keyPlaced, &disk.colorMatching, &disk.unlocked, &disk.closed, &disk.opening})
        SerializePuzzleFlag(unit, *flag);
    SerializeColor(unit, disk.mixedColor);
    SerializeOffset(unit, disk.keyOffset);
    unit.SerializeInt(disk.index);
}

// A key's cursor variant ("<key>T_CUR", "<key>F_CUR") stands for the key of the "KEYS" group it shows;
// null for any other item.
CSpyItem* KeyOfVariant(const CRoomBase& room, const CSpyItem* held)
{
    constexpr std::size_t kSuffix = 5;
    const CRoomsManager* rooms = room.GetRoomsManager();
    if (!held || !rooms || held->GetGroup() == L"KEYS") return nullptr;
    const std::wstring& name = held->GetName();
    // A name no longer than the suffix has no key name in front of it, and taking the suffix from
    // a shorter one would start before the string. A name of 8 characters leaves a key name of 3.
    if (name.size() <= kSuffix) return nullptr;
    const std::wstring suffix = name.substr(name.size() - kSuffix);
    if (suffix != L"T_CUR" && suffix != L"F_CUR") return nullptr;
    const std::wstring keyName = name.substr(0, name.size() - kSuffix);
    // All rooms are searched, because the key item need not belong to the room that owns its
    // cursor variants.
    for (const auto& [roomName, other] : rooms->GetRooms()) {
        CSpyItem* key = other && other->HasItem(keyName) ? other->GetItem(keyName) : nullptr;
        if (key && key->GetGroup() == L"KEYS") return key;
    }
    return nullptr;
}

} // namespace

CJacintaRoom_Chest_Puzzle::CJacintaRoom_Chest_Puzzle() = default;
CJacintaRoom_Chest_Puzzle::~CJacintaRoom_Chest_Puzzle() = default;

// Adds the four bytes separately and stops each at FF, so a full byte never carries into its
// neighbour: 0xFF0000F0 plus 0x00000020 gives 0xFF0000FF, not 0xFF000110.
std::uint32_t CJacintaRoom_Chest_Puzzle::AddColorBytes(std::uint32_t color, std::uint32_t step)
{
    std::uint32_t result = 0;
    for (unsigned shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sum = ((color >> shift) & 0xFFu) + ((step >> shift) & 0xFFu);
        result |= (sum > 0xFFu ? 0xFFu : sum) << shift;
    }
    return result;
}

void CJacintaRoom_Chest_Puzzle::ShuffleColors(std::vector<std::uint32_t>& colors)
{
    const std::size_t n = colors.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The partner is always a later entry, never the entry itself, so no entry ends at its
        // starting position. With three colours, entry 0 swaps with 1 or 2 and entry 1 then swaps
        // with 2. Lists of none or one skip the loop.
        const std::size_t other = i + 1 + static_cast<std::size_t>(Qorv::Rand()) % (n - 1 - i);
        std::swap(colors[i], colors[other]);
    }
}

// ---- Set-up ---------------------------------------------------------------------------------------------

void CJacintaRoom_Chest_Puzzle::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mTopDisks.clear();
    mFrontDisks.clear();
    mColors.clear();
    // Both disk lists draw their numbers from this one counter, so it has to be cleared before the
    // first of them is read.
    mDiskCount = 0;
    ReadTopDisks();
    ReadFrontDisks();
    ReadColors();
    // With no colours configured, every front disk gets this single full value as its target.
    if (mColors.empty()) mColors.push_back(0xFFFFFFFFu);
    mKeyPutSound = GetSound(L"jprc_woodkey_put");
    mKeyGetSound = GetSound(L"jprc_woodkey_get");
    Qorv::aSound* rotate = GetSound(L"jprc_disk_rotate");
    // Each disk number owns a copy of the sound, so stopping one disk leaves another disk's sound
    // running.
    for (auto& sound : mDiskSounds)
        sound = rotate ? std::make_unique<Qorv::aSound>(*rotate) : nullptr;
}

CSpyItem* CJacintaRoom_Chest_Puzzle::ItemIfAny(const std::wstring& name)
{
    return HasItem(name) ? GetItem(name) : nullptr;
}

// Hands out the index into mDiskSounds. Top disks are read first, so with three of them the front
// disks start at 3. On -1 the caller leaves the disk out, which keeps every stored index below
// kMaxDisks.
std::int32_t CJacintaRoom_Chest_Puzzle::TakeDiskNumber(const std::wstring& section)
{
    if (static_cast<std::size_t>(mDiskCount) >= kMaxDisks) {
        LogPuzzleError(*this, L"CJacintaRoom_Chest_Puzzle::AfterLoadInit",
                       L"disk " + section + L" is one more than the six disks the chest has; left out");
        return -1;
    }
    return mDiskCount++;
}

std::vector<std::wstring> CJacintaRoom_Chest_Puzzle::ReadSetupList(const wchar_t* key)
{
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomExtIni();
    std::vector<std::wstring> list;
    if (ini.SetCurrentSection(kChestSetup)) ReadCommaListKey(ini, key, list, kChestDelimiters);
    return list;
}

namespace {

// The item of that name when the room has one; otherwise the field keeps what it held.
void TakeItemIfAny(CJacintaRoom_Chest_Puzzle& room, CSpyItem*& field, const std::wstring& name)
{
    if (room.HasItem(name)) field = room.GetItem(name);
}

} // namespace

// One working record serves every entry: an item the room lacks keeps the entry before it's item. Names
// without a section are skipped.
void CJacintaRoom_Chest_Puzzle::ReadTopDisks()
{
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomExtIni();
    TopDisk disk;
    for (const std::wstring& name : ReadSetupList(L"DisksTop")) {
        if (!ini.SetCurrentSection(name)) continue;
        TakeItemIfAny(*this, disk.disk, ini.GetValue(L"Disk"));
        TakeItemIfAny(*this, disk.key, ini.GetValue(L"Key"));
        disk.delta = Qorv::HexStringToULong(ini.GetValue(L"Delta"));
        // The forced top byte makes masking leave the mix's own top byte alone. UpdateMatch
        // compares whole 32-bit values, so that byte must stay equal to the target's. A configured
        // 00FF0000 becomes 0xFFFF0000.
        disk.mask = Qorv::HexStringToULong(ini.GetValue(L"Mask")) | 0xFF000000u;
        disk.index = TakeDiskNumber(name);
        if (disk.index >= 0) mTopDisks[name] = disk;
    }
}

void CJacintaRoom_Chest_Puzzle::ReadFrontDisks()
{
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomExtIni();
    FrontDisk disk;
    for (const std::wstring& name : ReadSetupList(L"DisksFront")) {
        if (!ini.SetCurrentSection(name)) continue;
        TakeItemIfAny(*this, disk.disk, ini.GetValue(L"Disk"));
        TakeItemIfAny(*this, disk.key, ini.GetValue(L"Key"));
        TakeItemIfAny(*this, disk.placedKey, ini.GetValue(L"Mem"));
        TakeItemIfAny(*this, disk.colorKey, ini.GetValue(L"ColorKey"));
        TakeItemIfAny(*this, disk.piece, ini.GetValue(L"Piece"));
        disk.index = TakeDiskNumber(name);
        // The list order is the opening order: mCurrentFrontDisk counts positions in this vector,
        // while disk.index only selects the sound.
        if (disk.index >= 0) mFrontDisks.push_back(disk);
    }
}

void CJacintaRoom_Chest_Puzzle::ReadColors()
{
    // A six-digit value gets the same full top byte as the mix, for example 00FF00 becomes
    // 0xFF00FF00; without it the two could never compare equal.
    for (const std::wstring& value : ReadSetupList(L"ColorKeys"))
        mColors.push_back(Qorv::HexStringToULong(value) + 0xFF000000u);
}

void CJacintaRoom_Chest_Puzzle::Reset(bool full)
{
    CRoomBase::Reset(full);
    mDragging = false;
    for (auto& [name, disk] : mTopDisks) {
        if (disk.key) {
            disk.keyOffset = OffsetOf(disk.key);
            disk.key->SetVisible(false);
        }
        disk.keyPlaced = false;
        disk.turning = false;
    }
    // A copy is shuffled, so mColors keeps the configured list for the next reset.
    std::vector<std::uint32_t> colors = mColors;
    ShuffleColors(colors);
    std::size_t k = 0;
    for (FrontDisk& disk : mFrontDisks) {
        if (disk.colorKey && disk.disk) GetItems().MoveItemAfter(disk.colorKey, disk.disk, true);
        if (disk.disk && !colors.empty()) {
            // The disk item's own colour is the target; UpdateMatch reads it back with GetColor,
            // so nothing else may recolour the disk.
            disk.disk->SetColor(colors[k], false);
            // When there are fewer colours than disks, the last one repeats: two colours over
            // three disks give entries 0, 1 and 1.
            if (k + 1 < colors.size()) ++k;
        }
        if (disk.key) {
            disk.keyOffset = OffsetOf(disk.key);
            disk.key->SetVisible(false);
        }
        if (disk.colorKey) {
            disk.mixedColor = kResetColor;
            disk.colorKey->RestartAnimation(false);
            // The animation stays paused at its start until UpdateMatch finds the right mix and
            // lets it run.
            disk.colorKey->SetAnimPause(true, false, true);
        }
        disk.keyShown = disk.keyPlaced = disk.colorMatching = disk.unlocked = false;
        disk.closed = true;
        disk.opening = false;
        disk.colorKeyWait.Cancel();
        disk.pieceWait.Cancel();
    }
    mCurrentFrontDisk = 0;
    mDraggedFrontDisk = -1;
    mDraggedTopDisk.clear();
    mPendingChanges.clear();
    if (GetRoomExtIni().HasSectionKey(kChestSetup, L"LengthLim"))
        mPullDistance = GetRoomExtIni().GetFloat(kChestSetup, L"LengthLim", mPullDistance);
    mOpen = false;
    mOpenedCount = 0;
    mSolving = false;
    mHeldKey = nullptr;
    mCursorVariant = -1;
    // The base reset started the disk videos again; the disks keep their quarter.
    ShowRestFrames();
}

// ---- Sounds ---------------------------------------------------------------------------------------------

Qorv::aSound* CJacintaRoom_Chest_Puzzle::DiskSound(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= kMaxDisks) return nullptr;
    return mDiskSounds[static_cast<std::size_t>(index)].get();
}

void CJacintaRoom_Chest_Puzzle::StartDiskSound(std::int32_t index)
{
    PlaySoundLooped(DiskSound(index));
}

void CJacintaRoom_Chest_Puzzle::StopDiskSound(std::int32_t index)
{
    Qorv::aSound* sound = DiskSound(index);
    if (sound && sound->IsPlaying()) sound->Stop();
}

void CJacintaRoom_Chest_Puzzle::StopSounds()
{
    CRoomBase::StopSounds();
    // These sounds are copies owned by this class, so they are stopped here in addition to what
    // the base stops.
    for (std::int32_t index = static_cast<std::int32_t>(kMaxDisks) - 1; index >= 0; --index)
        StopDiskSound(index);
}

// ---- Keys and the cursor ----------------------------------------------------------------------------------

void CJacintaRoom_Chest_Puzzle::SetHeldItem(CSpyItem* item)
{
    if (item) {
        // Only an item of the "KEYS" group becomes the remembered key. A cursor variant put on the
        // cursor leaves mHeldKey pointing at the real key.
        if (item->GetGroup() == L"KEYS") mHeldKey = item;
        CRoomBase::SetHeldItem(item);
        return;
    }
    // A key that leaves the cursor other than into a disk goes back to the inventory.
    if (mHeldKey) {
        if (CPersonage* personage = GetCurrentPersonage()) personage->GetInventory().AddItem(mHeldKey, true, true);
        mCursorVariant = -1;
    }
    mHeldKey = nullptr;
    CRoomBase::SetHeldItem(nullptr);
}

bool CJacintaRoom_Chest_Puzzle::IsDiskMaskUnderCursor(const CSpyItem* disk)
{
    const CSpyItem* under = GetFocusedItem();
    // The match goes by name to the disk's mask item: disk "D1" is hit when "#M_D1" has the focus.
    return disk && under && under->NameEquals(L"#M_" + disk->GetName());
}

bool CJacintaRoom_Chest_Puzzle::HeldFitsKeySlot(const CSpyItem* key) const
{
    const CSpyItem* held = GetHeldItem();
    // Slot keys are named so that they fit one variant only: a slot key "AT" accepts "AT_CUR",
    // which is the top-row variant of the held key "A". The front-row variant "AF_CUR" does not
    // fit it.
    return key && held && held->NameEquals(key->GetName() + L"_CUR");
}

// Moves the remembered key from the cursor into a slot. The slot shows its own item, key, while
// placedKey records which key PullKey has to give back.
void CJacintaRoom_Chest_Puzzle::PlaceHeldKey(CSpyItem*& placedKey, bool& keyPlaced, CSpyItem* key)
{
    placedKey = mHeldKey;
    // The base version is called on purpose: this class's own SetHeldItem(nullptr) would return
    // the key to the inventory although it now sits in the disk.
    CRoomBase::SetHeldItem(nullptr);
    key->SetVisible(true);
    keyPlaced = true;
    PlaySoundOnce(mKeyPutSound);
    mHeldKey = nullptr;
    // -1 means that no variant is on the cursor, so UpdateCursorVariant chooses one for the next
    // held key wherever the mouse is.
    mCursorVariant = -1;
}

void CJacintaRoom_Chest_Puzzle::PullKey(CSpyItem*& placedKey, bool& keyPlaced, CSpyItem* key,
                                        Qorv::aVector2& keyOffset)
{
    keyOffset = OffsetOf(key);
    CRoomBase::SetHeldItem(placedKey);
    // The base call does not go through this class's SetHeldItem, so the remembered key has to be
    // set here; UpdateCursorVariant and the return to the inventory both depend on it.
    mHeldKey = placedKey;
    SetVisibleIf(key, false);
    keyPlaced = false;
    mDragging = false;
    PlaySoundOnce(mKeyGetSound);
}

void CJacintaRoom_Chest_Puzzle::ProcessMouseWithItem(float dt)
{
    if (ReadPuzzleMouse().leftPressed && GetHeldItem() && !mSolving && GetFocusedItem()) {
        for (auto& [name, disk] : mTopDisks) {
            if (mOpen) break;
            if (IsDiskMaskUnderCursor(disk.disk) && disk.key && HeldFitsKeySlot(disk.key)) {
                PlaceHeldKey(disk.placedKey, disk.keyPlaced, disk.key);
                return;
            }
        }
        for (FrontDisk& disk : mFrontDisks) {
            if (mOpen) break;
            // A front slot takes a key only after UpdateMatch has unlocked it, whereas the top
            // slots have no such condition.
            if (IsDiskMaskUnderCursor(disk.disk) && disk.key && HeldFitsKeySlot(disk.key) && disk.colorKey &&
                disk.unlocked) {
                PlaceHeldKey(disk.placedKey, disk.keyPlaced, disk.key);
                return;
            }
        }
    }
    CRoomBase::ProcessMouseWithItem(dt);
}

void CJacintaRoom_Chest_Puzzle::ProcessMouse(float dt)
{
    const PuzzleMouse mouse = ReadPuzzleMouse();
    if (mouse.leftPressed && GetFocusedItem() && !mSolving) {
        const Qorv::aVector2 at(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
        for (auto& [name, disk] : mTopDisks) {
            if (mOpen) break;
            if (IsDiskMaskUnderCursor(disk.disk) && disk.keyPlaced && !mDragging) {
                // The press only starts a drag. Whether it pulls the key out or works the disk is
                // decided in UpdateDrag by the distance from this position, and returning here
                // keeps the base from handling the same click.
                mDragging = true;
                mDraggedTopDisk = name;
                mPressPosition = at;
                return;
            }
        }
        for (std::size_t i = 0; i < mFrontDisks.size() && !mOpen; ++i) {
            if (IsDiskMaskUnderCursor(mFrontDisks[i].disk) && mFrontDisks[i].keyPlaced && !mDragging) {
                mDragging = true;
                mDraggedFrontDisk = static_cast<std::int32_t>(i);
                mPressPosition = at;
                return;
            }
        }
    }
    CRoomBase::ProcessMouse(dt);
}

bool CJacintaRoom_Chest_Puzzle::IsPulledFar() const
{
    const PuzzleMouse mouse = ReadPuzzleMouse();
    const float dx = static_cast<float>(mouse.x) - mPressPosition.x;
    const float dy = static_cast<float>(mouse.y) - mPressPosition.y;
    // The distance must exceed the limit: with a limit of 50, a move of 30 by 40 measures exactly
    // 50 and does not pull the key yet.
    return std::sqrt(dx * dx + dy * dy) > mPullDistance;
}

// A press on a disk with its key: pulled further than the pull distance, the key comes out onto the
// cursor; released before that, a top disk turns a quarter and a closed front disk opens.
void CJacintaRoom_Chest_Puzzle::UpdateDrag()
{
    const bool down = IsButtonDown(ChestLeftButtonState());
    const auto top = mTopDisks.find(mDraggedTopDisk);
    if (top != mTopDisks.end()) {
        TopDisk& disk = top->second;
        if (down) {
            // A key cannot be pulled while its disk is turning, since the turn moves disk and key
            // together.
            if (IsPulledFar() && !disk.turning) {
                PullKey(disk.placedKey, disk.keyPlaced, disk.key, disk.keyOffset);
                mDraggedTopDisk.clear();
            }
        } else {
            mDragging = false;
            mDraggedTopDisk.clear();
            // This only requests the turn; UpdateTopDisks plays it over the following frames and
            // clears the flag at the end of the quarter.
            disk.turning = true;
            StartDiskSound(disk.index);
        }
    }
    if (mDraggedFrontDisk < 0 || static_cast<std::size_t>(mDraggedFrontDisk) >= mFrontDisks.size()) return;
    FrontDisk& disk = mFrontDisks[static_cast<std::size_t>(mDraggedFrontDisk)];
    if (down) {
        if (IsPulledFar() && !disk.opening) {
            PullKey(disk.placedKey, disk.keyPlaced, disk.key, disk.keyOffset);
            mDraggedFrontDisk = -1;
        }
        return;
    }
    mDragging = false;
    mDraggedFrontDisk = -1;
    // On a disk that is already open, a release just ends the drag.
    if (!disk.closed) return;
    disk.opening = true;
    StartDiskSound(disk.index);
    // While the colour key is hidden, UpdateMatch returns early, so no match can start during the
    // opening. OpenFrontDisk shows it again.
    SetVisibleIf(disk.colorKey, false);
}

// A held key shows its top-row variant over "#M_TOP_KEYS" and its front-row variant elsewhere in the room;
// out of the room the key itself comes back onto the cursor.
void CJacintaRoom_Chest_Puzzle::UpdateCursorVariant()
{
    CSpyItem* held = GetHeldItem();
    if (!mHeldKey || !held) return;
    const PuzzleMouse mouse = ReadPuzzleMouse();
    CSpyItem* area = ItemIfAny(kTopKeysArea);
    const bool over = area && area->HitTest(mouse.x, mouse.y);
    if (held->IsCursorState()) {
        std::wstring name;
        // The variant is 1 for the top row, 0 for the front row and -1 for none. Comparing with it
        // swaps the cursor item only when the mouse crosses the area's edge, not on every frame.
        if (over && mCursorVariant != 1) {
            name = mHeldKey->GetName() + L"T_CUR";
            mCursorVariant = 1;
        } else if (!over && mCursorVariant != 0) {
            name = mHeldKey->GetName() + L"F_CUR";
            mCursorVariant = 0;
        }
        if (!name.empty() && HasItem(name)) CRoomBase::SetHeldItem(GetItem(name));
    } else if (held->IsIconState() && mCursorVariant != -1) {
        CRoomBase::SetHeldItem(mHeldKey);
        mCursorVariant = -1;
    }
}

// ---- Frames ---------------------------------------------------------------------------------------------

RoomState CJacintaRoom_Chest_Puzzle::Update(float dt, bool busy)
{
    if (!IsActive()) return CRoomBase::Update(dt, busy);
    // Hidden through the base frame, whose hit test then finds only the "#M_" masks.
    for (auto& [name, disk] : mTopDisks) {
        SetVisibleIf(disk.disk, false);
        SetVisibleIf(disk.key, false);
    }
    for (FrontDisk& disk : mFrontDisks) {
        SetVisibleIf(disk.disk, false);
        // This has to be read before the next statement hides the key, or it would always be
        // false.
        disk.keyShown = disk.key && disk.key->IsVisible();
        SetVisibleIf(disk.key, false);
        SetVisibleIf(disk.piece, false);
    }
    const RoomState state = CRoomBase::Update(dt, busy);

    const bool currentValid = mCurrentFrontDisk >= 0 && static_cast<std::size_t>(mCurrentFrontDisk) < mFrontDisks.size();
    // During a skip the disks open one after another: the current one is set opening, and once
    // OpenFrontDisk has advanced mCurrentFrontDisk, a later frame starts the next. Neither a key
    // nor a matching colour is checked.
    if (mSolving && !mOpen && currentValid) {
        FrontDisk& current = mFrontDisks[static_cast<std::size_t>(mCurrentFrontDisk)];
        if (current.closed) {
            current.opening = true;
            StartDiskSound(current.index);
        }
    }
    if (mDragging && !mSolving) UpdateDrag();
    UpdateCursorVariant();
    // The order lets one frame carry a result through: a finished turn queues its change, the
    // change is mixed in, and the new mix is compared. Moving UpdateMatch ahead of them would
    // delay a match by a frame.
    UpdateTopDisks(dt);
    ApplyColorChanges();
    UpdateMatch(dt);
    UpdateFrontDisks(dt);
    // mOpen makes this happen once until the next reset. With no front disks both counts are 0, so
    // the chest opens on the first active frame.
    if (mOpenedCount == static_cast<std::int32_t>(mFrontDisks.size()) && !mOpen) {
        if (IsUserFunctionExist(L"OnOpenChest")) RunUserFunction(L"OnOpenChest");
        mOpen = true;
        if (GetFlags().solveButton) {
            ShowRoomButtons(*this, false, 0.0f);
            GetFlags().solveButton = false;
        }
    }
    return state;
}

// A quarter turn runs the disk's video to its frame target; at its end the turn queues its colour change:
// a step on the first three turns, the clear mask on the fourth, after which the video steps round to its
// first frame.
void CJacintaRoom_Chest_Puzzle::UpdateTopDisks(float dt)
{
    for (auto& [name, disk] : mTopDisks) {
        if (disk.key) {
            disk.key->SetVisible(disk.keyPlaced && disk.key->IsUnlocked());
            // The placed key's animation advances only during the turn, by the same frame time as
            // the disk's, which keeps the two in step.
            if (disk.turning && disk.keyPlaced) disk.key->Update(dt);
        }
        if (!disk.disk) continue;
        disk.disk->SetVisible(disk.disk->IsUnlocked());
        if (!disk.turning) continue;
        disk.disk->Update(dt);
        Qorv::aTheoraVideo* video = VideoOf(disk.disk);
        // A quarter ends on the frame before its target, because frames count from 0.
        if (!video || video->GetCurrentFrame() < disk.frameTarget - 1) continue;
        StopDiskSound(disk.index);
        // The target is raised before the test below. After the fourth quarter it stands at five
        // quarters, beyond kFullTurnFrames, so that turn takes the mask branch and the target
        // returns to one quarter.
        disk.frameTarget += kQuarterFrames;
        disk.turning = false;
        if (disk.frameTarget <= kFullTurnFrames) {
            mPendingChanges.emplace_back(kAddColor, disk.delta);
            continue;
        }
        disk.frameTarget = kQuarterFrames;
        video->StepFrame();
        if (Qorv::aTheoraVideo* keyVideo = disk.keyPlaced ? VideoOf(disk.key) : nullptr) keyVideo->StepFrame();
        mPendingChanges.emplace_back(kMaskColor, disk.mask);
    }
}

void CJacintaRoom_Chest_Puzzle::ApplyColorChanges()
{
    // Once the chest is open, the remaining changes stay in the queue until a reset clears them.
    while (!mPendingChanges.empty() && !mOpen) {
        const ColorChange change = mPendingChanges.front();
        mPendingChanges.pop_front();
        if (mCurrentFrontDisk < 0 || static_cast<std::size_t>(mCurrentFrontDisk) >= mFrontDisks.size()) continue;
        FrontDisk& disk = mFrontDisks[static_cast<std::size_t>(mCurrentFrontDisk)];
        // Changes for an unlocked disk are taken off the queue and dropped, so turning on after a
        // match cannot spoil its colour or pass over to the next disk.
        if (!disk.colorKey || disk.unlocked) continue;
        if (change.first == kAddColor) {
            disk.mixedColor = AddColorBytes(disk.mixedColor, change.second);
            disk.colorKey->SetColor(disk.mixedColor, false);
        } else if (change.first == kMaskColor) {
            disk.mixedColor &= change.second;
            // Only the display turns white for an empty mix; mixedColor itself stays at the reset
            // value, so the next step adds to zero. A mix of 0xFF0000FF under the mask 0xFFFFFF00
            // is such a case.
            disk.colorKey->SetColor(disk.mixedColor == kResetColor ? 0xFFFFFFFFu : disk.mixedColor, false);
        }
    }
}

// The current front disk's mixed colour equal to its target starts the colour-key animation; once that has
// ended, the disk's key slot is unlocked.
void CJacintaRoom_Chest_Puzzle::UpdateMatch(float dt)
{
    if (mCurrentFrontDisk < 0 || static_cast<std::size_t>(mCurrentFrontDisk) >= mFrontDisks.size()) return;
    FrontDisk& disk = mFrontDisks[static_cast<std::size_t>(mCurrentFrontDisk)];
    if (!disk.disk || !disk.colorKey || !disk.colorKey->IsVisible()) return;
    // Checked before the match below, so an animation started in this frame is first tested for
    // its end in the next one.
    if (!disk.unlocked && disk.colorMatching && !disk.colorKeyWait.IsWaiting(disk.colorKey->GetMainAnimProgress(), dt)) {
        disk.unlocked = true;
        disk.colorMatching = false;
    }
    if (!disk.colorMatching && !disk.unlocked && disk.disk->GetColor() == disk.mixedColor) {
        disk.colorKey->SetAnimPause(false, false, true);
        disk.colorMatching = true;
        disk.colorKeyWait.Cancel();
    }
}

// The front disks' items move only while their disk opens, which the player starts: until then no wait on
// them counts time. A disk is open once its piece's animation has ended. A piece shows while every disk
// before it is open.
void CJacintaRoom_Chest_Puzzle::UpdateFrontDisks(float dt)
{
    bool earlierOpen = true;
    for (std::size_t i = 0; i < mFrontDisks.size(); ++i) {
        FrontDisk& disk = mFrontDisks[i];
        const float step = disk.opening ? dt : 0.0f;
        for (CSpyItem* item : {disk.key, disk.disk, disk.piece})
            if (item) item->SetMovedOnlyByInput(!disk.opening);
        if (disk.key) {
            disk.key->SetVisible(disk.keyPlaced && disk.key->IsUnlocked());
            disk.key->Update(step);
        }
        if (disk.disk) {
            disk.disk->SetVisible(disk.disk->IsUnlocked());
            disk.disk->Update(step);
        }
        const bool last = i + 1 == mFrontDisks.size();
        // Among three disks with the first one open, only the second piece shows: the first is no
        // longer closed and the third has a closed disk before it. The last piece stays visible
        // after it has opened, since no other follows it.
        const bool showPiece = earlierOpen && (disk.closed || last);
        // Cleared only after showPiece is worked out, so the first closed disk still shows its own
        // piece.
        if (disk.closed) earlierOpen = false;
        if (!disk.piece) continue;
        disk.piece->SetVisible(disk.piece->IsUnlocked() && showPiece);
        disk.piece->Update(step);
        // When this opens disk i, earlierOpen is already false for the rest of the loop, so the
        // next piece appears one frame later.
        if (disk.closed && !disk.pieceWait.IsWaiting(disk.piece->GetMainAnimProgress(), dt)) OpenFrontDisk(i);
    }
}

void CJacintaRoom_Chest_Puzzle::OpenFrontDisk(std::size_t index)
{
    FrontDisk& disk = mFrontDisks[index];
    StopDiskSound(disk.index);
    disk.closed = false;
    disk.opening = false;
    // The loop runs from the opened disk down to the first, since each disk is placed before the
    // one just moved. For index 1, disk 1 goes before disk 2 and then disk 0 before disk 1,
    // leaving 0, 1, 2 in sequence. The last disk has no successor and moves nothing.
    if (index + 1 < mFrontDisks.size())
        for (std::size_t k = index + 1; k-- > 0;)
            GetItems().MoveItemBefore(mFrontDisks[k].disk, mFrontDisks[k + 1].disk, true);
    if (!mSolving) SetVisibleIf(disk.colorKey, true);
    // After the last disk this equals the number of disks, which is why the users of
    // mCurrentFrontDisk check its range first.
    ++mCurrentFrontDisk;
    ++mOpenedCount;
}

// ---- Skip -----------------------------------------------------------------------------------------------

void CJacintaRoom_Chest_Puzzle::SkipPuzzle()
{
    // The flag is cleared at the end, so a second call does nothing, and so does a call after the
    // chest has opened.
    if (!GetFlags().solveButton) return;
    CRoomBase::SkipPuzzle();
    mSolving = true;
    for (auto& [name, disk] : mTopDisks) {
        disk.keyPlaced = false;
        SetVisibleIf(disk.key, false);
    }
    for (FrontDisk& disk : mFrontDisks) {
        // The front keys are shown as placed without the player's keys being used; Update then
        // opens the disks in turn.
        disk.keyShown = disk.keyPlaced = true;
        SetVisibleIf(disk.key, true);
        SetVisibleIf(disk.colorKey, false);
    }
    GetFlags().solveButton = false;
}

// ---- Saving ---------------------------------------------------------------------------------------------

void CJacintaRoom_Chest_Puzzle::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    CRoomBase::SerializeBaseUnit(unit, *this);

    std::int32_t count = static_cast<std::int32_t>(mTopDisks.size());
    unit.SerializeInt(count);
    if (unit.IsReading()) {
        mTopDisks.clear();
        // A negative count cannot come from a written map, so it is reported like a save that ends
        // too early.
        if (count < 0) throw aSerializeException(EXC_NO_MORE_DATA);
        for (std::int32_t i = 0; i < count; ++i) {
            std::wstring name;
            SerializeWString(unit, name);
            SerializeInUnnamedChild(unit, [&](aSerializeUnit& child) { SerializeTopDisk(child, mTopDisks[name]); });
        }
    } else {
        for (auto& entry : mTopDisks) {
            // Map keys are const, while the serializer takes a string it may write to, so a copy
            // is passed.
            std::wstring key = entry.first;
            SerializeWString(unit, key);
            SerializeInUnnamedChild(unit, [&](aSerializeUnit& child) { SerializeTopDisk(child, entry.second); });
        }
    }

    SerializePuzzleFlag(unit, mDragging);
    SerializeWString(unit, mDraggedTopDisk);
    SerializeOffset(unit, mPressPosition);

    SerializeVector(unit, mFrontDisks, [](aSerializeUnit& u, FrontDisk& disk) {
        SerializeInUnnamedChild(u, [&](aSerializeUnit& child) { SerializeFrontDisk(child, disk); });
    });
    unit.SerializeInt(mCurrentFrontDisk);
    SerializeFourBytes(unit, mDraggedFrontDisk);

    // The queue is saved through a vector in its own order, which matters: adding 0x10 and then
    // masking the low byte leaves nothing, while masking first leaves 0x10.
    std::vector<ColorChange> changes(mPendingChanges.begin(), mPendingChanges.end());
    SerializeVector(unit, changes, [](aSerializeUnit& u, ColorChange& change) {
        SerializeInUnnamedChild(u, [&](aSerializeUnit& child) {
            SerializeFourBytes(child, change.first);
            SerializeColor(child, change.second);
        });
    });
    if (unit.IsReading()) mPendingChanges.assign(changes.begin(), changes.end());
    SerializePuzzleFlag(unit, mOpen);
    unit.SerializeInt(mOpenedCount);
    if (!unit.IsReading()) return;
    // This must follow the reading of the top disks, whose items and frame targets it uses.
    ShowRestFrames();
    // The save names the key's cursor variant; the key itself is what comes back onto the cursor.
    if (CSpyItem* key = KeyOfVariant(*this, GetHeldItem())) CRoomBase::SetHeldItem(key);
}

// Each disk video stepped to the frame its disk rests on: the videos loop, so their objects keep no frame
// in a save, and a reset starts them again (a turn running when the game was saved runs again from there).
void CJacintaRoom_Chest_Puzzle::ShowRestFrames()
{
    for (auto& [name, disk] : mTopDisks) {
        Qorv::aTheoraVideo* video = VideoOf(disk.disk);
        if (!video) continue;
        // The rest frame is where the previous quarter stopped, one before its target: with a
        // target of two quarters it is kQuarterFrames - 1. A target of one quarter means no turn
        // is finished, so the video rests on frame 0.
        const std::int32_t rest = disk.frameTarget <= kQuarterFrames ? 0 : disk.frameTarget - kQuarterFrames - 1;
        // The step limit ends the search after about one full turn if the rest frame never comes
        // up, and the check below ends it sooner when a step leaves the frame unchanged.
        for (std::int32_t step = 0; step <= kFullTurnFrames && video->GetCurrentFrame() != rest; ++step) {
            const int before = video->GetCurrentFrame();
            video->StepFrame();
            if (video->GetCurrentFrame() == before) break;
        }
    }
}

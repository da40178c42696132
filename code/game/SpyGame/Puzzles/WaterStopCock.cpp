/*
 * Keeps a map from slot name to the cog on it, together with a count of right cogs that locks the
 * train at kComplete. The mouse handlers lead to PutCog and TakeCog, which change the map and the
 * count together. One cog is two items here: the room's own, shown on the train, and the carried
 * one, remembered by the slot and handed back when the cog leaves. Once the count is complete, the
 * script may start and stop the rotator, and Update turns what the slots hold.
 */
#include "game/SpyGame/Puzzles/WaterStopCock.h"

#include "game/SpyGame/Investigation/Inventory.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/serialize/a_serialize_helpers.h"

#include <algorithm>

SPY_REGISTER_ROOM_CLASS(CWaterStopCock);

namespace {

constexpr std::size_t kSlotCount = 5;
constexpr wchar_t kLastSlot[] = L"#M_COG5";

std::wstring SlotName(std::size_t i)
{
    // Slot names count from one: index 0 is "#M_COG1" and index 4 is "#M_COG5", which has to stay
    // equal to kLastSlot.
    return L"#M_COG" + std::to_wstring(i + 1);
}

std::wstring CogName(std::size_t i)
{
    return L"COG" + std::to_wstring(i + 1);
}

} // namespace

CWaterStopCock::CWaterStopCock() = default;
CWaterStopCock::~CWaterStopCock() = default;

void CWaterStopCock::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mPutSound = GetSound(L"cpfw_cog_put");
    mGetSound = GetSound(L"cpfw_cog_get");
    mRotateSound = GetSound(L"cpfw_cogs_rotate");
}

void CWaterStopCock::Reset(bool full)
{
    CRoomBase::Reset(full);
    // The mechanism's own cog is counted from the start, so four right puts bring the count from 1
    // to kComplete.
    mCorrectCount = 1;
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomExtIni();
    const float velocity =
        ini.SetCurrentSection(L"SETUP")
            ? ini.GetCurrentFloat(L"Velocity", 45.0f)
            : 45.0f;
    // Velocity is given in degrees and handed on in radians: 45 becomes about 0.785.
    mRotator.Init(0.0f, 0.0f, velocity * 0.0174534f);
    mRotating = false;
    mSpareItem = nullptr;
    ReadSlots();
    for (std::size_t i = 0; i < mCogs.size(); ++i) {
        // The array is filled backwards: i = 0 takes "COG5" and i = 4 takes "COG1". Serialize
        // stores the entries by position, without names, so this order belongs to the save layout.
        // A cog the room lacks leaves a null entry.
        const std::wstring name = CogName(mCogs.size() - 1 - i);
        mCogs[i] = HasItem(name) ? GetItem(name) : nullptr;
    }
    mWaterKey = HasItem(L"WATER_KEY") ? GetItem(L"WATER_KEY") : nullptr;
}

void CWaterStopCock::ReadSlots()
{
    mSlots.clear();
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomExtIni();
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        StopCockSlot slot;
        slot.rightCog = CogName(i);
        // A slot without a section keeps Factor and Dir at 1.0, so it turns with the plain rotator
        // step.
        if (ini.SetCurrentSection(SlotName(i))) {
            slot.factor = ini.GetCurrentFloat(L"Factor", 1.0f);
            slot.dir = ini.GetCurrentFloat(L"Dir", 1.0f);
        }
        mSlots[SlotName(i)] = slot;
    }
}

// The cogs and the key turn about their middles, which the pictures' sizes give.
void CWaterStopCock::InitAfterResources()
{
    CRoomBase::InitAfterResources();
    for (CSpyItem* cog : mCogs)
        PivotOnCentre(cog);
    PivotOnCentre(mWaterKey);
}

CSpyItem* CWaterStopCock::RoomCog(const std::wstring& name) const
{
    // Null entries are passed over before the name is compared. No match gives null, which the
    // callers have to expect.
    const auto found = std::find_if(mCogs.begin(), mCogs.end(), [&](const CSpyItem* cog) { return cog && cog->NameEquals(name); });
    return found == mCogs.end() ? nullptr : *found;
}

// ---- Putting and taking cogs ----------------------------------------------------------------------------

void CWaterStopCock::ProcessMouseWithItem(float dt)
{
    CSpyItem* under = GetItemUnderCursor();
    CSpyItem* held = GetHeldItem();
    // PutCog stands last because it acts: it is asked only when the other conditions hold. True
    // means the click is used up; false lets the base handle it.
    if (ReadPuzzleMouse().leftPressed && under && held && mCorrectCount != kComplete && PutCog(under, held)) return;
    CRoomBase::ProcessMouseWithItem(dt);
}

// A carried cog put on a slot, or on a cog of the train, which it replaces; the replaced cog goes on the
// cursor. Only the player's four cogs are put: "COG5" belongs to the mechanism.
bool CWaterStopCock::PutCog(CSpyItem* under, CSpyItem* held)
{
    if (held->GetGroup() != L"COGS" || (under->GetGroup() != L"COGS_MASK" && under->GetGroup() != L"COGS")) return false;
    CSpyItem* cog = nullptr;
    // The loop ends at i = 3, "COG4", so a held "COG5" finds no room cog and is refused below.
    // From here on held is the carried item and cog is the room's item of the same name.
    for (std::size_t i = 0; i + 1 < kSlotCount && !cog; ++i)
        if (held->NameEquals(CogName(i))) cog = RoomCog(CogName(i));
    if (!cog) return false;
    // The middle of the clicked item is taken before anything is hidden or moved, and PlaceCog
    // centres the new cog on it. An item at x 100 and 60 wide has its middle at 130, so a cog 40
    // wide goes to 110.
    const Qorv::aVector2 centre(under->GetPos().x + static_cast<float>(under->GetPixelWidth() / 2),
                                under->GetPos().y + static_cast<float>(under->GetPixelHeight() / 2));
    // A cog of the train is exchanged on its own slot; a free slot takes the cog; anything else is the base's.
    const auto onTrain = mSlots.find(under->GetTag());
    // TakeCog leaves the tag on a cog, so a matching tag alone does not show that it is on the
    // train; its slot must hold a cog as well.
    const bool exchange = onTrain != mSlots.end() && onTrain->second.placedCog;
    const auto slot = exchange ? onTrain : mSlots.find(under->GetName());
    if (slot == mSlots.end() || (!exchange && slot->second.placedCog)) return false;
    CSpyItem* handBack = nullptr;
    if (exchange) {
        StopCockSlot& old = slot->second;
        // A right cog that leaves takes its point with it: with two right cogs the count is 3, and
        // replacing one by a wrong cog gives 2.
        if (old.placedCog->NameEquals(old.rightCog)) mCorrectCount = std::max(0, mCorrectCount - 1);
        old.placedCog->SetVisible(false);
        handBack = old.sourceItem;
        old.placedCog = old.sourceItem = nullptr;
    }
    // The name is copied, so tagging the cog after the script calls does not depend on the
    // iterator.
    const std::wstring slotName = slot->first;
    slot->second.placedCog = cog;
    slot->second.sourceItem = held;
    // The script hears of the put before the cog is shown, moved and tagged.
    if (cog->NameEquals(slot->second.rightCog)) {
        // The put that reaches kComplete runs CompleteTrain, and with it "FullPut", in place of
        // "GoodPut".
        if (++mCorrectCount == kComplete)
            CompleteTrain();
        else
            RunUserFunctionIfExist(L"GoodPut");
    } else {
        RunUserFunctionIfExist(L"BadPut");
    }
    PlaySoundOnce(mPutSound);
    cog->SetTag(slotName);
    PlaceCog(cog, centre);
    // The carried item leaves the cursor here, but the slot still points to it so that TakeCog can
    // return it. After a put on a free slot handBack is null.
    SetHeldItem(handBack);
    return true;
}

void CWaterStopCock::PlaceCog(CSpyItem* cog, const Qorv::aVector2& centre)
{
    cog->SetLinkedItemsVisible(true);
    cog->SetVisible(true);
    cog->SetState(0);
    const Qorv::aVector2 pos(centre.x - static_cast<float>(cog->GetPixelWidth() / 2),
                             centre.y - static_cast<float>(cog->GetPixelHeight() / 2));
    cog->SetPos(pos, false);
    // The linked item keeps its original distance from the cog: with origins at x 200 and 210, a
    // cog placed at 110 puts its linked item at 120.
    if (CSpyItem* linked = cog->GetLinkedItem()) linked->SetPos(pos + (linked->GetOrigPos() - cog->GetOrigPos()), false);
}

// The fourth right cog: the mechanism's own cog takes its slot and the train locks; showing that cog is
// the script's part.
void CWaterStopCock::CompleteTrain()
{
    StopCockSlot& last = mSlots[kLastSlot];
    last.placedCog = RoomCog(last.rightCog);
    // PutCog has already entered the newest cog in its slot, so this loop locks that one too.
    for (auto& [name, slot] : mSlots)
        if (slot.placedCog) slot.placedCog->SetLocked(true);
    RunUserFunctionIfExist(L"FullPut");
}

void CWaterStopCock::ProcessMouse(float dt)
{
    CSpyItem* under = GetItemUnderCursor();
    if (under && ReadPuzzleMouse().leftPressed) {
        // Until the train is complete, a click on a cog ends here even if TakeCog finds nothing to
        // take.
        if (mCorrectCount != kComplete && under->GetGroup() == L"COGS") {
            TakeCog(under);
            return;
        }
        // The click only tells the script; turning begins when "StartRotate" comes back through
        // RunUserFuncFromCode. While the train turns, the key's click goes to the base.
        if (under == mWaterKey && !mRotating && mCorrectCount == kComplete) {
            RunUserFunctionIfExist(L"OnClickWaterKey");
            return;
        }
    }
    CRoomBase::ProcessMouse(dt);
}

void CWaterStopCock::TakeCog(CSpyItem* cog)
{
    const auto found = mSlots.find(cog->GetTag());
    // A cog that was never put, or whose slot has been emptied since, stays as it is.
    if (found == mSlots.end() || !found->second.placedCog) return;
    StopCockSlot& slot = found->second;
    if (slot.placedCog->NameEquals(slot.rightCog)) mCorrectCount = std::max(0, mCorrectCount - 1);
    slot.placedCog->SetVisible(false);
    SetHeldItem(slot.sourceItem);
    slot.placedCog = slot.sourceItem = nullptr;
    PlaySoundOnce(mGetSound);
}

// ---- Rotation -------------------------------------------------------------------------------------------

void CWaterStopCock::RunUserFuncFromCode(const std::wstring& functionName)
{
    // With an incomplete train every call is dropped, including "StopRotate".
    if (mCorrectCount != kComplete) return;
    if (functionName == L"StartRotate") {
        mRotator.Start();
        // Kept beside the rotator's own running state: this flag guards the key's click, while
        // Update asks the rotator.
        mRotating = true;
        PlaySoundLooped(mRotateSound);
    } else if (functionName == L"StopRotate") {
        mRotator.Stop();
        mRotating = false;
        StopSoundIfPlaying(mRotateSound);
    }
}

// Every cog and the key turn by the rotator's step times their own slot's Factor and Dir. An angle turned far
// (a huge Velocity or Factor, or hours of turning) is taken within one turn, so it stays finite.
RoomState CWaterStopCock::Update(float dt, bool busy)
{
    // Without the key nothing turns, not even the cogs. The busy flag is not asked, so the turning
    // goes on through busy frames.
    if (IsActive() && mRotator.IsRunning() && mWaterKey) {
        const float step = mRotator.Update(dt);
        // The turn is passed twice, as a float and worked out in double, because a product of
        // finite floats too large for a float still fits a double. With step 0.1, Factor 0.5 and
        // Dir -1 both are about -0.05.
        const auto turn = [step](CSpyItem& item, float turned, double factor, double dir) {
            item.SetAngle(CRotator2D::AddTurn(item.GetAngle(), turned, step * factor * dir), false);
        };
        for (auto& [name, slot] : mSlots)
            if (slot.placedCog) turn(*slot.placedCog, step * slot.factor * slot.dir, slot.factor, slot.dir);
        // The key sits on the last slot's cog and follows its Factor and Dir; with no cog there it
        // takes the plain step.
        const auto last = mSlots.find(kLastSlot);
        const bool lastPlaced = last != mSlots.end() && last->second.placedCog;
        const float keyFactor = lastPlaced ? last->second.factor * last->second.dir : 1.0f;
        turn(*mWaterKey, step * keyFactor, lastPlaced ? last->second.factor : 1.0, lastPlaced ? last->second.dir : 1.0);
    }
    return CRoomBase::Update(dt, busy);
}

void CWaterStopCock::StopSounds()
{
    CRoomBase::StopSounds();
    // Silences the loop only: the rotator and mRotating are left as they are.
    StopSoundIfPlaying(mRotateSound);
}

// ---- Skip -----------------------------------------------------------------------------------------------

void CWaterStopCock::PlaceAtOrigin(CSpyItem* item)
{
    item->SetLinkedItemsVisible(true);
    item->SetVisible(true);
    item->SetState(0);
    // Original positions are relative to the room, so the room's position is added: origin (50,
    // 40) in a room at (10, 0) gives (60, 40).
    item->SetPos(item->GetOrigPos() + GetPosition(), false);
    if (CSpyItem* linked = item->GetLinkedItem()) linked->SetPos(linked->GetOrigPos() + GetPosition(), false);
}

void CWaterStopCock::SkipPuzzle()
{
    // The flag is cleared at the end, so a second skip does nothing.
    if (!GetFlags().solveButton) return;
    CInvestigation* investigation = GetInvestigation();
    CInventory* inventory = investigation ? investigation->GetCurrentInventory() : nullptr;
    // Wrong cogs leave the train first: a cog on another's slot is then shown on its own.
    for (auto& [name, slot] : mSlots)
        if (slot.placedCog && !slot.placedCog->NameEquals(slot.rightCog)) slot.placedCog->SetVisible(false);
    // This needs a pass of its own. With "COG1" on slot 2, a single pass would show it for slot 1
    // and then hide it again at slot 2.
    for (auto& [name, slot] : mSlots) {
        slot.placedCog = RoomCog(slot.rightCog);
        if (inventory) inventory->PopItem(slot.rightCog);
        if (!slot.placedCog) continue;
        PlaceAtOrigin(slot.placedCog);
        slot.placedCog->SetTag(name);
        slot.placedCog->SetLocked(true);
    }
    if (mWaterKey) {
        if (inventory) inventory->PopItem(mWaterKey->GetName());
        PlaceAtOrigin(mWaterKey);
        mWaterKey->SetLocked(true);
    }
    // Set before the script calls, because RunUserFuncFromCode would drop a "StartRotate" from
    // them while the count is lower.
    mCorrectCount = kComplete;
    RunUserFunctionIfExist(L"FullPut");
    RunUserFunctionIfExist(L"OnClickWaterKey");
    GetFlags().solveButton = false;
    ShowRoomButtons(*this, false, 0.0f);
}

// ---- Saving ---------------------------------------------------------------------------------------------

void CWaterStopCock::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    CRoomBase::SerializeBaseUnit(unit, *this);
    SerializeFourBytes(unit, mCorrectCount);
    CRotator2D::SerializeChild(unit, mRotator);
    SerializePuzzleFlag(unit, mRotating);
    SerializeSpyItemRef(unit, mSpareItem);
    for (CSpyItem*& cog : mCogs)
        SerializeSpyItemRef(unit, cog);
    SerializeSpyItemRef(unit, mWaterKey);
    std::int32_t count = static_cast<std::int32_t>(mSlots.size());
    unit.SerializeInt(count);
    if (unit.IsReading()) {
        // The train has five slots; a damaged save cannot make more.
        if (count < 0 || static_cast<std::size_t>(count) > kSlotCount) throw aSerializeException(EXC_NO_MORE_DATA);
        // The slots are read into a map of their own, so an exception halfway leaves mSlots as it
        // was.
        std::map<std::wstring, StopCockSlot> slots;
        for (std::int32_t i = 0; i < count; ++i) {
            std::wstring name;
            SerializeWString(unit, name);
            SerializeInUnnamedChild(unit, [&](aSerializeUnit& child) { SerializeSlot(child, slots[name]); });
        }
        mSlots = std::move(slots);
        return;
    }
    for (auto& entry : mSlots) {
        // The key in a map is const, while the helper takes a string it can also read into, hence
        // the copy.
        std::wstring key = entry.first;
        SerializeWString(unit, key);
        SerializeInUnnamedChild(unit, [&](aSerializeUnit& child) { SerializeSlot(child, entry.second); });
    }
}

void CWaterStopCock::SerializeSlot(Qorv::aSerialize::aSerializeUnit& unit, StopCockSlot& slot)
{
    SerializeSpyItemRef(unit, slot.placedCog);
    SerializeSpyItemRef(unit, slot.sourceItem);
    Qorv::aSerialize::SerializeWString(unit, slot.rightCog);
    // Factor and Dir are saved with the slot, so a load replaces the values ReadSlots took from
    // the ini.
    SerializeFourBytes(unit, slot.factor);
    SerializeFourBytes(unit, slot.dir);
}

// TheOldTunnels: names, settings, stacking geometry, the reset to the start stack and the saved state. The
// play (mouse, previews, win, skip) is in TheOldTunnelsPlay.cpp.
#include "game/SpyGame/Puzzles/TheOldTunnels.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Puzzles/SavedPartCheck.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/log/a_log.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/util/a_text_utils.h"
#include "qorv_base/math/a_float_convert.h"

#include <cmath>
#include <cwchar>
#include <list>
#include <type_traits>

SPY_REGISTER_ROOM_CLASS(TheOldTunnels);

namespace {

using Qorv::aSerialize::aSerializeUnit;

// Place and size take one digit each in a box name. GetBoxSize relies on the resulting length of
// five characters, so a tenth place or size would need another naming scheme.
constexpr int kLastDigit = 9;

std::wstring BoxName(int place, int size)
{
    // Place 3 and size 2 give "BOX32".
    return L"BOX" + std::to_wstring(place) + std::to_wstring(size);
}

std::wstring ShadowName(const std::wstring& boxName, int k)
{
    // The second shadow of "BOX32" is "#SH_BOX32_2".
    return L"#SH_" + boxName + L"_" + std::to_wstring(k);
}

bool IsDigitChar(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Count, then each entry; reading checks the count against what remains, empties the map and fills it.
template <class Map, class Fn>
void SerializeMap(aSerializeUnit& unit, Map& map, Fn&& entry)
{
    std::int32_t count = static_cast<std::int32_t>(map.size());
    unit.SerializeInt(count);
    if (!unit.IsReading()) {
        // Maps keyed by item pointers iterate in address order, which can differ from run to run,
        // so their entries are written in the order EntriesByItemName gives.
        if constexpr (std::is_same_v<typename Map::key_type, CSpyItem*>) {
            for (auto* written : EntriesByItemName(map)) {
                // Map keys are const, while entry takes a mutable reference because the same
                // function also reads. It therefore gets a copy of the key.
                CSpyItem* writtenKey = written->first;
                entry(unit, writtenKey, written->second);
            }
        } else {
            for (auto& [key, value] : map) {
                auto writtenKey = key;
                entry(unit, writtenKey, value);
            }
        }
        return;
    }
    // A negative count, or one larger than the remaining bytes and children together, is rejected
    // before the map is emptied, so a damaged count cannot drive a huge loop.
    if (count < 0 || static_cast<std::size_t>(count) > unit.GetRemainingBytes() + unit.GetRemainingChildren())
        throw Qorv::aSerialize::aSerializeException(Qorv::aSerialize::EXC_NO_MORE_DATA);
    map.clear();
    for (std::int32_t i = 0; i < count; ++i) {
        typename Map::key_type key{};
        typename Map::mapped_type value{};
        entry(unit, key, value);
        // If a key occurs twice in the data, the later entry replaces the earlier one.
        map[key] = value;
    }
}

void SerializeNamedPositions(aSerializeUnit& unit, std::map<std::wstring, Qorv::aVector2>& positions)
{
    SerializeMap(unit, positions, [](aSerializeUnit& u, std::wstring& name, Qorv::aVector2& at) {
        Qorv::aSerialize::SerializeString(u, name);
        SerializeVec2(u, at);
    });
}

} // namespace

TheOldTunnels::TheOldTunnels() = default;
TheOldTunnels::~TheOldTunnels() = default;

// ---- Names ------------------------------------------------------------------------------------------

int TheOldTunnels::PlaceNumber(const std::wstring& name)
{
    // "PLACE3" gives 3, "PLACEX" gives 0 and "PLACE" gives -1. One digit is read, so "PLACE12"
    // gives 1.
    if (name.size() < 6) return -1;
    return IsDigitChar(name[5]) ? name[5] - L'0' : 0;
}

int TheOldTunnels::GetBoxSize(const CSpyItem* item)
{
    // The length must match exactly, unlike in PlaceNumber: "BOX32" gives 2, while "BOX321" and a
    // null item give -1. Callers treat a negative size as no box of this puzzle.
    if (!item || item->GetName().size() != 5) return -1;
    const wchar_t c = item->GetName()[4];
    return IsDigitChar(c) ? c - L'0' : 0;
}

// With BOX11, BOX12 and BOX21 present, fn runs for these three and the walk ends at the missing
// BOX31. A BOX41 would not be reached, so place numbers must have no gaps.
template <class Test, class Fn>
void TheOldTunnels::WalkBoxNames(Test&& exists, Fn&& fn)
{
    for (int a = 1; a <= kLastDigit; ++a) {
        int b = 1;
        for (; b <= kLastDigit && exists(BoxName(a, b)); ++b)
            fn(BoxName(a, b));
        if (b == 1) return;
    }
}

// ---- Places and stacks ------------------------------------------------------------------------------

TheOldTunnels::Stack* TheOldTunnels::GetPlaceBoxes(CSpyItem* place)
{
    const auto found = mStacks.find(place);
    // The pointer leads into the map. Adding other places leaves it valid, but Serialize replaces
    // the map's contents, so it must not be kept across a save or load.
    return found == mStacks.end() ? nullptr : &found->second;
}

TheOldTunnels::Stack* TheOldTunnels::GetPlaceBoxesByNumber(int number)
{
    const std::wstring name = L"PLACE" + std::to_wstring(number);
    return HasItem(name) ? GetPlaceBoxes(GetItem(name)) : nullptr;
}

CSpyItem* TheOldTunnels::GetTopBox(CSpyItem* place)
{
    // The lookup comes before place is dereferenced, so a null or unknown place simply yields
    // null.
    const Stack* boxes = GetPlaceBoxes(place);
    if (!boxes) return nullptr;
    const float left = place->GetPos().x;
    const float right = left + static_cast<float>(place->GetPixelWidth());
    // The search runs from the top down and passes over the held box. A box counts when its
    // horizontal centre lies strictly inside the place: for a place at x 100 with width 80, a box
    // at x 110 with width 61 has its centre at 140 and counts.
    for (auto box = boxes->rbegin(); box != boxes->rend(); ++box) {
        if (*box == GetHeldItem()) continue;
        const float centre = (*box)->GetPos().x + static_cast<float>((*box)->GetPixelWidth() / 2);
        if (centre > left && centre < right) return *box;
    }
    return nullptr;
}

TheOldTunnels::BoxMargins TheOldTunnels::GetBoxMargins(const std::wstring& boxName) const
{
    const auto found = mBoxMargins.find(boxName);
    return found == mBoxMargins.end() ? BoxMargins{} : found->second;
}

Qorv::aVector2 TheOldTunnels::RestingPosition(CSpyItem* place, const CSpyItem* box) const
{
    const Qorv::aVector2 at = place->GetPos();
    const float x = at.x + static_cast<float>(place->GetPixelWidth() - box->GetPixelWidth()) * 0.5f;
    // The visible bottom of the lowest box sits three quarters down the place. For a place at y
    // 400 with height 40, and a box of height 50 with a bottom margin of 5, y is 400 + 30 - 50 + 5
    // = 385, which puts the visible bottom at 430.
    float y = at.y + static_cast<float>(place->GetPixelHeight()) * 0.75f - static_cast<float>(box->GetPixelHeight()) +
              GetBoxMargins(box->GetName()).bottom;
    const auto found = mStacks.find(place);
    if (found == mStacks.end()) return {x, y};
    for (const CSpyItem* below : found->second) {
        if (below == GetHeldItem()) continue;
        const BoxMargins margins = GetBoxMargins(below->GetName());
        // Each box below raises the result by its visible height alone. A picture of height 60
        // with margins 4 and 6 takes off 50, so the 385 above becomes 335.
        y -= static_cast<float>(below->GetPixelHeight()) - (margins.top + margins.bottom);
    }
    return {x, y};
}

Qorv::aVector2 TheOldTunnels::RestingOnTopBox(CSpyItem* place, const CSpyItem* top, const CSpyItem* box) const
{
    const Qorv::aVector2 at = place->GetPos();
    const float x = at.x + static_cast<float>(place->GetPixelWidth() - box->GetPixelWidth()) * 0.5f;
    // The visible bottom of the box meets the visible top of the other one. For a top box at y 300
    // with a top margin of 4, and a box of height 50 with a bottom margin of 5, y is 259 and both
    // edges lie at 304.
    const float y = top->GetPos().y + GetBoxMargins(top->GetName()).top - static_cast<float>(box->GetPixelHeight()) +
                    GetBoxMargins(box->GetName()).bottom;
    return {x, y};
}

CSpyItem* TheOldTunnels::PictureOf(CSpyItem* place, const CSpyItem* box)
{
    if (!place || !box) return nullptr;
    const int number = PlaceNumber(place->GetName());
    const int size = GetBoxSize(box);
    if (number < 0 || size < 0) return nullptr;
    // The place's number joins the box's size: "BOX31" on "PLACE2" is pictured by "BOX21".
    const std::wstring name = BoxName(number, size);
    return HasItem(name) ? GetItem(name) : nullptr;
}

CSpyItem* TheOldTunnels::MoveBoxTo(CSpyItem* place, CSpyItem* box)
{
    Stack* boxes = GetPlaceBoxes(place);
    CSpyItem* moved = boxes ? PictureOf(place, box) : nullptr;
    // Nothing but the list changes here. The caller has to check sizes beforehand, take the box
    // off its old stack, and position and show the picture.
    if (moved) boxes->push_back(moved);
    return moved;
}

CSpyItem* TheOldTunnels::FindShadow(CSpyItem* place, CSpyItem* box)
{
    const Stack* boxes = GetPlaceBoxes(place);
    if (!box) return nullptr;
    const CSpyItem* below = nullptr;
    // The box may already be in the stack or still be about to join it. In the first case the
    // entry before it is the one below, in the second the last entry is, so ShowShadow works
    // before and after the push.
    if (boxes)
        for (const CSpyItem* entry : *boxes) {
            if (entry->GetName() == box->GetName()) break;
            below = entry;
        }
    const int belowSize = below ? GetBoxSize(below) : 0;
    // Only a size digit names a shadow; any other box below has none.
    if (belowSize < 0) return nullptr;
    // The number is 1 on the bare place and otherwise one more than the size below: BOX32 standing
    // on BOX31 uses "#SH_BOX32_2".
    const std::wstring name = ShadowName(box->GetName(), below ? belowSize + 1 : 1);
    return HasItem(name) ? GetItem(name) : nullptr;
}

void TheOldTunnels::ShowShadow(CSpyItem* place, CSpyItem* box)
{
    CSpyItem* shadow = FindShadow(place, box);
    if (!shadow) return;
    const auto offset = mShadowOffsets.find(shadow->GetName());
    if (offset == mShadowOffsets.end()) return;
    // The shadow takes its position from the box, so the box must be in its final position before
    // this call.
    shadow->SetPos(box->GetPos() + offset->second, false);
    shadow->SetVisible(true);
}

void TheOldTunnels::HideShadows(CSpyItem* box)
{
    if (!box) return;
    // Which shadow is showing is not remembered, so the whole run of numbers is hidden up to the
    // first missing one.
    for (int k = 1; HasItem(ShadowName(box->GetName(), k)); ++k)
        GetItem(ShadowName(box->GetName(), k))->SetVisible(false);
}

// ---- Reset --------------------------------------------------------------------------------------------

void TheOldTunnels::Reset(bool full)
{
    CRoomBase::Reset(full);
    // The places are read anew on every reset (a second reset would otherwise list each place twice).
    mPlaces.clear();
    mPlaceTargets.clear();
    mHoveredBox = nullptr;
    Qorv::aFileSystem::aOptionsFile& ext = GetRoomExtIni();
    // Without the section the mode keeps its previous value. Outside normal mode the reset ends
    // below with no places listed, and the stacks and the saved flags stay as they were.
    if (ext.SetCurrentSection(L"Settings")) mNormalMode = ext.GetCurrentBool(L"isNormalMode", true);
    if (!mNormalMode) return;
    mStarted = false;
    mWon = false;
    mDropTarget = DropTarget{};
    if (GetRoomIni().SetCurrentSection(L"Settings")) {
        if (!ReadPlaces()) {
            // A bad name may turn up after some places were already added. Clearing both lists
            // leaves no half-read set for the mouse handling to work on.
            mPlaces.clear();
            mPlaceTargets.clear();
            Qorv::Log::LogError(L"Incorrect place name.");
            return;
        }
        ReadMargins();
    }
    // The offsets must be taken before StackStartBoxes moves the boxes away from their shadows.
    RecordShadows();
    // The boxes of the previous play are hidden and the lists emptied, while the entries of the
    // places stay so that they can be filled again.
    for (auto& [place, boxes] : mStacks) {
        for (CSpyItem* box : boxes)
            box->SetVisible(false);
        boxes.clear();
    }
    StackStartBoxes();
    mManholeUnlocked = false;
    GetFlags().solveButton = false;
}

// A place must be an item of the room; the sixth character of its name is the number of its box pictures.
bool TheOldTunnels::AddPlace(const std::wstring& name)
{
    if (!HasItem(name)) return false;
    CSpyItem* place = GetItem(name);
    mPlaces.push_back(place);
    // An existing stack is left untouched, because Reset still needs its boxes in order to hide
    // them.
    mStacks.try_emplace(place);
    return true;
}

bool TheOldTunnels::ReadPlaces()
{
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    // The keys are looked up in the section Reset has selected, so that selection must come before
    // this call.
    const auto value = [&ini](const wchar_t* key) { return ini.HasKey(key) ? ini.GetValue(key) : std::wstring(); };
    if (!AddPlace(value(L"startPlace"))) return false;
    std::list<std::wstring> others;
    if (ini.HasKey(L"otherPlaces")) ini.GetCurrentStringList(L"otherPlaces", others, L", ");
    for (const std::wstring& name : others)
        if (!AddPlace(name)) return false;
    const std::wstring finish = value(L"finishPlace");
    if (!AddPlace(finish)) return false;
    mFinishPlaceName = finish;
    // Targets and places share their index, which HandleMouseWithItem relies on when it pairs
    // them.
    mPlaceTargets.resize(mPlaces.size());
    return true;
}

// The keys "BOX<a><b>" of [Settings] in walking order; each value is "top, bottom".
void TheOldTunnels::ReadMargins()
{
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    WalkBoxNames([&ini](const std::wstring& key) { return ini.HasKey(key); },
                 [&](const std::wstring& key) {
                     std::list<std::wstring> numbers;
                     ini.GetCurrentStringList(key, numbers, L", ");
                     // The entry is skipped and the walk goes on. GetBoxMargins gives zero margins
                     // for a box without a recorded entry.
                     if (numbers.size() < 2) {
                         LogPuzzleError(*this, L"TheOldTunnels::Reset",
                                        L"margins " + key + L" must give two numbers, top and bottom");
                         return;
                     }
                     const float top = Qorv::Text::ToFloat(numbers.front());
                     const float bottom = Qorv::Text::ToFloat(*std::next(numbers.begin()));
                     mBoxMargins.try_emplace(key, BoxMargins{top, bottom});
                 });
}

void TheOldTunnels::RecordShadows()
{
    WalkBoxNames([this](const std::wstring& name) { return HasItem(name); },
                 [this](const std::wstring& name) {
                     const Qorv::aVector2 boxAt = GetItem(name)->GetPos();
                     for (int k = 1; HasItem(ShadowName(name, k)); ++k) {
                         CSpyItem* shadow = GetItem(ShadowName(name, k));
                         // The first recorded offset stays: a shadow at (190, 340) for a box at
                         // (200, 300) is kept as (-10, 40). On a later reset boxes may have moved
                         // without their hidden shadows, and measuring again would store a wrong
                         // distance.
                         mShadowOffsets.try_emplace(shadow->GetName(), shadow->GetPos() - boxAt);
                         shadow->SetVisible(false);
                     }
                 });
}

void TheOldTunnels::StackStartBoxes()
{
    Stack* boxes = GetPlaceBoxesByNumber(3);
    // The start stack belongs to PLACE3 by name. Unless the settings list that place it has no
    // stack, and no box is laid out.
    if (!boxes || !HasItem(L"PLACE3")) return;
    CSpyItem* place = GetItem(L"PLACE3");
    for (int n = 1; n <= kLastDigit && HasItem(BoxName(3, n)); ++n) {
        CSpyItem* box = GetItem(BoxName(3, n));
        // The box joins the stack after its position is computed, because RestingPosition counts
        // what is in the list and would otherwise rest the box on itself. Walking up from size 1
        // puts the largest box at the bottom.
        box->SetPos(RestingPosition(place, box), true);
        box->SetVisible(true);
        ShowShadow(place, box);
        boxes->push_back(box);
    }
}

void TheOldTunnels::InitAfterResources()
{
    CRoomBase::InitAfterResources();
    // Positions are stored relative to the room, and StackSolvedBoxes adds the room's current
    // position back. The first recording stays, so a box moved in play does not change the
    // solution.
    for (int n = 1; n <= kLastDigit && HasItem(BoxName(1, n)); ++n)
        mSolvedPositions.try_emplace(BoxName(1, n), GetItem(BoxName(1, n))->GetPos() - GetPosition());
}

// ---- Saving ---------------------------------------------------------------------------------------------

void TheOldTunnels::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    CRoomBase::SerializeBaseUnit(unit, *this);
    const SavedPartCheck check(unit, this, L"TheOldTunnels::Serialize");
    check.SerializeItems(unit, mPlaces, L"places");
    // Loading fills a copy, so an exception thrown while the stacks are read leaves the current
    // ones in place.
    std::map<CSpyItem*, Stack> stacks = mStacks;
    SerializeMap(unit, stacks, [&check](aSerializeUnit& u, CSpyItem*& place, Stack& boxes) {
        SerializeSpyItemRef(u, place);
        SerializeVector(u, boxes);
        check.Item(place, L"stack place").Items(boxes, L"stacked boxes");
    });
    mStacks = std::move(stacks);
    SerializeInUnnamedChild(unit, [this](aSerializeUnit& child) {
        // mPlaceTargets and mFinishPlaceName are not part of the saved state; they keep what Reset
        // read from the settings.
        SerializeSpyItemRef(child, mDropTarget.mayDrop);
        SerializeSpyItemRef(child, mDropTarget.mayNotDrop);
        SerializeVec2(child, mDropTarget.position);
    });
    SerializeMap(unit, mBoxMargins, [](aSerializeUnit& u, std::wstring& name, BoxMargins& margins) {
        SerializeWString(u, name);
        SerializeInUnnamedChild(u, [&margins](aSerializeUnit& child) {
            SerializeFourBytes(child, margins.top);
            SerializeFourBytes(child, margins.bottom);
        });
    });
    SerializeNamedPositions(unit, mShadowOffsets);
    SerializeNamedPositions(unit, mSolvedPositions);
    SerializePuzzleFlag(unit, mWon);
    SerializeSpyItemRef(unit, mHoveredBox);
    SerializePuzzleFlag(unit, mStarted);
    SerializePuzzleFlag(unit, mNormalMode);
    SerializePuzzleFlag(unit, mManholeUnlocked);
}

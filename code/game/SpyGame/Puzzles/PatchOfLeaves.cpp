/*
 * Runs a room where leaves are swept off a patch of grass with a brush item. After loading, leaf
 * items are gathered and cloned; a reset scatters them and builds the list of subjects, in which a
 * leaf's index is also its id and the index of its glide record. Outlines are then read from a
 * cache file or traced from the pictures, one per base leaf, and fitted to the position, zoom and
 * angle of the clones too. In play, contact points take hold of leaves, and each update drags
 * those, pushes the leaves they overlap, lets the rest glide and checks whether enough leaves are
 * off the grass. Outlines and their bounds are kept in step with the items by hand, so code that
 * moves one must move the other.
 */
#include "game/SpyGame/Puzzles/PatchOfLeaves.h"

#include "game/SpyGame/Items/Objects/SpyObjImage.h"
#include "game/SpyGame/Items/Objects/SpyObjParticlesGroup.h"
#include "game/SpyGame/Items/ScrAdapter.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/gfx/a_image.h"
#include "qorv/gfx/a_particles_group.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/util/a_random.h"
#include "qorv/util/a_text_numbers.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <limits>
#include <memory>

SPY_REGISTER_ROOM_CLASS(CPatchOfLeaves);

namespace {

constexpr float kLeavesPi = 3.1415927f;
// Sweeping needs this item in hand: with another one, or none, no contact point takes hold of a
// leaf and no dust is raised.
const wchar_t* const kBrushItem = L"SHETKA";
// This one leaf never becomes a subject, so it is not scattered, dragged, pushed or counted. The
// name is compared whole: a clone of it, with a longer name, is an ordinary leaf.
const wchar_t* const kSkippedLeaf = L"Q50";
// Clones of one leaf; the sweep pushes every leaf against every other, so a heap beyond this only stalls.
constexpr std::int32_t kMaxClones = 100;

// Clones pass as well, since their names begin with the name of their leaf. The empty name is
// ruled out before its first letter is read.
bool IsLeafName(const std::wstring& name)
{
    return !name.empty() && name[0] == L'Q';
}

// The item is the leaf itself or one of its clones ("<leaf>_...").
bool IsLeafOrClone(const std::wstring& name, const std::wstring& leaf)
{
    // The underscore keeps leaves with a common beginning apart: for the leaf "Q1", "Q1_Clone_0"
    // matches, while "Q10" has '0' after the shared part and does not.
    return name == leaf || (name.size() > leaf.size() && name.compare(0, leaf.size(), leaf) == 0 &&
                            name[leaf.size()] == L'_');
}

// Null when there is no item, when its first state object is not a picture, or when that object
// has no image yet. PrepareOutlines has to tell the last two cases apart, so it repeats the cast
// itself.
Qorv::aImage* ImageOf(const CSpyItem* item)
{
    const auto* object = item ? dynamic_cast<const CSpyObjImage*>(item->GetStateObject(0)) : nullptr;
    return object ? object->GetImage() : nullptr;
}

Qorv::aParticlesGroup* ParticlesOf(const CSpyItem* item)
{
    const auto* object = item ? dynamic_cast<const CSpyObjParticlesGroup*>(item->GetStateObject(0)) : nullptr;
    return object ? object->GetParticlesGroup() : nullptr;
}

// Which side of the line a-b the point p lies on (sign of the cross product).
float Side(const Qorv::aVector2& a, const Qorv::aVector2& b, const Qorv::aVector2& p)
{
    // With a = (0, 0) and b = (10, 0), the point (5, 3) gives -30 and (5, -3) gives 30; a point on
    // the line gives 0. Callers multiply two results: a negative product means opposite sides.
    return (b.y - a.y) * (p.x - a.x) - (b.x - a.x) * (p.y - a.y);
}

// A push or glide velocity held on the float range: a huge "KoefMove", or a "koefInert" above 1 that grows the
// velocity every update, would make it infinite, and the glide records are saved.
Qorv::aVector2 OnFloatRange(const Qorv::aVector2& v)
{
    constexpr float kMost = std::numeric_limits<float>::max();
    // A NaN is not finite either, so it too ends as the largest float, with its own sign.
    const auto held = [](float value) { return std::isfinite(value) ? value : std::copysign(kMost, value); };
    return {held(v.x), held(v.y)};
}

Qorv::aShortRect BoxOf(const CPatchOfLeaves::CSubject& subject)
{
    Qorv::aShortRect box;
    // Leaves moved by the room's coefficients may go far off the screen: the box clamps to its 16 bits.
    using Qorv::Math::SaturatingCast;
    // Taken from the stored bounds, not from the polygon, so it is right only after UpdateBounds
    // has followed the last change.
    RectSet(box, SaturatingCast<std::int16_t>(subject.minX), SaturatingCast<std::int16_t>(subject.minY),
            SaturatingCast<std::uint16_t>(subject.maxX - subject.minX),
            SaturatingCast<std::uint16_t>(subject.maxY - subject.minY));
    return box;
}

// Compares each edge of one outline with each edge of the other; the index wraps round, so the
// edge from the last vertex back to the first is included. Two edges meet when the ends of each
// lie on different sides of the other. The products are tested with <= 0 so that an end lying
// exactly on the other edge counts as contact.
bool EdgesTouch(const CPatchOfLeaves::Polygon& s, const CPatchOfLeaves::Polygon& t)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        const Qorv::aVector2& s0 = s[i];
        const Qorv::aVector2& s1 = s[(i + 1) % s.size()];
        for (std::size_t m = 0; m < t.size(); ++m) {
            const Qorv::aVector2& t0 = t[m];
            const Qorv::aVector2& t1 = t[(m + 1) % t.size()];
            if (Side(s0, s1, t0) * Side(s0, s1, t1) <= 0.0f && Side(t0, t1, s0) * Side(t0, t1, s1) <= 0.0f)
                return true;
        }
    }
    return false;
}

void SerializeHeldList(Qorv::aSerialize::aSerializeUnit& unit, CPatchOfLeaves::PointList& list)
{
    // The fixed array goes through a vector, which carries its length into the save. That length
    // is what the check below can compare; without it the copy could run past the end of the
    // array.
    std::vector<std::int32_t> values(list.begin(), list.end());
    Qorv::aSerialize::SerializeRawVector(unit, values);
    if (!unit.IsReading()) return;
    // Six contact points: a list of another length is damage.
    if (values.size() != list.size()) throw Qorv::aSerialize::aSerializeException(Qorv::aSerialize::EXC_SIZE_TYPE);
    std::copy(values.begin(), values.end(), list.begin());
}

} // namespace

CPatchOfLeaves::CPatchOfLeaves()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    mBrush.BindInputServer(app ? app->GetInputServer() : nullptr);
    // Zero is the id of the first leaf, so the contact points must be set to -1 before play, or
    // they would all seem to hold that leaf.
    ReleaseAll();
}

CPatchOfLeaves::~CPatchOfLeaves() = default;

// Lets every contact point go: -1 in the held list means free, and a last position of -1 tells
// StepDust that the point has no earlier place to compare with. The glide records stay untouched,
// so a leaf let go here glides on with its last velocity.
void CPatchOfLeaves::ReleaseAll()
{
    mLastX.fill(-1);
    mLastY.fill(-1);
    mHeld.fill(-1);
    mBrushState = 0;
}

// ---- Set-up ---------------------------------------------------------------------------------------------

void CPatchOfLeaves::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    // The input server may come after the rooms are created.
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    mBrush.BindInputServer(app ? app->GetInputServer() : nullptr);
    mBaseLeaves.clear();
    for (CSpyItem* item : GetItems().GetItems())
        if (IsLeafName(item->GetName())) mBaseLeaves.push_back(item);
    // Base leaves come first and their clones are appended after them. ApplyToLeafAndClones relies
    // on this order: the first value of a list goes to the leaf itself, the following ones to its
    // clones.
    mAllLeaves = mBaseLeaves;
    MakeClones();
    mCleaning.sound = GetSound(L"cpsp_cleaning");
    mDust = HasItem(L"DUST_EFFECTS") ? GetItem(L"DUST_EFFECTS") : nullptr;
    mGrass = HasItem(L"#M_PALE_GRASS") ? GetItem(L"#M_PALE_GRASS") : nullptr;
    if (!mDust) LogPuzzleError(*this, L"CPatchOfLeaves::AfterLoadInit", L"no item \"DUST_EFFECTS\"; no dust is shown");
    if (!mGrass)
        LogPuzzleError(*this, L"CPatchOfLeaves::AfterLoadInit", L"no item \"#M_PALE_GRASS\"; the sweeping never ends");
}

// Walks the base leaves while appending to the list of all leaves, so the list being walked does
// not change. The clones of "Q7" are named "Q7_Clone_0", "Q7_Clone_1" and so on, the form by which
// IsLeafOrClone finds them again.
void CPatchOfLeaves::MakeClones()
{
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    for (CSpyItem* leaf : mBaseLeaves) {
        const std::wstring name = leaf->GetName();
        if (!ini.HasSectionKey(name, L"Clones")) continue;
        ini.SetCurrentSection(name);
        const std::int32_t count = CapRoomDataCount(GetRoomName(), L"CPatchOfLeaves::AfterLoadInit",
                                                    {L"room.ini", name, L"Clones"}, ini.GetCurrentInt(L"Clones", 0),
                                                    kMaxClones);
        for (std::int32_t d = 0; d < count; ++d) {
            // A clone that could not be made is left out, so the list of all leaves holds no null
            // from here.
            if (CSpyItem* clone = GetItems().CloneItem(name, name + L"_Clone_" + std::to_wstring(d)))
                mAllLeaves.push_back(clone);
        }
    }
}

// The order matters: the settings give the placement area that ScatterLeaves needs, and zooms are
// applied first because PlaceLeaf works with the leaf's rectangle. Scattering builds new subjects
// without outlines, so the ready flag is cleared, and the next entry or resource set-up fits them
// again.
void CPatchOfLeaves::Reset(bool full)
{
    CRoomBase::Reset(full);
    mPolygonsReady = false;
    mNoPictureLogged = false;
    mBrush.Reset();
    ReleaseAll();
    ReadSettings();
    ApplyColorsAndZooms();
    ScatterLeaves();
    mDone = false;
    // The sweeping ends once EndCount is at or below this number.
    mLimLeaves = GetRoomExtIni().GetIntInSection(L"SETUP", L"LimLeaves", 0);
    if (mDust) {
        mDust->SetVisible(false);
        mDust->SetPos(Qorv::aVector2(-9999.0f, -9999.0f), false);
    }
    // The templates hold one outline per base leaf, unmoved and unzoomed. Their ids count base
    // leaves and must not be mixed with subject ids, which count clones as well.
    mTemplates.clear();
    for (std::size_t i = 0; i < mBaseLeaves.size(); ++i) {
        CSubject subject;
        subject.item = mBaseLeaves[i];
        subject.id = static_cast<std::int32_t>(i);
        mTemplates.push_back(std::move(subject));
    }
}

void CPatchOfLeaves::ReadSettings()
{
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    // The present value is passed as the default, so a missing key leaves the coefficient as it
    // was.
    mMoveKoef = ini.GetFloat(L"Options", L"KoefMove", mMoveKoef);
    mTurnKoef = ini.GetFloat(L"Options", L"KoefRotate", mTurnKoef);
    mGlideKoef = ini.GetFloat(L"Options", L"koefInert", mGlideKoef);
    mWorkArea = ReadArea(L"M0", L"WorkAreaPolygon");
    mPlacementArea = ReadArea(L"M1", L"WorkAreaPolygonInit");
    if (ini.HasSectionKey(L"Options", L"offset")) {
        std::vector<float> values;
        ini.SetCurrentSection(L"Options");
        ini.GetFloatList(L"offset", values, L", ");
        // A list with a single number gets 0 as its y part, so both reads below are within the
        // vector.
        values.resize(2, 0.0f);
        mBrushOffset = Qorv::aVector2(values[0], values[1]);
    }
    // This has to come before the right edges are taken, or the placement edge would be that of an
    // empty area, 0.
    if (mPlacementArea.empty()) mPlacementArea = mWorkArea;
    mWorkRight = RightEdge(mWorkArea);
    mPlacementRight = RightEdge(mPlacementArea);
}

// Reads a polygon from marker items numbered from 0 without a gap: with the prefix "M0" these are
// "M00", "M01" and so on, and the first missing number ends the search. Fewer than three markers
// make no area, so the list in the room's ini is used instead, as x, y pairs. The result is empty
// when neither source gives points.
CPatchOfLeaves::Polygon CPatchOfLeaves::ReadArea(const std::wstring& itemPrefix, const std::wstring& key)
{
    Polygon area;
    for (int i = 0; HasItem(itemPrefix + std::to_wstring(i)); ++i)
        area.push_back(GetItem(itemPrefix + std::to_wstring(i))->GetPos());
    if (area.size() >= 3) return area;
    area.clear();
    std::vector<int> values;
    if (!GetRoomIni().GetIntListFromSection(L"Options", key, values, L", ")) return area;
    // Numbers are taken in pairs; an odd one at the end is dropped.
    for (std::size_t i = 0; i + 1 < values.size(); i += 2)
        area.emplace_back(static_cast<float>(values[i]), static_cast<float>(values[i + 1]));
    return area;
}

// Reads up to six hex digits per text, stops at the first other character and sets the alpha to
// full. "ff8000" becomes 0xffff8000, "1z" becomes 0xff000001 and an empty text opaque black. Each
// text gives exactly one colour, so a bad entry does not shift the ones after it to other clones.
std::vector<std::uint32_t> CPatchOfLeaves::ParseColorList(const std::vector<std::wstring>& texts)
{
    std::vector<std::uint32_t> colors;
    for (const std::wstring& text : texts) {
        std::uint32_t rgb = 0;
        for (std::size_t i = 0; i < text.size() && i < 6 && std::iswxdigit(text[i]); ++i)
            rgb = rgb * 16 + static_cast<std::uint32_t>(std::stoul(std::wstring(1, text[i]), nullptr, 16));
        colors.push_back(0xff000000u | rgb);
    }
    return colors;
}

// "0.8/1.2" draws a zoom between the two numbers, "0.8" gives 0.8 and an unreadable text gives 1.
// The draw is made once per text here, so clones that share the last entry of a list also share
// its drawn zoom.
std::vector<float> CPatchOfLeaves::ParseZoomList(const std::vector<std::wstring>& texts)
{
    std::vector<float> zooms;
    for (const std::wstring& text : texts) {
        float a = 1.0f;
        float b = 1.0f;
        const int read = Qorv::Text::ScanFinite(text.c_str(), L"%f/%f", &a, &b);
        if (read == 2 && a != b)
            zooms.push_back(Qorv::RandomInRange(a, b));
        else
            zooms.push_back(read >= 1 ? a : 1.0f);
    }
    return zooms;
}

void CPatchOfLeaves::ApplyToLeafAndClones(const std::wstring& baseName, std::size_t valueCount,
                                          const std::function<void(CSpyItem&, std::size_t)>& apply)
{
    // The index stops at the last value, which then serves all remaining clones: two values for a
    // leaf with three clones are handed out as 0, 1, 1, 1. It starts at 0 whatever the count, so
    // callers must skip empty lists.
    std::size_t k = 0;
    for (CSpyItem* item : mAllLeaves) {
        if (!IsLeafOrClone(item->GetName(), baseName)) continue;
        apply(*item, k);
        if (k + 1 < valueCount) ++k;
    }
}

void CPatchOfLeaves::ApplyColorsAndZooms()
{
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    for (CSpyItem* leaf : mBaseLeaves) {
        const std::wstring name = leaf->GetName();
        std::vector<std::wstring> texts;
        if (ini.HasSectionKey(name, L"Color")) ini.GetStringList(name, L"Color", texts, L", ");
        const std::vector<std::uint32_t> colors = ParseColorList(texts);
        if (!colors.empty())
            ApplyToLeafAndClones(name, colors.size(),
                                 [&](CSpyItem& item, std::size_t k) { item.SetColor(colors[k], false); });
        // The vector is used for both keys. Without this, a leaf with a "Color" but no "Zoom"
        // entry would have its colours read as zooms.
        texts.clear();
        if (ini.HasSectionKey(name, L"Zoom")) ini.GetStringList(name, L"Zoom", texts, L", ");
        const std::vector<float> zooms = ParseZoomList(texts);
        if (!zooms.empty())
            ApplyToLeafAndClones(name, zooms.size(), [&](CSpyItem& item, std::size_t k) {
                item.SetZoom(Qorv::aVector2(zooms[k], zooms[k]), false, false);
            });
    }
}

// Fills the subjects and glide records together, one of each per leaf, so that one index serves
// both. Following the draw order makes a higher index lie in front, which TakeHold and
// PushOverlapped build on. With an empty placement area no place passes the test in PlaceLeaf, and
// the leaves are turned but not moved.
void CPatchOfLeaves::ScatterLeaves()
{
    float minX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    if (!mPlacementArea.empty()) {
        minX = maxY = 0.0f;
        minX = mPlacementArea[0].x;
        minY = maxY = mPlacementArea[0].y;
        for (const Qorv::aVector2& p : mPlacementArea) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    mSubjects.clear();
    mInertia.clear();
    for (CSpyItem* item : GetItems().GetDrawOrder()) {
        const std::wstring& name = item->GetName();
        if (!IsLeafName(name) || name == kSkippedLeaf) continue;
        CSubject subject;
        subject.item = item;
        subject.id = static_cast<std::int32_t>(mSubjects.size());
        PlaceLeaf(*item, minX, minY, maxY);
        // A draw of 32767 stands for the full 360 degrees; the item's angle itself is in radians.
        const float degrees = static_cast<float>(Qorv::Rand()) * 360.0f / 32767.0f;
        item->SetAngle(degrees * kLeavesPi / 180.0f, false);
        mSubjects.push_back(std::move(subject));
        mInertia.emplace_back();
    }
}

// Up to five random places whose square around the leaf lies in the placement area. An area exactly as wide
// or as tall as the leaf's square leaves it where it is (a remainder by zero).
void CPatchOfLeaves::PlaceLeaf(CSpyItem& item, float minX, float minY, float maxY)
{
    const Qorv::aShortRect rect = item.GetRect();
    // A square of the longer side is used because the leaf is turned afterwards and its upright
    // rectangle would not describe it. For a 40 by 25 leaf the side is 40 and the half 20.
    const std::int32_t side = std::max<std::int32_t>(rect.width, rect.height);
    const std::int32_t half = (side + 1) / 2;
    // The areas come from the room's data: spans and places in 64 bits, so no area overflows them.
    using Qorv::Math::SaturatingCast;
    // The span left for the centre: in an area 300 wide, a leaf with a half of 20 has 260 places,
    // from 20 to 279 past the left edge. A leaf larger than the area makes the span negative; the
    // remainder is still defined, and the corner test below then turns the place down.
    const std::int64_t rangeX = std::int64_t{SaturatingCast<std::int32_t>(mPlacementRight - minX)} - 2 * half;
    const std::int64_t rangeY = std::int64_t{SaturatingCast<std::int32_t>(maxY - minY)} - 2 * half;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::int64_t r1 = Qorv::Rand();
        const std::int64_t r2 = Qorv::Rand();
        if (rangeX == 0 || rangeY == 0) return;
        const std::int64_t x = SaturatingCast<std::int32_t>(minX) + half + r1 % rangeX;
        const std::int64_t y = SaturatingCast<std::int32_t>(minY) + half + r2 % rangeY;
        const auto inside = [&](std::int64_t px, std::int64_t py) {
            return IsPointInPolygon(Qorv::aVector2(static_cast<float>(px), static_cast<float>(py)), mPlacementArea,
                                    mPlacementRight);
        };
        if (inside(x - half, y - half) && inside(x + half, y - half) && inside(x - half, y + half) &&
            inside(x + half, y + half)) {
            // From the centre back to the top left corner, held to the 16 bits of the position: a
            // leaf 40 wide centred at x = 100 is set to 100 - 20 - 1 = 79.
            const auto corner = [](std::int64_t v) {
                return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32768, 32767));
            };
            item.SetPosXY(corner(x - (rect.width + 1) / 2 - 1), corner(y - (rect.height + 1) / 2 - 1), false);
            return;
        }
    }
}

void CPatchOfLeaves::Enter(CSpyItem* entryItem)
{
    CRoomBase::Enter(entryItem);
    // The flag makes this happen once per reset, whichever of Enter and InitAfterResources first
    // finds the pictures ready. It is saved along with the fitted outlines, so a restored room
    // keeps its swept state and does not fit them anew.
    if (!mPolygonsReady && PrepareOutlines()) {
        GetFlags().solveButton = false;
        mPolygonsReady = true;
    }
}

// The leaf images may only be ready after the entry; the outlines follow then.
void CPatchOfLeaves::InitAfterResources()
{
    CRoomBase::InitAfterResources();
    if (!mPolygonsReady && PrepareOutlines()) {
        GetFlags().solveButton = false;
        mPolygonsReady = true;
    }
}

// ---- Outlines and their cache -----------------------------------------------------------------------

std::wstring CPatchOfLeaves::GetCachePath() const
{
    return GetRoomFolder() + L"Polygones/polygon.data";
}

// Gives all leaves their outlines, or none and false, in which case a later call may try again. A
// leaf that is not a picture blocks this for the whole room and is logged once per reset, though
// both callers may come here.
bool CPatchOfLeaves::PrepareOutlines()
{
    for (const CSubject& subject : mTemplates) {
        if (!dynamic_cast<const CSpyObjImage*>(subject.item->GetStateObject(0))) {
            if (!mNoPictureLogged)
                LogPuzzleError(*this, L"CPatchOfLeaves::Enter",
                               L"the main object of leaf \"" + subject.item->GetName() +
                                   L"\" is not a picture; no leaf gets an outline");
            mNoPictureLogged = true;
            return false;
        }
        // Until the room's pictures are loaded a leaf may still lack its picture; once they are, a leaf
        // without one (or of no size) is final: that leaf alone gets no outline.
        const Qorv::aImage* image = ImageOf(subject.item);
        if ((!image || image->GetWidth() == 0 || image->GetHeight() == 0) &&
            GetResourceState() != ResourceState::Loaded)
            return false;
    }
    // The cache knows outlines by their place alone: entry i belongs to template i, and so to the
    // order in which the base leaves were gathered.
    std::vector<LeafOutline> outlines(mTemplates.size());
    const OutlineCache cache = ReadOutlineCache(outlines);
    if (cache != OutlineCache::Read) {
        for (std::size_t i = 0; i < mTemplates.size(); ++i) {
            // TraceOutline appends to the polygon, so an outline from an earlier set-up has to go
            // first.
            mTemplates[i].polygon.clear();
            TraceOutline(mTemplates[i]);
            outlines[i] = mTemplates[i].polygon;
        }
        // A refused file stays as it is: only a missing one is written.
        if (cache == OutlineCache::Missing) WriteOutlineCache(outlines);
    } else {
        for (std::size_t i = 0; i < mTemplates.size(); ++i)
            mTemplates[i].polygon = outlines[i];
    }
    // Leaves turn about their centres, as their outlines do; the pivot set at reset predates the pictures.
    for (CSpyItem* leaf : mAllLeaves)
        if (const Qorv::aImage* image = ImageOf(leaf))
            leaf->SetPivot(Qorv::aVector2(image->GetWidth() * 0.5f, image->GetHeight() * 0.5f), false);
    // Comes last, since it needs the finished templates and reads position and centre from the
    // items whose pivots were just set.
    for (CSubject& subject : mSubjects)
        FitSubjectPolygon(subject);
    return true;
}

// A file that cannot be loaded, or whose archive is damaged or holds too few outlines, would leave leaves
// without outlines for good: it is refused and the outlines are traced again. More outlines than leaves
// keep the outlines read.
CPatchOfLeaves::OutlineCache CPatchOfLeaves::ReadOutlineCache(std::vector<LeafOutline>& outlines)
{
    const Qorv::aFileSystem::aPath path(GetCachePath());
    if (!Qorv::aFileSystem::aFileSys::IsFileExist(path)) return OutlineCache::Missing;
    std::uint64_t fileSize = 0;
    std::uint32_t size = 0;
    std::unique_ptr<std::uint8_t[]> data;
    // The size is checked before the file is read, so one over the limit is turned down without
    // being loaded into memory.
    if (!Qorv::aFileSystem::aFileSys::GetFileSize(path, fileSize) || fileSize > kLeafCacheMaxBytes ||
        !Qorv::aFileSystem::aFileSys::ReadWholeFile(path, data, size)) {
        LogPuzzleError(*this, L"CPatchOfLeaves::Enter", L"the outline cache " + GetCachePath() + L" cannot be read");
        return OutlineCache::Refused;
    }
    std::vector<std::uint8_t> bytes(data.get(), data.get() + size);
    std::wstring error;
    const LeafCacheRead read = ReadLeafPolygonCache(bytes, outlines, error);
    // A message can also come with outlines that were accepted, so it is logged apart from the
    // result.
    if (!error.empty()) Qorv::Log::LogError(error);
    return read == LeafCacheRead::Refused ? OutlineCache::Refused : OutlineCache::Read;
}

// Into the room's own folder; where that cannot be written (a container, a read-only folder) the room goes
// on without the file, silently: the outlines are then traced at each set-up.
void CPatchOfLeaves::WriteOutlineCache(const std::vector<LeafOutline>& outlines)
{
    const std::vector<std::uint8_t> bytes = WriteLeafPolygonCache(outlines);
    if (bytes.empty()) return;
    Qorv::aFileSystem::aFileSys::WriteWholeFile(Qorv::aFileSystem::aPath(GetCachePath()), bytes.data(),
                                                static_cast<std::uint32_t>(bytes.size()));
}

// 360 rays from the image's corner radius inward; the first pixel with alpha bit 7 or 5 set ends a ray.
void CPatchOfLeaves::TraceOutline(CSubject& subject)
{
    CSpyItem* item = subject.item;
    const Qorv::aImage* image = ImageOf(item);
    // Leaving is possible here because the zoom has not been changed yet; between setting it to 1
    // and restoring it below there must be no other way out.
    if (!image) return;
    const Qorv::aVector2 zoom = item->GetZoom();
    item->SetZoom(Qorv::aVector2(1.0f, 1.0f), false, false);
    const std::int32_t w = image->GetWidth();
    const std::int32_t h = image->GetHeight();
    const float cx = static_cast<float>(w) * 0.5f;
    const float cy = static_cast<float>(h) * 0.5f;
    // Half the diagonal, so a ray starts at or beyond the picture's border in any direction: a 60
    // by 80 picture has its centre at (30, 40) and a radius of 50.
    const float radius = std::sqrt(cx * cx + cy * cy);
    Polygon raw;
    for (int degrees = 360; degrees >= 1; --degrees) {
        const float a = static_cast<float>(degrees) * kLeavesPi / 180.0f;
        // Goes inward in steps of half a pixel. A ray that meets no such pixel adds no point, so
        // the raw outline can have fewer than 360 points, and a fully clear picture has none.
        for (float r = radius; r > 0.0f; r -= 0.5f) {
            const float fx = r * std::cos(a) + cx;
            const float fy = r * std::sin(a) + cy;
            const auto x = static_cast<std::int32_t>(fx);
            const auto y = static_cast<std::int32_t>(fy);
            // The range tests must stand before the pixel is read, as rays towards the sides begin
            // outside the picture.
            if (x < 0 || x >= w || y < 0 || y >= h || (image->GetPixel(x, y) & 0xA0000000u) == 0) continue;
            raw.emplace_back(fx, fy);
            break;
        }
    }
    const Polygon thin = ThinOutline(raw);
    subject.polygon.insert(subject.polygon.end(), thin.begin(), thin.end());
    item->SetZoom(zoom, false, false);
}

// Thins the traced points in two passes. The first drops points within 10 pixels of the last one
// kept. The second drops points that hardly bend the line, by the cosine of the angle there: for
// (0, 0), (20, 0), (40, 0) it is (400 + 400 - 1600) / 800 = -1 and the middle point goes, while
// for (0, 0), (20, 0), (20, 20) it is 0 and the corner stays. Fewer points make the pairwise edge
// tests during play cheaper.
CPatchOfLeaves::Polygon CPatchOfLeaves::ThinOutline(const Polygon& raw)
{
    Polygon kept;
    for (const Qorv::aVector2& p : raw)
        if (kept.empty() || (p - kept.back()).Length() > 10.0f) kept.push_back(p);
    Polygon outline;
    if (kept.empty()) return outline;
    outline.push_back(kept[0]);
    for (std::size_t d = 1; d + 1 < kept.size(); ++d) {
        // The last point kept in the result, not the previous candidate, so small bends add up
        // until one is kept. It refers into the outline and must not be used after the push below.
        const Qorv::aVector2& p = outline.back();
        const Qorv::aVector2& q = kept[d + 1];
        const float a = (p - kept[d]).Length();
        const float b = (kept[d] - q).Length();
        const float c = (p - q).Length();
        // Keeps angles from about 26 to 154 degrees; flatter bends and very sharp spikes are both
        // dropped.
        if (std::fabs((a * a + b * b - c * c) / (2.0f * a * b)) < 0.9f) outline.push_back(kept[d]);
    }
    if (kept.size() >= 2) outline.push_back(kept.back());
    return outline;
}

// Takes the outline of the first template whose name fits the leaf, scales it, moves it to the
// item's position and turns it about the item's centre by its present angle. The bounds are
// renewed at the end. A leaf without a template keeps the outline it had.
void CPatchOfLeaves::FitSubjectPolygon(CSubject& subject) const
{
    if (!subject.item) return;
    const auto found = std::find_if(mTemplates.begin(), mTemplates.end(), [&](const CSubject& t) {
        return t.item && IsLeafOrClone(subject.item->GetName(), t.item->GetName());
    });
    if (found == mTemplates.end()) return;
    subject.polygon = found->polygon;
    const Qorv::aVector2 pos = subject.item->GetPos();
    const Qorv::aVector2 zoom = subject.item->GetZoom();
    for (Qorv::aVector2& q : subject.polygon)
        q = pos + q * zoom;
    RotatePolygon(subject.polygon, subject.item->GetCenter(), subject.item->GetAngle());
    UpdateBounds(subject);
}

// ---- Geometry -----------------------------------------------------------------------------------------

float CPatchOfLeaves::PolarAngle(const Qorv::aVector2& p, const Qorv::aVector2& c)
{
    // Screen y grows downward, so the differences are arranged to measure the angle
    // counter-clockwise as seen: a point 10 right and 10 above the centre gives 45 degrees, one
    // straight to the left 180 and one straight below 270. Equal x is handled apart to avoid a
    // division by zero.
    float angle = p.x == c.x ? 1.5707964f : std::atan((p.y - c.y) / (c.x - p.x));
    if (p.x < c.x || (p.x == c.x && p.y > c.y)) angle += kLeavesPi;
    return angle;
}

// Turns each vertex through polar coordinates and keeps its distance from the centre. A positive
// angle turns counter-clockwise on the screen: (10, 0) turned by 90 degrees about (0, 0) goes to
// (0, -10), which is up.
void CPatchOfLeaves::RotatePolygon(Polygon& polygon, const Qorv::aVector2& c, float angle)
{
    for (Qorv::aVector2& p : polygon) {
        const float d = std::sqrt((c.x - p.x) * (c.x - p.x) + (c.y - p.y) * (c.y - p.y));
        const float t = PolarAngle(p, c) + angle;
        p = Qorv::aVector2(c.x + std::cos(t) * d, c.y - d * std::sin(t));
    }
}

// Must follow each change to a polygon, because the overlap tests read the stored bounds. It
// starts from the first vertex rather than from 0, so outlines far from the origin get a tight
// box; an empty outline keeps its old bounds.
void CPatchOfLeaves::UpdateBounds(CSubject& subject)
{
    if (subject.polygon.empty()) return;
    subject.minX = subject.maxX = subject.polygon[0].x;
    subject.minY = subject.maxY = subject.polygon[0].y;
    for (const Qorv::aVector2& p : subject.polygon) {
        subject.minX = std::min(subject.minX, p.x);
        subject.maxX = std::max(subject.maxX, p.x);
        subject.minY = std::min(subject.minY, p.y);
        subject.maxY = std::max(subject.maxY, p.y);
    }
}

void CPatchOfLeaves::TranslatePolygon(Polygon& polygon, const Qorv::aVector2& v)
{
    for (Qorv::aVector2& p : polygon)
        p += v;
}

// The bounds are not moved along; the caller has to run UpdateBounds afterwards.
void CPatchOfLeaves::CSubject::Translate(const Qorv::aVector2& v)
{
    TranslatePolygon(polygon, v);
}

// Takes real ids only: -1 would match any free contact point.
bool CPatchOfLeaves::IsSubjectHeld(const PointList& held, std::int32_t id)
{
    return std::find(held.begin(), held.end(), id) != held.end();
}

// Found once and stored beside its area, since IsPointInPolygon needs it for each vertex tested.
// It has to be renewed whenever the area changes.
float CPatchOfLeaves::RightEdge(const Polygon& polygon)
{
    float right = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        right = i == 0 ? polygon[i].x : std::max(right, polygon[i].x);
    return right;
}

// Even-odd crossings along the segment from A to just past the right edge; a vertex on the segment counts
// when its neighbours lie on both sides of it.
bool CPatchOfLeaves::IsPointInPolygon(const Qorv::aVector2& a, const Polygon& v, float rightEdge)
{
    const std::size_t n = v.size();
    if (n == 0) return false;
    // For the square from (0, 0) to (10, 10) and the point (5, 5), the segment runs to (11, 5) and
    // crosses the right side alone: one crossing, inside. From (-5, 5) it crosses both sides: two
    // crossings, outside.
    const Qorv::aVector2 b(rightEdge + 1.0f, a.y);
    const auto s = [&](const Qorv::aVector2& q) { return -(b.x - a.x) * (q.y - a.y); };
    int count = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const Qorv::aVector2& vj = v[j];
        const Qorv::aVector2& vk = v[(j + 1) % n];
        const Qorv::aVector2& vp = v[(j + n - 1) % n];
        if (vj.y != a.y) {
            // An edge that merely ends at the point's height makes the product above 0 and is not
            // counted there. Its end vertex is judged here in its own turn, so a crossing through
            // a vertex is not counted twice.
            if (s(vj) * s(vk) < 0.0f && Side(vj, vk, a) * Side(vj, vk, b) < 0.0f) ++count;
        } else if (vk.y != a.y) {
            if (a.x <= vj.x && vj.x <= b.x && s(vp) * s(vk) < 0.0f) ++count;
        }
    }
    return count % 2 == 1;
}

// Every vertex has to lie inside. An empty work area therefore stops all leaves that have an
// outline, while a leaf without one passes this test anywhere.
bool CPatchOfLeaves::IsInsideWorkArea(const Polygon& polygon) const
{
    return std::all_of(polygon.begin(), polygon.end(),
                       [&](const Qorv::aVector2& p) { return IsPointInPolygon(p, mWorkArea, mWorkRight); });
}

// The share of T's box that S's box covers; 0 for a box without area.
float CPatchOfLeaves::BoundsCoverage(const CSubject& s, const CSubject& t)
{
    const Qorv::aShortRect sBox = BoxOf(s);
    const Qorv::aShortRect tBox = BoxOf(t);
    // Not symmetric, as it is measured against T: an overlap of 20 by 25 on a T of 40 by 50 gives
    // 500 / 2000 = 0.25, whatever the size of S.
    const float area = static_cast<float>(tBox.width) * static_cast<float>(tBox.height);
    if (area <= 0.0f) return 0.0f;
    Qorv::aShortRect overlap;
    Qorv::RectIntersection(sBox, tBox, overlap);
    return static_cast<float>(overlap.width) * static_cast<float>(overlap.height) / area;
}

float CPatchOfLeaves::SubjectOverlap(const CSubject& s, const CSubject& t)
{
    if (s.polygon.empty() || t.polygon.empty()) return 0.0f;
    // The cheap test of the stored bounds spares most distant pairs the comparison of all edges,
    // which grows with the product of the two vertex counts.
    if (s.minX >= t.maxX || s.maxX <= t.minX || s.minY >= t.maxY || s.maxY <= t.minY) return 0.0f;
    if (EdgesTouch(s.polygon, t.polygon)) return BoundsCoverage(s, t);
    const auto contains = [](const CSubject& box, const Qorv::aVector2& p) {
        return Qorv::RectContainsPoint(BoxOf(box), Qorv::Math::SaturatingCast<int>(p.x),
                                       Qorv::Math::SaturatingCast<int>(p.y));
    };
    // With no edges meeting, one leaf may still lie wholly over the other; a vertex of one within
    // the other's box is taken as the sign of it. The outlines decide whether leaves touch, the
    // boxes how much.
    if (contains(s, t.polygon[0]) || contains(t, s.polygon[0])) return BoundsCoverage(s, t);
    return 0.0f;
}

// From the item's position and its current (zoomed) size; an item without a binding answers its screen
// rectangle.
Qorv::aShortRect CPatchOfLeaves::GetRoomRect(const CSpyItem& item)
{
    const CSpyItem::ScrAdapterPtr binding = item.GetScrAdapter();
    if (!binding) return item.GetRect();
    const Qorv::aVector2 base = binding->GetBase();
    const Qorv::aVector2 scale = binding->GetScale();
    if (scale.x == 0.0f || scale.y == 0.0f) return item.GetRect();
    const Qorv::aVector2 at = item.GetPos();
    Qorv::aShortRect room;
    using Qorv::Math::SaturatingCast;
    // Undoes the binding's scale and base: a position of 150 with base 50 and scale 2 gives 50 in
    // the room. The added 0.5 is for rounding, and the zero scales were turned away above.
    RectSet(room, SaturatingCast<std::int16_t>((at.x - base.x) / scale.x + 0.5f),
            SaturatingCast<std::int16_t>((at.y - base.y) / scale.y + 0.5f),
            SaturatingCast<std::uint16_t>(item.GetWidth() / scale.x + 0.5f),
            SaturatingCast<std::uint16_t>(item.GetHeight() / scale.y + 0.5f));
    return room;
}

// ---- Play ---------------------------------------------------------------------------------------------

void CPatchOfLeaves::ProcessMouseWithItem(float dt)
{
    // The contact points are brought up to date before they are asked. While the brush touches,
    // the base room's mouse handling is skipped, so a sweep is not also taken as a use of the held
    // item.
    mBrush.Update(mBrushOffset);
    if (!mBrush.IsTouching()) {
        CRoomBase::ProcessMouseWithItem(dt);
        return;
    }
    const CSpyItem* held = GetHeldItem();
    if (!held || held->GetName() != kBrushItem) {
        mBrush.StopTouching();
        CRoomBase::ProcessMouseWithItem(dt);
        return;
    }
    TakeHold();
}

// Each free contact point over the background takes the front-most leaf under it that no point holds.
void CPatchOfLeaves::TakeHold()
{
    // The background bounds the sweeping: without this item no leaf can be taken.
    const CSpyItem* background = HasItem(L"BACKGROUND") ? GetItem(L"BACKGROUND") : nullptr;
    if (!background) return;
    const Qorv::aShortRect area = background->GetRect();
    for (std::int32_t j = 0; j < mBrush.GetPointCount(); ++j) {
        const std::size_t point = static_cast<std::size_t>(j);
        if (mHeld[point] != -1) continue;
        const CMultiTouch::CTouchPoint& p = mBrush.GetPoint(j);
        if (!Qorv::RectContainsPoint(area, p.x, p.y)) continue;
        // Subjects follow the draw order, so going from the end finds the front leaf first. The
        // index is tested before it is lowered, which ends the loop at 0 without wrapping.
        for (std::size_t k = mSubjects.size(); k-- > 0;) {
            CSubject& subject = mSubjects[k];
            // A leaf held by another point is passed over, so this point can take the one beneath
            // it.
            if (!subject.item || IsSubjectHeld(mHeld, subject.id) || !subject.item->HitTest(p.x, p.y)) continue;
            // The place of the grip is stored so that the first drag is measured from it; from the
            // free value of -1 the leaf would leap by nearly the whole pointer position.
            mLastX[point] = p.x;
            mLastY[point] = p.y;
            mHeld[point] = subject.id;
            break;
        }
    }
}

RoomState CPatchOfLeaves::Update(float dt, bool busy)
{
    if (!IsActive()) return CRoomBase::Update(dt, busy);
    if (mDone) {
        // The sweeping is over, but the sound still needs its updates, now told that nothing
        // moves.
        mCleaning.Update(dt, true);
        return CRoomBase::Update(dt, busy);
    }
    mBrush.Update(mBrushOffset);
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    const Qorv::aInputServer* input = app ? app->GetInputServer() : nullptr;
    // One release frees all contact points. Their leaves keep their last velocity and begin to
    // glide in this same update.
    if (input && input->GetMouseButtonState(0) == Qorv::aInputServer::STATE_RELEASED) ReleaseAll();
    bool nothingMoved = true;
    std::vector<std::int32_t> moved;
    if (mBrush.IsTouching()) {
        const CSpyItem* held = GetHeldItem();
        // Must come before the drag, which overwrites the last positions that StepDust compares
        // with. The drag itself needs no test of the brush, because TakeHold alone fills the held
        // list during play and makes that test.
        if (held && held->GetName() == kBrushItem) StepDust();
        DragHeldLeaves(moved, nothingMoved);
    }
    Glide(moved);
    TestEnd();
    // Reached once per play: from the next update on the early return above is taken, and the
    // finished state is saved, so a restored room does not run the function again.
    if (mDone) {
        mCleaning.Update(dt, true);
        GetFlags().solveButton = false;
        RunUserFunctionIfExist(L"OnEndOfPart1");
    } else {
        mCleaning.Update(dt, nothingMoved);
    }
    return CRoomBase::Update(dt, busy);
}

void CPatchOfLeaves::StepDust()
{
    if (mBrush.GetPointCount() == 0) return;
    const CMultiTouch::CTouchPoint& tip = mBrush.GetPoint(0);
    const Qorv::aVector2 p(static_cast<float>(tip.x), static_cast<float>(tip.y));
    const Qorv::aVector2 last(static_cast<float>(mLastX[0]), static_cast<float>(mLastY[0]));
    // States: 1 resting, 2 the update in which a stroke begins, 3 the stroke going on. A point
    // that holds a leaf, rests, moves twice and stops goes 1, 2, 3, 1. Dust is started in 2 alone
    // and merely follows in 3; starting it at each step would begin the effect anew all along the
    // stroke.
    if (mBrushState == 2 && p == last)
        mBrushState = 1;
    else if (mBrushState == 2)
        mBrushState = 3;
    else if (mBrushState == 1 && p != last)
        mBrushState = 2;
    else if (last.x == -1.0f || p == last)
        mBrushState = 1;
    Qorv::aParticlesGroup* dust = ParticlesOf(mDust);
    if (!dust) return;
    if (mBrushState == 2) {
        mDust->SetVisible(true);
        dust->StartAt(p, false);
    } else if (mBrushState == 3) {
        dust->SetEmitterPosition(p);
    }
}

void CPatchOfLeaves::DragHeldLeaves(std::vector<std::int32_t>& moved, bool& nothingMoved)
{
    // Held leaves are entered before any point is handled, so one point's drag does not push a
    // leaf that another point holds, and Glide leaves them alone.
    for (std::int32_t id : mHeld)
        if (id >= 0) moved.push_back(id);
    for (std::int32_t j = 0; j < mBrush.GetPointCount(); ++j) {
        const std::size_t point = static_cast<std::size_t>(j);
        const std::int32_t s = mHeld[point];
        const CMultiTouch::CTouchPoint& p = mBrush.GetPoint(j);
        if (s < 0 || static_cast<std::size_t>(s) >= mSubjects.size() || (p.x == mLastX[point] && p.y == mLastY[point]))
            continue;
        PlaySoundLooped(mCleaning.sound);
        nothingMoved = false;
        const Qorv::aVector2 delta(static_cast<float>(p.x - mLastX[point]), static_cast<float>(p.y - mLastY[point]));
        const Qorv::aVector2 position(static_cast<float>(p.x), static_cast<float>(p.y));
        MoveSubject(mSubjects[static_cast<std::size_t>(s)], delta, position, 1.0f);
        // The last step becomes the velocity with which the leaf glides after its release.
        mInertia[static_cast<std::size_t>(s)].velocity = delta;
        mInertia[static_cast<std::size_t>(s)].factor = 1.0f;
        // Renewed even if the work area refused the move. The next step is then measured from
        // here, and the leaf does not leap after the pointer once it is free to move.
        mLastX[point] = p.x;
        mLastY[point] = p.y;
        PushOverlapped(s, delta, position, moved);
    }
    for (std::int32_t id : moved) {
        CInertia& record = mInertia[static_cast<std::size_t>(id)];
        // A leaf touched while still gliding loses its whole record, including the velocity just
        // given. It gets a new one with the next update that moves it.
        if (record.gliding) record = CInertia();
    }
}

// The leaves above the dragged one, then those below, each pushed less than the one before and turned about
// the pushing contact point.
void CPatchOfLeaves::PushOverlapped(std::int32_t s, const Qorv::aVector2& delta, const Qorv::aVector2& position,
                                    std::vector<std::int32_t>& moved)
{
    const auto push = [&](std::int32_t i, float& m) {
        // A leaf is pushed at most once per update, even when several contact points reach it, and
        // held leaves are not pushed at all.
        if (std::find(moved.begin(), moved.end(), i) != moved.end()) return;
        const float f = SubjectOverlap(mSubjects[static_cast<std::size_t>(s)], mSubjects[static_cast<std::size_t>(i)]);
        if (f == 0.0f) return;
        // Grows for leaves that really overlap, so the others do not weaken the push. With a
        // "KoefMove" of 0.6, a step of 10 and half coverage, the first leaf moves 10 * 0.6 / 1.5 *
        // 0.5 = 2 and the second 10 * 0.6 / 2 * 0.5 = 1.5.
        m += 0.5f;
        const Qorv::aVector2 v = OnFloatRange(delta * (mMoveKoef / m) * f);
        MoveSubject(mSubjects[static_cast<std::size_t>(i)], v, position, m);
        moved.push_back(i);
        mInertia[static_cast<std::size_t>(i)].velocity = v;
        mInertia[static_cast<std::size_t>(i)].factor = m;
    };
    float m = 1.0f;
    for (std::int32_t i = s + 1; i < static_cast<std::int32_t>(mSubjects.size()); ++i)
        push(i, m);
    // The weakening starts over, so the first leaf below is pushed as strongly as the first one
    // above.
    m = 1.0f;
    for (std::int32_t i = s - 1; i >= 0; --i)
        push(i, m);
}

void CPatchOfLeaves::Glide(const std::vector<std::int32_t>& moved)
{
    for (std::size_t i = 0; i < mInertia.size(); ++i) {
        CInertia& record = mInertia[i];
        const bool wasMoved = std::find(moved.begin(), moved.end(), static_cast<std::int32_t>(i)) != moved.end();
        // A leaf starts to glide in the first update that neither holds nor pushes it, provided
        // its record still has a velocity.
        if (!wasMoved && record.velocity != Qorv::aVector2()) record.gliding = true;
    }
    for (std::size_t i = 0; i < mInertia.size(); ++i) {
        CInertia& record = mInertia[i];
        if (!record.gliding) continue;
        // The glide loses a fixed share per update and does not use the elapsed time. From 10 with
        // a "koefInert" of 0.5 it goes 5, 2.5, 1.25 and falls under the limit of 0.001 at the 14th
        // update. The velocity shrinks even where the work area stops the leaf, so a blocked glide
        // ends as well.
        record.velocity = OnFloatRange(record.velocity * mGlideKoef);
        MoveSubject(mSubjects[i], record.velocity, Qorv::aVector2(), record.factor);
        if (record.velocity.Length() < 0.001f) record = CInertia();
    }
}

std::int32_t CPatchOfLeaves::CountLeavesOnGrass() const
{
    if (!mGrass) return 0;
    const Qorv::aShortRect grass = GetRoomRect(*mGrass);
    std::int32_t count = 0;
    for (const CSubject& subject : mSubjects) {
        if (!subject.item || subject.item->GetName() == kSkippedLeaf) continue;
        if (Qorv::RectsOverlap(grass, GetRoomRect(*subject.item))) ++count;
    }
    return count;
}

std::int32_t CPatchOfLeaves::EndCount() const
{
    // Starts two below the number of subjects and loses one for each leaf from index 1 on that is
    // clear of the grass. With 12 subjects it starts at 10, so nine such leaves leave 1 and ten
    // leave 0, which meets a limit of 0. The first subject never changes the count.
    std::int32_t count = static_cast<std::int32_t>(mSubjects.size()) - 2;
    if (!mGrass) return count;
    const Qorv::aShortRect grass = GetRoomRect(*mGrass);
    for (std::size_t i = 1; i < mSubjects.size(); ++i) {
        const CSpyItem* item = mSubjects[i].item;
        if (!item || item->GetName() == kSkippedLeaf) continue;
        // Upright rectangles in room coordinates are compared here, not outlines, so a leaf whose
        // corner box still reaches the grass counts as on it.
        if (!Qorv::RectsOverlap(grass, GetRoomRect(*item))) --count;
    }
    return count;
}

// Without the grass item the sweeping cannot end.
void CPatchOfLeaves::TestEnd()
{
    if (!mGrass) return;
    mDone = EndCount() <= mLimLeaves;
}

void CPatchOfLeaves::MoveSubject(CSubject& subject, const Qorv::aVector2& delta, const Qorv::aVector2& point,
                                 float factor)
{
    // The move is tried on a copy and is taken whole or not at all: a single vertex outside the
    // work area leaves item, outline and bounds as they were.
    Polygon moved = subject.polygon;
    TranslatePolygon(moved, delta);
    if (!IsInsideWorkArea(moved) || !subject.item) return;
    subject.item->SetPos(subject.item->GetPos() + delta, false);
    subject.polygon = std::move(moved);
    // The bounds still describe the leaf before this move, since they are renewed at the end. The
    // turn takes its lever from that older centre.
    const float oldMinX = subject.minX;
    const float oldMinY = subject.minY;
    const float oldMaxX = subject.maxX;
    const float oldMaxY = subject.maxY;
    const bool gliding = subject.id >= 0 && static_cast<std::size_t>(subject.id) < mInertia.size() &&
                         mInertia[static_cast<std::size_t>(subject.id)].gliding;
    // Held and gliding leaves keep their angle, so the point and factor that Glide passes have no
    // effect.
    if (!gliding && !IsSubjectHeld(mHeld, subject.id))
        TurnSubject(subject, delta, point, factor, oldMinX, oldMinY, oldMaxX, oldMaxY);
    UpdateBounds(subject);
}

// A free leaf pushed off its centre turns by at most one degree (also with a turn coefficient of 0). A turn
// that reads 0 / 0 (no push with a coefficient of 0) is none.
void CPatchOfLeaves::TurnSubject(CSubject& subject, const Qorv::aVector2& delta, const Qorv::aVector2& point,
                                 float factor, float oldMinX, float oldMinY, float oldMaxX, float oldMaxY)
{
    const float hw = (oldMaxX - oldMinX) / 2.0f;
    const float hh = (oldMaxY - oldMinY) / 2.0f;
    const Qorv::aVector2 d = point - Qorv::aVector2(oldMinX + hw, oldMinY + hh);
    const float radius = std::sqrt(hw * hw + hh * hh);
    const float divisor = mTurnKoef * factor;
    // Grows with the length of the push and with its distance from the centre. In a box of 60 by
    // 80 the radius is 50; a push of 10 at a distance of 25 with a divisor of 10 gives 10 * 0.5 /
    // 10 = half a degree, and a push of 40 gives two, which are cut to one.
    float w = delta.Length() * (d.Length() / radius * 0.017453293f) / divisor;
    // Written as a negated comparison so that a NaN also returns here; w <= 0.0001f would let it
    // through into the item's angle.
    if (!(w > 0.0001f)) return;
    if (w > 0.017453292519943295f) w = 0.0174533f;
    if (d.x == 0.0f || d.y == 0.0f) w = 0.0f;
    else if ((d.y > 0.0f && delta.x < 0.0f) || (d.y < 0.0f && delta.x >= 0.0f)) w = -w;
    Polygon turned = subject.polygon;
    RotatePolygon(turned, subject.item->GetCenter(), w);
    // The turn alone is given up when it would carry a vertex out of the area; the move made
    // before it stands.
    if (!IsInsideWorkArea(turned)) return;
    subject.item->SetAngle(subject.item->GetAngle() + w, false);
    subject.polygon = std::move(turned);
}

// ---- Room slots ---------------------------------------------------------------------------------------

void CPatchOfLeaves::SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect)
{
    // Taken before the base call, which changes the position it is measured from. Areas and
    // outlines are in the same coordinates as the items, so all of them shift by this distance,
    // and the stored edges and bounds have to be renewed with them.
    const Qorv::aVector2 move = position - GetPosition();
    CRoomBase::SetPosition(position, screenRect);
    TranslatePolygon(mWorkArea, move);
    TranslatePolygon(mPlacementArea, move);
    mWorkRight = RightEdge(mWorkArea);
    mPlacementRight = RightEdge(mPlacementArea);
    for (CSubject& subject : mSubjects) {
        subject.Translate(move);
        UpdateBounds(subject);
    }
}

void CPatchOfLeaves::Draw()
{
    const CSpyItem* background = HasItem(L"BACKGROUND") ? GetItem(L"BACKGROUND") : nullptr;
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    Qorv::aGraphServer* graphics = app ? app->GetGraphServer() : nullptr;
    if (!background || !graphics) {
        CRoomBase::Draw();
        return;
    }
    // Leaves may lie partly beyond the background, so drawing is clipped to it. The former region
    // is put back afterwards, or whatever is drawn after this room would be cut as well.
    const Qorv::aShortRect saved = graphics->GetClippingRegion();
    graphics->SetClippingRegion(background->GetRect());
    CRoomBase::Draw();
    graphics->SetClippingRegion(saved);
}

void CPatchOfLeaves::StopSounds()
{
    CRoomBase::StopSounds();
    mCleaning.Stop();
}

// ---- Saving -------------------------------------------------------------------------------------------

void CPatchOfLeaves::CSubject::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    // One sequence serves for reading and writing, so the order of these calls is the save format;
    // moving or adding one makes older saves unreadable. The item is stored as a reference, the
    // outline as it lies at that moment.
    SerializeSpyItemRef(unit, item);
    Qorv::aSerialize::SerializeVec2Vector(polygon, unit);
    SerializeFourBytes(unit, id);
    SerializeFourBytes(unit, minX);
    SerializeFourBytes(unit, minY);
    SerializeFourBytes(unit, maxX);
    SerializeFourBytes(unit, maxY);
}

void CPatchOfLeaves::CInertia::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    SerializePuzzleFlag(unit, gliding);
    SerializeFourBytes(unit, velocity.x);
    SerializeFourBytes(unit, velocity.y);
    SerializeFourBytes(unit, factor);
}

// The order of the calls is again the format. Coefficients, brush offset and leaf limit are not
// saved, as they come from the settings read at reset; the right edges are left out too and worked
// out again after reading.
void CPatchOfLeaves::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    CRoomBase::SerializeBaseUnit(unit, *this);
    SerializePuzzleFlag(unit, mPolygonsReady);
    SerializeHeldList(unit, mLastX);
    SerializeHeldList(unit, mLastY);
    SerializeHeldList(unit, mHeld);
    const auto inChild = [](aSerializeUnit& u, auto& element) { SerializeChild(u, element); };
    SerializeVector(unit, mSubjects, inChild);
    SerializeVector(unit, mTemplates, inChild);
    SerializeChild(unit, mBrush);
    SerializeVector(unit, mInertia, inChild);
    SerializeFourBytes(unit, mBrushState);
    SerializePuzzleFlag(unit, mDone);
    SerializeVec2Vector(mWorkArea, unit);
    SerializeVec2Vector(mPlacementArea, unit);
    // Has to wait until everything is read, because it checks the held ids and glide records
    // against the number of subjects.
    if (unit.IsReading()) SanitizeRestored();
}

// A restored save may not index past the live subjects: ids follow the index, the glide records match the
// subjects one for one and held ids outside them are let go.
void CPatchOfLeaves::SanitizeRestored()
{
    for (std::size_t i = 0; i < mSubjects.size(); ++i)
        mSubjects[i].id = static_cast<std::int32_t>(i);
    // A list that is too short gains empty records and one that is too long is cut, so an id can
    // index both lists.
    mInertia.resize(mSubjects.size());
    const auto live = static_cast<std::int32_t>(mSubjects.size());
    for (std::size_t j = 0; j < mHeld.size(); ++j) {
        // With 12 subjects, -1 (free) and 0 to 11 are kept; 12 or -2 frees the point and forgets
        // its last position.
        if (mHeld[j] >= -1 && mHeld[j] < live) continue;
        mHeld[j] = mLastX[j] = mLastY[j] = -1;
    }
    mWorkRight = RightEdge(mWorkArea);
    mPlacementRight = RightEdge(mPlacementArea);
    // Held to the values StepDust works with, 0 being the state after a release.
    mBrushState = std::clamp(mBrushState, 0, 3);
}

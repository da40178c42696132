/*
 * Builds a two-row sliding-tile board from room settings, then handles its clicks, drawing and
 * saving. Generate creates a tile and a latch switch of the same type for each column of both rows
 * and shuffles the tiles alone. From then on an index means the same place in both lists:
 * mSwitches[i] belongs to the tile in mTiles[i]. Latches are hit-tested and drawn through cached
 * screen rectangles, so UpdateScreenRects has to run before Click or Draw and again after the room
 * moves or zooms. Loading overwrites a field that is already built, and IsWhole then judges the
 * result.
 */
#include "game/SpyGame/Puzzles/WindowLockField.h"

#include "game/SpyGame/Items/Objects/SpyObjImage.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Puzzles/SavedPartCheck.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/gfx/a_comma_list.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/util/a_random.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>

// One set of overlay items serves all tiles, and the two vectors run in parallel: offset i belongs
// to item i. The pointers are borrowed from the room.
std::vector<CSpyItem*> CLockTile::sOverlayItems;
std::vector<Qorv::aVector2> CLockTile::sOverlayOffsets;

namespace {

// Far more tiles than a screen's width shows; the deal and its check grow with the square of the count.
constexpr std::int32_t kMaxTilesPerLine = 64;

// Ordered by tile type, so the key for type t is at index t - 1: type 4 reads Tile_BottomLeft.
constexpr const wchar_t* kTileKeys[] = {L"Tile_TopLeft",    L"Tile_TopRight",    L"Tile_TopBoth",
                                        L"Tile_BottomLeft", L"Tile_BottomRight", L"Tile_BottomBoth"};

// Pixels from the room's corner that a placement key may give, either way.
constexpr std::int32_t kMaxPlacement = 4096;

std::int16_t Trunc16(float value)
{
    return Qorv::Math::SaturatingCast<std::int16_t>(value);
}

std::uint16_t TruncU16(float value)
{
    return Qorv::Math::SaturatingCast<std::uint16_t>(value);
}

bool RectHolds(const Qorv::aShortRect& rect, std::int32_t x, std::int32_t y)
{
    // The right and bottom edges are outside: x = 10 with width 5 holds 10 to 14, and a rectangle
    // of zero width holds nothing. The 16-bit fields widen to int before the sum, so it cannot
    // wrap.
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

// The image of the item's main state object at a screen point, scaled by the zoom, white with the alpha.
void DrawItemImage(const CSpyItem* item, const Qorv::aVector2& at, const Qorv::aVector2& zoom, float alpha)
{
    // A null item, a main state object that is not an image, or a missing graph server all end in
    // drawing nothing, so callers may pass items they have not checked.
    const auto* object = item ? dynamic_cast<const CSpyObjImage*>(item->GetStateObject(0)) : nullptr;
    const Qorv::aImage* image = object ? object->GetImage() : nullptr;
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    Qorv::aGraphServer* graphics = app ? app->GetGraphServer() : nullptr;
    if (!image || !graphics) return;
    // The alpha goes into the top byte over white: 1.0 gives 0xFFFFFFFF and 0.0 gives 0x00FFFFFF.
    // The clamp keeps values outside 0 to 1 from spilling past that byte.
    const auto alphaByte = Qorv::Math::SaturatingCast<std::uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    graphics->DrawImage(image, at.x, at.y, nullptr, (alphaByte << 24) | 0x00FFFFFFu, &zoom, 0.0f, nullptr, 0);
}

// Each linked item's position minus the item's.
void LinkedOffsets(const CSpyItem* item, const std::vector<CSpyItem*>& linked, std::vector<Qorv::aVector2>& offsets)
{
    // Clearing first lets SetPosition call this repeatedly without piling up offsets. With no item
    // the list stays empty, and the drawing loops, which stop at the shorter of the two lists,
    // then draw no linked items.
    offsets.clear();
    if (!item) return;
    for (const CSpyItem* other : linked)
        offsets.push_back(other->GetPos() - item->GetPos());
}

void SerializeFieldRect(Qorv::aSerialize::aSerializeUnit& unit, Qorv::aShortRect& rect)
{
    // Each field goes separately as two bytes, eight per rectangle. The order is part of the save
    // format.
    unit.SerializeBytes(&rect.x, 2);
    unit.SerializeBytes(&rect.y, 2);
    unit.SerializeBytes(&rect.width, 2);
    unit.SerializeBytes(&rect.height, 2);
}

} // namespace

// ---- Tiles ----------------------------------------------------------------------------------------------

CLockTile::CLockTile(CRoomBase* room, CSpyItem* item, std::int32_t type) : mRoom(room), mItem(item), mType(type)
{
    // The first tile whose item has linked items fills the cache for all the others. If an item
    // has none, the cache stays empty and the next tile tries again.
    if (!item || !sOverlayItems.empty()) return;
    item->GetLinkedItems(sOverlayItems);
    LinkedOffsets(item, sOverlayItems, sOverlayOffsets);
}

CLockTile::~CLockTile() = default;

void CLockTile::ClearOverlayCache()
{
    // The cache is static and outlives any field, and a new tile does not refill it while it holds
    // something. It has to be emptied before the items it points to go away, or later tiles would
    // draw through stale pointers.
    sOverlayItems.clear();
    sOverlayOffsets.clear();
}

bool CLockTile::HitTest(const Qorv::aVector2& point, const Qorv::aVector2& roomPosition) const
{
    if (mType == LockTileType::kEmpty || !mItem) return false;
    const Qorv::aShortRect rect{Trunc16(mPosition.x + roomPosition.x), Trunc16(mPosition.y + roomPosition.y),
                                static_cast<std::uint16_t>(mItem->GetPixelWidth()),
                                static_cast<std::uint16_t>(mItem->GetPixelHeight())};
    return RectHolds(rect, static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y));
}

void CLockTile::Draw(const Qorv::aVector2& roomPosition, const Qorv::aVector2& zoom, float alpha) const
{
    if (mType == LockTileType::kEmpty) return;
    // The zoom scales the position inside the room but not the room's own position: 100 at zoom
    // 0.5 in a room at 20 lands on 70.
    DrawItemImage(mItem, {mPosition.x * zoom.x + roomPosition.x, mPosition.y * zoom.y + roomPosition.y}, zoom, alpha);
}

void CLockTile::DrawOverlays(const Qorv::aVector2& roomPosition, const Qorv::aVector2& zoom, float alpha) const
{
    if (mType == LockTileType::kEmpty) return;
    for (std::size_t i = 0; i < sOverlayItems.size() && i < sOverlayOffsets.size(); ++i) {
        // The offset was measured from the item that filled the cache. Adding this tile's position
        // moves the same set of overlays under each tile in turn.
        const Qorv::aVector2& offset = sOverlayOffsets[i];
        DrawItemImage(sOverlayItems[i],
                      {(offset.x + mPosition.x) * zoom.x + roomPosition.x, (offset.y + mPosition.y) * zoom.y + roomPosition.y},
                      zoom, alpha);
    }
}

// The item by its name (empty for none); a name the room no longer has loads as no item.
void CLockTile::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    std::wstring name = mItem ? mItem->GetName() : std::wstring();
    Qorv::aSerialize::SerializeWString(unit, name);
    // HasItem is asked first, so GetItem is not called with a name the room lacks.
    if (unit.IsReading()) mItem = !name.empty() && mRoom && mRoom->HasItem(name) ? mRoom->GetItem(name) : nullptr;
    // The type is taken from the save as it stands; CLockField::IsWhole is what detects a value
    // outside the known types.
    SerializeFourBytes(unit, mType);
    SerializeFourBytes(unit, mPosition.x);
    SerializeFourBytes(unit, mPosition.y);
}

// ---- Switches -------------------------------------------------------------------------------------------

bool LockHalfFitsTile(std::int32_t half, std::int32_t tileType)
{
    // A half fits its own type and the both-hooks type of the same row: half 1 fits tiles 1 and 3,
    // half 4 fits 4 and 6. A bottom-row tile lying in the top row therefore fits no latch there.
    if (half == 1 || half == 2) return tileType == half || tileType == LockTileType::kTopBoth;
    if (half == 4 || half == 5) return tileType == half || tileType == LockTileType::kBottomBoth;
    // Half 0, which GetHalfAt gives for a latch the switch does not ask for, ends here, so such a
    // click toggles nothing.
    return false;
}

CLockSwitch::CLockSwitch(CSpyItem* openItem, CSpyItem* closedItem, std::int32_t type, float leftOffset,
                         float rightOffset)
    : mType(type), mOpenItem(openItem), mClosedItem(closedItem), mLeftOffset(leftOffset),
      mRightOffset(rightOffset)
{
    // The linked items are collected once here, but their offsets come from SetPosition. Until
    // that has run, the latches are drawn without them.
    if (openItem) openItem->GetLinkedItems(mOpenLinked);
    if (closedItem) closedItem->GetLinkedItems(mClosedLinked);
}

CLockSwitch::~CLockSwitch() = default;

void CLockSwitch::SetPosition(const Qorv::aVector2& position)
{
    // The rectangles computed here are in room coordinates without zoom. Hit tests and drawing
    // read the screen copies, so UpdateScreenRects must follow before a new position shows.
    mPosition = position;
    if (mClosedItem) {
        // In the bottom row the closed image lines up with the open one at the lower edge instead
        // of the upper: at y = 300 with an open height of 40 and a closed height of 25, the closed
        // latch starts at 315 and both end at 340.
        const bool bottom = mType >= LockTileType::kBottomLeft && mType <= LockTileType::kBottomBoth;
        const float openHeight = mOpenItem ? mOpenItem->GetPixelHeight() : 0.0f;
        const std::int16_t y = bottom ? Trunc16(position.y + openHeight - mClosedItem->GetPixelHeight()) : Trunc16(position.y);
        const auto width = static_cast<std::uint16_t>(mClosedItem->GetPixelWidth());
        const auto height = static_cast<std::uint16_t>(mClosedItem->GetPixelHeight());
        mRects[kLeftClosed] = {Trunc16(mLeftOffset + position.x), y, width, height};
        mRects[kRightClosed] = {Trunc16(mRightOffset + position.x), y, width, height};
        LinkedOffsets(mClosedItem, mClosedLinked, mClosedOffsets);
    }
    // Each item sets its own two rectangles. A missing item leaves its pair as it was.
    if (mOpenItem) {
        const auto width = static_cast<std::uint16_t>(mOpenItem->GetPixelWidth());
        const auto height = static_cast<std::uint16_t>(mOpenItem->GetPixelHeight());
        mRects[kLeftOpen] = {Trunc16(mLeftOffset + position.x), Trunc16(position.y), width, height};
        mRects[kRightOpen] = {Trunc16(mRightOffset + position.x), Trunc16(position.y), width, height};
        LinkedOffsets(mOpenItem, mOpenLinked, mOpenOffsets);
    }
}

void CLockSwitch::UpdateScreenRects(const Qorv::aVector2& roomPosition, const Qorv::aVector2& zoom)
{
    for (std::size_t i = 0; i < mRects.size(); ++i) {
        const Qorv::aShortRect& rect = mRects[i];
        // Position and size are both scaled, then the room position is added: x = 200 and width 30
        // at zoom 0.5 in a room at 10 become x = 110 and width 15.
        mScreenRects[i] = {Trunc16(rect.x * zoom.x + roomPosition.x), Trunc16(rect.y * zoom.y + roomPosition.y),
                           TruncU16(rect.width * zoom.x), TruncU16(rect.height * zoom.y)};
    }
}

const Qorv::aShortRect& CLockSwitch::GetCurrentScreenRect(bool left) const
{
    // Open and closed images can differ in size and place, so the rectangle follows the latch's
    // state.
    if (left) return mScreenRects[mLeftClosed ? kLeftClosed : kLeftOpen];
    return mScreenRects[mRightClosed ? kRightClosed : kRightOpen];
}

bool CLockSwitch::HitTest(const Qorv::aVector2& point) const
{
    const auto x = static_cast<std::int32_t>(point.x);
    const auto y = static_cast<std::int32_t>(point.y);
    return RectHolds(GetCurrentScreenRect(true), x, y) || RectHolds(GetCurrentScreenRect(false), x, y);
}

std::int32_t CLockSwitch::GetHalfAt(const Qorv::aVector2& point) const
{
    const auto x = static_cast<std::int32_t>(point.x);
    const auto y = static_cast<std::int32_t>(point.y);
    // A right-only switch skips the left test, so where the left and right rectangles overlap the
    // point still counts as its right latch. On other switches the left latch wins an overlap.
    const bool rightOnly = mType == LockTileType::kTopRight || mType == LockTileType::kBottomRight;
    // Both the closed and the open rectangle count here, whatever the latch's state. HitTest,
    // which looks at the current one alone, has already decided whether the click belongs to this
    // switch.
    if (!rightOnly && (RectHolds(mScreenRects[kLeftClosed], x, y) || RectHolds(mScreenRects[kLeftOpen], x, y))) {
        if (mType == LockTileType::kTopLeft || mType == LockTileType::kTopBoth) return 1;
        if (mType == LockTileType::kBottomLeft || mType == LockTileType::kBottomBoth) return 4;
        return 0;
    }
    // A left-only switch can get here with a point on its right latch. Neither case below matches
    // it, and it gets 0.
    if (RectHolds(mScreenRects[kRightClosed], x, y) || RectHolds(mScreenRects[kRightOpen], x, y)) {
        if (mType == LockTileType::kTopRight || mType == LockTileType::kTopBoth) return 2;
        if (mType == LockTileType::kBottomRight || mType == LockTileType::kBottomBoth) return 5;
    }
    return 0;
}

namespace {

bool WantsLeft(std::int32_t type)
{
    // True for types 1, 3, 4 and 6. WantsRight takes 2, 3, 5 and 6, and type 0 is in neither.
    return type == LockTileType::kTopLeft || type == LockTileType::kTopBoth || type == LockTileType::kBottomLeft ||
           type == LockTileType::kBottomBoth;
}

bool WantsRight(std::int32_t type)
{
    return type == LockTileType::kTopRight || type == LockTileType::kTopBoth || type == LockTileType::kBottomRight ||
           type == LockTileType::kBottomBoth;
}

} // namespace

bool CLockSwitch::IsSatisfied() const
{
    // A latch the type does not ask for is ignored: type 1 needs the left one closed and accepts
    // the right one either way. The tile underneath is not looked at here, because ClickSwitch
    // refuses to close a latch over a tile that does not fit and ClickTile does not move a tile
    // under a closed one.
    return (!WantsLeft(mType) || mLeftClosed) && (!WantsRight(mType) || mRightClosed);
}

void CLockSwitch::Draw(const Qorv::aVector2&, const Qorv::aVector2& zoom, float alpha) const
{
    // The room position goes unused because the screen rectangles already contain it.
    if (WantsLeft(mType)) DrawLatch(true, zoom, alpha);
    if (WantsRight(mType)) DrawLatch(false, zoom, alpha);
}

// The latch at its screen rectangle's corner: first the linked items of its current image, then the image.
void CLockSwitch::DrawLatch(bool left, const Qorv::aVector2& zoom, float alpha) const
{
    const bool closed = left ? mLeftClosed : mRightClosed;
    const Qorv::aShortRect& rect = GetCurrentScreenRect(left);
    const Qorv::aVector2 corner(rect.x, rect.y);
    const std::vector<CSpyItem*>& linked = closed ? mClosedLinked : mOpenLinked;
    const std::vector<Qorv::aVector2>& offsets = closed ? mClosedOffsets : mOpenOffsets;
    // The corner is already a screen point, so the zoom applies to the offset alone. Offsets are
    // relative to the item, which lets one list serve both the left and the right latch.
    for (std::size_t i = 0; i < linked.size() && i < offsets.size(); ++i)
        DrawItemImage(linked[i], {offsets[i].x * zoom.x + corner.x, offsets[i].y * zoom.y + corner.y}, zoom, alpha);
    DrawItemImage(closed ? mClosedItem : mOpenItem, corner, zoom, alpha);
}

void CLockSwitch::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    // The items, their linked items and the offsets are not saved. They stay as the constructor
    // and SetPosition left them, so a switch must be built and placed before it is loaded.
    SerializeFourBytes(unit, mType);
    SerializeFourBytes(unit, mPosition.x);
    SerializeFourBytes(unit, mPosition.y);
    SerializeFourBytes(unit, mLeftOffset);
    SerializeFourBytes(unit, mRightOffset);
    for (Qorv::aShortRect& rect : mRects)
        SerializeFieldRect(unit, rect);
    for (Qorv::aShortRect& rect : mScreenRects)
        SerializeFieldRect(unit, rect);
    SerializePuzzleFlag(unit, mLeftClosed);
    SerializePuzzleFlag(unit, mRightClosed);
}

// ---- The field ------------------------------------------------------------------------------------------

CLockField::CLockField(CRoomBase* room, const std::wstring& sectionName) : mRoom(room)
{
    // The settings come first: the deal needs the row length, the tile items and the sizes. The
    // room must not be null, since its options file is read straight away.
    ReadSettings(sectionName);
    Generate();
}

CLockField::~CLockField() = default;

void CLockField::ReadSettings(const std::wstring& sectionName)
{
    Qorv::aFileSystem::aOptionsFile& ini = mRoom->GetRoomIni();
    // Without the section the row length stays 0, and Generate then deals nothing.
    if (!ini.SetCurrentSection(sectionName)) return;
    for (std::int32_t type = 1; type <= 6; ++type) {
        const std::wstring name = ini.GetValueDef(kTileKeys[type - 1], L"");
        if (mRoom->GetItems().ItemExists(name))
            mTileItems[type] = mRoom->GetItem(name);
        else
            LogPuzzleError(*mRoom, L"CLockField::ReadSettings",
                           std::wstring(kTileKeys[type - 1]) + L" names no item (\"" + name + L"\"): its tiles stay blank");
    }
    if (!mTileItems.empty()) {
        // The map is ordered by type, so this is the item of the lowest type that has one. Its
        // size sets the spacing of the whole grid, whatever the other tiles measure.
        const CSpyItem* lowest = mTileItems.begin()->second;
        mTileSize = {lowest->GetWidth(), lowest->GetHeight()};
    }
    mTilesPerLine = CapRoomDataCount(mRoom->GetRoomName(), L"CLockField::ReadSettings",
                                     {L"room.ini", sectionName, L"TilesPerLine"}, ini.GetCurrentInt(L"TilesPerLine", 0),
                                     kMaxTilesPerLine);
    mMargin = ini.GetCurrentFloat(L"Margin", 0.0f);
    std::vector<std::int32_t> position;
    ReadCommaListKeyIfExist(ini, L"FieldPos", position, L", ");
    // A list that does not hold exactly two numbers leaves the field position unchanged.
    if (position.size() == 2) mFieldPos = {static_cast<float>(position[0]), static_cast<float>(position[1])};
    mSwitchMargin = ini.GetCurrentFloat(L"SwitchMargin", 0.0f);
    mLeftSwitchOffset = ini.GetCurrentFloat(L"LeftSwitchOffset", 0.0f);
    mRightSwitchOffset = ini.GetCurrentFloat(L"RightSwitchOffset", 0.0f);
    mLockOffset = ini.GetCurrentFloat(L"LockOffset", 0.0f);
    const auto latch = [&](const wchar_t* key) { return mRoom->GetItem(ini.GetValueDef(key, L"")); };
    mTopOpen = latch(L"SwitchItem_TopUnlocked");
    mTopClosed = latch(L"SwitchItem_TopLocked");
    mBottomOpen = latch(L"SwitchItem_BottomUnlocked");
    mBottomClosed = latch(L"SwitchItem_BottomLocked");
    // This height places the top row of switches, which has to end above the tiles. The bottom row
    // hangs from its upper edge and needs no height.
    if (mTopOpen) mSwitchSize = {mTopOpen->GetWidth(), mTopOpen->GetHeight()};
    // This runs after the last placement key is read and before Generate turns the values into
    // positions.
    BoundPlacement(sectionName);
    if (mTilesPerLine < 1)
        LogPuzzleError(*mRoom, L"CLockField::ReadSettings", L"TilesPerLine must be at least 1; the field stays empty");
}

// Offsets and a field position beyond any screen would not fit the tiles' and switches' screen rectangles:
// such a key is logged and 0 is taken ("nan" reads 0 without a line).
void CLockField::BoundPlacement(const std::wstring& sectionName)
{
    const Qorv::aFileSystem::aOptionsFile& ini = mRoom->GetRoomIni();
    const auto refuse = [&](const wchar_t* key) {
        LogPuzzleError(*mRoom, L"CLockField::ReadSettings",
                       L"room.ini [" + sectionName + L"] " + key + L" = " + ini.GetValue(key) + L": outside -" +
                           std::to_wstring(kMaxPlacement) + L" to " + std::to_wstring(kMaxPlacement) + L"; 0 is taken");
    };
    // The limit itself is accepted: 4096 and -4096 stay, 4097 is refused.
    const auto within = [](float value) { return std::fabs(value) <= static_cast<float>(kMaxPlacement); };
    // The pairs hold pointers to the members, so the reset below reaches the field itself and not
    // a copy.
    for (const auto& [key, value] : {std::pair{L"Margin", &mMargin}, std::pair{L"SwitchMargin", &mSwitchMargin},
                                     std::pair{L"LeftSwitchOffset", &mLeftSwitchOffset},
                                     std::pair{L"RightSwitchOffset", &mRightSwitchOffset},
                                     std::pair{L"LockOffset", &mLockOffset}})
        if (!within(*value)) {
            refuse(key);
            *value = 0.0f;
        }
    // One bad coordinate drops both: 5000, 20 becomes 0, 0.
    if (!within(mFieldPos.x) || !within(mFieldPos.y)) {
        refuse(L"FieldPos");
        mFieldPos = Qorv::aVector2(0.0f, 0.0f);
    }
}

Qorv::aVector2 CLockField::CellPosition(std::size_t cell) const
{
    // At least 1, so a field without a row length does not divide by zero. With 4 tiles per line,
    // a field at (100, 200), tiles of 50 by 60 and a margin of 5, cell 6 is column 2 of row 1 and
    // lies at (210, 265).
    const auto perLine = static_cast<std::size_t>(std::max(mTilesPerLine, 1));
    return {mFieldPos.x + (mTileSize.x + mMargin) * static_cast<float>(cell % perLine),
            mFieldPos.y + (mTileSize.y + mMargin) * static_cast<float>(cell / perLine)};
}

// A tile of a type the settings name no item for keeps its place with no picture.
std::unique_ptr<CLockTile> CLockField::MakeTile(std::int32_t type)
{
    // A tile without an item still has its type, so it counts in the deal and for the switches,
    // but HitTest does not find it.
    const auto found = mTileItems.find(type);
    return std::make_unique<CLockTile>(mRoom, found == mTileItems.end() ? nullptr : found->second, type);
}

void CLockField::AddSwitch(bool top, std::int32_t type, std::size_t column)
{
    auto lockSwitch = std::make_unique<CLockSwitch>(top ? mTopOpen : mBottomOpen, top ? mTopClosed : mBottomClosed,
                                                    type, mLeftSwitchOffset, mRightSwitchOffset);
    const float x = mFieldPos.x + (mTileSize.x + mMargin) * static_cast<float>(column);
    // The top row is lifted by its own height and the margin, and the bottom row starts below both
    // tile rows. With the field at y = 200, tiles 60 high, a margin of 5, a switch margin of 10
    // and switches 40 high, the rows start at 150 and 335.
    const float y = top ? mFieldPos.y - mSwitchMargin - mSwitchSize.y
                        : mFieldPos.y + 2.0f * mTileSize.y + mMargin + mSwitchMargin;
    lockSwitch->SetPosition({x, y});
    // Generate adds the whole top row before the bottom row. That order makes a switch's index
    // equal to the index of its cell.
    mSwitches.push_back(std::move(lockSwitch));
}

void CLockField::Generate()
{
    if (mTilesPerLine < 1) return;
    const auto perLine = static_cast<std::size_t>(mTilesPerLine);
    std::vector<std::unique_ptr<CLockTile>> dealt;
    bool emptyMade = false;
    for (std::size_t column = 0; column < perLine; ++column) {
        // The mask gives 0 to 3, and 0 is the empty tile. Once one exists, a further 0 is drawn
        // again, so the top row gets at most one.
        std::int32_t type = Qorv::Rand() & 3;
        while (emptyMade && type == LockTileType::kEmpty)
            type = Qorv::Rand() & 3;
        emptyMade = emptyMade || type == LockTileType::kEmpty;
        dealt.push_back(MakeTile(type));
        // The switch takes the type just dealt, so the switches ask for exactly the set of tiles
        // on the board, however these are shuffled.
        AddSwitch(true, type, column);
    }
    for (std::size_t column = 0; column < perLine; ++column) {
        std::int32_t type = LockTileType::kEmpty;
        // If the top row had no empty tile, the last bottom column becomes it. Other columns get 4
        // to 6, so the board ends up with exactly one empty tile.
        if (emptyMade || column + 1 < perLine)
            type = Qorv::Rand() % 3 + LockTileType::kBottomLeft;
        emptyMade = emptyMade || type == LockTileType::kEmpty;
        dealt.push_back(MakeTile(type));
        AddSwitch(false, type, column);
    }
    for (std::size_t cell = 0; cell < 2 * perLine; ++cell) {
        // Tiles are drawn without replacement and appended in cell order, so mTiles[cell] is the
        // tile lying in that cell. The last remaining tile is taken without a random number.
        const std::size_t pick = dealt.size() >= 2 ? static_cast<std::size_t>(Qorv::Rand()) % dealt.size() : 0;
        dealt[pick]->SetPosition(CellPosition(cell));
        mTiles.push_back(std::move(dealt[pick]));
        dealt.erase(dealt.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    MakeReachable();
}

// The tiles sit at their cells' positions and the empty cell moves by single slides, so an arrangement
// can be sorted exactly when its permutation against the sorted one has the parity of the empty cell's
// distance. Two tiles of one type make either parity sortable.
bool CLockField::IsReachable() const
{
    const std::size_t cells = mTiles.size();
    // A field that was never dealt, or whose lists differ in length, counts as unreachable.
    if (cells != mSwitches.size() || cells == 0) return false;
    std::vector<std::int32_t> types;
    for (const auto& tile : mTiles)
        if (tile->GetType() != LockTileType::kEmpty) types.push_back(tile->GetType());
    std::sort(types.begin(), types.end());
    // There are six filled types, so from four columns on, with seven or more filled tiles, two
    // must match and the answer comes here. The parity check below matters for boards of up to
    // three columns.
    if (std::adjacent_find(types.begin(), types.end()) != types.end()) return true;
    // Where each cell's tile belongs: the cell of the switch of its type.
    std::vector<std::size_t> target(cells, cells);
    for (std::size_t cell = 0; cell < cells; ++cell)
        for (std::size_t i = 0; i < cells; ++i)
            if (mSwitches[i]->GetType() == mTiles[cell]->GetType()) target[cell] = i;
    std::vector<bool> seen(cells, false);
    std::size_t transpositions = 0;
    for (std::size_t start = 0; start < cells; ++start) {
        std::size_t length = 0;
        // Follows one cycle of the permutation from cell to target cell. A cycle of n cells takes
        // n - 1 swaps: with switches 1, 0, 4, 5 over tiles 1, 0, 5, 4, the last two cells form a
        // cycle of 2 and give one swap.
        for (std::size_t cell = start; cell < cells && !seen[cell]; cell = target[cell]) {
            seen[cell] = true;
            ++length;
        }
        if (length > 0) transpositions += length - 1;
        if (target[start] == cells) return false; // a tile no switch asks for
    }
    std::size_t emptyCell = 0;
    std::size_t emptyTarget = 0;
    for (std::size_t cell = 0; cell < cells; ++cell)
        if (mTiles[cell]->GetType() == LockTileType::kEmpty) {
            emptyCell = cell;
            emptyTarget = target[cell];
        }
    const auto [column, row] = CellOf(emptyCell);
    const auto [targetColumn, targetRow] = CellOf(emptyTarget);
    const std::int32_t distance = std::abs(column - targetColumn) + std::abs(row - targetRow);
    // Each slide is one swap and moves the empty cell by one step, so both counts change parity
    // together. In the example above there is one swap and the empty cell is already home at
    // distance 0, so the parities differ and the deal cannot be sorted.
    return transpositions % 2 == static_cast<std::size_t>(distance) % 2;
}

void CLockField::MakeReachable()
{
    if (IsReachable()) return;
    // Swapping two filled tiles changes the permutation's parity and leaves the empty cell where
    // it is, so the parities then agree. Tiles 1, 0, 5, 4 become 5, 0, 1, 4, a cycle of three with
    // two swaps at distance 0.
    std::vector<std::size_t> filled;
    for (std::size_t cell = 0; cell < mTiles.size() && filled.size() < 2; ++cell)
        if (mTiles[cell]->GetType() != LockTileType::kEmpty) filled.push_back(cell);
    if (filled.size() == 2) SwapCells(filled[0], filled[1]);
}

void CLockField::SwapCells(std::size_t a, std::size_t b)
{
    // Positions and list entries are both exchanged, so each cell keeps its place on the board
    // while the tiles change cells. Doing one without the other would separate what is drawn from
    // what the index says.
    const Qorv::aVector2 position = mTiles[a]->GetPosition();
    mTiles[a]->SetPosition(mTiles[b]->GetPosition());
    mTiles[b]->SetPosition(position);
    std::swap(mTiles[a], mTiles[b]);
}

std::pair<std::int32_t, std::int32_t> CLockField::CellOf(std::size_t cell) const
{
    if (mTilesPerLine < 1 || cell >= mTiles.size()) return {-1, -1};
    const auto perLine = static_cast<std::size_t>(mTilesPerLine);
    return {static_cast<std::int32_t>(cell % perLine), static_cast<std::int32_t>(cell / perLine)};
}

CLockField::ClickResult CLockField::Click(const Qorv::aVector2& point, const Qorv::aVector2& roomPosition)
{
    // Switches come before tiles: where a latch overlaps a tile, the latch takes the click, even
    // if it then toggles nothing. The room position goes on to the tiles alone, since the latches
    // compare against screen rectangles.
    for (std::size_t i = 0; i < mSwitches.size(); ++i)
        if (mSwitches[i]->HitTest(point)) return ClickSwitch(*mSwitches[i], i, point);
    return ClickTile(point, roomPosition);
}

CLockField::ClickResult CLockField::ClickSwitch(CLockSwitch& lockSwitch, std::size_t index, const Qorv::aVector2& point)
{
    const std::int32_t half = lockSwitch.GetHalfAt(point);
    // The fit is checked for opening as well as closing. A latch closed by a click can be opened
    // again, because the tile under it has not moved since.
    if (index < mTiles.size() && LockHalfFitsTile(half, mTiles[index]->GetType())) {
        if (half == 1 || half == 4) lockSwitch.ToggleLeft();
        if (half == 2 || half == 5) lockSwitch.ToggleRight();
    }
    // The result describes the switch after the click, not whether something changed: a click that
    // fits no hook still gives kLatched if either latch is closed.
    return lockSwitch.AnyClosed() ? kLatched : kUnlatched;
}

CLockField::ClickResult CLockField::ClickTile(const Qorv::aVector2& point, const Qorv::aVector2& roomPosition)
{
    std::size_t cell = 0;
    while (cell < mTiles.size() && !mTiles[cell]->HitTest(point, roomPosition))
        ++cell;
    // A tile held by either latch of its switch is reported as no click at all, unlike a free tile
    // that has nowhere to go.
    if (cell == mTiles.size() || (cell < mSwitches.size() && mSwitches[cell]->AnyClosed())) return kNothing;
    std::size_t empty = 0;
    while (empty < mTiles.size() && mTiles[empty]->GetType() != LockTileType::kEmpty)
        ++empty;
    const auto [column, row] = CellOf(cell);
    // With no empty tile on the board the index runs to the end and CellOf gives (-1, -1), which
    // the row check below turns away.
    const auto [emptyColumn, emptyRow] = CellOf(empty);
    // Columns and rows are compared instead of indices, so a slide cannot wrap around: with 4 per
    // line, cells 3 and 4 are neighbours in the list but lie in columns 3 and 0.
    const bool sameRow = row == emptyRow && std::abs(column - emptyColumn) == 1;
    const bool sameColumn = column == emptyColumn && std::abs(row - emptyRow) == 1;
    if (emptyRow >= 0 && (sameRow || sameColumn)) SwapCells(cell, empty);
    return kTile;
}

bool CLockField::IsSolved() const
{
    // An empty range passes all_of, so a field without switches counts as solved.
    return std::all_of(mSwitches.begin(), mSwitches.end(), [](const auto& lockSwitch) {
        return lockSwitch->GetType() == LockTileType::kEmpty || lockSwitch->IsSatisfied();
    });
}

void CLockField::AutoSolve()
{
    // The tiles are taken out of the list and handed back in switch order, which restores the rule
    // that the list index is the cell.
    std::vector<std::unique_ptr<CLockTile>> left = std::move(mTiles);
    mTiles.clear();
    for (std::size_t i = 0; i < mSwitches.size() && !left.empty(); ++i) {
        auto found = std::find_if(left.begin(), left.end(),
                                  [&](const auto& tile) { return tile->GetType() == mSwitches[i]->GetType(); });
        // Should no remaining tile have the switch's type, the first one left fills the cell, so
        // the row has no gap and later tiles keep their right index.
        if (found == left.end()) found = left.begin();
        (*found)->SetPosition(CellPosition(i));
        mTiles.push_back(std::move(*found));
        left.erase(found);
    }
    for (auto& lockSwitch : mSwitches) {
        lockSwitch->ToggleLeft();
        lockSwitch->ToggleRight();
    }
}

void CLockField::Draw(const Qorv::aVector2& roomPosition, const Qorv::aVector2& zoom, float alpha) const
{
    // Three passes over the whole board keep the layers apart: an overlay cannot cover a
    // neighbouring tile's image, and the latches lie on top of both.
    for (const auto& tile : mTiles)
        tile->DrawOverlays(roomPosition, zoom, alpha);
    for (const auto& tile : mTiles)
        tile->Draw(roomPosition, zoom, alpha);
    for (const auto& lockSwitch : mSwitches)
        lockSwitch->Draw(roomPosition, zoom, alpha);
}

void CLockField::UpdateScreenRects(const Qorv::aVector2& roomPosition, const Qorv::aVector2& zoom)
{
    // Only the switches cache screen rectangles. Tiles are given the room position with each call.
    for (auto& lockSwitch : mSwitches)
        lockSwitch->UpdateScreenRects(roomPosition, zoom);
}

bool CLockField::IsWhole() const
{
    if (mTilesPerLine < 1) return false;
    const auto cells = 2 * static_cast<std::size_t>(mTilesPerLine);
    const auto known = [](std::int32_t type) { return type >= LockTileType::kEmpty && type <= LockTileType::kBottomBoth; };
    const auto empties = std::count_if(mTiles.begin(), mTiles.end(),
                                       [](const auto& tile) { return tile->GetType() == LockTileType::kEmpty; });
    // With 4 tiles per line this asks for 8 tiles, 8 switches, one tile of type 0 and types from 0
    // to 6. It does not compare the tiles' types with those the switches ask for.
    return mTiles.size() == cells && mSwitches.size() == cells && empties == 1 &&
           std::all_of(mTiles.begin(), mTiles.end(), [&](const auto& tile) { return known(tile->GetType()); }) &&
           std::all_of(mSwitches.begin(), mSwitches.end(), [&](const auto& s) { return known(s->GetType()); });
}

// The settings, then every tile in cell order and every switch in switch order. The counts are not saved:
// loading fills the field built by the reset, and a saved row length that does not fit it is refused.
void CLockField::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    // A local copy is read first, so the saved length can be compared with the lists already built
    // before it replaces the member.
    std::int32_t tilesPerLine = mTilesPerLine;
    SerializeFourBytes(unit, tilesPerLine);
    // A zero or negative length counts as no cells; converted directly, -1 would turn into a huge
    // unsigned number.
    const std::size_t cells = tilesPerLine > 0 ? 2 * static_cast<std::size_t>(tilesPerLine) : 0;
    if (unit.IsReading() && (cells != mTiles.size() || cells != mSwitches.size()))
        SavedPartCheck(unit, mRoom, L"CLockField::Serialize").Refuse(std::to_wstring(cells) + L" field cells");
    mTilesPerLine = tilesPerLine;
    // The order of this list is the order in the save, so an entry moved, added or removed changes
    // the format. The tile and latch items are not in it; they come from the settings read at
    // construction.
    for (float* value : {&mMargin, &mSwitchMargin, &mFieldPos.x, &mFieldPos.y, &mTileSize.x, &mTileSize.y,
                         &mSwitchSize.x, &mSwitchSize.y, &mLeftSwitchOffset, &mRightSwitchOffset, &mLockOffset})
        SerializeFourBytes(unit, *value);
    for (auto& tile : mTiles)
        SerializeChild(unit, *tile);
    for (auto& lockSwitch : mSwitches)
        SerializeChild(unit, *lockSwitch);
}

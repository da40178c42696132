/*
 * Keeps the row of carried items and turns its scroll state, a first index plus a pixel offset,
 * into item positions, clipped drawing, hit tests and a saved record. Init must run first: it
 * supplies the panel, the rooms and the number of visible cells. Adding or removing an item ends
 * in UpdateLayout, which corrects the scroll state through CalcVisibleRange, stores the drawn
 * range and places the items in it. Update turns arrow clicks into a slide and lays the row out
 * until it stops. Draw relies on the range and positions left by the last layout, while hit tests
 * work from the first index alone.
 */
#include "game/SpyGame/Personages/Inventory.h"

#include "game/SpyGame/Items/Objects/SpyObject.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/InventoryPanel.h"
#include "game/SpyGame/Personages/InventoryRooms.h"
#include "game/SpyGame/Personages/StripFlights.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/gfx/a_font.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr const wchar_t* kStripWindow = L"InventoryArea";
constexpr const wchar_t* kTooltipWindow = L"InventoryToolTip";
constexpr const wchar_t* kTooltipText = L"textItem";

// Null while there is no GUI server; the widget look-ups built on it then find nothing, and their
// callers carry on without the widget.
const Qorv::GUI::Widget* GuiRoot()
{
    const Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr();
    return gui ? gui->GetRoot() : nullptr;
}

Qorv::GUI::Widget* FindWidget(const wchar_t* name)
{
    const Qorv::GUI::Widget* root = GuiRoot();
    return root ? root->FindChild(name, true) : nullptr;
}

// The strip is looked up on every draw; the search is repeated only when the widget tree changes.
Qorv::GUI::Widget* FindStripWidget()
{
    static Qorv::GUI::CachedWidgetSearch search(kStripWindow);
    return search.Find(GuiRoot());
}

std::wstring QuotedFullName(const CSpyItem* item)
{
    return L"\"" + item->GetRoomName() + L":" + item->GetName() + L"\"";
}

// The cast yields null when the name belongs to another kind of resource. PlaySound accepts null,
// so a missing sound only means silence.
Qorv::aSound* FindSound(const wchar_t* name)
{
    Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr();
    if (!resources) return nullptr;
    return dynamic_cast<Qorv::aSound*>(resources->GetResource(name, L"", Qorv::ResKind::Sound, false));
}

// The first item of that exact name in strip order.
template <class Items>
auto FindByName(Items& items, const std::wstring& name)
{
    // Items deduces to a const or a plain deque, so the same search serves FindItem and the
    // callers that erase or overwrite through the iterator.
    return std::find_if(items.begin(), items.end(), [&name](const CSpyItem* item) { return item->GetName() == name; });
}

// The item's pixel size, rounded as the strip lays it out.
std::int16_t PixelWidth(const CSpyItem* item) { return static_cast<std::int16_t>(item->GetPixelWidth()); }
std::int16_t PixelHeight(const CSpyItem* item) { return static_cast<std::int16_t>(item->GetPixelHeight()); }

} // namespace

CInventory::CInventory() = default;

CInventory::~CInventory() = default;

void CInventory::Init(const std::wstring& personageName, InventoryPanel* panel, InventoryRooms* rooms)
{
    SetEntityName(L"<Inventory: " + personageName + L">");
    SetStaticClassEntity(false);
    mPanel = panel;
    mRooms = rooms;
    // The rectangle has to be read before the origin and the cell count below are taken from it.
    RefreshStripRect();
    // Shared by all inventories. Zero means not set yet, so the first nonzero y stays and later
    // calls leave it alone.
    if (sStripRowY == 0) sStripRowY = mStripRect.y;
    mOriginX = mStripRect.x;
    // The 6 is the gap between cells (80 - 74), which the last cell does not need. A strip 634
    // wide gives 640 / 80 = 8 cells; one pixel less gives 7.
    mVisibleCells = (mStripRect.width + 6) / kCellPitch;
    mPutSound = FindSound(L"inventory_item_put");
    mTakeSound = FindSound(L"inventory_item_take");
    mAddSound = FindSound(L"add_2_inventory");
}

void CInventory::RefreshStripRect() const
{
    const Qorv::GUI::Widget* strip = FindStripWidget();
    if (!strip) return;
    mStripRect = {static_cast<std::int16_t>(strip->GetScreenX()), static_cast<std::int16_t>(strip->GetScreenY()),
                  strip->GetWidth(), strip->GetHeight()};
}

// Works on the range passed in, not on the members, so UpdateLayout can store the result while
// GetNextCellRect tries a longer row without moving the strip. With 8 cells and 10 items, a first
// index of 3 stays (11 < 11 is false, one empty cell), but 4 is pulled back to 10 - 8 = 2.
void CInventory::CalcVisibleRange(std::size_t n, Range& range) const
{
    RefreshStripRect();
    const auto cells = static_cast<std::size_t>(std::max(mVisibleCells, 0));
    // One empty cell at the right end is allowed; the row is pulled back only when two would stay empty.
    if (n + 1 < range.firstIndex + cells) range.firstIndex = n >= cells ? static_cast<std::uint32_t>(n - cells) : 0;
    // With a positive offset the row sits to the right of its resting place and uncovers the
    // previous item, so drawing starts one item and one pitch earlier. Origin 100, first index 3
    // and offset 80 give a start of 180, corrected to item 2 at 100.
    range.firstDrawn = range.firstIndex;
    range.startX = static_cast<float>(mOriginX) + range.offset;
    if (range.offset > 0.0f && range.firstIndex > 0) {
        range.firstDrawn = range.firstIndex - 1;
        range.startX -= static_cast<float>(kCellPitch);
    }
    // During a slide one more item may show at the right edge: at offset -80 the first item is a
    // full cell left of the origin, which leaves room for a ninth item in 8 cells. The limit to n
    // keeps the range inside the row.
    std::size_t end = range.firstIndex + cells + (range.offset != 0.0f ? 1 : 0);
    range.end = static_cast<std::uint32_t>(std::min(end, n));
}

// Must follow every change of the row or its scroll state, since Draw reads the stored range.
// Items outside that range keep their old positions, which Draw does not visit.
void CInventory::UpdateLayout()
{
    Range range{mFirstIndex, mOffset};
    CalcVisibleRange(mItems.size(), range);
    mFirstIndex = range.firstIndex;
    mFirstDrawn = range.firstDrawn;
    mEnd = range.end;
    mStartX = range.startX;
    float x = mStartX;
    for (std::uint32_t i = mFirstDrawn; i < mEnd; ++i) {
        CSpyItem* item = mItems[i];
        const int w = PixelWidth(item);
        const int h = PixelHeight(item);
        // Centres the item in its 74-px area: a 50-px item moves 12 px right. A wider one gets a
        // negative shift and sticks out on both sides until Draw clips it.
        const float itemX = x + static_cast<float>((kCellItemWidth - w) / 2);
        const float itemY = static_cast<float>(mStripRect.y + ((mStripRect.height - h) >> 1));
        item->SetPos(Qorv::aVector2(itemX, itemY), false);
        x += static_cast<float>(kCellPitch);
    }
    // Comes last because the arrows depend on the first index as corrected above.
    ShowArrows();
}

void CInventory::ShowArrows()
{
    if (!mPanel) return;
    // Right is offered only while items lie past the last full cell: with 8 cells and 10 items,
    // first index 1 shows it (9 < 10) and 2 does not.
    const bool right = static_cast<std::size_t>(mFirstIndex) + static_cast<std::size_t>(std::max(mVisibleCells, 0)) <
                       mItems.size();
    mPanel->ShowStripArrows(mFirstIndex != 0, right);
}

void CInventory::Update(float dt)
{
    // Items scrolled out of view are updated too, not just the drawn ones.
    for (CSpyItem* item : mItems)
        item->UpdateCurrentObject(dt);
    const auto cells = static_cast<std::size_t>(std::max(mVisibleCells, 0));
    if (mPanel) {
        const InventoryPanel::Arrow arrow = mPanel->GetClickedStripArrow();
        if (arrow == InventoryPanel::Arrow::Left && mFirstIndex > 0) {
            // The index changes at once and the offset cancels the jump. With the origin at 100
            // and first index 3, item 3 stands at 100; afterwards item 2 is first at 20 and item 3
            // is still at 100. The slide then brings the offset back to zero.
            mOffset -= static_cast<float>(kCellPitch);
            --mFirstIndex;
        } else if (arrow == InventoryPanel::Arrow::Right && mFirstIndex + cells < mItems.size()) {
            // The mirror case: the new first item starts one pitch to the right, so the old first
            // item stays in place until the slide carries it out.
            mOffset += static_cast<float>(kCellPitch);
            ++mFirstIndex;
        }
    }
    // A row at rest needs no new layout. A scroll accepted above normally leaves an offset, so it
    // passes this test.
    if (mOffset == 0.0f) return;
    // At 400 px per second one 80-px cell takes 0.2 s. The max and min below stop at exactly zero,
    // which the comparison above needs to see the slide as finished.
    const float step = dt * kSlideSpeed;
    if (mOffset > 0.0f) mOffset = std::max(mOffset - step, 0.0f);
    else mOffset = std::min(mOffset + step, 0.0f);
    // Also runs on the step that reaches zero, so the items settle on their cells and the extra
    // one leaves the range.
    UpdateLayout();
}

void CInventory::Draw(float alpha, bool withTooltip)
{
    const Qorv::aApplication* application = Qorv::aApplication::GetApplication();
    Qorv::aGraphServer* graphics = application ? application->GetGraphServer() : nullptr;
    const Qorv::aInputServer* input = application ? application->GetInputServer() : nullptr;
    // Kept to confine the icons to the caller's clip as well, and to be put back after the loop.
    const Qorv::aShortRect savedClip = graphics ? graphics->GetClippingRegion() : Qorv::aShortRect{};
    RefreshStripRect();
    // Without an input server the pointer stays at -1, -1, off the screen.
    std::int32_t mouseX = -1;
    std::int32_t mouseY = -1;
    if (input) input->GetMousePos(mouseX, mouseY);
    const bool sliding = mPanel && mPanel->IsStripSliding();

    CSpyItem* hovered = nullptr;
    int hoveredX = 0;
    // The range dates from the last layout, so the second test keeps the index inside the row if
    // it has become shorter since.
    for (std::uint32_t i = mFirstDrawn; i < mEnd && i < mItems.size(); ++i) {
        CSpyItem* item = mItems[i];
        // The item's place may come from a save: held at 16 bits before the cell's arithmetic.
        const int cellX =
            Qorv::Math::SaturatingCast<std::int16_t>(item->GetPos().x) - (kCellItemWidth - PixelWidth(item)) / 2;
        // The cell is recovered by undoing the centring of UpdateLayout: a 50-px item at x 112
        // belongs to the cell at 100. It therefore follows the slide. The clamp is needed because
        // the subtraction can leave the 16-bit range.
        const Qorv::aShortRect cell{static_cast<std::int16_t>(std::clamp(cellX, -32768, 32767)), mStripRect.y,
                                    static_cast<std::uint16_t>(kCellItemWidth), mStripRect.height};
        if (graphics) {
            Qorv::aShortRect inStrip;
            Qorv::aShortRect clip;
            // The clip is the common part of cell, strip and caller's region, so a cell sliding in
            // is cut at the strip's edge and a wide icon at its own cell.
            Qorv::RectIntersection(mStripRect, cell, inStrip);
            Qorv::RectIntersection(savedClip, inStrip, clip);
            graphics->SetClippingRegion(clip);
        }
        // The fade is applied for this one draw and then taken back. If it stayed, an alpha of 0.5
        // would leave the item at 0.5, then 0.25, and so on.
        const float itemAlpha = item->GetAlpha();
        item->SetAlpha(itemAlpha * alpha, false);
        item->DrawIcon();
        item->SetAlpha(itemAlpha, false);
        if (!sliding && Qorv::RectContainsPoint(cell, mouseX, mouseY)) {
            hovered = item;
            hoveredX = cellX;
        }
    }
    // Restored before the tooltip is drawn, which would otherwise be cut to the last cell.
    if (graphics) graphics->SetClippingRegion(savedClip);

    if (!hovered || !withTooltip || !mPanel || !mPanel->IsPanelModeNone()) return;
    // A cell that is partly slid out reaches past the strip, so the pointer can be in the cell and
    // still outside the strip.
    if (!Qorv::RectContainsPoint(mStripRect, mouseX, mouseY)) return;
    if (graphics) {
        const Qorv::aShortRect screen{0, 0, graphics->GetScreenWidth(), graphics->GetScreenHeight()};
        if (!Qorv::RectContainsPoint(screen, mouseX, mouseY)) return;
    }
    DrawTooltip(hovered, hoveredX, alpha);
}

// The tooltip is laid out, rendered and hidden within one draw.
void CInventory::DrawTooltip(CSpyItem* item, int cellX, float alpha)
{
    Qorv::GUI::Widget* tooltip = FindWidget(kTooltipWindow);
    Qorv::GUI::Widget* text = tooltip ? tooltip->FindChild(kTooltipText, true) : nullptr;
    if (!tooltip || !text) return;
    tooltip->SetVisible(true);
    tooltip->SetAlpha(alpha);
    const std::wstring label = GetItemTooltipText(item);
    // The width by which the frame exceeds its text, measured before either is resized. With 120
    // and 100 it is 20, and a 60-px label makes the frame 100 and the text 80. The difference is
    // again 20, so the next draw starts from the same border.
    const int border = tooltip->GetWidth() - text->GetWidth();
    Qorv::aFont* font = text->GetFont(false);
    const int textWidth = font ? Qorv::Math::SaturatingCast<std::int16_t>(font->GetTextSize(label).x) : 0;
    const int width = std::max(textWidth + 2 * border, 0);
    tooltip->SetSize(static_cast<std::uint16_t>(width), tooltip->GetHeight());
    // Screen position minus local position gives the parent's screen origin, which is subtracted
    // below because SetPosition takes local coordinates.
    const int parentX = tooltip->GetScreenX() - tooltip->GetArea().x;
    const int parentY = tooltip->GetScreenY() - tooltip->GetArea().y;
    // Centred on the cell's item area: a tooltip 100 wide starts (100 - 74) / 2 = 13 px left of
    // the cell.
    const int x = cellX - (width - kCellItemWidth) / 2;
    // The widget's tag serves as the distance in pixels from the tooltip's top to the strip's top,
    // so it is set in the GUI data, not here.
    const int y = mStripRect.y - tooltip->GetTag();
    tooltip->SetPosition(static_cast<std::int16_t>(x - parentX), static_cast<std::int16_t>(y - parentY));
    text->SetSize(static_cast<std::uint16_t>(std::max(width - border, 0)), text->GetHeight());
    text->SetText(label);
    text->Update(0.0f);
    tooltip->Render();
    tooltip->SetVisible(false);
}

void CInventory::SetVisible(bool show)
{
    mVisible = show;
    if (mPanel) mPanel->SetStripActive(show);
}

// Empties the strip without telling the rooms. The zeroed range gives Draw nothing to visit, and
// ShowArrows turns both arrows off for an empty row.
void CInventory::Clear()
{
    mItems.clear();
    mFirstIndex = 0;
    mOffset = 0.0f;
    mFirstDrawn = 0;
    mEnd = 0;
    ShowArrows();
}

// ---- Arrivals and departures -----------------------------------------------------------------------

void CInventory::TellAdded(CSpyItem* item) const
{
    if (item && mRooms) mRooms->ItemAddedToInventory(item);
}

void CInventory::TellRemoved(CSpyItem* item) const
{
    if (item && mRooms) mRooms->ItemRemovedFromInventory(item);
}

bool CInventory::CheckNewItem(const CSpyItem* item) const
{
    const std::wstring prefix = L"CInventory::AddItem(). Error, item ";
    if (!item->IsQuestItem()) {
        Qorv::Log::LogError(prefix + QuotedFullName(item) + L" is not quest!");
        return false;
    }
    const CSpyObject* main = item->GetStateObject(ITEM_STATE_MAIN);
    // A main state whose type name is plain "object" counts as having no picture, the same as no
    // main state.
    if (!main || main->GetTypeName() == L"object") {
        Qorv::Log::LogError(prefix + QuotedFullName(item) + L" is object and have nothing to draw!");
        return false;
    }
    // Compares identity, not names, so two different items of one name can both be carried.
    if (HasItem(item)) {
        Qorv::Log::LogError(prefix + QuotedFullName(item) + L" is in inventory!");
        return false;
    }
    return true;
}

void CInventory::AddItem(CSpyItem* item, bool toBack, bool withSound)
{
    if (!item || !CheckNewItem(item)) return;
    // The room hears of the item before it joins the row, so HasItem is still false during that
    // call.
    TellAdded(item);
    item->SetIconState();
    if (toBack) mItems.push_back(item);
    else mItems.push_front(item);
    const auto cells = static_cast<std::size_t>(std::max(mVisibleCells, 0));
    // Scrolls just far enough to show the end of the row: 10 items in 8 cells give first index 2.
    // The offset reset below makes this a jump, not a slide.
    if (mFirstIndex + cells < mItems.size()) mFirstIndex = static_cast<std::uint32_t>(mItems.size() - cells);
    mOffset = 0.0f;
    UpdateLayout();
    if (mPanel) mPanel->ResetPanelHideTimer();
    if (withSound) PlaySound(mAddSound);
}

// The item goes into the cell under the point; the strip is not searched for it first.
bool CInventory::InsertItem(int x, int y, CSpyItem* item)
{
    RefreshStripRect();
    if (!item || !Qorv::RectContainsPoint(mStripRect, x, y)) return false;
    if (!item->IsQuestItem()) {
        Qorv::Log::LogError(L"CInventory::InsertItem(). Error, item " + QuotedFullName(item) + L" is not quest!");
        return false;
    }
    item->SetIconState();
    TellAdded(item);
    // The gap after a cell counts as part of that cell here. With the strip at 100, first index 2
    // and x 270, it is 170 / 80 = 2, plus 2, so index 4. The rectangle test above rules out a
    // negative distance.
    const std::size_t index = static_cast<std::size_t>((x - mStripRect.x) / kCellPitch) + mFirstIndex;
    // A drop on an empty cell past the last item appends, so the row has no holes.
    if (index < mItems.size()) mItems.insert(mItems.begin() + static_cast<std::ptrdiff_t>(index), item);
    else mItems.push_back(item);
    mOffset = 0.0f;
    UpdateLayout();
    PlaySound(mPutSound);
    return true;
}

// The new item takes over the old one's slot, so the count and the order stay as they were. Only
// the arrival is reported to the rooms; the replaced item is handed to the caller.
CSpyItem* CInventory::ReplaceItem(const std::wstring& name, CSpyItem* newItem)
{
    if (!newItem || !CheckNewItem(newItem)) return nullptr;
    const auto it = FindByName(mItems, name);
    if (it == mItems.end()) return nullptr;
    CSpyItem* old = *it;
    *it = newItem;
    mOffset = 0.0f;
    TellAdded(newItem);
    newItem->SetIconState();
    UpdateLayout();
    return old;
}

// Plays no sound and does not tell the rooms, unlike TakeItemAt.
CSpyItem* CInventory::PopItem(const std::wstring& name)
{
    const auto it = FindByName(mItems, name);
    if (it == mItems.end()) return nullptr;
    CSpyItem* item = *it;
    mItems.erase(it);
    // May pull the row back. With 8 cells, 10 items and first index 2, one removal leaves an empty
    // cell at the right; a second one moves the first index to 0.
    UpdateLayout();
    return item;
}

CSpyItem* CInventory::RemoveItem(CSpyItem* item)
{
    const auto it = std::find(mItems.begin(), mItems.end(), item);
    if (it == mItems.end()) return nullptr;
    mItems.erase(it);
    UpdateLayout();
    return item;
}

// ---- Hits and look-ups -----------------------------------------------------------------------------

int CInventory::IndexAt(int x, int y) const
{
    RefreshStripRect();
    if (mItems.empty() || !Qorv::RectContainsPoint(mStripRect, x, y)) return -1;
    // Tests the cells at their resting places and ignores the slide offset, so during a slide a
    // hit counts for the item that will settle there.
    for (std::int32_t k = 0; k < mVisibleCells && mFirstIndex + static_cast<std::size_t>(k) < mItems.size(); ++k) {
        const Qorv::aShortRect cell{static_cast<std::int16_t>(mStripRect.x + kCellPitch * k), mStripRect.y,
                                    static_cast<std::uint16_t>(kCellItemWidth), mStripRect.height};
        // The gap between cells hits nothing: with the strip at 100, x 175 lies past the first
        // cell's 74 px and before the second cell at 180.
        if (Qorv::RectContainsPoint(cell, x, y)) return static_cast<int>(mFirstIndex) + k;
    }
    return -1;
}

CSpyItem* CInventory::TakeItemAt(int x, int y)
{
    const int index = IndexAt(x, y);
    if (index < 0) return nullptr;
    CSpyItem* item = mItems[static_cast<std::size_t>(index)];
    mItems.erase(mItems.begin() + index);
    UpdateLayout();
    PlaySound(mTakeSound);
    // Told last, when the item has left the row and the strip is laid out again, so the room sees
    // the strip without it.
    TellRemoved(item);
    return item;
}

CSpyItem* CInventory::GetItemAt(int x, int y) const
{
    const int index = IndexAt(x, y);
    return index < 0 ? nullptr : mItems[static_cast<std::size_t>(index)];
}

CSpyItem* CInventory::FindItem(const std::wstring& name) const
{
    const auto it = FindByName(mItems, name);
    return it == mItems.end() ? nullptr : *it;
}

bool CInventory::IsInInventory(const std::wstring& name) const { return FindItem(name) != nullptr; }

bool CInventory::HasItem(const CSpyItem* item) const
{
    return std::find(mItems.begin(), mItems.end(), item) != mItems.end();
}

Qorv::aShortRect CInventory::GetNextCellRect() const
{
    // The flights still heading for the strip from the room the player is in.
    const StripFlights* investigation = StripFlights::GetSingletonPtr();
    const std::size_t flights = investigation ? investigation->CountFlightsToStrip() : 0;
    Range range{mFirstIndex, mOffset};
    // Pretends that the items in flight and one more have already arrived; the last cell of that
    // row is the answer. With 8 cells, 3 items and 1 flight at rest, n is 5, four cells lie before
    // it, and x is the origin plus 320. In a full strip it is the last visible cell, where
    // AddItem's scroll will show the item.
    CalcVisibleRange(flights + mItems.size() + 1, range);
    const int cellsBefore = static_cast<int>(range.end) - static_cast<int>(range.firstDrawn) - 1;
    const int x = static_cast<int>(range.startX + static_cast<float>(cellsBefore * kCellPitch));
    // The y is the shared row from Init, not the current window position, so a strip that has
    // moved does not shift the landing row.
    return {static_cast<std::int16_t>(x), sStripRowY, static_cast<std::uint16_t>(kCellItemWidth), mStripRect.height};
}

std::wstring CInventory::GetItemTooltipText(CSpyItem* item) const
{
    if (!item) return {};
    const std::wstring& group = item->GetRoomName();
    Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr();
    // A text made for the inventory comes first: an item "lamp" tries "lamp_INV", then "lamp",
    // both in the group of its room.
    for (const std::wstring& key : {item->GetName() + L"_INV", item->GetName()}) {
        if (resources && resources->GetResource(key, group, Qorv::ResKind::String, false))
            return resources->GetStringText(key, group, false);
    }
    // With neither text present the label still names the item and its room.
    return L"@" + item->GetName() + L" : " + group;
}

void CInventory::PlaySound(Qorv::aSound* sound)
{
    if (sound) sound->Play(false, false);
}

// ---- Save ------------------------------------------------------------------------------------------

void CInventory::LoadSelf(Qorv::aSerialize::aSerializeUnit& unit, int mode)
{
    // Saving and restoring share one sequence: count, references, first index, offset. A change to
    // the order or sizes changes the save format for both.
    const bool restoring = mode == kModeRestore;
    std::uint32_t count = static_cast<std::uint32_t>(mItems.size());
    unit.SerializeBytes(&count, sizeof count);
    // Each reference is one child entry: a count beyond the entries saved cannot be real.
    if (restoring) mItems.assign(std::min<std::size_t>(count, unit.GetRemainingChildren()), nullptr);
    const InventoryRooms* rooms = mRooms ? mRooms : InventoryRooms::GetSingletonPtr();
    // Taken by reference because a restore writes the found pointer into the slot.
    for (CSpyItem*& item : mItems) {
        if (rooms) rooms->SerializeInventoryItem(unit, item);
        else SerializeSpyItemRef(unit, item);
    }
    if (restoring) {
        // References to unknown items come back as null and must go before the loops below use the
        // pointers.
        mItems.erase(std::remove(mItems.begin(), mItems.end(), nullptr), mItems.end());
        if (mRooms) {
            // Resources are prepared in stages: all missing ones are queued, loaded with one call,
            // and only then initialised. Items that are ready already are left out.
            std::vector<CSpyItem*> loading;
            for (CSpyItem* item : mItems)
                if (!item->IsResourcesInitialized()) {
                    item->QueueResources();
                    loading.push_back(item);
                }
            if (Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr(); resources)
                resources->LoadTasks(0);
            for (CSpyItem* item : loading)
                item->InitResources(false);
        }
        // Counts both the references dropped as unknown and those cut off by the limit on child
        // entries. The comparison keeps the unsigned subtraction from wrapping.
        if (mItems.size() < count)
            Qorv::Log::LogError(L"CInventory::LoadSelf(). Not found " + std::to_wstring(count - mItems.size()) +
                                L" saved item(s)!");
        UpdateLayout();
    }
    unit.SerializeBytes(&mFirstIndex, sizeof mFirstIndex);
    Qorv::aSerialize::SerializeFloat(unit, mOffset);
    // The saved index may point past a row that lost items or is empty: index 9 with 5 items left
    // starts again at 0.
    if (restoring && mFirstIndex >= mItems.size()) {
        mFirstIndex = 0;
        mOffset = 0.0f;
    }
    // A scroll slides the row by one cell at most; a finite offset beyond it (a damaged save) is let go.
    if (restoring && !(std::fabs(mOffset) <= static_cast<float>(kCellPitch))) mOffset = 0.0f;
}

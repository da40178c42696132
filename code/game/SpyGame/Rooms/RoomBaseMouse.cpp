// CRoomBase: clicks on items, the held item, collecting and flights, click markers, the magic-star round,
// collect-all and skip, and the calls between the room and its event script.
#include "game/SpyGame/Rooms/RoomBase.h"

#include "game/SpyGame/Items/Objects/SpyObjImage.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/Inventory.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Rooms/RoomDialogs.h"
#include "game/SpyGame/Rooms/RoomInvestigation.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/gfx/a_image.h"
#include "qorv/log/a_log.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Seconds between the pending flights of one room.
constexpr float kFlightDelayStep = 0.2f;
// CollectAllItems with -1 stops after this many passes.
constexpr int kLastPass = -64;

// The defaults describe a button that is up, so when there is no application or input server the
// callers see neither a press nor a release and start no click.
struct Mouse {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t left = Qorv::aInputServer::STATE_UP;
};

Mouse ReadMouse()
{
    Mouse mouse;
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    const Qorv::aInputServer* input = app ? app->GetInputServer() : nullptr;
    if (!input) return mouse;
    input->GetMousePos(mouse.x, mouse.y);
    mouse.left = input->GetMouseButtonState(0);
    return mouse;
}

// Plays once from the start; a sound still playing restarts.
void PlayFromStart(Qorv::aSound* sound)
{
    if (sound) sound->Play(false, false);
}

// The personage focuses the item; the key of its focused item.
ItemKey Focus(CPersonage* personage, const CSpyItem& item)
{
    // Without a personage the key is built from the item itself, so callers can go on using the
    // returned key in both cases.
    if (!personage) return ItemKey(item.GetName(), item.GetRoomName());
    personage->SetFocusedItem(item.GetName());
    return personage->GetFocusedItem();
}

// Builds the key without moving the personage's focus, for steps that only look something up about
// an item, such as its sound or its use.
ItemKey KeyOf(const CSpyItem& item)
{
    return ItemKey(item.GetName(), item.GetRoomName());
}

// The picture of the item's icon form, else of its room form, when that form is an image object.
Qorv::aImage* ItemPicture(const CSpyItem& item)
{
    for (const std::int32_t state : {ITEM_STATE_ICON, ITEM_STATE_MAIN})
        if (const auto* image = dynamic_cast<const CSpyObjImage*>(item.GetStateObject(state)))
            if (image->GetImage()) return image->GetImage();
    return nullptr;
}

} // namespace

// ---- Clicks -------------------------------------------------------------------------------------------

void CRoomBase::ProcessMouse(float)
{
    // A press on an item is offered in a fixed order: the script, the pick to the cursor, the
    // collecting, then the use on oneself. What is left over ends in the bad-click sound and
    // perhaps the idle dialog. A release over an item only informs the script, and without a
    // focused item only a press inside the view counts.
    const Mouse mouse = ReadMouse();
    CSpyItem* item = mFocusedItem;
    if (!item) {
        if (mouse.left != Qorv::aInputServer::STATE_PRESSED || !IsPointInView(mouse.x, mouse.y)) return;
        PlayFromStart(mBadClickSound);
        if (RoomDialogs* dialogs = GetDialogs(); dialogs && mItemFlights.IsIdle() && !mItemFlights.HasPickParticles())
            dialogs->OnIdleMouse();
        return;
    }
    if (mouse.left == Qorv::aInputServer::STATE_RELEASED) {
        mEvents->OnMouseUp();
        return;
    }
    if (mouse.left != Qorv::aInputServer::STATE_PRESSED) return;

    // The personage's focus is moved before the script runs, so the personage already points at
    // the clicked item during the script calls and in the later steps that work on its focused
    // item.
    const ItemKey key = Focus(mCurrentPersonage, *item);
    // The lock is read once, before the script calls, and holds for the whole click: a locked item
    // skips ClickItem and all the picking below, even if OnClick unlocks it. It then falls through
    // to the bad-click sound, because handled stays false.
    const bool locked = !item->IsUnlocked();
    const bool handled = !locked && mEvents->ClickItem(item->GetName());
    mEvents->OnClick();
    if (!locked) {
        CPersonage* personage = mCurrentPersonage;
        if (personage && personage->HasItemReaction(key)) {
            // In an Active room a cursor item ends on the cursor here, so CollectItem gets the
            // items that are not cursor items. In another room state both calls refuse and the
            // click goes on to the checks below.
            if (item->IsCursorItem() && PickItemToCursor(item)) {
                mActionFlag = true;
                return;
            }
            if (CollectItem(item, true, true, true)) {
                mActionFlag = true;
                return;
            }
        }
        if (personage && personage->IsUseToOneself(key)) {
            if (ClickFocusedItem()) {
                mActionFlag = true;
                return;
            }
        } else if (!item->IsQuestItem()) {
            // This branch does not end the click. The hint list is rebuilt for the clicked item,
            // and whether the bad-click sound follows still depends on what the script answered.
            StopHintForItem(item);
            GenItemsListForHints();
        }
    }
    if (handled) return;
    Qorv::aSound* own = item->GetSoundOnBadClickUse();
    PlayFromStart(own ? own : mBadClickSound);
    if (RoomDialogs* dialogs = GetDialogs(); dialogs && mItemFlights.IsIdle() && !mItemFlights.HasPickParticles())
        dialogs->OnIdleMouse();
}

void CRoomBase::ProcessMouseWithItem(float)
{
    if (!mHeldItem) return;
    // The sound is fetched before the script call below, which may empty mHeldItem; reading it at
    // the end could go through a null pointer.
    Qorv::aSound* own = mHeldItem->GetSoundOnBadApplyItem();
    Qorv::aSound* wrongUse = own ? own : mWrongUseSound;
    const Mouse mouse = ReadMouse();
    const bool clicked = mouse.left == Qorv::aInputServer::STATE_PRESSED;
    if (CSpyItem* target = mFocusedItem) {
        // The focus follows the item under the pointer on each call, with or without a press, so
        // the personage's focused item is up to date before the button goes down.
        const ItemKey key = Focus(mCurrentPersonage, *target);
        if (!clicked) return;
        // The script may take the item off the cursor: its name is kept for the personage.
        const std::wstring heldName = mHeldItem->GetName();
        // The script runs first, whether or not the personage lists this use. UseHeldItem then
        // checks mHeldItem again, so if the script has already emptied the cursor it returns false
        // and scriptRan decides. The wrong-use sound is left for a press that neither of them
        // took.
        const bool scriptRan = mEvents->ClickItemOnItem();
        const bool listedUse = mCurrentPersonage && mCurrentPersonage->HasUseToTarget(heldName, key);
        if (listedUse && UseHeldItem()) return;
        if (scriptRan) return;
    } else if (!clicked || !IsPointInView(mouse.x, mouse.y)) {
        return;
    }
    // Reached by a refused use on an item and by a press on an empty spot inside the view. Both
    // sound the same, and both leave a marker at the pointer when the room's flag allows it.
    PlayFromStart(wrongUse);
    if (mFlags.clickMarkers) AddClickMarker(mouse.x, mouse.y);
}

bool CRoomBase::UseHeldItem()
{
    // The accept query of a scene item answers false for every held item (the event script carries out
    // item-on-item uses).
    if (!mFocusedItem || !mHeldItem || !mFocusedItem->ReservedQuery(0)) return false;
    if (mCurrentPersonage) mCurrentPersonage->OnApplyItemToFocusedItem(mHeldItem->GetName());
    StopHintForItem(mFocusedItem);
    RefreshPersonage();
    SetHeldItem(nullptr);
    return true;
}

// Returns false and changes nothing when no item is focused or the item is locked, which lets
// ProcessMouse treat the click as unanswered. The key handed on is the personage's own focused
// item, so Focus must have run for this item first.
bool CRoomBase::ClickFocusedItem()
{
    if (!mFocusedItem || !mFocusedItem->IsUnlocked()) return false;
    StopHintForItem(mFocusedItem);
    if (mCurrentPersonage) mCurrentPersonage->OnClickAtFocusedItem(mCurrentPersonage->GetFocusedItem());
    RefreshPersonage();
    return true;
}

// ---- Picking and collecting ---------------------------------------------------------------------------

bool CRoomBase::PickItemToCursor(CSpyItem* item)
{
    if (mRoomState != RoomState::Active || !item || !item->IsCursorItem()) return false;
    // OnItemPicked tells the personage about its focused item without naming one, so the focus has
    // to be set before that call.
    Focus(mCurrentPersonage, *item);
    OnItemPicked(item);
    Qorv::aSound* own = item->GetSoundOnPick();
    PlayFromStart(own ? own : mPickToCursorSound);
    // Its linked items are hidden; the item itself leaves the room's drawing by taking its cursor form, and
    // stays visible so that a cursor item put back into the room is seen there again.
    item->SetLinkedItemsVisible(false);
    item->EnableMagicStars(false);
    // SetHeldItem also calls UpdateHeldItem, so the item takes its cursor form and jumps to the
    // pointer within this call and not on the next update.
    SetHeldItem(item);
    StopHintForItem(item);
    return true;
}

// The common report of a pick, used for items taken to the cursor, items collected at once and
// flights that have landed. The caller must have focused the item. The personage is told before
// the script runs, and the find-all dialog is checked last, after both have reacted.
void CRoomBase::OnItemPicked(CSpyItem* item)
{
    if (mCurrentPersonage) mCurrentPersonage->OnPickFocusedItem();
    mEvents->PickItem(item);
    RoomInvestigation* investigation = GetRoomInvestigation();
    if (investigation && investigation->IsFindAllMode()) investigation->CheckFindAllDialog();
}

// Takes a quest or I-spy item in one of two ways. With a flight, the pick is reported later, as
// FinishAllItemFlights does. Without one, it is reported here and the room is left in ItemArrived,
// so the caller must follow with FinishItemFlight to store the item. It returns false and changes
// nothing when the room is not Active or the item is of neither kind.
bool CRoomBase::CollectItem(CSpyItem* item, bool fly, bool sound, bool toInventory)
{
    if (mRoomState != RoomState::Active || !item || !(item->IsQuestItem() || item->IsISpyItem())) return false;
    const ItemKey key = Focus(mCurrentPersonage, *item);
    std::wstring clickUse, about;
    if (mCurrentPersonage) {
        clickUse = mCurrentPersonage->GetItemClickUse(key);
        about = mCurrentPersonage->GetThinkAboutItem(key);
    }
    // An I-spy item flies even when fly is false, so a caller that asks for immediate collecting
    // can still end up with a pending flight.
    if (item->IsISpyItem() || fly) {
        if (mCurrentPersonage) mCurrentPersonage->MarkItemInTasks(key);
        StartItemFlight(item, toInventory ? RoomItemFlights::ModeSpin : RoomItemFlights::ModeFade, 0.0f);
        // StartItemFlight has just set mFlyingItem. It is kept only for a quest item that is not
        // an I-spy item as well, the one kind that lands in the inventory at the end of its flight
        // here.
        if (!item->IsQuestItem() || item->IsISpyItem()) {
            mFlyingItem = nullptr;
        } else {
            mFlyingItem = item;
            // An item with a thought but no click use stops the room in ItemThought, where further
            // picks are refused because they need Active. With clickUse empty and some text in
            // about the panel is blocked; with clickUse L"EVIDENCE_WT" the room stays Active.
            if (clickUse.empty() && !about.empty()) {
                if (RoomDialogs* dialogs = GetDialogs()) dialogs->SetPanelMode(RoomDialogs::PanelMode::Blocked);
                mRoomState = RoomState::ItemThought;
            }
        }
    } else {
        mFlyingItem = item;
        OnItemPicked(item);
        mRoomState = RoomState::ItemArrived;
    }
    PlayPickSound(item, sound);
    mCursorOverRoom = mCursorOutsideRoom = true;
    GenItemsListForHints();
    return true;
}

// The item's own pick sound wins and plays even when soundFlag is false; the flag silences only
// the room's general sounds. I-spy is tested before quest, so an item that is both gets the
// good-click sound.
void CRoomBase::PlayPickSound(CSpyItem* item, bool soundFlag)
{
    if (!item) return;
    if (Qorv::aSound* own = item->GetSoundOnPick()) {
        PlayFromStart(own);
        return;
    }
    if (!soundFlag) return;
    if (item->IsISpyItem()) {
        PlayFromStart(mGoodClickSound);
        return;
    }
    if (!item->IsQuestItem()) return;
    const std::wstring clickUse = mCurrentPersonage ? mCurrentPersonage->GetItemClickUse(KeyOf(*item)) : L"";
    const bool clue = clickUse == L"INVDOCKET" || clickUse == L"EVIDENCE_WT";
    // A clue falls back to the ordinary quest sound when the room has no clue sound: "INVDOCKET"
    // with mFoundClueSound null plays mPickQuestSound.
    PlayFromStart(clue && mFoundClueSound ? mFoundClueSound : mPickQuestSound);
}

// ---- Flights ------------------------------------------------------------------------------------------

void CRoomBase::StartItemFlight(CSpyItem* item, int flightMode, float delay)
{
    if (!item) return;
    mFlyingItem = item;
    StopHintForItem(item);
    if (RoomInvestigation* investigation = GetRoomInvestigation()) investigation->ResetMouseFreeze(false);
    CPersonage* personage = mCurrentPersonage;
    if (!personage) return;

    const ItemKey key = KeyOf(*item);
    const bool useToNone = personage->IsUseToNone(key);
    // An item that is both quest and I-spy fades out here and is also noted for a later flight.
    // Each noted item starts 0.2 s after the one before: from a delay of 0, three items get about
    // 0, 0.2 and 0.4. The running delay lives in the personage, so it carries on from pick to pick
    // until ShowKeyItems resets it.
    if (item->IsQuestItem() && item->IsISpyItem() && !useToNone) {
        // Flies to the inventory from the room the player goes back to.
        personage->GetRoomState(mRoomName).entries.push_back({key, personage->GetFlightDelay()});
        personage->SetFlightDelay(personage->GetFlightDelay() + kFlightDelayStep);
        flightMode = RoomItemFlights::ModeFade;
    } else {
        // The caller's mode survives only for a quest item that has a use. Such an item, when it
        // does not fade, also brings up the inventory tab, provided there are no room tasks.
        if (useToNone || !item->IsQuestItem()) flightMode = RoomItemFlights::ModeFade;
        RoomDialogs* dialogs = GetDialogs();
        if (item->IsQuestItem() && flightMode != RoomItemFlights::ModeFade && dialogs && !dialogs->HasRoomTasks())
            dialogs->ShowInventoryTab();
    }
    mItemFlights.AddFlight(item, personage->GetInventory().GetNextCellRect(), flightMode, delay);
}

void CRoomBase::DrawItemFlights()
{
    mItemFlights.Draw();
}

bool CRoomBase::IsItemFlying(CSpyItem* item) const
{
    return mItemFlights.Contains(item);
}

// Stores the item in mFlyingItem and brings the room back to Active. It acts only in ItemArrived,
// so callers set that state first and a call in another state does nothing. The item gets its icon
// form, normal zoom and angle, and is hidden and unlocked before the inventory takes it. An item
// already in the inventory is logged and not added twice.
void CRoomBase::FinishItemFlight(bool arrivedByFlight)
{
    if (mRoomState != RoomState::ItemArrived) return;
    if (CSpyItem* item = mFlyingItem) {
        item->SetIconState();
        item->SetVisible(false);
        item->SetLocked(false);
        item->SetZoom(Qorv::aVector2(1.0f, 1.0f), false, false);
        item->SetAngle(0.0f, false);
        CPersonage* personage = mCurrentPersonage;
        // An item with no use is reset and hidden like the others but does not enter the
        // inventory.
        if (personage && !personage->IsUseToNone(KeyOf(*item))) {
            CInventory& inventory = personage->GetInventory();
            if (inventory.FindItem(item->GetName())) {
                Qorv::Log::LogError(L"Item already Added to inventory \"" + item->GetName() + L"\"");
            } else {
                inventory.AddItem(item, true, true);
                const RoomDialogs* dialogs = GetDialogs();
                if (arrivedByFlight && dialogs && dialogs->IsInventoryPartOpen())
                    mItemFlights.StartPickParticles(item->GetRect());
            }
        }
    }
    RefreshPersonage();
    mRoomState = RoomState::Active;
}

// Lands the pending flights one by one until TakeNext gives null. Each item is focused before its
// pick is reported. For a plain quest item the state is then set to ItemArrived by hand, because
// FinishItemFlight refuses to run otherwise; that call also returns the room to Active before the
// next item.
void CRoomBase::FinishAllItemFlights()
{
    while (CSpyItem* item = mItemFlights.TakeNext(mFlyingItem)) {
        Focus(mCurrentPersonage, *item);
        OnItemPicked(item);
        if (item->IsQuestItem() && !item->IsISpyItem()) {
            mRoomState = RoomState::ItemArrived;
            FinishItemFlight(true);
        }
    }
    if (RoomDialogs* dialogs = GetDialogs()) dialogs->RefreshRoomTasks();
}

void CRoomBase::ShowKeyItems(const std::wstring& roomName)
{
    if (CPersonage* personage = mCurrentPersonage) {
        PersonageRoomState& record = personage->GetRoomState(mRoomName);
        if (!record.entries.empty()) {
            std::vector<CSpyItem*> gathered;
            for (const PersonageRoomState::Entry& entry : record.entries) {
                CSpyItem* item = mRoomsManager ? mRoomsManager->GetItem(entry.key.room, entry.key.item) : nullptr;
                if (!item) continue;
                const std::wstring standIn = L"_" + item->GetISpyGroup();
                if (!item->GetISpyGroup().empty() && mRoomsManager->HasItem(entry.key.room, standIn))
                    item = mRoomsManager->GetItem(entry.key.room, standIn);
                if (item && std::find(gathered.begin(), gathered.end(), item) == gathered.end())
                    gathered.push_back(item);
            }
            // The old entries are cleared only now, since the loop above was still reading them.
            record.entries.clear();
            record.released = false;
            record.delay = 0.0f;
            personage->SetFlightDelay(0.0f);
            for (CSpyItem* item : gathered) {
                Qorv::aImage* picture = ItemPicture(*item);
                if (RoomDialogs* dialogs = GetDialogs(); picture && dialogs) dialogs->AddPickedPicture(picture);
                record.entries.push_back({KeyOf(*item), personage->GetFlightDelay()});
                personage->SetFlightDelay(personage->GetFlightDelay() + kFlightDelayStep);
            }
        }
    }
    mBackRoomName = roomName.empty() ? mRoomName : roomName;
}

// ---- Collect all and skip -----------------------------------------------------------------------------

void CRoomBase::CollectAllItems(int passes)
{
    // Flights still under way are landed first. For a quest item this also returns the room to
    // Active, without which CollectItem would refuse everything below.
    FinishAllItemFlights();
    // Each item is used on oneself at most once per call. Without this set, an item that stays
    // visible after its click would ask for another pass each time.
    std::set<const CSpyItem*> clicked;
    bool clickedInPass = true;
    // A positive count is the most passes that are made, and 0 makes none. Starting from -1 the
    // counter runs from -1 to -63, so at most 63 passes are made. A pass in which nothing was
    // newly clicked ends the loop early.
    while (clickedInPass && passes != 0 && passes > kLastPass) {
        clickedInPass = false;
        // A copy: the scripts that a pick runs may add items.
        const std::vector<CSpyItem*> items(mItems.GetItems().begin(), mItems.GetItems().end());
        for (CSpyItem* item : items) {
            item->Update(0.0f);
            const ItemKey key = Focus(mCurrentPersonage, *item);
            if (!item->IsVisible()) continue;
            CPersonage* personage = mCurrentPersonage;
            if (item->IsUnlocked() && personage && personage->HasItemReaction(key)) {
                // A plain quest item is collected at once and stored by FinishItemFlight two lines
                // below. An I-spy item still starts a flight and leaves the room Active, so for it
                // that later call returns without effect.
                CollectItem(item, false, true, true);
                personage->OnPickFocusedItem();
                FinishItemFlight(true);
            }
            if (!clicked.contains(item) && personage && personage->IsUseToOneself(key) && item->IsUnlocked()) {
                personage->OnClickAtFocusedItem(key);
                clicked.insert(item);
                clickedInPass = true;
            }
        }
        --passes;
    }
    RefreshPersonage();
    if (mFlags.solveButton) ++mSkipCount;
    if (RoomDialogs* dialogs = GetDialogs()) dialogs->RefreshRoomTasks();
}

void CRoomBase::SkipPuzzle()
{
    if (mRoomState != RoomState::Active) return;
    // The script's own steps run before the sweep, so the sweep works on the items as the script
    // leaves them. Outside the Active state nothing is skipped.
    mEvents->ExecAllAA();
    CollectAllItems(-1);
    if (mFlags.solveButton) ++mSkipCount;
}

// ---- The held item ------------------------------------------------------------------------------------

void CRoomBase::SetHeldItem(CSpyItem* item)
{
    mHeldItem = item;
    if (RoomDialogs* dialogs = GetDialogs())
        dialogs->SetPanelMode(item ? RoomDialogs::PanelMode::HoldingItem : RoomDialogs::PanelMode::None);
    if (item) {
        item->SetLinkedItemsVisible(false);
        // A time step of 0 places the item at the pointer without advancing its animation.
        // mHeldItem must already be set, as UpdateHeldItem reads it.
        UpdateHeldItem(0.0f);
    } else {
        mCursorOverRoom = mCursorOutsideRoom = true;
    }
}

void CRoomBase::UpdateHeldItem(float dt)
{
    CSpyItem* item = mHeldItem;
    if (!item) return;
    if (dt > 0.0f) item->UpdateCurrentObject(dt);
    const Mouse mouse = ReadMouse();
    const Qorv::aVector2 point(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
    if (IsPointInView(mouse.x, mouse.y)) {
        item->SetCursorState();
        // The hot spot is the point of the picture that sits under the pointer: with the pointer
        // at (100, 80) and a hot spot of (10, 5) the item is placed at (90, 75).
        item->SetPos(point - item->GetCursorHotSpot(), true);
        return;
    }
    item->SetCursorIconState();
    // Outside the view an item with a cursor object is placed at the pointer itself, without the
    // hot spot shift.
    item->SetPos(item->HasCursorObject() ? point : point - item->GetCursorHotSpot(), true);
}

// Lets go of an item that may be dropped or is a quest item; others stay on the cursor. A quest
// item goes to the inventory, while a droppable one that is not a quest item simply stops being
// held.
void CRoomBase::PutHeldItemBack(bool inventoryFlag)
{
    CSpyItem* item = mHeldItem;
    if (!item || !(item->IsDropEnabled() || item->IsQuestItem())) return;
    // Without a personage an inventory item stays on the cursor rather than being lost.
    if (item->IsQuestItem() && !mCurrentPersonage) return;
    mWantedCursor = L"arrow";
    SetHeldItem(nullptr);
    if (item->IsQuestItem()) mCurrentPersonage->GetInventory().AddItem(item, true, inventoryFlag);
}

// ---- Click markers, magic stars, animated items -------------------------------------------------------

void CRoomBase::AddClickMarker(int x, int y)
{
    mClickMarkers.push_back({Qorv::aVector2(static_cast<float>(x), static_cast<float>(y)), 0.0f});
}

void CRoomBase::DrawClickMarkers()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    Qorv::aGraphServer* graphics = app ? app->GetGraphServer() : nullptr;
    const Qorv::aImage* image = mBadUseImage;
    if (!graphics || !image) return;
    const float halfWidth = static_cast<float>(image->GetWidth() >> 1);
    const float halfHeight = static_cast<float>(image->GetHeight() >> 1);
    for (const ClickMarker& marker : mClickMarkers) {
        // The marker grows and fades over one second of age while staying centred. At age 0.5 the
        // alpha is 127 and the scale 1.5, so a 40 by 40 picture starts 30 pixels left of and above
        // the clicked point. Ages above 1 are clamped and draw fully transparent.
        const float t = std::clamp(marker.age, 0.0f, 1.0f);
        const auto alpha = static_cast<std::uint32_t>((1.0f - t) * 255.0f);
        const Qorv::aVector2 scale(1.0f + t, 1.0f + t);
        graphics->DrawImage(image, marker.position.x - halfWidth * scale.x, marker.position.y - halfHeight * scale.y,
                            nullptr, (alpha << 24) | 0x00FFFFFFu, &scale, 0.0f, nullptr, 0);
    }
}

void CRoomBase::AddMagicStarsItem(CSpyItem* item)
{
    if (!item || !item->IsMagicStarsGrouped()) return;
    if (std::find(mMagicStarItems.begin(), mMagicStarItems.end(), item) == mMagicStarItems.end())
        mMagicStarItems.push_back(item);
}

void CRoomBase::RemoveMagicStarsItem(CSpyItem* item)
{
    if (!item || !item->IsMagicStarsGrouped() || mMagicStarItems.empty()) return;
    const auto found = std::find(mMagicStarItems.begin(), mMagicStarItems.end(), item);
    if (found == mMagicStarItems.end()) return;
    // The index is corrected so that the round stays on the same item. With A, B, C, D and index 2
    // on C, removing A gives index 1, still C; removing C itself starts again at 0. It is worked
    // out before the erase, which invalidates the iterator.
    const auto index = static_cast<std::uint32_t>(found - mMagicStarItems.begin());
    if (index == mMagicStarIndex)
        mMagicStarIndex = 0;
    else if (index < mMagicStarIndex)
        --mMagicStarIndex;
    mMagicStarItems.erase(found);
}

void CRoomBase::UpdateMagicStars(float)
{
    if (mMagicStarItems.empty()) return;
    if (mMagicStarIndex >= mMagicStarItems.size()) mMagicStarIndex = 0; // a restored index out of range
    CSpyItem* item = mMagicStarItems[mMagicStarIndex];
    // Only one item of the round shows its stars at a time. One that cannot show them now is
    // switched off and passed over, one item per call.
    if (item->IsMagicStars() && item->IsUnlocked() && item->IsVisible()) {
        item->SetMagicStarsActive(true);
        const bool alive = item->GetMagicStarsParticleCount() != 0;
        // A newly started item has no particles yet, which looks the same as one that has
        // finished. The fresh flag waits until particles have been seen once; only after that does
        // a count of 0 move the round on.
        if (mMagicStarFresh) {
            if (alive) mMagicStarFresh = false;
            return;
        }
        if (alive) return;
    }
    item->SetMagicStarsActive(false);
    mMagicStarIndex = mMagicStarIndex + 1 < mMagicStarItems.size() ? mMagicStarIndex + 1 : 0;
    mMagicStarFresh = true;
}

void CRoomBase::AddAnimatedItem(CSpyItem* item)
{
    if (item && std::find(mAnimatedItems.begin(), mAnimatedItems.end(), item) == mAnimatedItems.end())
        mAnimatedItems.push_back(item);
}

// Tells whether every item of the group stands exactly where it began, shifted by the room's
// position: with the room at (10, 0), an item from (200, 150) must be at (210, 150). The
// comparison has no tolerance. An empty group counts as in place, and an unknown group is logged
// and gives false.
bool CRoomBase::CheckItemsFoundInOrigPlace(const std::wstring& groupName)
{
    const CSpyItemManager::ItemList* group = CSpyItemManager::FindItemGroup(mItems.GetGroups(), groupName);
    if (!group) {
        Qorv::Log::SoftAssertFailed(QORV_FUNCTION_NAME, "&listItems != NULL", __FILE__, __LINE__);
        return false;
    }
    return std::all_of(group->begin(), group->end(), [this](const CSpyItem* item) {
        const Qorv::aVector2 place = item->GetOrigPos() + mPosition;
        const Qorv::aVector2 position = item->GetPos();
        return position.x == place.x && position.y == place.y;
    });
}

// ---- The inventory and the event script ---------------------------------------------------------------

void CRoomBase::OnAddToInventory(CSpyItem* item)
{
    // The item's resources are prepared before the script hears of the addition, so the script can
    // already work with a set-up item.
    if (item && !item->IsResourcesInitialized()) item->InitResources(false);
    mEvents->OnAddToInventory();
}

void CRoomBase::OnRemFromInventory(CSpyItem*)
{
    mEvents->OnRemFromInventory();
}

bool CRoomBase::IsUserFunctionExist(const std::wstring& functionName)
{
    return mEvents->HasUserFunction(functionName);
}

void CRoomBase::RunUserFunction(const std::wstring& functionName)
{
    mEvents->RunUserFunction(functionName);
}

bool CRoomBase::RunUserFunctionIfExist(const std::wstring& functionName)
{
    // False means that the script has no such function and nothing was run; it says nothing about
    // the result of a function that did run.
    if (!IsUserFunctionExist(functionName)) return false;
    RunUserFunction(functionName);
    return true;
}

/*
 * Runs a scene item: it loads the item's settings, ties it to one scene object per look, and
 * updates, draws, saves and clones it. The expected order is Init, Load, BindObjects, then Reset,
 * which copies the loaded mInitial values into the running ones; InitResources builds the star
 * particles that had to wait for resources. The object of the main state is the reference for
 * position, zoom, colour and animation, and mState selects the object that is drawn. HitTest sets
 * mHovered, and the next Update turns it into a hover or pushed look and clears it. Linked items
 * are other items named after this one; they follow its changes one level deep.
 */
#include "game/SpyGame/Items/SpyItem.h"

#include "game/SpyGame/Items/ItemRoomView.h"
#include "game/SpyGame/Items/Objects/SpyObjEdit.h"
#include "game/SpyGame/Items/Objects/SpyObjImage.h"
#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "game/SpyGame/Items/Objects/SpyObjMask.h"
#include "game/SpyGame/Items/Objects/SpyObjVideo.h"
#include "game/SpyGame/Items/Objects/SpyObject.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_mask.h"
#include "qorv/gfx/a_particle_system.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/util/a_color.h"
#include "qorv/util/a_random.h"
#include "qorv/util/a_text_numbers.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

const std::wstring emptyText;
// The constant exists for the side effect of its initialiser, which registers CSpyItem under the
// class word that CreateItemByClass looks up.
[[maybe_unused]] const bool registeredItemClass = RegisterItemClass();

// Object-name suffixes of the states 0 to 6.
const wchar_t* const kStateSuffixes[] = {L"", L"_hover", L"_pushed", L"_disabled", L"_cursor", L"_cursori", L"_icon"};
// BindObjects builds the names of linked items from this prefix: an item "door" owns "#S_door" and
// "#S0_door" to "#S9_door".
const std::wstring kLinkPrefix = L"#S";

// Whether any item name starts with the link prefix (names sort by code point, so they lie together).
bool HasLinkedNames(const CSpyItemManager::ItemNameMap& items)
{
    // lower_bound gives the first name not less than the prefix. If a name with the prefix exists,
    // it is that one, so a single comparison is enough.
    const auto first = items.lower_bound(kLinkPrefix);
    return first != items.end() && first->first.compare(0, kLinkPrefix.size(), kLinkPrefix) == 0;
}

const std::wstring kStarsPrefix = L"MagicStars_";

// A cursor hot spot: a coordinate that is not finite is 0. The readers let none through (the options file
// keeps the key's default, 0 here; a save holding one is refused), and the game saves one as 0.
Qorv::aVector2 FiniteOrZero(const Qorv::aVector2& point)
{
    return {Qorv::Math::FiniteOr(point.x, 0.0f), Qorv::Math::FiniteOr(point.y, 0.0f)};
}

// Only A to Z change, whatever the locale; other letters keep their case. CloneFrom uses this for
// the name of a cloned scene object.
std::wstring AsciiLower(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return text;
}

Qorv::aGraphServer* Graph()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

// The left mouse button is pressed this frame or held.
bool IsLeftButtonDown()
{
    // Without an application or an input server the button counts as up, so a hovered item shows
    // its hover look and not the pushed one.
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    const Qorv::aInputServer* input = app ? app->GetInputServer() : nullptr;
    if (!input) return false;
    const std::int32_t state = input->GetMouseButtonState(0);
    return state == Qorv::aInputServer::STATE_PRESSED || state == Qorv::aInputServer::STATE_HELD;
}

// "%f/%f": one number gives both; unreadable text gives 0 and 0.
void ParseRestartDelay(const std::wstring& text, float& min, float& max)
{
    // "2/5" gives a minimum of 2 and a maximum of 5, while "3" gives 3 for both, which makes the
    // delay fixed.
    float first = 0.0f, second = 0.0f;
    const int read = Qorv::Text::ScanFinite(text.c_str(), L"%f/%f", &first, &second);
    if (read <= 0) {
        min = max = 0.0f;
    } else if (read == 1) {
        min = max = first;
    } else {
        min = first;
        max = second;
    }
}

void SerializeBool(Qorv::aSerialize::aSerializeUnit& unit, bool& value)
{
    Qorv::aSerialize::SerializeFlag(unit, value);
}

template <class T>
void SerializeRaw(Qorv::aSerialize::aSerializeUnit& unit, T& value)
{
    // Limits raw fields to one or four bytes, such as the flag byte, the state numbers and the
    // floats. A field of another size stops the build here instead of changing the save layout
    // unnoticed.
    static_assert(sizeof(T) == 4 || sizeof(T) == 1);
    Qorv::aSerialize::SerializePlain(unit, value);
}

} // namespace

CSpyItem::CSpyItem() = default;

CSpyItem::~CSpyItem()
{
    // The adapter and the stars are shared handles, so this gives up one share and clones may keep
    // theirs. The two containers hold plain pointers: clearing them deletes no scene object and no
    // linked item.
    mScrAdapter.reset();
    mMagicStars.reset();
    mLinkedItems.clear();
    mStateObjects.clear();
}

// The copy is shallow: both items then point to the same scene objects, linked items and sounds,
// and share the adapter and the stars. CloneFrom relies on this and afterwards gives the clone its
// own main object. Fields are listed by hand, so one that is not listed keeps the target's old
// value.
CSpyItem& CSpyItem::operator=(const CSpyItem& other)
{
    if (this == &other) return *this;
    // The event sender's connections are not copied: copies start without receivers.
    Qorv::aSerialize::aSerializeEntity::operator=(other);
    mName = other.mName;
    mRoomName = other.mRoomName;
    mRoomsManager = other.mRoomsManager;
    mItemManager = other.mItemManager;
    mObjManager = other.mObjManager;
    mScrAdapter = other.mScrAdapter;
    mStateObjects = other.mStateObjects;
    mLinkedItems = other.mLinkedItems;
    mIsLinkedItem = other.mIsLinkedItem;
    mState = other.mState;
    mResourcesInitialized = other.mResourcesInitialized;
    mSoundsActive = other.mSoundsActive;
    mVisible = other.mVisible;
    mLocked = other.mLocked;
    mHighlight = other.mHighlight;
    mHighlightForLocked = other.mHighlightForLocked;
    mHighlightOnHover = other.mHighlightOnHover;
    mHovered = other.mHovered;
    mLinkedFollow = other.mLinkedFollow;
    mAnimSoundActive = other.mAnimSoundActive;
    mVisibleSoundStarted = other.mVisibleSoundStarted;
    mFlashMode = other.mFlashMode;
    mFlashPhase = other.mFlashPhase;
    mFlashRising = other.mFlashRising;
    mMagicStars = other.mMagicStars;
    mMagicStarsState = other.mMagicStarsState;
    mMagicStarsTimer = other.mMagicStarsTimer;
    mMagicStarsFadeTime = other.mMagicStarsFadeTime;
    mMagicStarsTargetRate = other.mMagicStarsTargetRate;
    mMagicStarsFlags = other.mMagicStarsFlags;
    mMagicStarsName = other.mMagicStarsName;
    mRestartTimer = other.mRestartTimer;
    mCursorHotSpot = other.mCursorHotSpot;
    mUserCursor = other.mUserCursor;
    mTag = other.mTag;
    mObjectName = other.mObjectName;
    mGroup = other.mGroup;
    mISpyGroup = other.mISpyGroup;
    mMode = other.mMode;
    mRestartDelayMin = other.mRestartDelayMin;
    mRestartDelayMax = other.mRestartDelayMax;
    mInitialVisible = other.mInitialVisible;
    mInitialHighlightOnHover = other.mInitialHighlightOnHover;
    mMagicStarsKeyName = other.mMagicStarsKeyName;
    mMagicStarsPosition = other.mMagicStarsPosition;
    mInitialHighlightForLocked = other.mInitialHighlightForLocked;
    mInitialISpyItem = other.mInitialISpyItem;
    mISpyItem = other.mISpyItem;
    mDiffLevel = other.mDiffLevel;
    mInitialFlashMode = other.mInitialFlashMode;
    mInitialCursorHotSpot = other.mInitialCursorHotSpot;
    mInitialUserCursor = other.mInitialUserCursor;
    mSoundOnBadClickUse = other.mSoundOnBadClickUse;
    mSoundOnBadApplyItem = other.mSoundOnBadApplyItem;
    mSoundOnPick = other.mSoundOnPick;
    mAnimSound = other.mAnimSound;
    mVisibleSound = other.mVisibleSound;
    mLoopAnimSound = other.mLoopAnimSound;
    mLoopVisibleSound = other.mLoopVisibleSound;
    return *this;
}

std::wstring CSpyItem::GetTypeName() const { return L"Item"; }

// ---- Creation ---------------------------------------------------------------------------------------

void CSpyItem::Init(const ItemNames& names, ItemRoomView* roomsManager, CSpyItemManager* itemManager,
                    CSpyObjManager* objManager)
{
    mName = names.first;
    mRoomName = names.second;
    SetEntityName(mName);
    SetStaticClassEntity(false);
    mRoomsManager = roomsManager;
    mItemManager = itemManager;
    mObjManager = objManager;
    // From here on come defaults for the settings that Load reads. Running values such as mState,
    // mVisible and mLocked are not set here but in Reset.
    mResourcesInitialized = false;
    mISpyItem = false;
    mDiffLevel = 1;
    mInitialVisible = true;
    mMode = ITEM_MODE_NONE;
    mInitialHighlightOnHover = false;
    mInitialFlashMode = FLASH_NONE;
    mMagicStarsKeyName.clear();
    mMagicStarsName.clear();
    // A negative component means that no star position is given; PlaceStars then uses the centre
    // of the main object.
    mMagicStarsPosition = {-1.0f, -1.0f};
    mMagicStarsFlags = 0;
    mInitialHighlightForLocked = false;
    mRestartDelayMin = mRestartDelayMax = 0.0f;
    mSoundOnBadClickUse = mSoundOnBadApplyItem = mSoundOnPick = mAnimSound = mVisibleSound = nullptr;
    mLoopAnimSound = mLoopVisibleSound = false;
    // The name must be longer than the prefix, so an item called just "#S" is an ordinary one. A
    // linked item takes no clicks (HitTest) and gets no linked items of its own (BindObjects).
    mIsLinkedItem = mName.size() > kLinkPrefix.size() && mName.compare(0, kLinkPrefix.size(), kLinkPrefix) == 0;
}

void CSpyItem::Load(Qorv::aFileSystem::aOptionsFile& file)
{
    // BindObjects appends the state suffixes to this name to find the scene objects, so Load has
    // to run first.
    mObjectName = file.GetValueDef(L"Object", L"");
    // Only the low byte is kept: 3 stays 3, and 257 becomes 1.
    mDiffLevel = static_cast<std::uint8_t>(file.GetCurrentUInt(L"DiffLevel", 1) & 0xFFu);
    // The initial value is kept beside the running one because PutToInventory clears mISpyItem and
    // Reset brings it back.
    mInitialISpyItem = mISpyItem = file.GetCurrentBool(L"IsISpyItem", false);
    mISpyGroup = file.GetValueDef(L"ISpyGroup", L"");
    mGroup = file.GetValueDef(L"Group", L"");
    mInitialVisible = file.GetCurrentBool(L"Visible", true);
    const std::wstring mode = file.GetValueDef(L"IsQuestItem", L"");
    // The words are compared exactly, including case. A missing key or an unknown word gives
    // ITEM_MODE_NONE.
    mMode = mode == L"Inventory"     ? ITEM_MODE_INVENTORY
            : mode == L"Cursor"      ? ITEM_MODE_CURSOR
            : mode == L"OnlyCursor"  ? ITEM_MODE_ONLY_CURSOR
            : mode == L"DropEnabled" ? ITEM_MODE_DROP_ENABLED
                                     : ITEM_MODE_NONE;
    mInitialHighlightOnHover = file.GetCurrentBool(L"HighlightOnMouseHover", false);
    const std::wstring flash = file.GetValueDef(L"Flash", L"");
    mInitialFlashMode = flash == L"Rapid" ? FLASH_RAPID : flash == L"Smooth" ? FLASH_SMOOTH : FLASH_NONE;
    mMagicStarsKeyName = file.GetValueDef(L"MagicStars", L"");
    mMagicStarsPosition = file.GetCurrentVec2(L"MagicStarsPosition", {-1.0f, -1.0f});
    mInitialHighlightForLocked = file.GetCurrentBool(L"HighlightForLocked", false);
    // Without the key both delays are -1, and Update restarts nothing while the maximum is
    // negative. A delay of 0 is different: the animation starts again in the first Update that
    // finds it finished.
    if (file.HasKey(L"AutoRestartAnim"))
        ParseRestartDelay(file.GetValue(L"AutoRestartAnim"), mRestartDelayMin, mRestartDelayMax);
    else
        mRestartDelayMin = mRestartDelayMax = -1.0f;
    mInitialCursorHotSpot = FiniteOrZero(file.GetCurrentVec2(L"CursorHotSpot", {0.0f, 0.0f}));
    mInitialUserCursor = file.GetValueDef(L"UserCursor", L"");
    // LoadSound searches under mRoomName, so Init must have set the room name before Load. A sound
    // that is absent stays null, and the code that plays sounds tests for that.
    mSoundOnBadClickUse = LoadSound(file, L"SoundOnBadClickUse");
    mSoundOnBadApplyItem = LoadSound(file, L"SoundOnBadApplyItem");
    mSoundOnPick = LoadSound(file, L"SoundOnPick");
    mAnimSound = LoadSound(file, L"SoundOnPlayAnim");
    mLoopAnimSound = file.GetCurrentBool(L"LoopAnimSound", false);
    mVisibleSound = LoadSound(file, L"SoundOnVisible");
    mLoopVisibleSound = file.GetCurrentBool(L"LoopSoundOnVisible", false);
}

Qorv::aSound* CSpyItem::LoadSound(Qorv::aFileSystem::aOptionsFile& file, const std::wstring& key) const
{
    if (!file.HasKey(key)) return nullptr;
    Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr();
    if (!resources) return nullptr;
    const std::wstring name = file.GetValue(key);
    // The room's own resources come first, so a room can replace a sound of the same name. Only
    // the second, general lookup passes true as its last argument.
    Qorv::aResource* found = resources->GetResource(name, mRoomName, Qorv::ResKind::Sound, false);
    if (!found) found = resources->GetResource(name, L"", Qorv::ResKind::Sound, true);
    // The cast gives null both when nothing was found and when the resource is of another class.
    return dynamic_cast<Qorv::aSound*>(found);
}

void CSpyItem::BindObjects()
{
    // Starting from empty containers lets the binding be repeated without leaving old pointers or
    // doubled links behind.
    mStateObjects.clear();
    // The state number is the index into kStateSuffixes, so the order of the states and of the
    // suffixes must stay the same. For "door" the lookups are "door", "door_hover", "door_pushed"
    // and so on; a look without an object is stored as null, and GetCurrentObject falls back to
    // another one.
    for (std::int32_t state = ITEM_STATE_MAIN; state <= ITEM_STATE_ICON; ++state)
        mStateObjects[state] = mObjManager ? mObjManager->GetObject(mObjectName + kStateSuffixes[state], false) : nullptr;
    // The used-up state has no suffix and so no object of its own.
    mStateObjects[ITEM_STATE_USED_UP] = nullptr;
    mLinkedItems.clear();
    // Stopping at linked items keeps the links one level deep. The prefix test spares eleven name
    // lookups per item when no item in the map is linked.
    if (mIsLinkedItem || !mItemManager || !HasLinkedNames(mItemManager->GetItemMap())) return;
    // The name without a digit comes first, then 0 to 9. This order decides which item
    // GetLinkedItem returns.
    std::vector<std::wstring> names{kLinkPrefix + L"_" + mName};
    for (wchar_t digit = L'0'; digit <= L'9'; ++digit)
        names.push_back(kLinkPrefix + digit + L"_" + mName);
    for (const std::wstring& name : names) {
        if (CSpyItem* linked = mItemManager->GetItemConst(name, false)) {
            // The linked item takes over the start visibility of its owner, so its next Reset
            // shows or hides it like the owner. Its own Visible setting no longer counts after
            // this.
            linked->mInitialVisible = mInitialVisible;
            mLinkedItems.push_back(linked);
        }
    }
}

void CSpyItem::QueueResources()
{
    ForEachObject([](CSpyObject* object) { object->AddResourcesToTask(); });
}

void CSpyItem::InitResources(bool reset)
{
    // Objects that are already initialised are passed over, so the call can be repeated.
    ForEachObject([reset](CSpyObject* object) {
        if (!object->IsResourcesInitialized()) object->InitResources(reset);
    });
    // Must follow the objects: SetMagicStars builds the particles only once the main object has
    // its resources, and before that it just notes the name.
    SetMagicStars(mMagicStarsName);
    mResourcesInitialized = true;
}

void CSpyItem::ClearResources()
{
    ForEachObject([](CSpyObject* object) {
        if (object->IsResourcesInitialized()) object->ClearResources();
    });
    mResourcesInitialized = false;
}

float CSpyItem::DrawRestartDelay() const
{
    // Each call draws a new value between the two limits, so the pauses between animation runs
    // vary unless both limits are equal.
    return Qorv::RandomInRange(mRestartDelayMin, mRestartDelayMax);
}

void CSpyItem::Reset()
{
    // The objects go first because the animation state read further down must be the one after
    // their reset.
    ForEachObject([](CSpyObject* object) { object->Reset(); });
    mFlashPhase = 0.0f;
    mVisible = mInitialVisible;
    mISpyItem = mInitialISpyItem;
    mHighlightForLocked = mInitialHighlightForLocked;
    mState = ITEM_STATE_MAIN;
    mHovered = false;
    mSoundsActive = false;
    mHighlight = false;
    mHighlightOnHover = mInitialHighlightOnHover;
    mFlashMode = mInitialFlashMode;
    mFlashRising = true;
    mLocked = false;
    mLinkedFollow = true;
    mTag.clear();
    mCursorHotSpot = mInitialCursorHotSpot;
    mUserCursor = mInitialUserCursor;
    mRestartTimer = DrawRestartDelay();
    CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    // The animation sound counts as active only if the main object is already playing after its
    // reset. ResumeSounds starts the sound later; nothing is played here.
    mAnimSoundActive = main && mAnimSound && main->IsAnimPlaying();
    // With no sound there is nothing to start, so the flag begins as true.
    mVisibleSoundStarted = mVisibleSound == nullptr;
    // Uses the name from the item file, dropping stars that were set at run time under another
    // name.
    SetMagicStars(mMagicStarsKeyName);
    // The adapter is built once and kept over later resets. It points at the room's position and
    // zoom instead of copying them, so it follows the room when they change.
    if (!mScrAdapter && mRoomsManager) {
        // Without the room there is nothing to map through: no adapter is built, and a later reset
        // tries again.
        Qorv::aVector2* position = nullptr;
        Qorv::aVector2* zoom = nullptr;
        if (mRoomsManager->GetRoomView(mRoomName, position, zoom))
            mScrAdapter = std::make_shared<ScrAdapter>(*position, *zoom, *this);
    }
}

CSpyItem::ScrAdapterPtr CSpyItem::GetScrAdapter() const { return mScrAdapter; }

// ---- Save -------------------------------------------------------------------------------------------

void CSpyItem::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint32_t)
{
    // Reading and writing run through the same calls, so their order and field sizes are the save
    // format. Moving, adding or removing one shifts everything after it in existing saves.
    SerializeRaw(unit, mState);
    unit.SerializeString(mISpyGroup);
    for (bool* flag : {&mSoundsActive, &mVisible, &mLocked, &mHighlight, &mHighlightForLocked, &mHighlightOnHover,
                       &mHovered, &mLinkedFollow, &mAnimSoundActive, &mVisibleSoundStarted})
        SerializeBool(unit, *flag);
    SerializeRaw(unit, mFlashMode);
    SerializeRaw(unit, mFlashPhase);
    SerializeBool(unit, mFlashRising);
    unit.SerializeString(mMagicStarsName);
    SerializeRaw(unit, mMagicStarsState);
    SerializeRaw(unit, mMagicStarsTimer);
    SerializeRaw(unit, mMagicStarsFadeTime);
    SerializeRaw(unit, mMagicStarsTargetRate);
    SerializeRaw(unit, mMagicStarsFlags);
    SerializeRaw(unit, mRestartTimer);
    SerializeRaw(unit, mCursorHotSpot.x);
    SerializeRaw(unit, mCursorHotSpot.y);
    if (unit.IsReading()) mCursorHotSpot = FiniteOrZero(mCursorHotSpot);
    unit.SerializeString(mUserCursor);
    unit.SerializeString(mTag);
    Qorv::aSerialize::SerializeSoundPtr(mAnimSound, unit);
    Qorv::aSerialize::SerializeSoundPtr(mVisibleSound, unit);
    // Writing ends here. The rest brings the particle system, which is not saved itself, into line
    // with the values just read.
    if (!unit.IsReading()) return;

    CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    if (main && !main->IsResourcesInitialized()) return; // InitResources builds the stars
    // The save says there are stars but none exist yet, so they are built from the saved name.
    // SetMagicStars begins its sequence anew, which replaces the timer and state just read.
    if (mMagicStarsState != MAGIC_STARS_NONE && !mMagicStars) {
        SetMagicStars(mMagicStarsName);
        return;
    }
    if (mMagicStars) mMagicStars->Reset();
    // Setting the current position and zoom again leaves the main object where it is, but makes
    // SetPos and SetZoom place and size the restarted stars before they start.
    SetPos(GetPos(), false);
    SetZoom(GetZoom(), false, false);
    if (mMagicStars) mMagicStars->Start(false);
}

void SerializeSpyItem(Qorv::aSerialize::aSerializeUnit& unit, CSpyItem& item)
{
    // Each item has its own child unit, found by entity id. If there is none, the item is left as
    // it is.
    const Qorv::aSerialize::aSerializeUnitPtr child = unit.GetChildSystem(item.GetEntityId());
    if (!child) return;
    // Written as 0 when saving and filled from the data when loading. CSpyItem::Serialize takes
    // the value but does not use it.
    std::uint8_t version = 0;
    child->SerializeBytes(&version, 1);
    item.Serialize(*child, version);
    child->Finish();
}

// ---- Geometry ---------------------------------------------------------------------------------------

Qorv::aVector2 CSpyItem::GetPos() const
{
    // Without a main object the position is a default vector. The other getters that read the main
    // object also return a default instead of failing.
    const CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    return main ? main->GetPos() : Qorv::aVector2();
}

Qorv::aVector2 CSpyItem::GetOrigPos() const
{
    const CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    return main ? main->GetOrigPos() : Qorv::aVector2();
}

void CSpyItem::SetPosXY(std::int16_t x, std::int16_t y, bool linked)
{
    SetPos({static_cast<float>(x), static_cast<float>(y)}, linked);
}

void CSpyItem::SetPos(const Qorv::aVector2& pos, bool linked)
{
    CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    // The old position is taken before the loop, because the main object itself moves in it and
    // the offsets of the other looks and of the linked items are measured from where it was.
    const Qorv::aVector2 before = main ? main->GetPos() : Qorv::aVector2();
    for (const auto& [state, object] : mStateObjects) {
        if (!object) continue;
        // Hover, pushed and disabled looks keep their offset from the main object. With main at
        // (100, 50) and hover at (98, 48), a move to (200, 80) puts hover at (198, 78). Cursor and
        // icon looks are placed at the given point itself.
        if (state >= ITEM_STATE_HOVER && state <= ITEM_STATE_DISABLED)
            object->SetPos(object->GetPos() - before + pos);
        else
            object->SetPos(pos);
    }
    // Linked items keep their offset too. They are called with false, so the move does not spread
    // further.
    if (linked)
        for (CSpyItem* item : mLinkedItems)
            item->SetPos(item->GetPos() - before + pos, false);
    // Comes last, since the stars are placed from the main object's new position.
    PlaceStars();
}

void CSpyItem::PlaceStars()
{
    const CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    if (!mMagicStars || !main) return;
    const Qorv::aVector2 at = main->GetPos();
    // A given position is an offset in unzoomed units: (10, 20) at zoom 2 lies 20 and 40 from the
    // main object's corner. If either component is negative, the stars go to the centre.
    if (mMagicStarsPosition.x >= 0.0f && mMagicStarsPosition.y >= 0.0f)
        mMagicStars->MoveTo(at + mMagicStarsPosition * GetZoom());
    else
        mMagicStars->MoveTo(at + Qorv::aVector2(main->GetWidth() * 0.5f, main->GetHeight() * 0.5f));
}

float CSpyItem::GetAngle() const
{
    const CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    return main ? main->GetAngle() : 0.0f;
}

void CSpyItem::SetAngle(float angle, bool linked)
{
    ForEachObject([angle](CSpyObject* object) { object->SetAngle(angle); });
    if (linked)
        for (CSpyItem* item : mLinkedItems) item->SetAngle(angle, false);
}

Qorv::aVector2 CSpyItem::GetPivot() const
{
    const CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    return main ? main->GetPivot() : Qorv::aVector2();
}

void CSpyItem::SetPivot(const Qorv::aVector2& pivot, bool linked)
{
    ForEachObject([&pivot](CSpyObject* object) { object->SetPivot(pivot); });
    if (!linked) return;
    const Qorv::aVector2 mainPos = GetPos();
    // A pivot is relative to the item's own position, so it is converted to keep one common screen
    // point. With the main object at (100, 100) and pivot (50, 50), a linked item at (120, 100)
    // gets (30, 50); both mean the point (150, 150).
    for (CSpyItem* item : mLinkedItems) item->SetPivot(pivot + mainPos - item->GetPos(), false);
}

Qorv::aVector2 CSpyItem::GetZoom() const
{
    const CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    return main ? main->GetZoom() : Qorv::aVector2();
}

Qorv::aVector2 CSpyItem::GetOrigZoom() const
{
    const CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    return main ? main->GetOrigZoom() : Qorv::aVector2();
}

void CSpyItem::SetZoom(const Qorv::aVector2& zoom, bool keepCentre, bool linked)
{
    ForEachObject([&](CSpyObject* object) { object->SetZoom(zoom, keepCentre); });
    if (linked)
        for (CSpyItem* item : mLinkedItems) item->SetZoom(zoom, keepCentre, false);
    // Runs after the objects have their new zoom, because the emitter size is taken from their
    // zoomed width and height.
    SizeStars();
}

void CSpyItem::SizeStars()
{
    const CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    // Flag 1 marks stars whose emitter follows the object's size; others keep the values of their
    // prototype.
    if (!mMagicStars || !main || !(mMagicStarsFlags & 1)) return;
    Qorv::aParticleSystem::Params& params = mMagicStars->GetParams();
    params.emitterSize = {main->GetWidth() * 0.5f, main->GetHeight() * 0.5f};
    // The rate grows with the area but does not fall below 12. A 128 x 64 object gives 64 x 32 /
    // 128 = 16 per second, while a 32 x 32 one would give 2 and is raised to 12.
    const float rate = std::max(params.emitterSize.x * params.emitterSize.y / 128.0f, 12.0f);
    params.emitPerSec = {rate, rate};
}

float CSpyItem::GetWidth() const
{
    // Sizes come from the object of the current look, while the position comes from the main
    // object. The result can therefore change with the state.
    const CSpyObject* object = GetCurrentObject();
    return object ? object->GetWidth() : 0.0f;
}

std::int16_t CSpyItem::GetPixelWidth() const
{
    // Adding one half before the cast rounds to the nearest whole number: 10.6 gives 11 and 10.4
    // gives 10.
    return Qorv::Math::SaturatingCast<std::int16_t>(GetWidth() + 0.5f);
}

std::uint32_t CSpyItem::GetBaseWidth() const
{
    const CSpyObject* object = GetCurrentObject();
    return object ? object->GetBaseWidth() : 0;
}

float CSpyItem::GetHeight() const
{
    const CSpyObject* object = GetCurrentObject();
    return object ? object->GetHeight() : 0.0f;
}

std::int16_t CSpyItem::GetPixelHeight() const
{
    return Qorv::Math::SaturatingCast<std::int16_t>(GetHeight() + 0.5f);
}

std::uint32_t CSpyItem::GetBaseHeight() const
{
    const CSpyObject* object = GetCurrentObject();
    return object ? object->GetBaseHeight() : 0;
}

std::uint32_t CSpyItem::GetColor() const
{
    const CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    return main ? main->GetColor() : 0;
}

void CSpyItem::SetColor(std::uint32_t argb, bool linked)
{
    ForEachObject([argb](CSpyObject* object) { object->SetColor(argb); });
    if (linked)
        for (CSpyItem* item : mLinkedItems) item->SetColor(argb, false);
}

std::uint32_t CSpyItem::GetOrigColor() const
{
    const CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    return main ? main->GetOrigColor() : 0;
}

void CSpyItem::SetFlipMode(std::int32_t mode, bool linked)
{
    ForEachObject([mode](CSpyObject* object) { object->SetFlipMode(mode); });
    CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    if (!linked || mLinkedItems.empty() || !main) return;
    // How far the main object has moved from its original place.
    const Qorv::aVector2 shift = main->GetPos() - main->GetOrigPos();
    // Linked items first return to their original layout around the main object. Without this, a
    // second flip would mirror positions that are already mirrored.
    for (CSpyItem* item : mLinkedItems) item->SetPos(item->GetOrigPos() + shift, false);
    const Qorv::aVector2 mainPos = main->GetPos();
    const Qorv::aVector2 centre(mainPos.x + main->GetWidth() * 0.5f, mainPos.y + main->GetHeight() * 0.5f);
    if (mode == 0)
        for (CSpyItem* item : mLinkedItems) item->SetFlipMode(0, false);
    // Modes 2 and 3 mirror left to right about the main object's centre. The width is subtracted
    // because a position is a left edge: with the centre at 100, an item from 120 to 130 moves to
    // 70, so it covers 70 to 80.
    if (mode == 2 || mode == 3) {
        for (CSpyItem* item : mLinkedItems) {
            item->SetFlipMode(mode, false);
            const float w = item->GetPixelWidth();
            const Qorv::aVector2 q = item->GetPos();
            item->SetPos({centre.x - (q.x - centre.x) - w, q.y}, false);
        }
    }
    // Modes 1 and 3 do the same top to bottom with the height. In mode 3 this starts from the
    // positions that the step above has already mirrored sideways, so both axes are turned.
    if (mode == 1 || mode == 3) {
        for (CSpyItem* item : mLinkedItems) {
            item->SetFlipMode(mode, false);
            const float h = item->GetPixelHeight();
            const Qorv::aVector2 q = item->GetPos();
            item->SetPos({q.x, centre.y - (q.y - centre.y) - h}, false);
        }
    }
}

Qorv::aVector2 CSpyItem::GetCenter() const
{
    const Qorv::aVector2 pos = GetPos();
    return {pos.x + GetWidth() * 0.5f, pos.y + GetHeight() * 0.5f};
}

Qorv::aShortRect CSpyItem::GetRect() const
{
    const CSpyObject* object = GetCurrentObject();
    return object ? object->GetRect() : Qorv::aShortRect();
}

void CSpyItem::SetAlpha(float alpha, bool linked)
{
    ForEachObject([alpha](CSpyObject* object) { object->SetAlpha(alpha); });
    if (mMagicStars) mMagicStars->SetAlpha(alpha);
    if (linked)
        for (CSpyItem* item : mLinkedItems) item->SetAlpha(alpha, false);
}

float CSpyItem::GetAlpha() const
{
    const CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    return main ? main->GetAlpha() : 0.0f;
}

// ---- Magic stars ------------------------------------------------------------------------------------

void CSpyItem::SetMagicStars(const std::wstring& name)
{
    // Flags and state are cleared first, so each early return below leaves the stars in the none
    // state unless it sets another one. The name is stored even if nothing can be built yet,
    // because InitResources passes it in again.
    mMagicStarsFlags = 0;
    mMagicStarsName = name;
    mMagicStarsState = MAGIC_STARS_NONE;
    CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    if (!main) return;
    if (!main->IsResourcesInitialized()) {
        if (!name.empty()) mMagicStarsState = MAGIC_STARS_SHOWN; // built by InitResources
        return;
    }
    // An empty name means switching off. Emission stops, but the system stays until
    // UpdateMagicStars finds its last particle gone, so the stars die out instead of vanishing.
    if (name.empty()) {
        if (mMagicStars) {
            mMagicStarsState = MAGIC_STARS_STOPPING;
            mMagicStars->StopEmission();
        }
        return;
    }
    const std::wstring resourceName = kStarsPrefix + name;
    Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr();
    const auto* prototype = resources ? dynamic_cast<const Qorv::aParticleSystem*>(resources->GetResource(
                                            resourceName, L"", Qorv::ResKind::ParticleSystem, false))
                                      : nullptr;
    if (!prototype) {
        Qorv::Log::LogError(L"CSpyItem::SetMagicStars(). Magic star \"" + resourceName + L"\" not find.");
        return;
    }
    QE_Settings::MAGIC_STARS::MagicStarsSettings settings;
    QE_Settings::MAGIC_STARS::GetGroupSettings(resourceName, settings);
    // The item works on its own copy, so the changes to rate, alpha and shape do not reach the
    // shared prototype.
    mMagicStars = std::make_shared<Qorv::aParticleSystem>(*prototype);
    if (settings.DynamicSize) {
        // This flag must be set before SetZoom below, because SizeStars does nothing without it.
        mMagicStarsFlags |= 1;
        SetStarsEmitterShape();
    }
    // Flag 2 marks grouped stars and flag 4 lets them run. Grouped stars begin without flag 4 and,
    // once shown, stand still until SetMagicStarsActive(true).
    mMagicStarsFlags |= settings.Group ? 2 : 4;
    mMagicStars->Reset();
    SetPos(GetPos(), false);
    SetZoom(GetZoom(), false, false);
    mMagicStars->Start(false);
    // With a wait or a flare time the stars start silently. The full rate is remembered only now,
    // after SetZoom may have changed it, and emission is held at 0 until the fade-in.
    if (settings.WaitTime > 0.0f || settings.FlareTime > 0.0f) {
        mMagicStarsState = MAGIC_STARS_WAITING;
        mMagicStarsTimer = settings.WaitTime;
        mMagicStarsFadeTime = settings.FlareTime;
        mMagicStarsTargetRate = mMagicStars->GetEmissionRate();
        mMagicStars->SetEmissionRate(0.0f);
    } else {
        mMagicStarsState = MAGIC_STARS_SHOWN;
    }
}

void CSpyItem::SetStarsEmitterShape()
{
    const CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    if (!mMagicStars || !main) return;
    // The type name is checked as well as the class, so an object derived from the image class
    // under another type name does not use its image as the shape. Both branches pass the address
    // of the main object's position, not a copy of its value.
    if (const auto* image = dynamic_cast<const CSpyObjImage*>(main); image && main->GetTypeName() == L"image")
        mMagicStars->SetEmitterImage(image->GetImage(), &main->GetPosRef());
    else if (const auto* mask = dynamic_cast<const CSpyObjMask*>(main); mask && mask->GetMask())
        mMagicStars->SetEmitterMask(mask->GetMask()->mMask, mask->GetMask()->mMaskWidth, &main->GetPosRef());
}

// Switching off passes an empty name and so lets the particles die out; switching on goes back to
// the name from the item file.
void CSpyItem::EnableMagicStars(bool enable) { SetMagicStars(enable ? mMagicStarsKeyName : std::wstring()); }
// True only in the shown state: stars that are waiting, fading in or stopping do not count.
bool CSpyItem::IsMagicStars() const { return mMagicStarsState == MAGIC_STARS_SHOWN; }
bool CSpyItem::IsMagicStarsGrouped() const { return (mMagicStarsFlags & 2) != 0; }

std::uint32_t CSpyItem::GetMagicStarsParticleCount() const
{
    return mMagicStars ? mMagicStars->GetParticleCount() : 0;
}

void CSpyItem::SetMagicStarsActive(bool active)
{
    if (active) {
        mMagicStarsFlags |= 4;
        return;
    }
    // Besides losing flag 4 the system is restarted, so a group member begins afresh at its next
    // turn instead of going on with old particles.
    mMagicStarsFlags &= static_cast<std::uint8_t>(~4u);
    if (mMagicStars) {
        mMagicStars->Reset();
        mMagicStars->Start(false);
    }
}

void CSpyItem::UpdateMagicStars(float dt)
{
    switch (mMagicStarsState) {
    case MAGIC_STARS_WAITING:
        // While waiting, only the timer runs and the particle system is not stepped. The same
        // timer then counts the fade-in.
        mMagicStarsTimer -= dt;
        if (mMagicStarsTimer <= 0.0f) {
            mMagicStarsState = MAGIC_STARS_FADING_IN;
            mMagicStarsTimer = mMagicStarsFadeTime;
        }
        break;
    case MAGIC_STARS_FADING_IN: {
        if (mMagicStars) mMagicStars->Update(dt);
        mMagicStarsTimer -= dt;
        // Stays 1 when the timer has run out. That also covers a fade time of 0: the first step
        // ends the fade, and the division is not reached. With a fade time of 2 and 0.5 left, f is
        // 0.75, so a target rate of 16 gives 12.
        float f = 1.0f;
        if (mMagicStarsTimer <= 0.0f)
            mMagicStarsState = MAGIC_STARS_SHOWN;
        else
            f = 1.0f - mMagicStarsTimer / mMagicStarsFadeTime;
        if (mMagicStars) {
            mMagicStars->SetAlpha(f);
            mMagicStars->SetEmissionRate(f * mMagicStarsTargetRate);
        }
        break;
    }
    case MAGIC_STARS_SHOWN:
        // Stars are held only when they are grouped and not active; ungrouped ones run whatever
        // flag 4 says.
        if (mMagicStars && !((mMagicStarsFlags & 2) && !(mMagicStarsFlags & 4))) mMagicStars->Update(dt);
        break;
    case MAGIC_STARS_STOPPING:
        if (mMagicStars) mMagicStars->Update(dt);
        if (!mMagicStars || mMagicStars->GetParticleCount() == 0) {
            mMagicStarsState = MAGIC_STARS_NONE;
            // Clones may share this particle system, so it can outlive this handle. The emitter
            // shape, which was set from this item's main object, is taken off first.
            if (mMagicStars) mMagicStars->ClearEmitterShape();
            mMagicStars.reset();
            mMagicStarsFlags = 0;
        }
        break;
    default:
        break;
    }
}

// ---- Highlight and flash ----------------------------------------------------------------------------

void CSpyItem::SetHighlight(bool highlight)
{
    mHighlight = highlight;
}
bool CSpyItem::IsHighlight() const { return mHighlight; }
void CSpyItem::SetHighlightOnHover(bool highlight) { mHighlightOnHover = highlight; }

void CSpyItem::SetFlashMode(std::int32_t mode)
{
    mFlashMode = mode;
    mFlashPhase = 0.0f;
    mFlashRising = true;
}

void CSpyItem::SetHighlightForLocked(bool highlight) { mHighlightForLocked = highlight; }
bool CSpyItem::IsHighlightForLocked() const { return mHighlightForLocked; }

void CSpyItem::UpdateFlash(float dt)
{
    if (mFlashMode == FLASH_NONE) return;
    // A steady highlight keeps the flash at its dark start, so flashing begins from there when the
    // highlight ends.
    if (mHighlight || (mHovered && mHighlightOnHover)) {
        mFlashRising = true;
        mFlashPhase = 0.0f;
    } else if (mFlashMode == FLASH_RAPID) {
        // The phase runs from 0 to 1 and wraps. GetGlowStrength lights the item above 0.5, so it
        // is dark for one half of the cycle and lit for the other.
        mFlashPhase += dt;
        if (mFlashPhase >= 1.0f) mFlashPhase -= 1.0f;
    } else if (mFlashMode == FLASH_SMOOTH) {
        // The phase climbs to 1 and falls back to 0, and is used directly as the glow strength.
        // The clamping at both ends keeps it within that range.
        if (mFlashRising) {
            mFlashPhase += dt;
            if (mFlashPhase >= 1.0f) {
                mFlashPhase = 1.0f;
                mFlashRising = false;
            }
        } else {
            mFlashPhase -= dt;
            if (mFlashPhase <= 0.0f) {
                mFlashPhase = 0.0f;
                mFlashRising = true;
            }
        }
    }
}

float CSpyItem::GetGlowStrength(const CSpyObject* object) const
{
    // Only the main object glows: a separate hover or pushed look replaces the glow. A locked item
    // does not glow unless mHighlightForLocked allows it.
    if (!object || object != GetStateObject(ITEM_STATE_MAIN) || (mLocked && !mHighlightForLocked)) return 0.0f;
    if (mHighlight || (mHovered && mHighlightOnHover)) return 1.0f;
    if (mFlashMode == FLASH_RAPID) return mFlashPhase > 0.5f ? 1.0f : 0.0f;
    if (mFlashMode == FLASH_SMOOTH) return mFlashPhase;
    return 0.0f;
}

// ---- Frame ------------------------------------------------------------------------------------------

void CSpyItem::Update(float dt)
{
    // On the cursor or as an icon the item is stepped through UpdateCurrentObject instead.
    if (!IsInRoomState()) return;
    if (mVisible) {
        if (CSpyObject* current = GetCurrentObject()) current->Update(dt);
        CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
        const bool playing = main && main->IsAnimPlaying();
        // The delay counts only while the main animation stands still, so it is the pause between
        // two runs and not the time from start to start.
        if (!playing && mRestartDelayMax >= 0.0f) {
            mRestartTimer -= dt;
            if (mRestartTimer <= 0.0f) {
                mRestartTimer = DrawRestartDelay();
                RestartAnimation(true);
            }
        }
        // The animation is asked again instead of using the value from above, because
        // RestartAnimation may just have started it. The old value would stop the new sound at
        // once.
        if (mAnimSound && mAnimSoundActive && !(main && main->IsAnimPlaying())) {
            mAnimSound->Stop();
            mAnimSoundActive = false;
        }
        if (!mLocked || mHighlightForLocked) {
            UpdateMagicStars(dt);
            UpdateFlash(dt);
        }
    }
    // A locked item keeps the look that SetLocked gave it, whatever the pointer does.
    if (!mLocked) {
        if (mHovered)
            SetState(IsLeftButtonDown() ? ITEM_STATE_PUSHED : ITEM_STATE_HOVER);
        else
            mState = ITEM_STATE_MAIN;
    }
    // The hover lasts for one update, so HitTest has to be called again each frame for the look to
    // stay. It is cleared after UpdateFlash and the state choice, which both read it.
    mHovered = false;
}

void CSpyItem::Draw(bool outsideRoomStates)
{
    if ((!IsInRoomState() && !outsideRoomStates) || !mVisible) return;
    CSpyObject* object = GetCurrentObject();
    if (!object) return;
    const float glow = GetGlowStrength(object);
    Qorv::aGraphServer* graph = Graph();
    const std::uint32_t baseWidth = object->GetBaseWidth(), baseHeight = object->GetBaseHeight();
    // A zero-sized object would need an unbounded halo step: it gets no halo.
    if (glow != 0.0f && graph && baseWidth != 0 && baseHeight != 0) {
        const Qorv::aVector2 zoom = object->GetZoom();
        const Qorv::aVector2 pos = object->GetPos();
        const std::uint32_t color = object->GetColor();
        // Three faint, slightly larger copies are drawn beneath the object to form the halo.
        // Colour, zoom and position are saved above, since the object itself is changed for this.
        object->SetColor(Qorv::MultiplyColorAlpha(color, glow * 0.1f));
        graph->SetRenderMode(Qorv::aGraphServer::COLOROP_DIFFUSE);
        // One step widens the object by two of its unzoomed pixels, about one on each side. A
        // width of 100 at zoom 1 gives a step of 0.02, so the copies are 102, 104 and 106 wide.
        const Qorv::aVector2 step(2.0f / static_cast<float>(baseWidth) * zoom.x,
                                  2.0f / static_cast<float>(baseHeight) * zoom.y);
        for (int k = 1; k <= 3; ++k) {
            object->SetZoom(zoom + step * static_cast<float>(k), true);
            object->Draw();
        }
        // Back to the zoom and the exact position: growing and shrinking about the centre would let
        // rounding move the object a little every frame.
        object->SetZoom(zoom, true);
        object->SetPos(pos);
        object->SetColor(color);
        graph->SetRenderMode(0);
    }
    object->Draw();
    // A second, additive pass over the normal picture brightens it by up to half. It divides by no
    // size, so it also runs for an object that got no halo.
    if (glow != 0.0f && graph) {
        const std::uint32_t color = object->GetColor();
        graph->SetRenderMode(Qorv::aGraphServer::BLEND_ADD);
        object->SetColor(Qorv::MultiplyColorAlpha(color, glow * 0.5f));
        object->Draw();
        object->SetColor(color);
        graph->SetRenderMode(0);
    }
    // Drawn after the glow, so that the glow does not brighten this layer; the stars come on top
    // of both.
    object->DrawOver();
    if ((!mLocked || mHighlightForLocked) && mMagicStarsState != MAGIC_STARS_NONE && mMagicStars)
        mMagicStars->Render();
}

void CSpyItem::UpdateCurrentObject(float dt)
{
    if (CSpyObject* object = GetCurrentObject()) object->Update(dt);
}

void CSpyItem::DrawIcon()
{
    // Only the cursor, cursor-icon and icon looks are drawn here; the room looks go through Draw.
    if (mState < ITEM_STATE_CURSOR || mState > ITEM_STATE_ICON) return;
    CSpyObject* object = GetCurrentObject();
    if (!object) return;
    const Qorv::aVector2 pos = object->GetPos();
    // Drawn at whole pixels: 10.6 becomes 11 and 10.4 becomes 10. The exact position is put back
    // afterwards, so the rounding does not add up over the frames.
    object->SetPos({std::floor(pos.x + 0.5f), std::floor(pos.y + 0.5f)});
    object->Draw();
    object->DrawOver();
    object->SetPos(pos);
}

void CSpyItem::DrawLinkedItems()
{
    for (CSpyItem* item : mLinkedItems) {
        // Hidden linked items are drawn as well: each is made visible for the call and then gets
        // its own setting back. One that is in a cursor or icon state is still left out by
        // Draw(false).
        const bool visible = item->IsVisible();
        item->SetVisible(true);
        item->Draw(false);
        item->SetVisible(visible);
    }
}

// ---- Sounds and visibility --------------------------------------------------------------------------

void CSpyItem::ResumeSounds()
{
    mSoundsActive = true;
    if (mVisible && mVisibleSound) {
        // A paused sound goes on where it stopped. Otherwise it is played only if it has not been
        // started since the last Reset, so a sound that ran to its end is not repeated each time
        // the room resumes.
        if (mVisibleSound->IsPlaying() && mVisibleSound->GetPaused()) {
            mVisibleSound->SetPaused(false);
        } else if (!mVisibleSoundStarted) {
            mVisibleSound->Play(mLoopVisibleSound, false);
            mVisibleSoundStarted = true;
        }
    }
    if (mAnimSound && mAnimSoundActive && mVisible && !IsAnimPaused()) {
        if (mAnimSound->IsPlaying())
            mAnimSound->SetPaused(false);
        else
            mAnimSound->Play(mLoopAnimSound, false);
    }
}

void CSpyItem::PauseSounds()
{
    // The started and active flags stay as they are; ResumeSounds needs them to tell what to
    // continue.
    mSoundsActive = false;
    for (Qorv::aSound* sound : {mVisibleSound, mAnimSound})
        if (sound && sound->IsPlaying()) sound->SetPaused(true);
    mHovered = false;
}

void CSpyItem::SetVisible(bool visible)
{
    // An unchanged value ends the call before the linked items are reached, so it does not bring
    // them into line with this item.
    if (visible == mVisible) return;
    mVisible = visible;
    // While sounds are paused for the room, only the flag changes; ResumeSounds then acts on the
    // new visibility.
    if (mVisibleSound && mSoundsActive) {
        if (visible) {
            if (!mVisibleSoundStarted) {
                mVisibleSound->Play(mLoopVisibleSound, false);
                mVisibleSoundStarted = true;
            } else if (mVisibleSound->IsPlaying() && mVisibleSound->GetPaused()) {
                mVisibleSound->SetPaused(false);
            }
        } else if (mVisibleSoundStarted && mVisibleSound->IsPlaying()) {
            mVisibleSound->SetPaused(true);
        }
    }
    if (mAnimSound && mAnimSoundActive && mSoundsActive) {
        if (!visible)
            mAnimSound->SetPaused(true);
        else if (mAnimSound->IsPlaying())
            mAnimSound->SetPaused(false);
        else
            mAnimSound->Play(mLoopAnimSound, false);
    }
    // Hiding the item hides its linked items too. Showing it shows them only while mLinkedFollow
    // is set.
    for (CSpyItem* item : mLinkedItems) item->SetVisible(visible && mLinkedFollow);
}

bool CSpyItem::IsVisible() const { return mVisible; }

void CSpyItem::SetLinkedItemsVisible(bool visible)
{
    // Remembered so that linked items hidden here stay hidden when the item is hidden and shown
    // again. Reset turns following back on.
    mLinkedFollow = visible;
    for (CSpyItem* item : mLinkedItems) item->SetVisible(visible);
}

bool CSpyItem::GetLinkedItems(ItemList& items) const
{
    items.clear();
    items = mLinkedItems;
    return !items.empty();
}

CSpyItem* CSpyItem::GetLinkedItem() const { return mLinkedItems.empty() ? nullptr : mLinkedItems.front(); }

// ---- Text and animation -----------------------------------------------------------------------------

void CSpyItem::SetText(const std::wstring& text)
{
    ForEachObject([&text](CSpyObject* object) { object->SetText(text, false); });
}

std::wstring CSpyItem::GetText() const
{
    const CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    return main ? main->GetText() : std::wstring();
}

void CSpyItem::RestartAnimation(bool linked)
{
    if (mAnimSound) {
        // Set even if the item is hidden or its sounds are paused, so that SetVisible or
        // ResumeSounds can start the sound later.
        mAnimSoundActive = true;
        if (mVisible && mSoundsActive) mAnimSound->Play(mLoopAnimSound, false);
    }
    ForEachObject([](CSpyObject* object) { object->Play(); });
    if (linked)
        for (CSpyItem* item : mLinkedItems) item->RestartAnimation(false);
}

bool CSpyItem::IsAnimPlaying() const
{
    const CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    return main && main->IsAnimPlaying();
}

void CSpyItem::SetAnimPause(bool pause, bool linked, bool withSound)
{
    ForEachObject([pause](CSpyObject* object) { object->SetPause(pause); });
    if (linked)
        for (CSpyItem* item : mLinkedItems) item->SetAnimPause(pause, false, withSound);
    if (!withSound || !mAnimSound || !mAnimSoundActive) return;
    if (mAnimSound->IsPlaying())
        mAnimSound->SetPaused(pause);
    else if (!pause)
        mAnimSound->Play(false, false);
}

Qorv::aPlayProgress CSpyItem::GetAnimProgress() const
{
    Qorv::aPlayProgress progress = GetMainAnimProgress();
    // The frames step the current object only (Update in the room's states, UpdateCurrentObject on the
    // cursor and in the strip). A hover or pushed look lasts while the pointer rests on the item: the main
    // object is stepped again once it leaves, so it counts as stepped.
    const bool pointerLook = mState == ITEM_STATE_HOVER || mState == ITEM_STATE_PUSHED;
    bool stepped = pointerLook || GetCurrentObject() == GetStateObject(ITEM_STATE_MAIN);
    if (IsInRoomState())
        stepped = stepped && mVisible && (!mRoomsManager || mRoomsManager->IsRoomRunning(mRoomName));
    else if (mState >= ITEM_STATE_CURSOR && mState <= ITEM_STATE_ICON)
        stepped = stepped && (!mRoomsManager || mRoomsManager->IsItemCarried(*this));
    else
        stepped = false;
    // The flag is only ever withdrawn here: when the object is being stepped, the value from the
    // main object stands.
    if (!stepped) progress.advancing = false;
    return progress;
}

Qorv::aPlayProgress CSpyItem::GetMainAnimProgress() const
{
    const CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    Qorv::aPlayProgress progress = main ? main->GetPlayProgress() : Qorv::aPlayProgress{};
    progress.inputOnly = mMovedOnlyByInput;
    return progress;
}

bool CSpyItem::IsAnimPaused() const
{
    const CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    return main && main->IsPaused();
}

// ---- States -----------------------------------------------------------------------------------------

CSpyObject* CSpyItem::GetCurrentObject() const
{
    // The look's own object comes first, then the icon for a missing cursor look, then the main
    // object. The result is null only if the main object is missing too.
    if (CSpyObject* object = GetStateObject(mState)) return object;
    if (mState == ITEM_STATE_CURSOR)
        if (CSpyObject* icon = GetStateObject(ITEM_STATE_ICON)) return icon;
    return GetStateObject(ITEM_STATE_MAIN);
}

CSpyObject* CSpyItem::GetDrawObject() const { return GetCurrentObject(); }

void CSpyItem::SetState(std::int32_t state)
{
    if (state == mState) return;
    mState = state;
    // Looks used outside the room switch all the item's objects to unscaled, and a return to a
    // room look switches them back. Because of the early return above, this happens only on a real
    // change of state.
    const bool unscaled = state >= ITEM_STATE_CURSOR && state <= ITEM_STATE_ICON;
    ForEachObject([unscaled](CSpyObject* object) { object->SetUnscaled(unscaled); });
}

std::int32_t CSpyItem::GetState() const { return mState; }
void CSpyItem::SetMainState() { SetState(ITEM_STATE_MAIN); }
bool CSpyItem::IsInRoomState() const { return mState >= ITEM_STATE_MAIN && mState <= ITEM_STATE_DISABLED; }
void CSpyItem::SetCursorState() { SetState(ITEM_STATE_CURSOR); }

void CSpyItem::SetCursorIconState()
{
    // Without this test a missing cursor icon would fall back to the main object in
    // GetCurrentObject; the icon state is used instead.
    if (GetStateObject(ITEM_STATE_CURSOR_ICON))
        SetState(ITEM_STATE_CURSOR_ICON);
    else
        SetIconState();
}

bool CSpyItem::IsCursorState() const { return mState == ITEM_STATE_CURSOR; }
bool CSpyItem::IsCursorIconState() const { return mState == ITEM_STATE_CURSOR_ICON; }
bool CSpyItem::HasCursorObject() const { return GetStateObject(ITEM_STATE_CURSOR) != nullptr; }
void CSpyItem::SetIconState() { SetState(ITEM_STATE_ICON); }
bool CSpyItem::IsIconState() const { return mState == ITEM_STATE_ICON; }

bool CSpyItem::HitTest(std::int32_t x, std::int32_t y)
{
    if (mIsLinkedItem) return false;
    CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    // The main object is tested whatever look is shown, so a hover look of another shape does not
    // make the hover flicker. The result is also stored for the next Update.
    mHovered = main && main->HitTest(x, y);
    return mHovered;
}

bool CSpyItem::IsUnlocked() const { return !mLocked; }
// The modes overlap: ITEM_MODE_CURSOR is both a quest item and a cursor item, while
// ITEM_MODE_ONLY_CURSOR is only the latter.
bool CSpyItem::IsQuestItem() const { return mMode == ITEM_MODE_INVENTORY || mMode == ITEM_MODE_CURSOR; }
bool CSpyItem::IsDropEnabled() const { return mMode == ITEM_MODE_DROP_ENABLED; }
bool CSpyItem::IsCursorItem() const { return mMode == ITEM_MODE_CURSOR || mMode == ITEM_MODE_ONLY_CURSOR; }
bool CSpyItem::ReservedQuery(std::int32_t) const { return false; }

void CSpyItem::SetLocked(bool locked)
{
    mLocked = locked;
    // An item on the cursor or shown as an icon keeps that look; only its flag changes.
    if (IsInRoomState()) SetState(locked ? ITEM_STATE_DISABLED : ITEM_STATE_MAIN);
}

void CSpyItem::SetAlphaClick(std::uint8_t threshold)
{
    ForEachObject([threshold](CSpyObject* object) { object->SetAlphaClick(threshold); });
}

std::uint8_t CSpyItem::GetAlphaClick() const
{
    const CSpyObject* main = GetStateObject(ITEM_STATE_MAIN);
    return main ? main->GetAlphaClick() : 0;
}

std::wstring CSpyItem::GetGroup() const { return mGroup; }

CSpyObject* CSpyItem::GetStateObject(std::int32_t state) const
{
    // find is used because operator[] would add entries and cannot be called in a const method. A
    // missing state and one stored as null both give null.
    const auto found = mStateObjects.find(state);
    return found == mStateObjects.end() ? nullptr : found->second;
}

bool CSpyItem::NameEquals(const std::wstring& name) const { return mName == name; }

void CSpyItem::PutToInventory()
{
    // Undoes any tint the object got in the scene, so the item appears in its original colour.
    if (CSpyObject* main = GetStateObject(ITEM_STATE_MAIN)) main->SetColor(main->GetOrigColor());
    SetPos({170.0f, 560.0f}, false);
    mISpyItem = false;
    mState = ITEM_STATE_ICON;
}

void CSpyItem::CollectResources(std::list<std::wstring>& names) const
{
    ForEachObject([&names](CSpyObject* object) { object->CollectResourceNames(names); });
}

// ---- Cloning ----------------------------------------------------------------------------------------

void CSpyItem::CloneFrom(const CSpyItem& source, const std::wstring& newName, const Qorv::aVector2* origPos,
                         const Qorv::aVector2* origZoom, const std::uint32_t* origColor)
{
    *this = source;
    // The assignment above copied the source's identity as well, so the name and the entity name
    // are set anew.
    mName = newName;
    SetEntityName(newName);
    SetStaticClassEntity(false);
    if (!source.mObjectName.empty() && !newName.empty()) {
        const std::wstring objectName = AsciiLower(newName);
        CSpyObject* copy =
            mObjManager ? mObjManager->CloneObject(source.mObjectName, objectName, origPos, origZoom, origColor)
                        : nullptr;
        // Only the main look gets an object of its own; the entries for the other looks still
        // point to the source's objects. If cloning fails, the main entry is null and the object
        // name is empty.
        mStateObjects[ITEM_STATE_MAIN] = copy;
        mObjectName = copy ? objectName : std::wstring();
    }
    // The screen adapter and the magic stars stay shared with the source (reference-counted handles).
}

// ---- Accessors --------------------------------------------------------------------------------------

CSpyObjEdit* CSpyItem::GetEditObject(std::int32_t state) const
{
    // Gives null if the state has no object or if its object is not an edit field.
    return dynamic_cast<CSpyObjEdit*>(GetStateObject(state));
}

CSpyObjVideo* CSpyItem::GetVideoObject() const { return dynamic_cast<CSpyObjVideo*>(GetStateObject(ITEM_STATE_MAIN)); }

const std::wstring& CSpyItem::GetTag() const { return mTag; }
void CSpyItem::SetTag(const std::wstring& tag) { mTag = tag; }
const std::wstring& CSpyItem::GetName() const { return mName; }
const std::wstring& CSpyItem::GetRoomName() const { return mRoomName; }
const std::wstring& CSpyItem::GetObjectName() const { return mObjectName; }
const std::wstring& CSpyItem::GetISpyGroup() const { return mISpyGroup; }
bool CSpyItem::IsISpyItem() const { return mISpyItem; }
std::uint8_t CSpyItem::GetDiffLevel() const { return mDiffLevel; }
std::int32_t CSpyItem::GetMode() const { return mMode; }
bool CSpyItem::IsLinkedItem() const { return mIsLinkedItem; }
bool CSpyItem::IsResourcesInitialized() const { return mResourcesInitialized; }
Qorv::aSound* CSpyItem::GetSoundOnPick() const { return mSoundOnPick; }
Qorv::aSound* CSpyItem::GetSoundOnBadClickUse() const { return mSoundOnBadClickUse; }
Qorv::aSound* CSpyItem::GetSoundOnBadApplyItem() const { return mSoundOnBadApplyItem; }
Qorv::aVector2 CSpyItem::GetCursorHotSpot() const { return mCursorHotSpot; }
void CSpyItem::SetCursorHotSpot(const Qorv::aVector2& hotSpot) { mCursorHotSpot = hotSpot; }
const std::wstring& CSpyItem::GetUserCursor() const { return mUserCursor; }
void CSpyItem::SetUserCursor(const std::wstring& cursor) { mUserCursor = cursor; }

std::unique_ptr<CSpyItem> CreateItemByClass(const std::wstring& classWord)
{
    // The caller owns the new item, which still needs Init before it has a name, a room and its
    // managers.
    return ItemClassRegistry::Create(classWord);
}

bool RegisterItemClass()
{
    return ItemClassRegistry::RegisterType<CSpyItem>(L"Item");
}

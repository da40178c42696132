/*
 * Burns a laid match down while its light moves across the glints, and separately tracks a match
 * lit on the cursor. Scripts start the fire and take the wires through RunUserFuncFromCode. Update
 * then advances the fire, checks the held match and animates the cursor flame, in that order, so
 * the match check sees a fire that went out in the same frame. The length of mFlameOffset is the
 * fire's only clock: fading, the shift of light and burning out are all derived from it. The two
 * flames have separate flags but share the "#M_PLACE" item.
 */
#include "game/SpyGame/Puzzles/DrainGrating.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/GlintLight.h"
#include "game/SpyGame/Puzzles/MatchFlame.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Puzzles/SavedPartCheck.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/serialize/a_serialize_helpers.h"

#include <algorithm>
#include <cmath>

SPY_REGISTER_ROOM_CLASS(CDrainGrating);

namespace {

constexpr wchar_t kPlace[] = L"#M_PLACE";
constexpr wchar_t kRestGlint[] = L"BLIK21";
// The flame creeps this many pixels a second; the fire goes out at kOutShare of the match, the matches
// would have faded fully at kFadeShare.
constexpr float kCreepSpeed = 2.0f;
constexpr float kOutShare = 0.7f;
constexpr float kFadeShare = 0.8f;

float VectorLength(const Qorv::aVector2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

void SetShown(CSpyItem* item, bool shown)
{
    if (item) item->SetVisible(shown);
}

void SetItemAlpha(CSpyItem* item, float alpha)
{
    if (item) item->SetAlpha(alpha, true);
}

} // namespace

CDrainGrating::CDrainGrating() = default;
CDrainGrating::~CDrainGrating() = default;

void CDrainGrating::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    ReadSettings();
    mGlints = ::FindGlints(*this);
    // Missing items are logged by the lookups; the room then does without them.
    mFlame = GetItem(L"FIRE_EFFECTS");
    mLitMatch = GetItem(L"SPICHKA_ON_LIGHT");
    mBurntMatch = GetItem(L"SPICHKA_OFF_LIGHT");
    mCursorFlame = GetItem(L"FIRE_EFFECTS_ON");
}

void CDrainGrating::ReadSettings()
{
    Qorv::aFileSystem::aOptionsFile& ext = GetRoomExtIni();
    // Without the section the light stays at 0 (the options file logs missing keys).
    if (!InitLighterFromSettings(*this, mLighter))
        LogPuzzleError(*this, L"ReadSettings", L"no section [LIGHTER] in room_ext.ini: the glints stay dark");
    // Cleared first, so a missing section leaves an empty list; TakeWire then has no covers to
    // hide and goes straight to the wire.
    mWire0Covers.clear();
    mWire3Covers.clear();
    if (ext.SetCurrentSection(L"WIRE0")) ReadCommaListKey(ext, L"Lighters", mWire0Covers, L", ");
    if (ext.SetCurrentSection(L"WIRE3")) ReadCommaListKey(ext, L"Lighters", mWire3Covers, L", ");
}


void CDrainGrating::Reset(bool full)
{
    CRoomBase::Reset(full);
    // Uses the range read by ReadSettings, so the settings have to be loaded before a reset.
    const float start = RandomFloat(mLighter.GetMinimum(), mLighter.GetMaximum());
    mLighter.SetValue(start, start);
    // Kept relative to the room, which may move.
    mFlameStart = mFlame ? mFlame->GetPos() - GetPosition() : Qorv::aVector2{};
    mMatchVector = {-20.0f, 45.0f};
    // Scaled to length 1, about (-0.41, 0.91), so that BurnFire can multiply it by a distance in
    // pixels.
    mFlameDirection = mMatchVector * (1.0f / VectorLength(mMatchVector));
    mFlameOffset = {};
    SetItemAlpha(mBurntMatch, 0.0f);
    SetShown(mBurntMatch, false);
    SetItemAlpha(mLitMatch, 1.0f);
    SetShown(mLitMatch, false);
    RestGlints();
    mCursorMatchLit = false;
    mFireBurning = false;
}

// These are the values the shift of light ends on, which BurnFire approaches as the fire nears its
// end.
void CDrainGrating::RestGlints()
{
    for (CSpyItem* glint : mGlints)
        glint->SetAlpha(glint->NameEquals(kRestGlint) ? 1.0f : 0.0f, true);
}

// The wires can be taken only by the light of the fire; without it the two calls do nothing.
void CDrainGrating::RunUserFuncFromCode(const std::wstring& functionName)
{
    if (functionName == L"StartFire") StartFire();
    else if (functionName == L"GetWire0" && mFireBurning) TakeWire(mWire0Covers, L"WIRE0");
    else if (functionName == L"GetWire3" && mFireBurning) TakeWire(mWire3Covers, L"WIRE3");
}

void CDrainGrating::StartFire()
{
    mFireBurning = true;
    SetShown(mFlame, true);
    SetItemAlpha(mBurntMatch, 0.0f);
    SetShown(mBurntMatch, true);
    SetItemAlpha(mLitMatch, 1.0f);
    SetShown(mLitMatch, true);
    SetItemAlpha(mFlame, 1.0f);
    // Starting from zero makes a repeated call restart the burn from the beginning; the next
    // BurnFire moves the flame item back accordingly.
    mFlameOffset = {};
    // The place stays hidden while the match burns on it, and PutOutFire shows it again.
    if (HasItem(kPlace)) GetItem(kPlace)->SetVisible(false);
}

void CDrainGrating::TakeWire(const std::vector<std::wstring>& covers, const wchar_t* wireName)
{
    for (const std::wstring& name : covers) {
        if (!HasItem(name)) continue;
        CSpyItem* cover = GetItem(name);
        cover->SetVisible(false);
        // Covers are locked as well as hidden. Names the room does not have are passed over, so
        // one missing cover does not stop the rest.
        cover->SetLocked(true);
    }
    if (HasItem(wireName)) CollectItem(GetItem(wireName), true, true, true);
}

RoomState CDrainGrating::Update(float dt, bool busy)
{
    const RoomState state = CRoomBase::Update(dt, busy);
    if (!IsActive()) return state;
    if (mFireBurning) BurnFire(dt);
    StrikeMatch();
    if (mCursorMatchLit) UpdateHiddenItem(mCursorFlame, dt);
    return state;
}

float CDrainGrating::GetFlameCreep() const
{
    return VectorLength(mFlameOffset);
}

void CDrainGrating::BurnFire(float dt)
{
    mFlameOffset = mFlameOffset + mFlameDirection * (dt * kCreepSpeed);
    // The start is relative to the room, so the room's current position is added back each frame
    // and the flame follows a room that moves.
    if (mFlame) mFlame->SetPos(mFlameStart + mFlameOffset + GetPosition(), false);
    const float creep = VectorLength(mFlameOffset);
    const float length = VectorLength(mMatchVector);
    // Tested before the fading, so on the last frame PutOutFire alone sets the final alphas.
    if (creep > kOutShare * length) {
        PutOutFire();
        return;
    }
    // The two shares run at different rates. At half the burning distance shift is 0.5 while burnt
    // is 0.4375; when the fire goes out shift has reached 1 but burnt only 0.875, and PutOutFire
    // makes up the rest at once.
    const float burnt = std::min(creep / (kFadeShare * length), 1.0f);
    const float shift = std::min(creep / (kOutShare * length), 1.0f);
    SetItemAlpha(mBurntMatch, burnt);
    SetItemAlpha(mLitMatch, 1.0f - burnt);
    SetItemAlpha(mFlame, 1.0f - burnt);
    mLighter.Update(dt);
    for (CSpyItem* glint : mGlints) {
        if (!glint->IsUnlocked()) continue; // a locked glint keeps its alpha
        // The shares of the rest glint and the others add up to 1. With the light at 0.8 and shift
        // at 0.25, "BLIK21" gets 0.2 and each other unlocked glint 0.6.
        const float share = glint->NameEquals(kRestGlint) ? shift : 1.0f - shift;
        glint->SetAlpha(mLighter.GetValue() * share, true);
    }
}

void CDrainGrating::PutOutFire()
{
    SetItemAlpha(mBurntMatch, 1.0f);
    SetItemAlpha(mLitMatch, 0.0f);
    SetShown(mLitMatch, false);
    SetShown(mFlame, false);
    // Lowered before "OnStopFire" runs, which comes last so that a script may start a new fire
    // without this method undoing it.
    mFireBurning = false;
    if (HasItem(kPlace)) GetItem(kPlace)->SetVisible(true);
    RestGlints();
    if (IsUserFunctionExist(L"OnStopFire")) RunUserFunction(L"OnStopFire");
}

void CDrainGrating::StrikeMatch()
{
    CSpyItem* place = HasItem(kPlace) ? GetItem(kPlace) : nullptr;
    const MatchChange change = LightHeldMatch(*this, mCursorMatchLit, mCursorFlame, L"whdg_match_firing");
    // Only changes matter here; a match that just keeps burning leaves the place as it is. One
    // that goes out while the fire burns hides the place, otherwise the place stays shown.
    if (change == MatchChange::Lit) SetShown(place, true);
    else if (change == MatchChange::PutOut) SetShown(place, !mFireBurning);
}

void CDrainGrating::DrawHeldItem()
{
    CRoomBase::DrawHeldItem();
    // The cursor flame is drawn after the base has drawn the held item, so it lies on top.
    if (mCursorMatchLit) DrawHiddenItem(mCursorFlame);
}

void CDrainGrating::SetHeldItem(CSpyItem* item)
{
    // Silently, unlike the lamp's match.
    if (!item) DropBurningMatch(*this, mCursorMatchLit, mCursorFlame, false);
    // The burning match is dropped above before this call replaces the held item, and only when
    // the hand is being emptied.
    CRoomBase::SetHeldItem(item);
}

void CDrainGrating::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CDrainGrating::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    CRoomBase::SerializeBaseUnit(unit, *this);
    mLighter.Serialize(unit);
    SavedPartCheck(unit, this, L"CDrainGrating::Serialize").SerializeItems(unit, mGlints, L"glints");
    SerializeSpyItemRef(unit, mFlame);
    // Each vector goes out as raw x and y in this fixed order. The wire covers are not saved,
    // since they come from room_ext.ini.
    for (Qorv::aVector2* v : {&mFlameStart, &mFlameDirection, &mFlameOffset, &mMatchVector}) {
        SerializeFourBytes(unit, v->x);
        SerializeFourBytes(unit, v->y);
    }
    SerializeSpyItemRef(unit, mLitMatch);
    SerializeSpyItemRef(unit, mBurntMatch);
    SerializePuzzleFlag(unit, mFireBurning);
}

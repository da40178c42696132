/*
 * Turns vertical mouse motion into progress on a set of handles and, once they are full, plays a
 * timed fall of the poster. LoadSettings builds the handles and the fall curves; a press in
 * ProcessMouseWithItem then picks a handle by setting m_dragIndex, and Update feeds it motion
 * until the button's release or the handle's completion. The fall runs in Update while m_solved is
 * set and m_finished is not. The curves are not saved, so LoadSettings has to build them before
 * Serialize reads saved progress over the handles.
 */
#include "game/SpyGame/Puzzles/LI_Sewer_VenusPoster.h"

#include "game/SpyGame/Items/Objects/SpyObjAdvAnim.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/gfx/a_advanim.h"
#include "qorv/input/a_input_server.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>

SPY_REGISTER_ROOM_CLASS(CLI_Sewer_VenusPoster);

namespace {

constexpr float kPosterPi = 3.1415927f;
// Share of the fall after which the bible is shown; UpdateFall and ShowState both test it, so a
// game loaded in mid-fall agrees with a running one.
constexpr float kBibleShownFrom = 0.2f;

// The two numbers of a "a b" value; a missing key or number keeps the default.
Qorv::aVector2 ReadPair(const Qorv::aFileSystem::aOptionsFile& ini, const std::wstring& key, Qorv::aVector2 value)
{
    return ini.GetCurrentVec2(key, value);
}

float PosterLength(const Qorv::aVector2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A null item or one without an adapter is left where it is.
void PlaceAt(CSpyItem* item, const Qorv::aVector2& roomPoint)
{
    if (!item) return;
    if (const auto adapter = item->GetScrAdapter()) adapter->SetObjectPosition(roomPoint);
}

} // namespace

// ---- A drag handle ------------------------------------------------------------------------------------

CLI_Sewer_VenusPoster::DragItem::DragItem() = default;

// The stick's own place is the start of the path, and the item named like the stick plus "T" marks
// its end. The handle starts in the middle of that path with no progress.
bool CLI_Sewer_VenusPoster::DragItem::Setup(Qorv::aFileSystem::aOptionsFile& ini, CSpyItemManager& items,
                                            CRoomBase& room)
{
    const std::wstring section = ini.GetCurrentSectionName();
    m_progress = 0.0f;
    m_pos = 0.5f;
    m_pickMask = items.GetItemConst(ini.GetValue(L"PickMask"), true);
    m_stick = items.GetItemConst(ini.GetValue(L"AniStick"), true);
    m_aniCount = items.GetItemConst(ini.GetValue(L"AniCount"), true);
    CSpyItem* target = m_stick ? items.GetItemConst(m_stick->GetName() + L"T", true) : nullptr;
    const float iterations = ini.GetCurrentFloat(L"Iterations", 1.0f);
    const Qorv::aVector2 hardMove = ReadPair(ini, L"HardMove", {1.0f, 1.0f});
    m_shift.SetKnotValue(0, {});
    m_shift.SetKnotValue(1, ReadPair(ini, L"DeltaVec", {}));
    m_hardness.SetKnotValue(0, hardMove.x);
    m_hardness.SetKnotValue(1, hardMove.y);
    CSpyItem* arrow = items.GetItemConst(ini.GetValue(L"Arrow"), true);
    // A handle without its items, with no count of travel or with a path of no length cannot be worked.
    std::wstring fault;
    // The null test has to come first, because the path test at the end of this chain dereferences
    // the stick and the target.
    if (!m_pickMask || !m_stick || !m_aniCount || !target) fault = L"an item of the handle is missing";
    else if (!(iterations > 0.0f)) fault = L"Iterations must be above 0";
    else if (!std::isfinite(hardMove.x) || !std::isfinite(hardMove.y))
        fault = L"room.ini [" + section + L"] HardMove = " + ini.GetValue(L"HardMove") + L": not two numbers";
    else if (PosterLength(m_stick->GetOrigPos() - target->GetOrigPos()) == 0.0f) fault = L"the stick's path has no length";
    if (!fault.empty()) {
        LogPuzzleError(room, L"CLI_Sewer_VenusPoster::DragItem::Setup", L"handle " + section + L": " + fault);
        return false;
    }
    m_stick->SetVisible(false);
    m_aniCount->SetVisible(true);
    // A count too small for its reciprocal to be a float finishes with any move.
    m_progressPerMove = std::min(1.0f / iterations, std::numeric_limits<float>::max());
    target->SetVisible(false);
    m_path.SetKnotValue(0, m_stick->GetOrigPos());
    m_path.SetKnotValue(1, target->GetOrigPos());
    m_arrow.Attach(arrow);
    // The initial call moves nothing; it puts the items at their start places. It needs the path
    // set above, since Update returns early when the path has no length.
    Update(0.0f, true);
    return true;
}

void CLI_Sewer_VenusPoster::DragItem::StartDrag()
{
    m_stick->SetVisible(true);
    const Qorv::aVector2 mouse = MousePoint();
    // The grip point becomes the base of the first Update, so motion made before the press does
    // not move the stick.
    m_lastMouseX = static_cast<std::int32_t>(mouse.x);
    m_lastMouseY = static_cast<std::int32_t>(mouse.y);
    m_arrow.FadeIn();
}

bool CLI_Sewer_VenusPoster::DragItem::IsBuilt()
{
    // The length test also protects the division by the path's length in Update.
    return m_stick && m_aniCount && m_pickMask && PosterLength(m_path.GetKnotValue(0) - m_path.GetKnotValue(1)) > 0.0f;
}

bool CLI_Sewer_VenusPoster::DragItem::Update(float dt, bool initial)
{
    if (!IsBuilt()) return m_progress == 1.0f;
    const Qorv::aVector2 mouse = MousePoint();
    // Whole pixels of vertical motion count; a sideways move leaves the handle alone.
    const std::int32_t dy = initial ? 0 : static_cast<std::int32_t>(mouse.y) - m_lastMouseY;
    if (initial || dy != 0) {
        m_lastMouseX = static_cast<std::int32_t>(mouse.x);
        m_lastMouseY = static_cast<std::int32_t>(mouse.y);
        const float length = PosterLength(m_path.GetKnotValue(0) - m_path.GetKnotValue(1));
        const float gain = m_hardness.Evaluate(std::clamp(m_progress, 0.0f, 1.0f));
        // With a path of 200, dy = -10, dt = 0.02 and a gain of 1, the stick moves 10 / 200 x 0.02
        // x 35 = 0.035, from 0.5 to 0.535. At an end of the path the clamp makes the move zero, so
        // pushing on adds no progress until the player reverses.
        const float moved = std::clamp(m_pos + gain * (-static_cast<float>(dy) / length) * dt * kGain, 0.0f, 1.0f);
        // A step that is not a number (no move times an endless rate) is no progress.
        const float step = std::fabs(m_pos - moved) * m_progressPerMove;
        // With Iterations = 4 the rate is 0.25, so a move of 0.035 adds 0.00875. The cap gives
        // exactly 1.0f, which the equality tests for a complete handle depend on.
        if (step > 0.0f) m_progress = std::min(m_progress + step, 1.0f);
        m_pos = moved;
        PlaceItems();
    }
    return m_progress == 1.0f;
}

void CLI_Sewer_VenusPoster::DragItem::PlaceItems()
{
    const auto* object = dynamic_cast<const CSpyObjAdvAnim*>(m_aniCount->GetStateObject(0));
    if (Qorv::aAdvAnim* anim = object ? object->GetAnim() : nullptr)
        anim->SetFrame(Qorv::Math::SaturatingCast<std::uint32_t>(static_cast<float>(anim->GetTotalFrames()) * m_pos));
    const Qorv::aVector2 shift = m_shift.Evaluate(m_progress);
    PlaceAt(m_stick, m_path.Evaluate(m_pos) + shift);
    // Measured from the original place, so repeated calls do not add up the shift.
    PlaceAt(m_aniCount, m_aniCount->GetOrigPos() + shift);
}

// Dereferences the items without a test, so the handle must be built. The progress stays at 1,
// which keeps the handle counted as done.
void CLI_Sewer_VenusPoster::DragItem::Finish()
{
    m_stick->SetVisible(false);
    m_arrow.ClearActive();
    m_pickMask->SetVisible(false);
    m_aniCount->SetVisible(false);
}

// The order of these calls is the layout of the save. The three curves are left out and stay as
// Setup made them, while the saved rate replaces the one worked out from "Iterations".
void CLI_Sewer_VenusPoster::DragItem::Serialize(Qorv::aSerialize::aSerializeUnit& unit)
{
    Qorv::aSerialize::SerializeInUnnamedChild(unit, [this](Qorv::aSerialize::aSerializeUnit& child) {
        SerializeSpyItemRef(child, m_stick);
        SerializeSpyItemRef(child, m_aniCount);
        SerializeSpyItemRef(child, m_pickMask);
        SerializeFourBytes(child, m_progress);
        SerializeFourBytes(child, m_pos);
        SerializeFourBytes(child, m_progressPerMove);
        SerializeFourBytes(child, m_lastMouseX);
        SerializeFourBytes(child, m_lastMouseY);
        m_arrow.Serialize(child);
    });
    // A damaged save's values stay in their ranges.
    m_progress = std::isfinite(m_progress) ? std::clamp(m_progress, 0.0f, 1.0f) : 0.0f;
    // The finite test is needed because std::clamp would let a value that is not a number through.
    m_pos = std::isfinite(m_pos) ? std::clamp(m_pos, 0.0f, 1.0f) : 0.5f;
}

// ---- The room -----------------------------------------------------------------------------------------

CLI_Sewer_VenusPoster::CLI_Sewer_VenusPoster() = default;
CLI_Sewer_VenusPoster::~CLI_Sewer_VenusPoster() = default;

// m_bible has to be bound before LoadSettings runs, since the fall is not ready without it.
void CLI_Sewer_VenusPoster::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    m_holdSound.sound = GetSound(L"lisv_drag");
    m_handPickClick = GetItem(L"HAND_PICK_CLICK");
    m_handPick = GetItem(L"HAND_PICK");
    m_bible = GetItem(L"BIBLE5");
    m_countL = GetItem(L"COUNT_L");
    m_countR = GetItem(L"COUNT_R");
}

// Each time the resources are ready the poster is set up afresh from the settings; a restore of a loaded
// room reads the saved progress over it.
void CLI_Sewer_VenusPoster::InitAfterResources()
{
    CRoomBase::InitAfterResources();
    m_fallProgress = 0.0f;
    m_solved = false;
    m_finished = false;
    m_fallSpeed = 1.0f;
    LoadSettings(GetRoomIni());
}

void CLI_Sewer_VenusPoster::LoadSettings(Qorv::aFileSystem::aOptionsFile& ini)
{
    // The index points into m_dragItems, so it is dropped together with the old handles.
    m_dragIndex = -1;
    m_dragItems.clear();
    m_fallReady = false;
    if (ini.SetCurrentSection(L"Poster")) {
        const float angle = ini.GetCurrentFloat(L"RotAngle", 0.0f);
        const Qorv::aVector2 pivot = ini.GetCurrentVec2(L"RotPoint", {});
        m_rotation.SetKnotValue(0, 0.0f);
        // "RotAngle" is in degrees and the curve holds radians: 90 becomes about 1.571.
        m_rotation.SetKnotValue(1, angle * kPosterPi / 180.0f);
        m_poster = GetItem(L"POSTER");
        m_posterDrop = GetItem(L"POSTER_DROP");
        if (m_poster) m_poster->SetPivot(pivot, false);
        if (m_posterDrop) m_posterDrop->SetVisible(false);
        // The poster starts at its own place and size and falls to the drop item's.
        DragPos start;
        DragPos end;
        // UpdateFall and ShowState dereference the poster and the bible on the strength of this
        // flag.
        m_fallReady = m_bible && PlaceAndScaleEnds(m_posterDrop, m_poster, end, start);
        if (m_fallReady) {
            m_fall.SetKnotValue(0, start);
            m_fall.SetKnotValue(1, end);
        }
    }
    if (!m_fallReady)
        LogPuzzleError(*this, L"CLI_Sewer_VenusPoster::LoadSettings",
                       L"the fall needs the section Poster and the items POSTER, POSTER_DROP and BIBLE5");
    // Without handles the puzzle counts as solved on the first active frame, because std::all_of
    // is true for an empty list.
    if (!ini.SetCurrentSection(L"DragItems")) return;
    m_dragItems.reserve(2);
    std::list<std::wstring> names;
    // The names are copied out first, as the loop below changes the current section. Their order
    // sets the handle index, which CompleteHandle uses to choose the count item; a name that is
    // passed over moves the later ones down by one.
    ini.GetCurrentStringList(L"Items", names, L", ");
    for (const std::wstring& name : names) {
        if (!ini.SetCurrentSection(name)) continue;
        DragItem handle;
        if (handle.Setup(ini, GetItems(), *this)) m_dragItems.push_back(handle);
    }
}

void CLI_Sewer_VenusPoster::ShowState(std::int32_t keptDrag)
{
    // The lower bound is tested before the cast, since -1 as an unsigned size would be a huge
    // index.
    m_dragIndex = keptDrag >= 0 && static_cast<std::size_t>(keptDrag) < m_dragItems.size() &&
                          m_dragItems[static_cast<std::size_t>(keptDrag)].IsBuilt()
                      ? keptDrag
                      : -1;
    for (std::size_t i = 0; i < m_dragItems.size(); ++i) {
        DragItem& handle = m_dragItems[i];
        // The dragged handle is passed over so that its stick stays shown and its last mouse
        // position is kept.
        if (!handle.IsBuilt() || static_cast<std::int32_t>(i) == m_dragIndex) continue;
        handle.m_stick->SetVisible(false);
        handle.m_arrow.ClearActive();
        // Puts the items where the restored position and progress say, and takes the present mouse
        // position as the new base.
        handle.Update(0.0f, true);
        if (handle.m_progress == 1.0f) handle.Finish();
    }
    if (m_fallReady && m_finished) m_poster->SetVisible(false);
    if (m_fallReady && m_solved && !m_finished && m_fallProgress > kBibleShownFrom) m_bible->SetVisible(true);
}

bool CLI_Sewer_VenusPoster::HoldsHandPick() const
{
    const CSpyItem* held = GetHeldItem();
    return held && held->NameEquals(L"HAND_PICK");
}

// ---- Mouse and frames ---------------------------------------------------------------------------------

void CLI_Sewer_VenusPoster::ProcessMouseWithItem(float dt)
{
    // A new grip needs a fresh press, so holding the button while moving onto a mask starts
    // nothing.
    if (!m_solved && HoldsHandPick() && m_dragIndex < 0 && LeftButtonState() == Qorv::aInputServer::STATE_PRESSED) {
        CSpyItem* focused = GetFocusedItem();
        for (std::size_t i = 0; focused && i < m_dragItems.size(); ++i) {
            if (m_dragItems[i].m_pickMask != focused || !m_dragItems[i].IsBuilt()) continue;
            m_dragIndex = static_cast<std::int32_t>(i);
            m_dragItems[i].StartDrag();
            PlaySoundOnce(GetSound(L"lisv_drag_b"));
            // The press is used up here; the base class does not see it.
            return;
        }
    }
    CRoomBase::ProcessMouseWithItem(dt);
}

// The order lets one frame finish the last handle, mark the puzzle solved and take the first step
// of the fall. An inactive room leaves all of this standing still.
RoomState CLI_Sewer_VenusPoster::Update(float dt, bool busy)
{
    if (!IsActive()) return CRoomBase::Update(dt, busy);
    if (m_dragIndex >= 0) UpdateDrag(dt);
    for (DragItem& handle : m_dragItems)
        handle.m_arrow.Update(dt);
    CheckAllDone();
    if (m_solved && !m_finished) UpdateFall(dt);
    HideFinishedCounts();
    return CRoomBase::Update(dt, busy);
}

void CLI_Sewer_VenusPoster::UpdateDrag(float dt)
{
    if (static_cast<std::size_t>(m_dragIndex) >= m_dragItems.size()) {
        m_dragIndex = -1;
        return;
    }
    // The button's release ends the drag.
    if (LeftButtonState() == Qorv::aInputServer::STATE_RELEASED) {
        // Motion made in the frame of the release is not applied.
        EndDrag();
        return;
    }
    DragItem& handle = m_dragItems[static_cast<std::size_t>(m_dragIndex)];
    // Kept to tell the hold sound whether the progress stood still this frame, which is also the
    // case when the stick is pushed against an end of its path.
    const float before = handle.m_progress;
    if (handle.Update(dt, false)) {
        CompleteHandle(handle);
        return;
    }
    PlaySoundLooped(m_holdSound.sound);
    m_holdSound.Update(dt, handle.m_progress == before);
}

// Position and progress are kept, so the next grip of this handle carries on from here.
void CLI_Sewer_VenusPoster::EndDrag()
{
    DragItem& handle = m_dragItems[static_cast<std::size_t>(m_dragIndex)];
    handle.m_stick->SetVisible(false);
    handle.m_arrow.ClearActive();
    m_dragIndex = -1;
    PlaySoundOnce(GetSound(L"lisv_drag_e"));
    m_holdSound.Stop();
}

void CLI_Sewer_VenusPoster::CompleteHandle(DragItem& handle)
{
    m_holdSound.Stop();
    // Handle 0 goes with the right count and handle 1 with the left; a further handle finishes
    // without a falling count or its sound.
    CSpyItem* count = m_dragIndex == 1 ? m_countL : (m_dragIndex == 0 ? m_countR : nullptr);
    if (count) {
        // Restarted before it is shown, because HideFinishedCounts runs later in the same Update
        // and hides a visible count whose animation is not playing.
        count->RestartAnimation(false);
        count->SetVisible(true);
        PlaySoundOnce(GetSound(m_dragIndex == 1 ? L"lisv_count_drop_l" : L"lisv_count_drop_r"));
    }
    handle.Finish();
    // Cleared last, since the choices above read it.
    m_dragIndex = -1;
}

void CLI_Sewer_VenusPoster::CheckAllDone()
{
    // Makes the sound below play once, and keeps it silent when SkipPuzzle has already set the
    // flag.
    if (m_solved) return;
    if (!std::all_of(m_dragItems.begin(), m_dragItems.end(),
                     [](const DragItem& handle) { return handle.m_progress == 1.0f; }))
        return;
    m_solved = true;
    PlaySoundOnce(GetSound(L"lisv_poster_down"));
}

// The speed grows by dt from 1, so the fall speeds up: with dt = 0.1 the progress goes 0.1, 0.21,
// 0.33. In small steps it passes 1 after about 0.73 of summed dt, from t + t x t / 2 = 1.
void CLI_Sewer_VenusPoster::UpdateFall(float dt)
{
    m_fallProgress += dt * m_fallSpeed;
    m_fallSpeed += dt;
    // A fall that is not ready ends on its first step, so "OnWin" is still run when the poster's
    // settings or items are missing.
    if (m_fallProgress > 1.0f || !m_fallReady) {
        m_fallProgress = 1.0f;
        // Update stops calling this once the flag is set, so "OnWin" runs once per fall.
        m_finished = true;
        if (m_poster) m_poster->SetVisible(false);
        RunUserFunctionIfExist(L"OnWin");
        return;
    }
    if (m_fallProgress > kBibleShownFrom && !m_bible->IsVisible()) m_bible->SetVisible(true);
    const DragPos at = m_fall.Evaluate(m_fallProgress);
    PlaceAt(m_poster, at.pos);
    const Qorv::aVector2& zoom = GetZoom();
    // The curve's scale is multiplied by the room's zoom on each axis: 0.8 at a zoom of 1.5 gives
    // 1.2.
    m_poster->SetZoom({at.scale.x * zoom.x, at.scale.y * zoom.y}, false, false);
    m_poster->SetAngle(m_rotation.Evaluate(m_fallProgress), false);
}

// Ends the show begun in CompleteHandle: a count stays visible as long as its animation plays.
void CLI_Sewer_VenusPoster::HideFinishedCounts()
{
    for (CSpyItem* count : {m_countL, m_countR})
        if (count && count->IsVisible() && !count->IsAnimPlaying()) count->SetVisible(false);
}

void CLI_Sewer_VenusPoster::DrawHeldItem()
{
    if (HoldsHandPick()) {
        // Nothing is drawn at the cursor during a drag; the handle's stick, shown by StartDrag,
        // stands in for the pick.
        if (m_dragIndex >= 0) return;
        const std::int32_t button = LeftButtonState();
        const Qorv::aVector2 mouse = MousePoint();
        if (m_handPickClick &&
            (button == Qorv::aInputServer::STATE_PRESSED || button == Qorv::aInputServer::STATE_HELD) &&
            IsPointInView(static_cast<int>(mouse.x), static_cast<int>(mouse.y))) {
            // Taking off the hot spot puts that point of the picture, not its corner, under the
            // mouse.
            m_handPickClick->SetPos(mouse - m_handPickClick->GetCursorHotSpot(), false);
            m_handPickClick->SetVisible(true);
            m_handPickClick->Draw(false);
            // Shown just for the one Draw call, so the item does not stay visible in the room.
            m_handPickClick->SetVisible(false);
            return;
        }
    }
    CRoomBase::DrawHeldItem();
}

void CLI_Sewer_VenusPoster::SkipPuzzle()
{
    CRoomBase::SkipPuzzle();
    GetFlags().solveButton = false;
    // A finished poster is left alone, so a late skip does not start a second fall.
    if (m_finished) return;
    // The fall begins on the next active frame; the handles stay as they are (a running drag goes on).
    m_solved = true;
}

void CLI_Sewer_VenusPoster::StopSounds()
{
    CRoomBase::StopSounds();
    m_holdSound.Stop();
}

// ---- Saving -------------------------------------------------------------------------------------------

void CLI_Sewer_VenusPoster::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    CRoomBase::SerializeBaseUnit(unit, *this);
    SerializePuzzleFlag(unit, m_solved);
    SerializePuzzleFlag(unit, m_finished);
    // Goes through a local copy, so that a loaded index reaches m_dragIndex through the checks in
    // ShowState.
    std::int32_t dragIndex = m_dragIndex;
    SerializeFourBytes(unit, dragIndex);
    SerializeDragItems(unit);
    SerializeFourBytes(unit, m_fallProgress);
    SerializeFourBytes(unit, m_fallSpeed);
    DropOldSetUpByte(unit);
    // The rest repairs and shows loaded values; writing a save changes nothing in the room.
    if (!unit.IsReading()) return;
    if (!std::isfinite(m_fallProgress) || !std::isfinite(m_fallSpeed)) {
        // Progress and speed belong together, so one bad value restarts the fall from its
        // beginning with both.
        m_fallProgress = 0.0f;
        m_fallSpeed = 1.0f;
    }
    // Has to come before ShowState, which decides from this value whether the bible is visible.
    m_fallProgress = std::clamp(m_fallProgress, 0.0f, 1.0f);
    ShowState(dragIndex); // a drag index naming no handle (a damaged save) is none
}

void CLI_Sewer_VenusPoster::SerializeDragItems(Qorv::aSerialize::aSerializeUnit& unit)
{
    // Read over the handles in place: those the settings built keep their curves and items.
    Qorv::aSerialize::SerializeVector(unit, m_dragItems, [](Qorv::aSerialize::aSerializeUnit& u, DragItem& handle) {
        handle.Serialize(u);
    });
}

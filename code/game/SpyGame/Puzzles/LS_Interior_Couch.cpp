/*
 * Turns downward mouse motion into one number from 0 to 1, the pull, from which the places and
 * sizes of item and mask and the shadow's alpha are computed. The settings supply the items and
 * the two curves the pull is evaluated on. A press with the grabber on the mask starts a grip, the
 * frame update then feeds mouse motion into the pull, and reaching 1 ends the grip and calls the
 * script. The pull and the grip are saved; what is seen is worked out from them again.
 */
#include "game/SpyGame/Puzzles/LS_Interior_Couch.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/input/a_input_server.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <algorithm>
#include <cmath>

SPY_REGISTER_ROOM_CLASS(CLS_Interior_Couch);

CLS_Interior_Couch::CLS_Interior_Couch() = default;
CLS_Interior_Couch::~CLS_Interior_Couch() = default;

void CLS_Interior_Couch::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    m_clickSound = GetSound(L"lsic_grabber_click");
    m_moveSound = GetSound(L"lsic_grabber_move");
    // The hold shares the move sound: a drag step starts it looping, and the hold is told each
    // active frame whether the mouse rests.
    m_holdSound.sound = m_moveSound;
}

// Each time the resources are ready the pull starts over at 0.
void CLS_Interior_Couch::InitAfterResources()
{
    CRoomBase::InitAfterResources();
    m_pullPos = 0.0f;
    m_dragging = false;
    // Settings come before the first placement, because ApplyPosition does nothing until the items
    // and both curves are there.
    LoadSettings(GetRoomIni());
    ShowPull();
}

// An unfinished pull shows its mask for the next grip (a grip that ended with the room left it hidden).
void CLS_Interior_Couch::ShowPull()
{
    if (m_moveItemMask && m_pullPos < 1.0f) m_moveItemMask->SetVisible(true);
    ApplyPosition(m_pullPos);
}

void CLS_Interior_Couch::LoadSettings(Qorv::aFileSystem::aOptionsFile& ini)
{
    // Cleared first, so a missing section leaves the pull switched off: no grip starts and nothing
    // is placed.
    m_curvesReady = false;
    if (!ini.SetCurrentSection(L"Puzzle")) return;
    const auto item = [&](const wchar_t* key) { return GetItem(ini.GetValue(key)); };
    m_grabItemName = ini.GetValue(L"GrabItem");
    m_grabItemPush = item(L"GrabItemPush");
    if (m_grabItemPush) m_grabItemPush->SetVisible(false);
    m_shadow = item(L"Shadow");
    m_moveItem = item(L"MoveItem");
    m_moveItemMask = item(L"MoveItemMask");
    CSpyItem* itemStart = item(L"InterpolateItem");
    if (itemStart) itemStart->SetVisible(false);
    CSpyItem* maskStart = item(L"InterpolateMask");
    if (maskStart) maskStart->SetVisible(false);
    DragPos first;
    DragPos last;
    m_curvesReady = PlaceAndScaleEnds(itemStart, m_moveItem, first, last);
    m_itemCurve.SetKnotValue(0, first);
    m_itemCurve.SetKnotValue(1, last);
    // The call stands left of the && so that the mask's ends are worked out even when the item's
    // failed; the flag stays true only if both succeeded.
    m_curvesReady = PlaceAndScaleEnds(maskStart, m_moveItemMask, first, last) && m_curvesReady;
    m_maskCurve.SetKnotValue(0, first);
    m_maskCurve.SetKnotValue(1, last);
    if (!m_curvesReady)
        LogPuzzleError(*this, L"CLS_Interior_Couch::LoadSettings",
                       L"the pull needs the items of MoveItem, MoveItemMask and their start items, each of some size");
}

void CLS_Interior_Couch::ApplyPosition(float p)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is turned away
    // too.
    if (!(p >= 0.0f && p <= 1.0f) || !m_moveItem || !m_moveItemMask || !m_shadow || !m_curvesReady) return;
    if (m_moveItem->IsInRoomState()) ApplyPlaceAndScale(*m_moveItem, m_itemCurve.Evaluate(p), *this, true);
    if (m_moveItemMask->IsInRoomState()) ApplyPlaceAndScale(*m_moveItemMask, m_maskCurve.Evaluate(p), *this, true);
    // The shadow fades against the pull: at 0.25 its alpha is 0.75, at 1 it is gone.
    m_shadow->SetAlpha(1.0f - p, false);
}

bool CLS_Interior_Couch::HoldsGrabber() const
{
    const CSpyItem* held = GetHeldItem();
    // An empty configured name matches no held item.
    return held && !m_grabItemName.empty() && held->NameEquals(m_grabItemName);
}

// ---- Mouse and frames ---------------------------------------------------------------------------------

void CLS_Interior_Couch::ProcessMouseWithItem(float dt)
{
    // The press that starts a grip is used up here and does not reach the base room's mouse
    // handling.
    if (!TryStartDrag()) CRoomBase::ProcessMouseWithItem(dt);
}

bool CLS_Interior_Couch::TryStartDrag()
{
    CSpyItem* focused = GetFocusedItem();
    if (!GetHeldItem() || !focused) return false;
    // A finished pull (after a skip) still takes a grip: its first downward step completes it again.
    if (m_dragging || !m_curvesReady || LeftButtonState() != Qorv::aInputServer::STATE_PRESSED ||
        !HoldsGrabber() || focused != m_moveItemMask)
        return false;
    m_dragging = true;
    if (m_grabItemPush)
        m_grabItemPush->SetPos(m_moveItemMask->GetCenter() - m_grabItemPush->GetCursorHotSpot(), false);
    const Qorv::aVector2 mouse = MousePoint();
    // The grip point becomes the reference for the first drag step; without it the pull would jump
    // by the distance from an older mouse position.
    m_lastMouseX = static_cast<std::int32_t>(mouse.x);
    m_lastMouseY = static_cast<std::int32_t>(mouse.y);
    m_moveItemMask->SetVisible(false);
    PlaySoundOnce(m_clickSound);
    return true;
}

RoomState CLS_Interior_Couch::Update(float dt, bool busy)
{
    if (!IsActive()) return CRoomBase::Update(dt, busy);
    // UpdateDrag feeds the hold sound itself. Without a grip it is still updated as resting, so a
    // loop left running by a release can end.
    if (m_dragging)
        UpdateDrag(dt);
    else
        m_holdSound.Update(dt, true);
    return CRoomBase::Update(dt, busy);
}

void CLS_Interior_Couch::UpdateDrag(float dt)
{
    // The grip ends on the frame the left button is released.
    if (LeftButtonState() == Qorv::aInputServer::STATE_RELEASED) {
        m_dragging = false;
        if (m_moveItemMask) m_moveItemMask->SetVisible(true);
        return;
    }
    const Qorv::aVector2 mouse = MousePoint();
    const std::int32_t dy = static_cast<std::int32_t>(mouse.y) - m_lastMouseY;
    bool completed = false;
    if (dy != 0) {
        PlaySoundLooped(m_moveSound);
        // 25 pixels down add 0.25 and moving up takes it back; from 0.9, 30 pixels down give 1.2,
        // which is held at 1.
        m_pullPos = std::clamp(m_pullPos + static_cast<float>(dy) / kPullPixels, 0.0f, 1.0f);
        ApplyPosition(m_pullPos);
        // The exact comparison is sound because the clamp returns 1.0f itself once the sum reaches
        // or passes it.
        completed = m_pullPos == 1.0f;
    }
    m_lastMouseX = static_cast<std::int32_t>(mouse.x);
    m_lastMouseY = static_cast<std::int32_t>(mouse.y);
    m_holdSound.Update(dt, dy == 0);
    // Completion comes last, after the mouse position and the sound are brought up to date, since
    // it ends the grip and runs a script function.
    if (completed) CompletePull();
}

void CLS_Interior_Couch::CompletePull()
{
    if (m_moveItem) m_moveItem->SetPos(m_moveItem->GetPos(), false);
    // The grip is over and the cursor emptied before the script function runs, so the script meets
    // the finished state.
    m_dragging = false;
    if (CSpyItem* held = GetHeldItem()) {
        SetHeldItem(nullptr);
        held->SetVisible(false);
        held->SetMainState();
    }
    RunUserFunctionIfExist(L"OnDragComplete");
}

// The push item is kept hidden and shown just for this one draw. The caller must have checked that
// it exists.
void CLS_Interior_Couch::DrawPush(const Qorv::aVector2& at)
{
    m_grabItemPush->SetPos(at - m_grabItemPush->GetCursorHotSpot(), false);
    m_grabItemPush->SetVisible(true);
    m_grabItemPush->Draw(false);
    m_grabItemPush->SetVisible(false);
}

void CLS_Interior_Couch::DrawHeldItem()
{
    const Qorv::aVector2 mouse = MousePoint();
    if (!IsActive() || !HoldsGrabber() || !m_grabItemPush ||
        !IsPointInView(static_cast<int>(mouse.x), static_cast<int>(mouse.y))) {
        CRoomBase::DrawHeldItem();
        return;
    }
    // During a grip the push image sits on the mask's centre, so it follows the pulled item and
    // not the mouse.
    if (m_dragging && m_moveItemMask) {
        DrawPush(m_moveItemMask->GetCenter());
        return;
    }
    const std::int32_t button = LeftButtonState();
    // A button held down without a grip shows the push image at the cursor.
    if (!m_dragging && (button == Qorv::aInputServer::STATE_PRESSED || button == Qorv::aInputServer::STATE_HELD)) {
        UpdateHeldItem(0.0f);
        DrawPush(mouse);
        return;
    }
    CRoomBase::DrawHeldItem();
}

void CLS_Interior_Couch::SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect)
{
    CRoomBase::SetPosition(position, screenRect);
    // Item and mask are placed again from the unchanged pull once the base has taken the new
    // position.
    ApplyPosition(m_pullPos);
}

void CLS_Interior_Couch::SkipPuzzle()
{
    GetEvents().ExecAllAA();
    // The skip sets the end pose without calling CompletePull itself; a pull already at 1 needs no
    // new placement.
    if (m_pullPos == 1.0f) return;
    m_pullPos = 1.0f;
    ApplyPosition(m_pullPos);
}

void CLS_Interior_Couch::StopSounds()
{
    CRoomBase::StopSounds();
    if (m_moveSound) m_moveSound->Stop();
    if (m_clickSound) m_clickSound->Stop();
}

// ---- Saving -------------------------------------------------------------------------------------------

void CLS_Interior_Couch::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    // One sequence of calls both writes and reads, so its order is the save format.
    CRoomBase::SerializeBaseUnit(unit, *this);
    SerializeFourBytes(unit, m_pullPos);
    SerializePuzzleFlag(unit, m_dragging);
    SerializeFourBytes(unit, m_lastMouseX);
    SerializeFourBytes(unit, m_lastMouseY);
    DropOldSetUpByte(unit);
    if (!unit.IsReading()) return;
    // A clamp alone would let NaN through, so a value that is not finite restarts the pull at 0.
    m_pullPos = std::isfinite(m_pullPos) ? std::clamp(m_pullPos, 0.0f, 1.0f) : 0.0f;
    // A grip saved goes on in the restored game (its mask stays hidden) until the button's next release.
    if (m_dragging)
        ApplyPosition(m_pullPos);
    else
        ShowPull();
}

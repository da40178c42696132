/*
 * Fades or zooms a room in and out and shows a full-screen message, driven by a clock or level
 * that the frame time advances. Start sets the beginning, Update moves on and answers whether the
 * transition still runs, and Draw lays a black shade for jumps and the message. mLevel runs from 0
 * to 1: for zooms and jumps it is how much of the room shows, for the message how dark the screen
 * is. The alphas of the dialogs' buttons follow it through the owner.
 */
#include "game/SpyGame/Rooms/RoomShowAnimations.h"

#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/TransitionDialogs.h"
#include "qorv/gfx/a_draw_helper.h"
#include "qorv/gfx/a_font.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>

namespace CRoomShowAnimations {

namespace {

// Level per second, so a full jump fade takes 1 / 8 = 0.125 s.
constexpr float kJumpSpeed = 8.0f;
// CZoomRoomBase::Apply multiplies the clock by 2 to map these 0.5 s to 1, so the two must change
// together.
constexpr float kZoomTime = 0.5f;
constexpr float kTextFadeSpeed = 4.0f;
constexpr std::uint32_t kMessageColor = 0xFFFDF3D0u;
constexpr wchar_t kMessageFont[] = L"typewriter_title";
constexpr int kAlignCentre = 1;
// The script's defaults of the message's times.
constexpr float kDefaultFadeTime = 0.25f;
constexpr float kDefaultHoldTime = 5.0f;
// No phase of the message lasts longer: the float clock stops growing by a frame's dt after a few days, so a
// longer time would never be reached.
constexpr float kLongestPhase = 3600.0f;

using Qorv::aSerialize::aSerializeUnit;

Qorv::aGraphServer* Graphics()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

Qorv::aVector2 ScreenSize()
{
    const Qorv::aGraphServer* graphics = Graphics();
    if (!graphics) return {0.0f, 0.0f};
    return {static_cast<float>(graphics->GetScreenWidth()), static_cast<float>(graphics->GetScreenHeight())};
}

bool LeftButtonPressed()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    const Qorv::aInputServer* input = app ? app->GetInputServer() : nullptr;
    return input && input->GetMouseButtonState(0) == Qorv::aInputServer::STATE_PRESSED;
}

template <class T>
void SerializeRaw(aSerializeUnit& unit, T& value)
{
    Qorv::aSerialize::SerializePlain(unit, value);
}

// Black over the whole screen with the given alpha.
void DrawShade(float alpha)
{
    Qorv::aDrawHelper* helper = Qorv::aDrawHelper::GetSingletonPtr();
    if (!helper) return;
    const Qorv::aVector2 size = ScreenSize();
    helper->GetGDI().mColor = Qorv::MakeColorARGB(alpha, 0.0f, 0.0f, 0.0f);
    helper->GetGDI().DrawRect(0.0f, 0.0f, size.x, size.y, true);
}

// A level or alpha read from a save: 0 to 1, a non-finite one 0.
float UnitLevel(float value)
{
    // FiniteOr comes first because std::clamp hands a NaN back unchanged.
    return std::clamp(Qorv::Math::FiniteOr(value, 0.0f), 0.0f, 1.0f);
}

// A phase time of the message: 0 to an hour, a negative one 0 (at once). A script's "nan" or "inf" has
// already read as 0; the script's default here only guards a caller that passes a non-finite time.
float PhaseTime(float seconds, float fallback)
{
    return std::clamp(Qorv::Math::FiniteOr(seconds, fallback), 0.0f, kLongestPhase);
}

Qorv::aVector2 DisplayedSize(const CRoomBase& room)
{
    return {static_cast<float>(room.GetScreenWidth()), static_cast<float>(room.GetScreenHeight())};
}

} // namespace

// Base.

CBaseAnimation::~CBaseAnimation() = default;

void CBaseAnimation::Init(TransitionDialogs* owner, RoomShowAnimationSet* set)
{
    mOwner = owner;
    mSet = set;
}

void CBaseAnimation::Start() { mLevel = 0.0f; }

void CBaseAnimation::Finish() {}

void CBaseAnimation::Draw() {}

void CBaseAnimation::Serialize(aSerializeUnit& unit, std::uint8_t)
{
    SerializeRaw(unit, mLevel);
    if (unit.IsReading()) mLevel = UnitLevel(mLevel);
}

float CBaseAnimation::GetProgress() const { return mLevel; }

void CBaseAnimation::SetCentre(const Qorv::aVector2&) {}

void CBaseAnimation::OffsetCentre(const Qorv::aVector2&) {}

void CBaseAnimation::SetButtonsAlpha(float alpha)
{
    if (mOwner) mOwner->SetRoomButtonsAlpha(alpha);
}

void CBaseAnimation::SetPanelAlpha(float alpha)
{
    if (mOwner) mOwner->SetGamePanelAlpha(alpha);
}

void CBaseAnimation::UpdateDialogs(float dt)
{
    if (mOwner) mOwner->Update(dt);
}

void CBaseAnimation::SerializeLevelUnit(aSerializeUnit& unit)
{
    // The level sits in a child unit of its own behind a version byte; without a child it keeps
    // its value.
    const Qorv::aSerialize::aSerializeUnitPtr child = unit.GetChildSystem(L"");
    if (!child) return;
    std::uint8_t version = 0;
    child->SerializeBytes(&version, 1);
    SerializeRaw(*child, mLevel);
    child->Finish();
    if (unit.IsReading()) mLevel = UnitLevel(mLevel);
}

// Zoom open and close.

CZoomRoomBase::CZoomRoomBase()
    : mCentre(ScreenSize() * 0.5f), mZoomCurve(Qorv::Math::IT_SMOOTH, 1.0f, 0.0f, 1.0f),
      mPathCurve(Qorv::Math::IT_SMOOTH, 1.0f, mCentre, mCentre)
{
}

void CZoomRoomBase::Serialize(aSerializeUnit& unit, std::uint8_t)
{
    SerializeLevelUnit(unit);
    SerializeRaw(unit, mCentre.x);
    SerializeRaw(unit, mCentre.y);
}

void CZoomRoomBase::SetCentre(const Qorv::aVector2& centre) { mCentre = centre; }

void CZoomRoomBase::OffsetCentre(const Qorv::aVector2& offset) { mCentre += offset; }

void CZoomRoomBase::Apply(CRoomBase* room, float dt)
{
    // A zero-time update, which RoomShowAnimationSet::Start makes, fixes the path from the zoom
    // centre to the centre of the room where it stands. It must come before the room is moved
    // below: from then on the room's position is a point on the path, not its end.
    if (dt == 0.0f) {
        mPathCurve.SetKnotValue(0, mCentre);
        mPathCurve.SetKnotValue(1, room->GetPositionRef() + DisplayedSize(*room) * 0.5f);
    }
    const float p = std::clamp(mTime * 2.0f, 0.0f, 1.0f);
    const float zoom = mZoomCurve.Evaluate(p);
    mLevel = zoom;
    // The zoom goes in before the position, so that DisplayedSize is read after it when the centre
    // is turned into the corner.
    room->SetZoom(Qorv::aVector2(zoom, zoom), false);
    const Qorv::aVector2 centre = mPathCurve.Evaluate(p);
    room->SetPosition(centre - DisplayedSize(*room) * 0.5f);
    room->SetAlpha(zoom);
    SetButtonsAlpha(zoom);
}

void CZoomRoomShow::Start() { mTime = 0.0f; }

bool CZoomRoomShow::Update(CRoomBase* room, float dt)
{
    if (!room) return false;
    mTime = std::min(mTime + dt, kZoomTime);
    Apply(room, dt);
    // The exact comparison works because min stops the clock at kZoomTime itself; a large dt lands
    // there at once.
    return mTime != kZoomTime;
}

// The hide runs the same path backwards, the clock going from 0.5 s down to 0 and p from 1 to 0.
void CZoomRoomHide::Start() { mTime = kZoomTime; }

bool CZoomRoomHide::Update(CRoomBase* room, float dt)
{
    if (!room) return false;
    mTime = std::max(mTime - dt, 0.0f);
    Apply(room, dt);
    if (mTime != 0.0f) return true;
    // The closed room gets its full size and old place back, knot 1 being its centre from before
    // the zoom; its alpha stays as Apply left it.
    room->SetZoom(Qorv::aVector2(1.0f, 1.0f), false);
    room->SetPosition(mPathCurve.GetKnotValue(1) - DisplayedSize(*room) * 0.5f);
    SetButtonsAlpha(1.0f);
    return false;
}

// Jump fades.

void CJumpRoomShow::Start() { mLevel = 0.0f; }

bool CJumpRoomShow::Update(CRoomBase*, float dt)
{
    // Tested before the step, so the frame that reaches 1 still answers true and the end is
    // answered a frame later: with dt 0.05 the levels are 0.4, 0.8 and 1, then false.
    if (mLevel == 1.0f) return false;
    UpdateDialogs(dt);
    mLevel = std::clamp(mLevel + dt * kJumpSpeed, 0.0f, 1.0f);
    SetButtonsAlpha(mLevel);
    return true;
}

// Also covers a fade stopped halfway, which would otherwise leave the buttons half transparent.
void CJumpRoomShow::Finish() { SetButtonsAlpha(1.0f); }

void CJumpRoomShow::Draw() { DrawShade(1.0f - mLevel); }

void CJumpRoomHide::Start() { mLevel = 1.0f; }

bool CJumpRoomHide::Update(CRoomBase*, float dt)
{
    if (mLevel == 0.0f) return false;
    UpdateDialogs(dt);
    mLevel = std::clamp(mLevel - dt * kJumpSpeed, 0.0f, 1.0f);
    SetButtonsAlpha(mLevel);
    return true;
}

void CJumpRoomHide::Draw() { DrawShade(1.0f - mLevel); }

// Global message.

void CRoomGlobalMessageShow::Start()
{
    mElapsed = 0.0f;
    mTextAlpha = 0.0f;
    // Without a fade-in the screen is black from the start, so buttons and panel go at once
    // instead of waiting for Update.
    if (mFadeInTime == 0.0f) {
        mLevel = 1.0f;
        SetButtonsAlpha(0.0f);
        SetPanelAlpha(0.0f);
    } else {
        mLevel = 0.0f;
    }
}

bool CRoomGlobalMessageShow::Update(CRoomBase*, float dt)
{
    UpdateDialogs(dt);
    mElapsed += dt;
    // With times 0.25, 5 and 0.25 holdEnd is 5.25: the shade darkens until 0.25, the text then
    // appears and fades from 4.25, the shade lifts from 5.25 and the message ends at 5.5.
    const float holdEnd = mFadeInTime + mHoldTime;
    if (!(mElapsed < holdEnd + mFadeOutTime)) return false;
    if (mElapsed >= holdEnd) {
        mTextAlpha = 0.0f;
        mLevel = mFadeOutTime == 0.0f ? 0.0f : std::max(0.0f, mLevel - dt / mFadeOutTime);
    } else if (mElapsed >= mFadeInTime) {
        // The text starts to go a second before the hold ends and needs at most 1 / 4 s, so it is
        // gone before the shade lifts.
        if (mElapsed >= holdEnd - 1.0f)
            mTextAlpha = std::max(mTextAlpha - kTextFadeSpeed * dt, 0.0f);
        else if (mTextAlpha < 1.0f)
            mTextAlpha = std::min(mTextAlpha + kTextFadeSpeed * dt, 1.0f);
        // A click jumps ahead instead of ending the message: with full text and holdEnd 5.25 the
        // clock goes to 5.0, leaving the 0.25 s the text needs to fade. The max keeps a later
        // click from turning the clock back.
        if (LeftButtonPressed()) mElapsed = std::max(mElapsed, holdEnd - 0.5f + mTextAlpha * 0.25f);
        mLevel = 1.0f;
    } else {
        mLevel = mFadeInTime == 0.0f ? 1.0f : std::min(1.0f, mLevel + dt / mFadeInTime);
    }
    SetButtonsAlpha(1.0f - mLevel);
    SetPanelAlpha(1.0f - mLevel);
    return true;
}

void CRoomGlobalMessageShow::Finish()
{
    SetButtonsAlpha(1.0f);
    SetPanelAlpha(1.0f);
    // A message that has ended keeps nothing of its run: a save made after it holds what a fresh one holds.
    mElapsed = 0.0f;
    mTextAlpha = 0.0f;
    mLevel = 0.0f;
}

void CRoomGlobalMessageShow::Draw()
{
    DrawShade(mLevel);
    if (mText.empty() || !mFont) return;
    const Qorv::aVector2 size = ScreenSize();
    // An empty rectangle at the screen's middle; centring on both axes then puts the text around
    // that point.
    const float rect[4] = {size.x * 0.5f, size.y * 0.5f, 0.0f, 0.0f};
    mFont->DrawTextInRect(rect, mText, kAlignCentre, kAlignCentre, true,
                          Qorv::MultiplyColorAlpha(kMessageColor, mTextAlpha));
}

void CRoomGlobalMessageShow::Serialize(aSerializeUnit& unit, std::uint8_t)
{
    SerializeLevelUnit(unit);
    // Fade-out comes first in the save, unlike the argument order of SetTimes.
    SerializeRaw(unit, mFadeOutTime);
    SerializeRaw(unit, mFadeInTime);
    SerializeRaw(unit, mHoldTime);
    SerializeRaw(unit, mElapsed);
    SerializeRaw(unit, mTextAlpha);
    unit.SerializeString(mText);
    if (!unit.IsReading()) return;
    // The loaded times are bounded first, because the clamp of mElapsed uses their sum.
    SetTimes(mFadeInTime, mHoldTime, mFadeOutTime);
    mElapsed = std::clamp(Qorv::Math::FiniteOr(mElapsed, 0.0f), 0.0f, mFadeInTime + mHoldTime + mFadeOutTime);
    mTextAlpha = UnitLevel(mTextAlpha);
    // The font is not part of the save, so it is looked up again; if it stays null, Draw shows the
    // shade alone.
    FetchFont();
}

void CRoomGlobalMessageShow::SetTimes(float fadeInTime, float holdTime, float fadeOutTime)
{
    mFadeInTime = PhaseTime(fadeInTime, kDefaultFadeTime);
    mHoldTime = PhaseTime(holdTime, kDefaultHoldTime);
    mFadeOutTime = PhaseTime(fadeOutTime, kDefaultFadeTime);
}

void CRoomGlobalMessageShow::SetMessage(float fadeInTime, float holdTime, float fadeOutTime, const std::wstring& text)
{
    SetTimes(fadeInTime, holdTime, fadeOutTime);
    mText = text;
    FetchFont();
}

void CRoomGlobalMessageShow::FetchFont()
{
    Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr();
    mFont = gui ? gui->GetFont(kMessageFont) : nullptr;
}

} // namespace CRoomShowAnimations

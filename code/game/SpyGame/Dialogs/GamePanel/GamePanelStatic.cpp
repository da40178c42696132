/*
 * Runs the fixed parts of the game panel: the left panel with its task, menu and map buttons, the
 * right panel with the hint button and its charge row, and the map panel. Init comes first, since
 * it finds the widgets and reads the hint settings the rest relies on. UseHint empties the
 * recharge timer, Recharge fills it again until a hint is ready, and OnDrawCharge turns it into a
 * row of images. Clicks on menu, map and hint leave a command in m_state that lasts until OnShown
 * runs; the task buttons act on the task list directly.
 */
#include "game/SpyGame/Dialogs/GamePanel/GamePanelStatic.h"

#include "game/SpyGame/Dialogs/GamePanel/GameTasks.h"
#include "game/SpyGame/Dialogs/GamePanel/PanelInvestigation.h"
#include "game/SpyGame/Dialogs/GamePanel/PanelWidgets.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/gfx/a_draw_helper.h"
#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guistaticimage.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/kernel/a_application.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>

namespace {

using Qorv::GUI::Widget;
using StaticBinder = Qorv::GUI::_memberBinder<CGamePanelStatic>;

constexpr uint32_t kRenderModeAdditive = 1;

// Null while there is no application object; both drawing handlers check for that.
Qorv::aGraphServer* Graphics()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

// Alpha is held within 0 to 1 here, so callers can pass products of several factors.
uint32_t WhiteWithAlpha(float alpha)
{
    return Qorv::MakeColorARGB(std::clamp(alpha, 0.0f, 1.0f), 1.0f, 1.0f, 1.0f);
}

template <class T>
void SerializeValue(Qorv::aSerialize::aSerializeUnit& unit, T& value)
{
    Qorv::aSerialize::SerializePlain(unit, value);
}

} // namespace

CGamePanelStatic::CGamePanelStatic() : mPulse(Qorv::Math::IT_LINEAR), mTasks(std::make_unique<CGameTasks>()) {}

CGamePanelStatic::~CGamePanelStatic() = default;

void CGamePanelStatic::Show()
{
    CDialogBase::Show();
    // The right panel is found under the game panel window and not under m_widget, so it has to be
    // shown and hidden on its own.
    if (mRightPanel) {
        mRightPanel->SetVisible(true);
        mRightPanel->BringToFront();
    }
}

void CGamePanelStatic::Hide()
{
    CDialogBase::Hide();
    GamePanel::SetVisible(mRightPanel, false);
}

void CGamePanelStatic::Init(Widget* gamePanelWindow)
{
    // Set-up runs once: a second call would bind the click and render handlers again.
    if (m_state != STATE_NOT_SET_UP)
        return;
    mPulseTimer = 0.0f;
    mReadyHints = 0;
    mMapFlash = false;
    mMapPanelShown = false;
    QE_Settings::HINT_BUTTON::Settings hints;
    QE_Settings::HINT_BUTTON::GetSettings(hints);
    // Below 1 no hint is ever ready: the recharge then completes again in every frame.
    mCountDefault = hints.CountDefault;
    mHintTime = hints.HintTime;

    // The layout is to provide the panel's widgets: a missing one is left null, unnamed, and every use
    // checks it.
    m_widget = GamePanel::Find(gamePanelWindow, L"PanelLeft");
    if (m_widget) {
        m_widget->SetNotifyRender(true);
        BindEvent(m_widget, L"EndRender", std::make_unique<StaticBinder>(this, &CGamePanelStatic::OnShown));
    }
    mLeftMapPanel = GamePanel::Find(m_widget, L"PanelLeftMapPanel");
    mTasksButton = GamePanel::Find(m_widget, L"BtnTasks");
    BindEvent(mTasksButton, L"Click", std::make_unique<StaticBinder>(this, &CGamePanelStatic::OnTaskToggle));
    mMenuButton = GamePanel::Find(m_widget, L"BtnMenu");
    BindCommand(mMenuButton, L"Click", CMD_MENU);
    mMapButton = GamePanel::Find(m_widget, L"BtnMap");
    if (mMapButton) {
        mMapButton->SetNotifyRender(true);
        BindEvent(mMapButton, L"EndRender", std::make_unique<StaticBinder>(this, &CGamePanelStatic::OnDrawMapFlash));
        BindCommand(mMapButton, L"Click", CMD_MAP);
    }

    mRightPanel = GamePanel::Find(gamePanelWindow, L"PanelRight");
    if (mRightPanel) {
        mRightPanel->SetNotifyRender(true);
        BindEvent(mRightPanel, L"EndRender", std::make_unique<StaticBinder>(this, &CGamePanelStatic::OnDrawCharge));
    }
    mHintButton = GamePanel::Find(mRightPanel, L"BtnHints");
    BindEvent(mHintButton, L"Click", std::make_unique<StaticBinder>(this, &CGamePanelStatic::OnHintClick));
    mHintIndicator = GamePanel::Find(mRightPanel, L"HintIndicator");

    mMapPanel = GamePanel::Find(gamePanelWindow, L"PanelMap");
    if (mMapPanel) {
        mMapPanel->SetVisible(false);
        mMapPanel->SetNotifyRender(true);
        BindEvent(mMapPanel, L"EndRender", std::make_unique<StaticBinder>(this, &CGamePanelStatic::OnShown));
        BindCommand(GamePanel::Find(mMapPanel, L"Menu"), L"Click", CMD_MENU);
        BindEvent(GamePanel::Find(mMapPanel, L"Tasks"), L"Click",
                  std::make_unique<StaticBinder>(this, &CGamePanelStatic::OnTaskToggle));
    }

    // The linear curve that OnDrawMapFlash reads at mPulseTimer, which runs from 0 to 1.
    mPulse.AddKnot(0.5f, 1.0f);
    mPulse.SetKnotValue(0, 0.0f);
    mPulse.SetKnotValue(1, 0.0f);

    mTasks->Init(gamePanelWindow);
    // The cast gives null when the resource is missing or is not a sound, so each use of
    // mReadySound checks it.
    if (Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr())
        mReadySound = dynamic_cast<Qorv::aSound*>(resources->GetResource(L"hints_ready", L"", Qorv::ResKind::Sound, false));
    OneTimeInit();
}

void CGamePanelStatic::ShowMapPanel(bool show)
{
    // The flag is kept apart from the widget: it is what gets saved and what HitTest goes by.
    mMapPanelShown = show;
    GamePanel::SetVisible(mMapPanel, show);
}

bool CGamePanelStatic::IsMapPanelShown() const
{
    return mMapPanelShown;
}

void CGamePanelStatic::SetAlpha(float alpha)
{
    if (m_widget)
        m_widget->SetAlpha(alpha);
    if (mRightPanel)
        mRightPanel->SetAlpha(alpha);
}

// The button works only when hints are allowed and at least one is ready. SetHintCount, UseHint
// and Recharge change the count without touching the button, so this has to be called again for
// the button to follow.
void CGamePanelStatic::EnableHints(bool allow)
{
    mHintsAllowed = allow;
    GamePanel::SetEnabled(mHintButton, allow && mReadyHints > 0);
}

bool CGamePanelStatic::IsHintButtonEnabled() const
{
    return mHintButton && mHintButton->IsEnabled(true);
}

void CGamePanelStatic::SetHintCount(int count)
{
    // With CountDefault 3, a count of 5 becomes 3 and a count of -2 becomes 0.
    mReadyHints = count < 0 ? 0 : std::min(count, mCountDefault);
    // A ready hint goes with a full timer, which shows a full charge row. A count of 0 leaves the
    // timer where it was.
    if (mReadyHints > 0)
        mRechargeTimer = mHintTime;
}

int CGamePanelStatic::GetHintCount() const
{
    return mReadyHints;
}

void CGamePanelStatic::UseHint()
{
    // The count is read from a save as it stands: one less is taken in 64 bits.
    mReadyHints = static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t{mReadyHints} - 1, 0, std::max(mCountDefault, 0)));
    mRechargeTimer = 0.0f;
}

void CGamePanelStatic::EnableMapButton(bool enable)
{
    GamePanel::SetEnabled(mMapButton, enable);
}

Qorv::aShortRect CGamePanelStatic::GetMapButtonRect() const
{
    return mMapButton ? mMapButton->GetScreenRect() : Qorv::aShortRect{};
}

void CGamePanelStatic::SetFlashForMap(bool flash)
{
    mMapFlash = flash;
}

bool CGamePanelStatic::IsFlashForMap() const
{
    return mMapFlash;
}

// Only the permission, the button and the task list are cleared; the hint count, the recharge
// timer and the map flash keep their values.
void CGamePanelStatic::Reset()
{
    GamePanel::SetEnabled(mHintButton, false);
    mHintsAllowed = false;
    mTasks->ClearAllTasks();
}

bool CGamePanelStatic::HitTest(int x, int y) const
{
    // While the map panel is up it replaces the side panels for hit testing, and their visibility
    // does not matter.
    if (mMapPanelShown)
        return mTasks->HitTest(x, y) || GamePanel::WidgetTest(mMapPanel, x, y);
    if (!m_widget || !m_widget->IsVisible(false))
        return false;
    if (mTasks->HitTest(x, y))
        return true;
    for (const Widget* widget : {m_widget, mLeftMapPanel, mRightPanel, mMapButton, mHintButton})
        if (GamePanel::WidgetTest(widget, x, y))
            return true;
    return false;
}

void CGamePanelStatic::Recharge(float dt)
{
    PanelInvestigation* investigation = GamePanel::Investigation();
    CRoomBase* room = investigation ? investigation->GetCurrentRoom() : nullptr;
    // Time counts only in an ordinary room: with no current room, in a global room or during a
    // transition the timer stands still.
    if (!room || room->IsGlobalRoom() || investigation->IsTransitionRunning())
        return;
    // The exact comparison works because a full timer is assigned from mHintTime and not reached
    // by adding up.
    if (mReadyHints > 0 || mRechargeTimer == mHintTime)
        return;
    mRechargeTimer += dt;
    if (mRechargeTimer < mHintTime)
        return;
    // A recharge yields one hint even when CountDefault is larger. With HintTime 60, a timer of
    // 59.99 and a dt of 0.02 passes the limit, the count becomes 1 and the timer is set back to
    // exactly 60.
    mReadyHints = std::min(mCountDefault, 1);
    if (mReadyHints > 0)
        mRechargeTimer = mHintTime;
    // Recharging also goes on while hints are not allowed; it then just finishes without the
    // sound.
    if (mHintsAllowed && mReadySound)
        mReadySound->Play(false, false);
}

void CGamePanelStatic::Update(float dt)
{
    // Recharge and the tasks run even when the left panel is hidden; only the flash pulse depends
    // on its being visible.
    Recharge(dt);
    mTasks->Update(dt);
    if (m_widget && m_widget->IsVisible(false)) {
        mPulseTimer += dt;
        if (mPulseTimer >= 1.0f)
            mPulseTimer = 0.0f;
    }
}

// The update for blocked modes: tasks keep running, the hint recharges only while a room or the
// map is being played, and the flash pulse stands still.
void CGamePanelStatic::UpdateBlocked(float dt)
{
    mTasks->Update(dt);
    const PanelInvestigation* investigation = GamePanel::Investigation();
    if (investigation && investigation->IsPlayingRoomOrMap())
        Recharge(dt);
}

// The order of the values is the save format, for reading and writing alike. Loading needs
// mHintTime, so Init has to come first.
void CGamePanelStatic::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    SerializeValue(unit, mMapPanelShown);
    SerializeValue(unit, mRechargeTimer);
    SerializeValue(unit, mReadyHints);
    if (const auto child = unit.GetChildSystem(L"")) {
        // The task data carries a version of its own: 0 is written, and on reading the stored
        // number replaces it before it is passed on.
        std::uint8_t version = 0;
        SerializeValue(*child, version);
        mTasks->Serialize(*child, version);
    }
    SerializeValue(unit, mPulseTimer);
    SerializeValue(unit, mMapFlash);
    if (unit.IsReading()) {
        mRechargeTimer = HeldRechargeTimer(mRechargeTimer, mHintTime);
        // The loaded flag alone does not change the widget, so its visibility is brought in line
        // here.
        GamePanel::SetVisible(mMapPanel, mMapPanelShown);
        // A sound started before the load would otherwise play on into the restored game.
        if (mReadySound)
            mReadySound->Stop();
    }
}

bool CGamePanelStatic::HasChargeTime(float hintTime)
{
    return hintTime > 0.0f && std::isfinite(hintTime);
}

float CGamePanelStatic::HeldRechargeTimer(float saved, float hintTime)
{
    // A damaged timer would draw a row of copies without end (or overflow the conversion): it is held
    // within 0 .. HintTime, NaN at 0. A HintTime that is NaN or infinite counts as 0 or less.
    const float limit = HasChargeTime(hintTime) ? hintTime : 0.0f;
    // The negated comparison catches NaN together with 0 and below. With HintTime 60, a saved 45
    // stays 45, 1000 becomes 60 and -5 becomes 0.
    if (!(saved > 0.0f))
        return 0.0f;
    return std::min(saved, limit);
}

// Splits the timer into whole segments and the filled part of the next. With HintTime 60, 6
// segments and a timer of 25, a segment lasts 10 seconds, so full is 2 and fraction 0.5.
CGamePanelStatic::Charge CGamePanelStatic::ChargeOf(float timer, float hintTime, int segments)
{
    // No charge is drawn for a HintTime of 0 or less, NaN or infinite. An indicator without a positive Tag
    // counts as one segment. A timer beyond HintTime (it keeps growing while no hint can be ready) still
    // fills the row only: at most Tag copies.
    if (!HasChargeTime(hintTime))
        return {};
    const int count = std::max(segments, 1);
    const float segment = hintTime / static_cast<float>(count);
    // A tiny HintTime divided by a large count can round down to 0, and the divisions below need a
    // positive segment.
    if (!(segment > 0.0f))
        return {};
    Charge charge;
    charge.full = std::min(Qorv::Math::SaturatingCast<int>(timer / segment), count);
    charge.fraction = std::fmod(timer, segment) / segment;
    return charge;
}

// Limits the drawing loop by what fits before the clip's right edge, however large the Tag is.
// With left 100, step 20 and a clip ending at 250, 150 / 20 = 7.5 is rounded up to 8, since the
// last copy is partly visible.
int CGamePanelStatic::ShownCopies(float left, float step, const Qorv::aShortRect& clip)
{
    // A copy that starts at or past the clip's right edge shows nothing; with no width every copy lies at
    // the same place, counted as a pixel apart.
    const float right = static_cast<float>(clip.x) + static_cast<float>(clip.width);
    if (!(left < right))
        return 0;
    return Qorv::Math::SaturatingCast<int>(std::ceil((right - left) / std::max(step, 1.0f)));
}

bool CGamePanelStatic::OnTaskToggle(const Qorv::GUI::EventArgs&)
{
    mTasks->ShowTasks(!mTasks->IsVisible(), false);
    return true;
}

// Only records the command; the hint is not spent here but by a call to UseHint.
bool CGamePanelStatic::OnHintClick(const Qorv::GUI::EventArgs&)
{
    m_state = CMD_HINT;
    return true;
}

// Bound to EndRender of both the left panel and the map panel, so drawing either one ends a
// pending command in m_state.
bool CGamePanelStatic::OnShown(const Qorv::GUI::EventArgs&)
{
    m_state = STATE_SHOWN;
    return true;
}

bool CGamePanelStatic::OnDrawCharge(const Qorv::GUI::EventArgs&)
{
    if (!mHintIndicator)
        return true;
    const auto* indicator = dynamic_cast<const Qorv::GUI::StaticImage*>(mHintIndicator);
    const Qorv::aImage* image = indicator ? indicator->GetNormalImage() : nullptr;
    if (!image)
        return true;
    const Qorv::aShortRect& source = indicator->GetNormalRect();
    // A source rectangle without width is passed on as null instead of as an empty rectangle.
    const Qorv::aShortRect* sourcePtr = source.width > 0 ? &source : nullptr;
    const Qorv::aGraphServer* graphics = Graphics();
    if (!graphics)
        return true;
    const int segments = std::max(mHintIndicator->GetTag(), 1);
    const Charge charge = ChargeOf(mRechargeTimer, mHintTime, segments);
    const float alpha = m_widget ? m_widget->GetAlpha(false) : 1.0f;
    float x = static_cast<float>(mHintIndicator->GetScreenX());
    const float y = static_cast<float>(mHintIndicator->GetScreenY());
    const float step = mHintIndicator->GetWidth();
    const int shown = ShownCopies(x, step, graphics->GetClippingRegion());
    const int full = std::min(charge.full, shown);
    // x moves along with the loop and afterwards stands at the place of the partly charged
    // segment.
    for (int i = 0; i < full; ++i, x += step)
        image->Draw(x, y, sourcePtr, WhiteWithAlpha(alpha));
    // The next segment fades in with its share of the charge: at full 2 and fraction 0.5, two
    // solid copies are followed by a third at half alpha. It is left out when the row is complete
    // or when the loop already stopped at the clip edge.
    if (charge.full != segments && charge.fraction > 0.0f && charge.full < shown)
        image->Draw(x, y, sourcePtr, WhiteWithAlpha(charge.fraction * alpha));
    return true;
}

bool CGamePanelStatic::OnDrawMapFlash(const Qorv::GUI::EventArgs&)
{
    Widget* button = mMapButton;
    // The flash shows only on a button that can be used, and the next check leaves it out while
    // the mouse is over the button.
    if (!mMapFlash || !button || !button->IsEnabled(true) || !button->IsVisible(true))
        return true;
    const Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr();
    if (gui && gui->GetMouseOverWidget() == button)
        return true;
    const std::wstring property = button->Get(L"image", false);
    const std::size_t colon = property.find(L':');
    // The property reads as name:group, so "a:b" gives name "a" and group "b". Without a colon,
    // substr takes the whole text as the name and the group stays empty.
    const std::wstring name = property.substr(0, colon);
    const std::wstring group = colon == std::wstring::npos ? std::wstring() : property.substr(colon + 1);
    Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr();
    const auto* image =
        resources ? dynamic_cast<const Qorv::aImage*>(resources->GetResource(name, group, Qorv::ResKind::Image, false))
                  : nullptr;
    Qorv::aGraphServer* graphics = Graphics();
    if (!image || !graphics)
        return true;
    // Starts one button height down, so the flash uses the part of the image directly below the
    // first button-high frame, across the full image width.
    const Qorv::aShortRect source{0, static_cast<int16_t>(button->GetHeight()), image->GetWidth(), button->GetHeight()};
    // The factor 0.5 limits the flash to half strength: a curve value of 1 on a button with alpha
    // 0.8 gives 0.4.
    const float alpha = mPulse.Evaluate(mPulseTimer) * 0.5f * button->GetAlpha(false);
    // The render mode belongs to the graph server and is shared by all drawing, so it is put back
    // afterwards; otherwise whatever is drawn next would use the flash's mode.
    const uint32_t savedMode = graphics->GetRenderMode();
    graphics->SetRenderMode(kRenderModeAdditive);
    image->Draw(static_cast<float>(button->GetScreenX()), static_cast<float>(button->GetScreenY()), &source,
                WhiteWithAlpha(alpha));
    graphics->SetRenderMode(savedMode);
    return true;
}

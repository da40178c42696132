/*
 * Runs the charging of the skip button in puzzle rooms and the help button beside it. Init looks
 * up the widgets and binds their clicks and the draw callback. Update then advances the caller's
 * elapsed time each frame, derives the width of the charge fill from it and enables the button
 * once the delay is reached. OnDrawCharge paints that fill and the sparkle when the skip button
 * has rendered, so it shows what the last Update left in mFillWidth.
 */
#include "game/SpyGame/Dialogs/GamePanel/RoomButtons.h"

#include "game/SpyGame/Dialogs/GamePanel/PanelSpeech.h"
#include "game/SpyGame/Dialogs/GamePanel/PanelWidgets.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Shell/DialogBase.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/gfx/a_draw_helper.h"
#include "qorv/gfx/a_image.h"
#include "qorv/gfx/a_particles_group.h"
#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guiimagebutton.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <algorithm>
#include <cmath>

using Qorv::GUI::Widget;

cRoomButtons::cRoomButtons() = default;

cRoomButtons::~cRoomButtons() = default;

void cRoomButtons::Init(CDialogBase* dialog, Widget* gamePanelWindow, int32_t helpCommand, int32_t skipCommand,
                        PanelSpeech* speechManager)
{
    static const wchar_t* const kFunction = L"cRoomButtons::Init";
    mSkipDelay = QE_Settings::GAME_BUTTONS::GetSolveLockTime();
    mSpeech = speechManager;
    // A missing panel passes null to the look-ups below it, which then log their own misses. The
    // members are set only when everything was found, so IsComplete is either wholly true or
    // wholly false.
    Widget* panel = GamePanel::Find(gamePanelWindow, L"SkipBtnPanel", kFunction);
    Widget* skipText = GamePanel::Find(panel, L"skip_text", kFunction);
    Widget* skip = GamePanel::Find(panel, L"Skip", kFunction);
    Widget* help = GamePanel::Find(panel, L"HelpPuzzle", kFunction);
    if (!panel || !skipText || !skip || !help || !dialog)
        return; // the buttons stay inert: every operation checks IsComplete
    mSkipPanel = panel;
    mSkipText = skipText;
    mSkip = skip;
    mHelp = help;
    mPanelX = panel->GetX();
    mPanelY = panel->GetY();
    mSkipText->SetVisible(false);
    dialog->BindCommand(mSkip, L"Click", skipCommand);
    dialog->BindCommand(mHelp, L"Click", helpCommand);
    mSkipWidth = mSkip->GetWidth();
    mFillWidth = 0;

    // An empty group comes first so that mParticles is usable even when the resource is missing.
    // The resource is copied, so starting and stopping the sparkle here leaves the shared one
    // alone.
    mParticles = std::make_shared<Qorv::aParticlesGroup>();
    if (Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr())
        if (const auto* group = dynamic_cast<const Qorv::aParticlesGroup*>(
                resources->GetResource(L"CanSkipPuzzle", L"", Qorv::ResKind::ParticlesGroup, false)))
            mParticles = std::make_shared<Qorv::aParticlesGroup>(*group);
    // Nothing may sparkle until Update sees the button charge.
    mParticles->Reset();
    mParticles->StopEmission();

    mSkip->SetNotifyRender(true);
    // The binder captures this, so the object must stay alive and in place as long as the skip
    // button can render.
    dialog->BindEvent(mSkip, L"EndRender",
                      std::make_unique<Qorv::GUI::_freeBinder>(
                          [this](const Qorv::GUI::EventArgs& args) { return OnDrawCharge(args); }));
}

void cRoomButtons::Show(bool show, float elapsed)
{
    if (!IsComplete())
        return;
    mSkipPanel->SetVisible(show);
    // A room reopened after its delay has passed gets an enabled button at once, and Update then
    // starts no second sparkle. At exactly the delay the button stays disabled here and the next
    // Update enables it.
    GamePanel::SetEnabled(mSkip, show && mSkipDelay < elapsed);
}

void cRoomButtons::SetAlpha(float alpha)
{
    if (mSkipPanel)
        mSkipPanel->SetAlpha(alpha);
}

void cRoomButtons::EnableHelp(bool enable)
{
    if (mHelp)
        mHelp->SetEnabled(enable);
}

bool cRoomButtons::IsSkipEnabled() const
{
    return mSkip && mSkip->IsEnabled(true);
}

bool cRoomButtons::IsHelpEnabled() const
{
    return mHelp && mHelp->IsEnabled(true);
}

void cRoomButtons::Update(float dt, float* elapsed, bool blocked, bool)
{
    // Cleared before the early return, so a hidden panel keeps no old fill.
    mFillWidth = 0;
    if (!IsComplete() || !elapsed || !mSkipPanel->IsVisible(false))
        return;
    // Taken before dt is added: with a delay of 30, a frame that goes from 29.99 to 30.01 still
    // counts as charging, and the next one enables the button.
    const bool charged = *elapsed >= mSkipDelay;
    // The frame the button charges starts the sparkle and shows no fill.
    bool fill = true;
    if (charged) {
        // A button still disabled here marks the first charged frame. The test must come before
        // the enabling further down, or the sparkle would not start.
        if (!mSkip->IsEnabled(true)) {
            Qorv::aVector2 at(0.0f, 0.0f);
            if (const CRoomBase* room = GamePanel::CurrentRoom())
                at = room->GetPosition();
            mParticles->StartAt(at, false);
            fill = false;
        }
    } else if (!blocked || (mSpeech && !mSpeech->IsSpeechIdle())) {
        *elapsed += dt;
    }
    if (fill) {
        Qorv::aShortRect source;
        const auto* button = dynamic_cast<const Qorv::GUI::ImageButton*>(mSkip);
        if (button && button->GetDisabledImage(source)) {
            // A disabled image 120 wide after 15 of 60 seconds gives a fill of 30. A delay of 0
            // counts as full and avoids the division.
            const float ratio = mSkipDelay > 0.0f ? std::min(*elapsed / mSkipDelay, 1.0f) : 1.0f;
            mFillWidth = static_cast<uint16_t>(std::lround(source.width * ratio));
        }
    }
    // While charging, the button itself is transparent and OnDrawCharge supplies its picture.
    mSkip->SetAlpha(charged ? 1.0f : 0.0f);
    mSkipText->SetVisible(!charged);
    mParticles->Update(dt);
    if (charged) {
        // Enabled once, not every frame, because enabling resets the pushed look and would disturb
        // a click in progress.
        if (!mSkip->IsEnabled(true))
            GamePanel::SetEnabled(mSkip, true);
    } else {
        GamePanel::SetEnabled(mSkip, false);
    }
}

bool cRoomButtons::HitTest(int x, int y) const
{
    if (mSkipPanel && mSkipPanel->IsVisible(false) && GamePanel::InScreenRect(mSkipPanel, x, y))
        return true;
    return mHelp && mHelp->IsVisible(false) && GamePanel::InScreenRect(mHelp, x, y);
}

void cRoomButtons::Serialize(Qorv::aSerialize::aSerializeUnit& unit)
{
    SerializeWidget(unit, mSkip);
    SerializeWidget(unit, mSkipPanel);
}

void cRoomButtons::SerializeWidget(Qorv::aSerialize::aSerializeUnit& unit, Widget* widget)
{
    if (!widget)
        return;
    const auto child = unit.GetChildSystem(widget->GetName());
    if (!child)
        return;
    // The version byte precedes the widget's state in the child unit, so it has to stay for the
    // layout to match.
    std::uint8_t version = 0;
    child->SerializeBytes(&version, 1);
    widget->Serialize(*child);
}

bool cRoomButtons::OnDrawCharge(const Qorv::GUI::EventArgs&)
{
    if (!mSkip->IsEnabled(true) && mFillWidth > 0) {
        Qorv::aShortRect source;
        const auto* button = dynamic_cast<const Qorv::GUI::ImageButton*>(mSkip);
        if (const Qorv::aImage* image = button ? button->GetDisabledImage(source) : nullptr) {
            // Only the left part of the disabled image is drawn, up to the charged width.
            source.width = std::min(source.width, mFillWidth);
            // The panel's alpha is used because the button's own is 0 during the charge.
            const float alpha = mSkipPanel->GetAlpha(false);
            image->Draw(static_cast<float>(mSkip->GetScreenX()), static_cast<float>(mSkip->GetScreenY()), &source,
                        Qorv::MakeColorARGB(std::clamp(alpha, 0.0f, 1.0f), 1.0f, 1.0f, 1.0f));
        }
    }
    if (mParticles)
        mParticles->Render();
    return true;
}

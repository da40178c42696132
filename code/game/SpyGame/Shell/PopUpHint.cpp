/*
 * Shows a hint window for the widget the mouse rests on. Update drives it frame by frame: it
 * measures how long the pointer has stood still, then fades in or hides a visible window, or looks
 * for a widget with a hint text and passes it to ShowFor. Init has to find the window first; until
 * then the state stays STATE_NOT_SET_UP, and showing and hiding do nothing. mTarget remembers the
 * widget last hinted, so one rest of the mouse does not bring up the same hint twice.
 */
#include "game/SpyGame/Shell/PopUpHint.h"

#include "qorv/audio/a_sound_fmod.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guistatictext.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>

namespace {

using Qorv::GUI::Widget;

constexpr int32_t kAboveGap = 5;  // the reference point above the widget's top edge
constexpr int32_t kWindowGap = 2; // the window's bottom edge above the reference point
constexpr int32_t kBelowGap = 24; // the window's top below the reference point when it does not fit above
constexpr uint16_t kLayoutHeight = 1000;

Qorv::aInputServer* Input()
{
    Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetInputServer() : nullptr;
}

Qorv::aGraphServer* HintGraphics()
{
    Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

// Without an input server the button counts as up.
bool IsDown(const Qorv::aInputServer* input, int button)
{
    const int32_t state = input ? input->GetMouseButtonState(button) : Qorv::aInputServer::STATE_UP;
    return state == Qorv::aInputServer::STATE_PRESSED || state == Qorv::aInputServer::STATE_HELD;
}

} // namespace

CPopUpHint::CPopUpHint() = default;

CPopUpHint::~CPopUpHint()
{
    // The window may already be gone with the GUI server: its size is given back only while it exists.
    if (mState != STATE_NOT_SET_UP && mWindow && Qorv::GUI::Server::GetSingletonPtr())
        mWindow->SetSize(static_cast<uint16_t>(mInitialWidth), static_cast<uint16_t>(mInitialHeight));
}

bool CPopUpHint::IsVisible() const
{
    return mWindow && mWindow->IsVisible(true);
}

// Does nothing once the window has been found. When it is not found the state is left alone, so a
// later call can try again.
void CPopUpHint::Init()
{
    if (mState != STATE_NOT_SET_UP)
        return;
    const Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr();
    mWindow = gui ? gui->GetRoot()->FindChild(L"Hint", true) : nullptr;
    if (!mWindow)
        return;
    mText = mWindow->FindChild(L"text", true);
    // Read before ShowFor changes the window: the width is a lower limit for each hint, and the
    // destructor restores both values.
    mInitialWidth = mWindow->GetWidth();
    mInitialHeight = mWindow->GetHeight();
    if (Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr())
        mSound = static_cast<Qorv::aSound*>(resources->GetResource(L"show_hint", L"", Qorv::ResKind::Sound, false));
    mState = STATE_HIDDEN;
    mWindow->SetVisible(false);
    mRestTime = 0.0f;
}

// Leaves mTarget as it is; the caller decides whether the same widget may be hinted again.
void CPopUpHint::HideWindow()
{
    if (mState == STATE_NOT_SET_UP)
        return;
    mWindow->SetVisible(false);
    mRestTime = 0.0f;
    mState = STATE_HIDDEN;
}

void CPopUpHint::Hide()
{
    HideWindow();
}

void CPopUpHint::Update(float frameSeconds)
{
    const Qorv::aInputServer* input = Input();
    int32_t x = 0;
    int32_t y = 0;
    if (input)
        input->GetMousePos(x, y);
    // The rest time grows only while the position is exactly the same as in the last frame; a move
    // of one pixel starts it again from zero.
    if (x == mLastX && y == mLastY)
        mRestTime += frameSeconds;
    else
        mRestTime = 0.0f;
    mLastX = x;
    mLastY = y;
    if (mState == STATE_NOT_SET_UP)
        return;

    const Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr();
    Widget* under = gui ? gui->GetMouseOverWidget() : nullptr;
    if (IsVisible()) {
        // ShowFor clears the GUI server's mouse-over widget, so a difference from mTarget alone
        // proves nothing. Only a frame in which the mouse moved may hide the hint for this reason.
        if (mRestTime == 0.0f && under != mTarget) {
            mTarget = nullptr;
            HideWindow();
        } else if (IsDown(input, 0) || IsDown(input, 1)) {
            HideWindow(); // the target stays: no hint for it until the mouse has been elsewhere
        } else if (mAlpha < 1.0f) {
            // At 5 per second the fade takes 0.2 seconds: frames of 0.05 seconds add 0.25 each, so
            // the fourth one reaches 1.
            mAlpha = std::min(1.0f, mAlpha + frameSeconds * kFadeInPerSecond);
            mWindow->SetAlpha(mAlpha);
        }
        return;
    }
    const std::wstring key = under ? L"hint." + under->GetName() : std::wstring();
    // The string lookup comes last, so it runs only for a new target after a full second of rest.
    if (mRestTime >= kRestSeconds && !IsDown(input, 0) && under && under->IsVisible(false) && under != mTarget &&
        Qorv::HasStringResource(key, L"")) {
        mTarget = under;
        ShowFor(x, under->GetScreenY() - kAboveGap, kMinWidth, key, L"");
    } else if (mRestTime == 0.0f) {
        // Any movement while no hint is visible forgets the target, so the same widget can be
        // hinted after another full rest.
        mTarget = nullptr;
    }
}

// Sizes the window around its text, places it and starts the fade at zero. It does not set
// mTarget; Update does that before calling.
void CPopUpHint::ShowFor(int32_t x, int32_t y, int32_t minWidth, const std::wstring& key, const std::wstring& group)
{
    if (mState == STATE_NOT_SET_UP || !mText)
        return; // without its "text" widget the hint never shows
    std::wstring text = Qorv::GetStringResourceText(key, group, false);
    if (text.empty())
        text = L"String '" + key + L"' not found!";
    const int32_t width = std::max(minWidth, mInitialWidth);
    mWindow->SetWidth(static_cast<uint16_t>(width));
    const int32_t margin = mText->GetX();
    // The text's own x serves as margin on both sides: a width of 300 and a margin of 10 leave
    // 280.
    mText->SetWidth(static_cast<uint16_t>(std::max(0, width - 2 * margin)));
    mText->SetHeight(kLayoutHeight);
    mText->SetText(text);
    auto* staticText = dynamic_cast<Qorv::GUI::StaticText*>(mText);
    // The height follows the font size of the layout: held at 16 bits.
    const int32_t textHeight =
        Qorv::Math::SaturatingRound<int16_t>(staticText ? staticText->GetTextHeight() : 0.0f);
    mText->SetHeight(static_cast<uint16_t>(std::max(0, textHeight)));
    const int32_t height = textHeight + 2 * margin;
    mWindow->SetHeight(static_cast<uint16_t>(std::max(0, height)));
    const Qorv::aGraphServer* graphics = HintGraphics();
    const int32_t screenWidth = graphics ? graphics->GetScreenWidth() : 0;
    const int32_t screenHeight = graphics ? graphics->GetScreenHeight() : 0;
    // With y = 200 and height 60 the top is 138. With y = 50 it would be -12, so the window goes
    // below, to 74.
    int32_t top = y - height - kWindowGap;
    if (top < 0)
        top = y + kBelowGap;
    if (top + height > screenHeight)
        top = screenHeight - height;
    int32_t left = x - width / 2;
    if (left < 0)
        left = 0;
    // The right edge is checked last and wins: x = 1000, width 300 and a screen of 1024 give 850,
    // then 724.
    if (left + width > screenWidth)
        left = screenWidth - width;
    mWindow->SetPosition(static_cast<int16_t>(left), static_cast<int16_t>(top));
    mAlpha = 0.0f;
    mWindow->SetAlpha(0.0f);
    if (mSound)
        mSound->Play(false, true);
    mWindow->SetVisible(true);
    mWindow->BringToFront();
    if (Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr())
        gui->SetMouseOverWidget(nullptr);
    mState = STATE_SHOWN;
}

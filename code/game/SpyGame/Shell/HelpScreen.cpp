/*
 * Keeps the help picture in memory only while the screen is up: Show loads it and lends it to the
 * image widget, and Hide takes it back and frees it. The caller then runs Update and Draw each
 * frame until Update reports the click.
 */
#include "game/SpyGame/Shell/HelpScreen.h"

#include "qorv/gfx/a_image.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guistaticimage.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"

CHelpScreen::CHelpScreen() = default;

// The widget may be gone with the GUI server by now: only the picture is released.
CHelpScreen::~CHelpScreen() = default;

void CHelpScreen::OneTimeInit()
{
    if (m_state != STATE_NOT_SET_UP)
        return;
    Qorv::GUI::Widget* root = GetRootWidget();
    m_widget = root ? root->FindChild(L"HelpScreen", true) : nullptr;
    mImageWidget = m_widget ? m_widget->FindChild(L"helpImage", true) : nullptr;
    CDialogBase::OneTimeInit();
}

void CHelpScreen::ReleasePicture()
{
    // The widget holds a plain pointer to the picture, so it must let go before the picture is
    // freed.
    if (auto* image = dynamic_cast<Qorv::GUI::StaticImage*>(mImageWidget))
        image->SetNormalImage(nullptr);
    mPicture.reset();
}

void CHelpScreen::Show()
{
    ReleasePicture();
    mPicture = Qorv::aImage::CreateFromFile(Qorv::aFileSystem::aPath(L"images:help/"), L"help_screen");
    if (auto* image = dynamic_cast<Qorv::GUI::StaticImage*>(mImageWidget)) {
        image->SetNormalImage(mPicture.get());
        if (mPicture) {
            const uint16_t width = mPicture->GetWidth();
            const uint16_t height = mPicture->GetHeight();
            // The offset is minus half the size, so an 800 by 600 picture sits at -400, -300. Odd
            // sizes round toward zero: a width of 801 also gives -400.
            image->SetPosition(static_cast<int16_t>(-(width / 2)), static_cast<int16_t>(-(height / 2)));
            image->SetSize(width, height);
        }
    }
    CDialogBase::Show();
}

void CHelpScreen::Hide()
{
    ReleasePicture();
    CDialogBase::Hide();
}

bool CHelpScreen::Update(float frameSeconds)
{
    if (Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr())
        gui->Update(frameSeconds);
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    const Qorv::aInputServer* input = app ? app->GetInputServer() : nullptr;
    // Without an application or input server this stays false, so the screen is not closed.
    return input && input->GetMouseButtonState(0) == Qorv::aInputServer::STATE_RELEASED;
}

void CHelpScreen::Draw()
{
    if (Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr())
        gui->Render();
}

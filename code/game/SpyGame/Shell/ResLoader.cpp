/*
 * Runs the loading screen as a small state machine on top of the resource manager and the GUI.
 * Init makes it ready, ChooseBackground prepares caption and picture, StartLoading begins the
 * batch load, and repeated Update calls advance it to finished and then back to ready. Calls made
 * in the wrong state do nothing, so this order has to be kept. The widgets supply positions,
 * pictures and colours, while the bar, the bullet and the captions are painted by hand on the
 * window's end-of-render event, from values the other methods have stored.
 */
#include "game/SpyGame/Shell/ResLoader.h"

#include "qorv/gfx/a_font.h"
#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guistaticimage.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/kernel/a_application.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>

namespace {

using Qorv::aFileSystem::aPath;
using Qorv::GUI::Widget;

constexpr uint32_t kBatchRate = 25; // the load advances 1/25 s per frame

// Null while there is no application object; each caller tests the result before using it.
Qorv::aGraphServer* LoaderGraphics()
{
    Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

Qorv::GUI::Server* Gui()
{
    return Qorv::GUI::Server::GetSingletonPtr();
}

// Accepts a null parent, so lookups can be chained: without "Progress", its "Bar" and "Bullet"
// simply come out null.
Widget* Find(Widget* parent, const wchar_t* name)
{
    return parent ? parent->FindChild(name, true) : nullptr;
}

void SetLoaderVisible(Widget* widget, bool visible)
{
    if (widget)
        widget->SetVisible(visible);
}

std::wstring Text(const std::wstring& key)
{
    return Qorv::GetStringResourceText(key, L"", false);
}

} // namespace

CResLoader::CResLoader() = default;

CResLoader::~CResLoader()
{
    // The subscription was made with this object's address, so it is cut before the members the
    // handler draws from go away.
    if (mEndRender)
        mEndRender->Disconnect();
    mBackground.reset();
    mFirst.text.clear();
    mSecond.text.clear();
}

// Height that keeps the picture's proportions at full screen width: a 512 x 256 picture on a 1024
// wide screen gives 1024 / 2 = 512. A size of zero or less gives 0 and avoids the division.
int32_t CResLoader::FitHeight(int32_t screenWidth, int32_t imageWidth, int32_t imageHeight)
{
    // In floats, so a picture taller than wide does not divide by an integer ratio of 0.
    if (imageWidth <= 0 || imageHeight <= 0)
        return 0;
    // A picture far taller than wide gives more than int holds.
    return Qorv::Math::SaturatingCast<int32_t>(static_cast<float>(screenWidth) /
                                               (static_cast<float>(imageWidth) / static_cast<float>(imageHeight)));
}

void CResLoader::Init()
{
    if (mState != STATE_CONSTRUCTED)
        return;
    mResManager = Qorv::aResManager::GetSingletonPtr();
    // The screen's own pictures, font and texts are loaded in one go, because they have to be
    // there while the later batch load is still running.
    if (mResManager) {
        mResManager->AddDirToTask(aPath(L"images:LoadingScreen/"), Qorv::ResKind::Image, L"LoadingScreen");
        mResManager->AddOneFileToTask(aPath(L"fonts:loading.font"), Qorv::ResKind::Font, L"");
        mResManager->AddOneFileToTask(aPath(L"gamedata:Text/Main.strings"), Qorv::ResKind::String, L"");
        mResManager->LoadTasks(Qorv::aResManager::LoadAtOnce);
    }
    if (Qorv::GUI::Server* gui = Gui()) {
        gui->Load(aPath(L"gui:LoadingScreen.agui"));
        gui->InitializeWidgets();
        mWindow = gui->GetRoot()->FindChild(L"LoadingScreen", true);
    }
    if (mWindow) {
        mWindow->SetNotifyRender(true);
        // The connection is kept so that the destructor can end it.
        mEndRender = mWindow->SubscribeEvent(L"EndRender", this, &CResLoader::OnEndRender);
        FindWidgets();
        FitSmoke();
        // Stays hidden until ChooseBackground shows it. The end of a load takes down only the
        // background picture, not this window.
        mWindow->SetVisible(false);
    }
    mProgress = 0.0f;
    mProgressLength = 0;
    // Reached even when the resource manager or the window is missing; the other methods therefore
    // test their pointers each time.
    mState = STATE_READY;
}

void CResLoader::FindWidgets()
{
    mLogo = Find(mWindow, L"Logo");
    mBackgroundWidget = Find(mWindow, L"BackgroundImage");
    SetLoaderVisible(mBackgroundWidget, false);
    Widget* progress = Find(mWindow, L"Progress");
    mBar = Find(progress, L"Bar");
    mBullet = Find(progress, L"Bullet");
    // Bar and bullet stay hidden because DrawProgress paints their pictures itself; the widgets
    // only supply position, width, "Tag" and image. The text area is hidden below for the same
    // reason and gives the caption anchor and colours.
    SetLoaderVisible(mBar, false);
    SetLoaderVisible(mBullet, false);
    mBarImage = WidgetImage(mBar);
    mBulletImage = WidgetImage(mBullet);
    mTextArea = Find(mWindow, L"TextArea");
    SetLoaderVisible(mTextArea, false);
    mSmoke = Find(mWindow, L"Smoke");
}

void CResLoader::FitSmoke()
{
    const Qorv::aImage* smoke = WidgetImage(mSmoke);
    const Qorv::aGraphServer* graphics = LoaderGraphics();
    if (!mSmoke || !smoke || !graphics)
        return; // without a smoke picture there is nothing to fit
    const int32_t width = graphics->GetScreenWidth();
    const int32_t height = FitHeight(width, smoke->GetWidth(), smoke->GetHeight());
    mSmoke->SetSize(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    // A 1024 x 512 result is placed at (-512, -512): centred across the point it is positioned
    // from, and wholly above it.
    mSmoke->SetPosition(static_cast<int16_t>(-(width / 2)), static_cast<int16_t>(-height));
}

// A null widget and one that is not a static image both give null, so callers need just one test.
const Qorv::aImage* CResLoader::WidgetImage(const Widget* widget)
{
    const auto* image = dynamic_cast<const Qorv::GUI::StaticImage*>(widget);
    return image ? image->GetNormalImage() : nullptr;
}

void CResLoader::ChooseBackground(const std::wstring& investigation, const std::wstring& room)
{
    // The finished state is accepted too, so a new load can be prepared without waiting for the
    // Update that would return to ready.
    if (mState != STATE_READY && mState != STATE_FINISHED)
        return;
    SetLoaderVisible(mWindow, true);
    if (Qorv::GUI::Server* gui = Gui())
        gui->SetMouseOverWidget(nullptr);
    mProgress = 0.0f;
    mProgressLength = 0;
    if (mBullet)
        mBullet->SetPosition(0, mBullet->GetY());
    // Looked up once, even if the font is not found. It has to happen before ComposeCaption, which
    // measures its texts with this font.
    if (!mFontLookedUp) {
        mFontLookedUp = true;
        if (Qorv::GUI::Server* gui = Gui())
            mFont = gui->GetFont(L"load");
    }
    ComposeCaption(investigation, room);
    ShowBackground(investigation);
    mState = STATE_PREPARED;
}

// Chooses between three captions: the room's text when both names are given, a two-part text for
// an investigation alone, and the general loading text otherwise. All are centred on the middle of
// the text area, or on 0, 0 without one.
void CResLoader::ComposeCaption(const std::wstring& investigation, const std::wstring& room)
{
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    if (mTextArea) {
        anchorX = static_cast<float>(mTextArea->GetScreenX() + mTextArea->GetWidth() / 2);
        anchorY = static_cast<float>(mTextArea->GetScreenY() + mTextArea->GetHeight() / 2);
    }
    // Only the investigation case sets a second part, so the one from an earlier load has to be
    // dropped here.
    mSecond = {};
    const auto centred = [&](const std::wstring& text) {
        // Rounding down keeps the offset in whole pixels: a 101 wide text around 400 starts at 400
        // - 50 = 350.
        return Caption{text, {anchorX - std::floor(TextWidth(text) / 2.0f), anchorY}};
    };
    if (!investigation.empty() && !room.empty()) {
        SetLoaderVisible(mLogo, true);
        std::wstring text = Text(L"room." + room);
        // A room without a text shows its key instead, for example "@cellar".
        if (text.empty())
            text = L"@" + room;
        mFirst = centred(text);
    } else if (!investigation.empty()) {
        SetLoaderVisible(mLogo, true);
        const std::wstring first = Text(L"chp." + investigation);
        const std::wstring second = Text(L"chp." + investigation + L"i");
        // Both parts are laid out as one centred line but stored apart, since they are drawn in
        // different colours. With widths of 120, 10 for the space and 70, the line is 200 wide;
        // around 400 the first part starts at 300 and the second at 300 + 200 - 70 = 430.
        const float joined = TextWidth(first + L" " + second);
        const float x1 = anchorX - std::floor(joined / 2.0f);
        mFirst = {first, {x1, anchorY}};
        mSecond = {second, {x1 + joined - TextWidth(second), anchorY}};
    } else {
        // A room given without an investigation ends up here as well.
        SetLoaderVisible(mLogo, false);
        mFirst = centred(Text(L"chp.loading"));
    }
}

// Without a font each width is 0, so texts start at the anchor itself; DrawProgress then draws no
// text anyway.
float CResLoader::TextWidth(const std::wstring& text) const
{
    return mFont ? mFont->GetTextSize(text).x : 0.0f;
}

void CResLoader::ShowBackground(const std::wstring& investigation)
{
    // Done first, so when the new picture cannot be loaded the widget stays hidden instead of
    // showing the previous one.
    ClearBackground();
    mBackground = Qorv::aImage::CreateFromFile(aPath(L"images:LoadingScreen/Backgrounds"),
                                               investigation.empty() ? L"empty" : investigation);
    auto* widget = dynamic_cast<Qorv::GUI::StaticImage*>(mBackgroundWidget);
    if (!mBackground || !widget)
        return;
    const uint16_t width = mBackground->GetWidth();
    const uint16_t height = mBackground->GetHeight();
    // The widget gets a plain pointer while mBackground keeps ownership, so the image has to live
    // as long as it is shown.
    widget->SetNormalImage(mBackground.get());
    widget->SetSize(width, height);
    // Centres the picture on its origin: 800 x 600 is placed at (-400, -300).
    widget->SetPosition(static_cast<int16_t>(-(width / 2)), static_cast<int16_t>(-(height / 2)));
    widget->SetVisible(true);
}

void CResLoader::ClearBackground()
{
    mBackground.reset();
    if (auto* widget = dynamic_cast<Qorv::GUI::StaticImage*>(mBackgroundWidget))
        widget->SetNormalImage(nullptr);
    SetLoaderVisible(mBackgroundWidget, false);
}

void CResLoader::StartLoading()
{
    if (mState != STATE_PREPARED)
        return;
    // Without a manager the state still moves on, and the next Update reports the load as
    // finished.
    if (mResManager)
        mResManager->LoadTasks(Qorv::aResManager::LoadBatch);
    mState = STATE_LOADING;
}

// The elapsed time is ignored; kBatchRate alone sets how much is loaded per call.
int32_t CResLoader::Update(float)
{
    if (mState == STATE_LOADING) {
        if (Qorv::aGraphServer* graphics = LoaderGraphics()) {
            // Equal flags mean a mismatch: fullscreen with a cursor, or windowed without one. The
            // cursor is switched only then, not on each call.
            if (graphics->IsFullscreen() == graphics->IsCursorShown())
                graphics->ShowCursor(!graphics->IsFullscreen());
        }
        if (mResManager && mResManager->IsLoading())
            mResManager->LoadNextResourcesBatch(kBatchRate);
        RefreshProgress();
        // Asked again because the batch just run may have been the last. The caller then sees the
        // finished state from this call, and the next call clears the background and returns
        // ready.
        if (!mResManager || !mResManager->IsLoading())
            mState = STATE_FINISHED;
        return mState;
    }
    if (mState == STATE_FINISHED) {
        ClearBackground();
        mState = STATE_READY;
    }
    return mState;
}

// The bar's "Tag" is its length at full progress: with a tag of 600, a progress of 0.5 gives 300
// pixels. No bar means a length of 0.
void CResLoader::RefreshProgress()
{
    mProgress = mResManager ? mResManager->GetProgress() : 0.0f;
    mProgressLength = Qorv::Math::SaturatingCast<int32_t>(mProgress * static_cast<float>(mBar ? mBar->GetTag() : 0));
}

// Opaque white stands in when the text area, the property or its value is missing.
uint32_t CResLoader::TextColour(const wchar_t* property) const
{
    if (!mTextArea || !mTextArea->HasProperty(property))
        return 0xFFFFFFFFu;
    const std::wstring value = mTextArea->Get(property, false);
    return value.empty() ? 0xFFFFFFFFu : Qorv::StringToHex(value);
}

bool CResLoader::OnEndRender(const Qorv::GUI::EventArgs&)
{
    DrawProgress();
    return false;
}

void CResLoader::DrawProgress() const
{
    Qorv::aGraphServer* graphics = LoaderGraphics();
    // If one of the bar's parts is missing, the captions are not drawn either.
    if (!graphics || !mBar || !mBullet || !mBarImage || !mBulletImage)
        return;
    const float bx = static_cast<float>(mBar->GetScreenX());
    const float by = static_cast<float>(mBar->GetScreenY());
    const int32_t w = mBar->GetWidth();
    // The picture covers at most the widget's width: 400 wide with a length of 500 draws 400
    // pixels here and leaves 100 to the stretched column.
    const int32_t drawn = std::clamp(mProgressLength, 0, w);
    if (drawn > 0) {
        const Qorv::aShortRect part{0, 0, static_cast<uint16_t>(drawn), mBarImage->GetHeight()};
        graphics->DrawImage(mBarImage, bx, by, &part, 0xFFFFFFFFu, nullptr, 0.0f, nullptr, 0);
    }
    if (mProgressLength > w && w > 0) {
        // A "Tag" longer than the widget stretches the bar's last column over the excess.
        const Qorv::aShortRect column{static_cast<int16_t>(w - 1), 0, 1, mBarImage->GetHeight()};
        // In that example the source column is x = 399, widened 100 times and drawn from bx + 400.
        const Qorv::aVector2 stretch(static_cast<float>(mProgressLength - w), 1.0f);
        graphics->DrawImage(mBarImage, bx + static_cast<float>(w), by, &column, 0xFFFFFFFFu, &stretch, 0.0f, nullptr, 0);
    }
    // The bullet's own "Tag" is an offset into its picture: with a tag of 12 and a length of 300
    // it is drawn at bx + 288, so that its pixel column 12 meets the end of the bar.
    graphics->DrawImage(mBulletImage, bx + static_cast<float>(mProgressLength - mBullet->GetTag()), by - 2.0f,
                        nullptr, 0xFFFFFFFFu, nullptr, 0.0f, nullptr, 0);
    if (!mFont)
        return;
    const float first[4] = {mFirst.position.x, mFirst.position.y, 0.0f, 0.0f};
    mFont->DrawTextInRect(first, mFirst.text, 0, 1, true, TextColour(L"TextNormalColor"));
    const float second[4] = {mSecond.position.x, mSecond.position.y, 0.0f, 0.0f};
    mFont->DrawTextInRect(second, mSecond.text, 0, 1, true, TextColour(L"TextDisabledColor"));
}

// The room view: the current room over the stacked rooms that show through it, dimmed and framed, and the
// phone's magnified view of it at the cursor.
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomShowAnimationSet.h"
#include "game/SpyGame/Rooms/RoomShowAnimations.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/gfx/a_draw_helper.h"
#include "qorv/gfx/a_image.h"
#include "qorv/gfx/a_surface.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>

namespace {

// The dimming of a room under another one.
constexpr std::uint8_t kDimAlpha = 176;
// The phone view's size and its place relative to the cursor.
constexpr float kPhoneViewWidth = 88.0f;
// At a zoom of 1 the view takes 88 by 117 surface pixels; the offsets below are half of that, 117
// / 2 cut to 58, so the view is centred on the cursor.
constexpr float kPhoneViewHeight = 117.0f;
constexpr float kPhoneOffsetX = 44.0f;
constexpr float kPhoneOffsetY = 58.0f;
const wchar_t* const kPhoneItemName = L"SPY_PHONE";
const wchar_t* const kPhonePictureName = L"#N_SPY_PHONE";

// Null when there is no application or no graph server; callers test the result before drawing or
// creating surfaces.
Qorv::aGraphServer* ViewGraphics()
{
    Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

// The colour bits stay zero, so this lays black over the screen: alpha 176 gives 0xB0000000.
void FillScreen(std::uint16_t width, std::uint16_t height, std::uint8_t alpha)
{
    if (Qorv::aDrawHelper* helper = Qorv::aDrawHelper::GetSingletonPtr())
        helper->FillRect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height),
                         static_cast<std::uint32_t>(alpha) << 24);
}

} // namespace

void CInvestigation::LoadViewSettings()
{
    // Cleared first, so a missing resource or one that is not an image leaves null, and
    // DrawRoomCover then draws rooms without a frame.
    mRoomCover = nullptr;
    if (mResManager && mResManager->GetResource(L"room_cover", L"", Qorv::ResKind::Image, false))
        mRoomCover = dynamic_cast<Qorv::aImage*>(mResManager->GetResource(L"room_cover", L"", Qorv::ResKind::Image));
    QE_Settings::ROOM_COVER::Settings cover;
    QE_Settings::ROOM_COVER::GetSettings(cover);
    mRoomCoverBorder = cover.Border;

    QE_Settings::SPY_PHONE::Settings phone;
    QE_Settings::SPY_PHONE::GetSettings(phone);
    mPhoneZoomX = phone.DefaultZoom.x;
    mPhoneZoomY = phone.DefaultZoom.y;
    mPhoneColor = phone.Color;

    // The surface takes the screen's size once and is kept by later calls. If it can't be created,
    // mPhoneSurface stays null, both phone methods return early, and the next call here tries
    // again.
    Qorv::aGraphServer* graphics = ViewGraphics();
    if (!mPhoneSurface && graphics) {
        auto surface = std::make_unique<Qorv::aSurface>();
        if (surface->Create(graphics->GetScreenWidth(), graphics->GetScreenHeight(), false, false))
            mPhoneSurface = std::move(surface);
    }
}

// Picks the visible layers front to back, then paints them back to front. RenderPhoneSurface runs
// the same code into its surface, so the phone magnifies the same picture, dimming and frames
// included.
void CInvestigation::DrawRoomCover()
{
    Qorv::aGraphServer* graphics = ViewGraphics();
    if (!mCurrentRoom || !graphics) return;
    const std::uint16_t screenWidth = graphics->GetScreenWidth();
    const std::uint16_t screenHeight = graphics->GetScreenHeight();
    // Stays at 1 without a transition. During one, the animation's progress drives both the
    // frames' opacity and the dimming right under the current room.
    float fade = 1.0f;
    if (IsTransitionRunning())
        if (const CRoomShowAnimations::CBaseAnimation* running = mTransitions->GetCurrent())
            fade = running->GetProgress();

    // Front to back: the current room, then the stacked rooms that show through the layers above.
    std::vector<CRoomBase*> layers{mCurrentRoom};
    // The end of mRoomStack is the room nearest to the current one, hence the reverse walk.
    for (auto it = mRoomStack.rbegin(); it != mRoomStack.rend(); ++it) {
        CRoomBase* room = *it;
        if (!room) continue;
        // The test looks at the last room accepted, not the last one visited. The walk doesn't
        // stop at an opaque full-screen room, because a deeper room marked as always rendered must
        // still be found.
        const CRoomBase* last = layers.back();
        const bool seeThrough = last->GetAlpha() < 1.0f || last->GetScreenWidth() < screenWidth ||
                                last->GetScreenHeight() < screenHeight;
        if (room->IsAlwaysRender() || seeThrough) layers.push_back(room);
    }

    const std::size_t count = layers.size();
    // The index is unsigned, so it is tested before it is decremented: the body sees count - 1
    // down to 0 and never a wrapped value.
    for (std::size_t i = count; i-- > 0;) {
        CRoomBase* room = layers[i];
        // A room that is not loaded is left out, but the dimming below still falls on whatever
        // lies under it.
        if (room->IsLoadingOrLoaded()) {
            room->Render();
            const Qorv::aShortRect& overlay = room->GetOverlayRect();
            const bool deepest = i == count - 1;
            // Only a room lying over another one gets a frame, so the deepest layer has none. The
            // size checks also keep the divisions below away from zero.
            if (mRoomCover && count >= 2 && !deepest && overlay.width > 0 && overlay.height > 0 &&
                mRoomCover->GetWidth() > 0 && mRoomCover->GetHeight() > 0) {
                const float imageWidth = mRoomCover->GetWidth();
                const float imageHeight = mRoomCover->GetHeight();
                // Stretches the image over the overlay plus a border on each side. With an overlay
                // 400 wide, a border of 10 and an image 210 wide, the scale is 420 / 210 = 2, and
                // the image starts 10 pixels left of the overlay.
                const Qorv::aVector2 scale((overlay.width + 2.0f * mRoomCoverBorder) / imageWidth,
                                           (overlay.height + 2.0f * mRoomCoverBorder) / imageHeight);
                const float centreX = overlay.x + overlay.width / 2.0f;
                const float centreY = overlay.y + overlay.height / 2.0f;
                const std::uint32_t colour = Qorv::ScaleColorAlpha(0xFFFFFFFFu, fade);
                graphics->DrawImage(mRoomCover, centreX - imageWidth * scale.x / 2.0f,
                                    centreY - imageHeight * scale.y / 2.0f, nullptr, colour, &scale, 0.0f, nullptr, 0);
            }
        }
        // Each layer is dimmed after it is drawn and before the one above it; the current room, at
        // index 0, is never dimmed.
        if (i == 0) continue;
        // Only the layer right under the current room follows the transition: at progress 0.5 its
        // alpha is 88. Deeper layers get the full 176, and the fills add up with depth.
        const std::uint8_t alpha = i == 1 ? Qorv::Math::SaturatingCast<std::uint8_t>(fade * kDimAlpha) : kDimAlpha;
        FillScreen(screenWidth, screenHeight, alpha);
    }
}

// Finds the part of the surface that fills the phone view once enlarged by the zoom. It is centred
// on the cursor, pushed back inside at the edges, and cut down if the surface is smaller than the
// view.
Qorv::aShortRect CInvestigation::GetPhoneSourceRect(int cursorX, int cursorY, int surfaceWidth, int surfaceHeight,
                                                    float zoomX, float zoomY)
{
    // A zoom of zero or less would divide by zero: no view.
    if (!(zoomX > 0.0f) || !(zoomY > 0.0f)) return {};
    // Adding 0.5 rounds to the nearest pixel: zoom 2 gives 44 by 59. The cap keeps the cast in
    // range for a tiny zoom, as 88 / 0.001 would be 88000.
    const int viewWidth = static_cast<std::int16_t>(std::min(kPhoneViewWidth / zoomX + 0.5f, 32767.0f));
    const int viewHeight = static_cast<std::int16_t>(std::min(kPhoneViewHeight / zoomY + 0.5f, 32767.0f));
    int left = std::max(cursorX - viewWidth / 2, 0);
    int top = std::max(cursorY - viewHeight / 2, 0);
    // With a 1024 wide surface, a 44 wide view and the cursor at 1020, left goes from 998 back to
    // 980. On a surface 30 wide it becomes -14, and the clamps below leave 0 to 30.
    if (left + viewWidth > surfaceWidth) left = surfaceWidth - viewWidth;
    if (top + viewHeight > surfaceHeight) top = surfaceHeight - viewHeight;
    const int right = std::min(left + viewWidth, surfaceWidth);
    const int bottom = std::min(top + viewHeight, surfaceHeight);
    left = std::max(left, 0);
    top = std::max(top, 0);
    if (right <= left || bottom <= top) return {};
    return {static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::uint16_t>(right - left),
            static_cast<std::uint16_t>(bottom - top)};
}

// True also guarantees a current room with a held item, which DrawPhoneView uses without testing
// again.
bool CInvestigation::IsHoldingPhone() const
{
    const CSpyItem* held = mCurrentRoom ? mCurrentRoom->GetHeldItem() : nullptr;
    return held && held->GetState() == ITEM_STATE_CURSOR && held->GetName() == kPhoneItemName;
}

// Between Begin and End the drawing goes to the surface instead of the screen. This has to run
// before DrawPhoneView for the phone to show the present frame.
void CInvestigation::RenderPhoneSurface()
{
    if (!IsHoldingPhone() || !mPhoneSurface) return;
    if (!mPhoneSurface->Begin(false, true, 0)) return;
    DrawRoomCover();
    mPhoneSurface->End();
}

void CInvestigation::DrawPhoneView()
{
    if (!IsHoldingPhone() || !mPhoneSurface) return;
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    const Qorv::aInputServer* input = app ? app->GetInputServer() : nullptr;
    const int cursorX = input ? input->mMouseX : 0;
    const int cursorY = input ? input->mMouseY : 0;

    float zoomX = mPhoneZoomX;
    float zoomY = mPhoneZoomY;
    // A room's own zoom replaces the one from the settings on both axes.
    if (const Qorv::aVector2* roomZoom = mCurrentRoom->GetPhoneZoom()) {
        zoomX = roomZoom->x;
        zoomY = roomZoom->y;
    }
    const Qorv::aShortRect source =
        GetPhoneSourceRect(cursorX, cursorY, static_cast<int>(mPhoneSurface->GetWidth()),
                           static_cast<int>(mPhoneSurface->GetHeight()), zoomX, zoomY);
    if (source.width > 0 && source.height > 0) {
        const Qorv::aVector2 scale(zoomX, zoomY);
        // The view stays centred on the cursor even where the source was pushed back from an edge,
        // so near the borders the magnified spot is off centre.
        mPhoneSurface->Draw(cursorX - kPhoneOffsetX, cursorY - kPhoneOffsetY, &source, mPhoneColor, &scale);
    }

    CSpyItem* phone = mCurrentRoom->GetHeldItem();
    CSpyItem* picture = mInventoryRoom && mInventoryRoom->HasItem(kPhonePictureName)
                            ? mInventoryRoom->GetItem(kPhonePictureName)
                            : nullptr;
    if (!picture) return;
    const Qorv::aVector2 hotSpot = phone->GetCursorHotSpot();
    // Keeps the picture placed against the phone as their original positions were. With the cursor
    // at 500, a hot spot of 20 and originals at 110 and 100, x is 500 - 20 + 10 = 490.
    const Qorv::aVector2 shift = picture->GetOrigPos() - phone->GetOrigPos();
    picture->SetPos(Qorv::aVector2(cursorX - hotSpot.x + shift.x, cursorY - hotSpot.y + shift.y), false);
    // Shown just for this one draw and hidden again afterwards.
    picture->SetVisible(true);
    picture->Draw(true);
    picture->SetVisible(false);
}

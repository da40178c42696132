/*
 * Runs the letter puzzle on two pictures: a mask brush that keeps how far the text is revealed,
 * and a canvas rebuilt from the letter's cursor picture plus the fire light's glow. UpdateHeldItem
 * paints the mask and rebuilds the canvas, DrawHeldItem shows both, and Update turns the reveal
 * flag into one script call. InitAfterResources works on the text and fire items that Reset looked
 * up, so Reset has to come first.
 */
#include "game/SpyGame/Puzzles/WHHeatLamp.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/gfx/a_image.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>

SPY_REGISTER_ROOM_CLASS(CWHHeatLamp);

namespace {

int Rounded(float value)
{
    // Adding a half before the floor rounds halves upwards: 2.5 gives 3 and -2.5 gives -2.
    return Qorv::Math::SaturatingFloor<int>(value + 0.5f);
}

// An offset in whole pixels, truncated; one beyond 2^30 pixels (farther than any picture) is cut there, so
// adding a picture's size stays an int.
int PixelOffset(float value)
{
    constexpr int kFar = 1 << 30;
    return std::clamp(Qorv::Math::SaturatingCast<int>(value), -kFar, kFar);
}

std::uint32_t& PixelAt(const Qorv::aImage::LockInfo& info, int x, int y)
{
    // The pitch counts pixels, not bytes, because data is indexed in 32-bit elements: with pitch
    // 64, pixel (3, 2) is element 131. Both factors are widened before the product, so it cannot
    // overflow an int.
    return info.data[static_cast<std::size_t>(y) * static_cast<std::size_t>(info.pitch) + static_cast<std::size_t>(x)];
}

} // namespace

CWHHeatLamp::CWHHeatLamp()
{
    mFlicker.AddKnot(0.5f, 0.95f, Qorv::Math::IT_DEFAULT, 1.0f);
}

CWHHeatLamp::~CWHHeatLamp() = default;

void CWHHeatLamp::Reset(bool full)
{
    mLight = GetItem(L"LIGHT");
    mFireLight = GetItem(L"FIRE_LIGHT");
    mText = GetItem(L"TEXT1");
    mFire = GetItem(L"FIRE");
    CRoomBase::Reset(full);
    mTime = 0.0f;
    mPeriod = 1.0f;
    mDensity = 0.1f;
    mStep = 5;
    mPercent = 0.98f;
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomExtIni();
    if (ini.SetCurrentSection(L"SETUP")) {
        mStep = ini.GetCurrentInt(L"Step", 5);
        mDensity = ini.GetCurrentFloat(L"Density", 0.1f);
        mPercent = ini.GetCurrentFloat(L"Percent", 0.98f);
    }
    mRevealed = mWon = false;
}

// Each time the pictures are ready the brush takes them afresh and the text starts hidden again.
void CWHHeatLamp::InitAfterResources()
{
    CRoomBase::InitAfterResources();
    mBrush.Prepare(ItemStateImage(mText), ItemStateImage(mFire), nullptr, nullptr, mStep, 0, true);

    // Dropped before the checks below, so without a usable "LETTER_FIX" there is no canvas and
    // DrawHeldItem leaves the letter to the base.
    mCanvas.reset();
    CSpyItem* fix = GetItem(L"LETTER_FIX");
    if (!fix) return;
    const int width = Rounded(fix->GetWidth());
    const int height = Rounded(fix->GetHeight());
    if (width > 0 && height > 0)
        mCanvas = std::make_unique<Qorv::aImage>(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    // The text's place on the fixed letter is kept and later added to the moving letter: text at
    // (120, 80) and fix at (100, 50) give (20, 30).
    if (mText) mTextOffset = mText->GetPos() - fix->GetPos();
}

bool CWHHeatLamp::IsLetterHeld() const
{
    const CSpyItem* held = GetHeldItem();
    return held && held->GetName() == L"LETTER" && held->IsCursorState();
}

void CWHHeatLamp::UpdateHeldItem(float dt)
{
    CRoomBase::UpdateHeldItem(dt);
    // The frame's call heats; the base's calls without time (placing the item as it is put on the cursor or
    // drawn) only rebuild the canvas.
    if (IsLetterHeld()) Heat(dt > 0.0f);
}

// The fire reveals the text by Density once per frame, whatever the frame time.
void CWHHeatLamp::Heat(bool frame)
{
    // Call this only after IsLetterHeld: the held item is used without a null test.
    CSpyItem& letter = *GetHeldItem();
    if (frame && mFire) {
        const bool reached = mBrush.Paint(mFire->GetPos() - letter.GetPos(), Qorv::aVector2(0.0f, 0.0f), mDensity,
                                          mPercent, true);
        // Once set, the flag stays set, whatever later calls to Paint return.
        if (!mRevealed) mRevealed = reached;
    }
    RebuildCanvas(letter);
}

std::uint32_t CWHHeatLamp::AddGlow(std::uint32_t canvas, std::uint32_t glow)
{
    // The glow is scaled by its own alpha before it is added. A glow of 0x80FF0000 has a =
    // 128/255, so it adds 128 to red; on a canvas red of 192 the sum 320 is cut to 255.
    const float a = static_cast<float>(glow >> 24) / 255.0f;
    std::uint32_t result = canvas & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int sum = static_cast<int>(canvas >> shift & 0xFFu) +
                        static_cast<int>(a * static_cast<float>(glow >> shift & 0xFFu) + 0.5f);
        result |= static_cast<std::uint32_t>(std::min(255, sum)) << shift;
    }
    return result;
}

// The letter's cursor picture, as much of it as the canvas holds, with the fire light's glow added where
// the light overlaps it. A canvas that cannot be locked keeps last frame's picture.
void CWHHeatLamp::RebuildCanvas(const CSpyItem& letter)
{
    Qorv::aImage* image = ItemStateImage(&letter, ITEM_STATE_CURSOR);
    if (!mCanvas || !image) return;
    const int width = std::min<int>(image->GetWidth(), mCanvas->GetWidth());
    const int height = std::min<int>(image->GetHeight(), mCanvas->GetHeight());
    if (width <= 0 || height <= 0) return;
    Qorv::aShortRect letterRect;
    Qorv::RectSet(letterRect, 0, 0, static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
    Qorv::aImage::LockInfo canvas;
    if (!mCanvas->lock(canvas, &letterRect)) return;
    Qorv::aImage::LockInfo source;
    // The fresh copy wipes out last frame's glow. Without it AddGlow would brighten the same
    // pixels again on every rebuild.
    if (image->lock(source, &letterRect, true)) {
        for (int y = 0; y < height; ++y)
            std::copy_n(&PixelAt(source, 0, y), width, &PixelAt(canvas, 0, y));
        image->unlock();
    }
    Qorv::aImage* glow = ItemStateImage(mFireLight);
    Qorv::aImage::LockInfo light;
    if (glow && glow->lock(light, nullptr, true)) {
        const Qorv::aVector2 offset = mFireLight->GetPos() - letter.GetPos();
        const int ox = PixelOffset(offset.x);
        const int oy = PixelOffset(offset.y);
        // The overlap is counted in canvas pixels, and subtracting the offset gives the light's
        // own pixel. A light 50 wide at offset -10 on a canvas 200 wide covers columns 0 to 39 and
        // is read from columns 10 to 49. Without an overlap the start is not below the end and the
        // loops do nothing.
        const int x0 = std::max(0, ox), x1 = std::min(width, ox + glow->GetWidth());
        const int y0 = std::max(0, oy), y1 = std::min(height, oy + glow->GetHeight());
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                PixelAt(canvas, x, y) = AddGlow(PixelAt(canvas, x, y), PixelAt(light, x - ox, y - oy));
        glow->unlock();
    }
    mCanvas->unlock();
}

void CWHHeatLamp::DrawHeldItem()
{
    if (!IsLetterHeld() || !mCanvas) {
        CRoomBase::DrawHeldItem();
        return;
    }
    const CSpyItem& letter = *GetHeldItem();
    mCanvas->Draw(letter.GetPos(), nullptr, 0xFFFFFFFFu);
    if (!mText) return;
    // The text is moved first because the next line reads its position back for the brush.
    mText->SetPos(letter.GetPos() + mTextOffset, false);
    mBrush.DrawImageAlpha(mText->GetPos(), nullptr, GetAlpha(), &GetZoom());
}

RoomState CWHHeatLamp::Update(float dt, bool busy)
{
    const RoomState state = CRoomBase::Update(dt, busy);
    // A busy frame holds back both the flicker and the win. The reveal flag waits, so "PuzzleWon"
    // runs in the first free frame.
    if (IsActive() && !busy) {
        Flicker(dt);
        if (mRevealed && !mWon) {
            // Set before the script runs, so nothing the script starts can bring a second win. It
            // is also saved, so a loaded game does not win again.
            mWon = true;
            RunUserFunctionIfExist(L"PuzzleWon");
        }
    }
    return state;
}

void CWHHeatLamp::Flicker(float dt)
{
    mTime += dt;
    // Takes off whole periods: 2.3 with period 1 becomes 0.3, while exactly 1.0 stays and is read
    // at the last knot. The period must stay above zero, or this loop would not end.
    while (mTime > mPeriod)
        mTime -= mPeriod;
    mLightAlpha = std::min(1.0f, mFlicker.Evaluate(mTime / mPeriod));
    if (mLight) mLight->SetAlpha(mLightAlpha, false);
}

void CWHHeatLamp::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CWHHeatLamp::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    CRoomBase::SerializeBaseUnit(unit, *this);
    // The same calls read and write, so their order is the layout of the save.
    CEraseMaskImage::SerializeChild(unit, mBrush);
    SerializePuzzleFlag(unit, mRevealed);
    SerializePuzzleFlag(unit, mWon);
    DropOldSetUpByte(unit);
}

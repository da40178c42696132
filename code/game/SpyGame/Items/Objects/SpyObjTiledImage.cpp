/*
 * Draws a picture repeated over a rectangle and scrolls it with time. Load only stores the tile
 * settings, and Reset hands them to the tiled sprite, so newly loaded values show after the next
 * Reset. InitResources gives the sprite the loaded picture and ClearResources takes it away again.
 * Draw and Update then work on the sprite, with checks in front of it that keep out values it
 * would refuse.
 */
#include "game/SpyGame/Items/Objects/SpyObjTiledImage.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <cmath>

namespace {

// Initialising this constant is what runs the registration; nothing reads the value afterwards.
[[maybe_unused]] const bool registeredTiledImage = RegisterObjectType<CSpyObjTiledImage>(L"tiled_image");

// The tiled sprite refuses scroll positions at or beyond this distance (a hard assertion).
constexpr float kMaxScroll = 4294967296.0f;

bool IsFinite(const Qorv::aVector2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Both comparisons are strict, so the limit itself is refused, and so is either infinity.
bool IsScrollInRange(float position)
{
    return position < kMaxScroll && position > -kMaxScroll; // not a number fails too
}

} // namespace

CSpyObjTiledImage::CSpyObjTiledImage() = default;
CSpyObjTiledImage::~CSpyObjTiledImage() = default;

const std::wstring& CSpyObjTiledImage::GetTypeName() const
{
    static const std::wstring typeName = L"tiled_image";
    return typeName;
}

void CSpyObjTiledImage::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    // The base layout takes one unnamed child unit and the sprite the next, so saving and loading
    // must keep this order.
    SerializeBaseUnit(unit);
    const Qorv::aSerialize::aSerializeUnitPtr child = unit.GetChildSystem(Qorv::aSerialize::EmptyEntityName());
    if (!child)
        return;
    std::uint8_t version = 0;
    child->SerializeBytes(&version, 1);
    mTiledSprite.Serialize(*child);
    child->Finish();
}

void CSpyObjTiledImage::Load(const std::wstring& name, const std::wstring& roomName,
                             Qorv::aFileSystem::aOptionsFile& file, const std::wstring& roomFolder)
{
    CSpyObjImage::Load(name, roomName, file, roomFolder);
    mTileZoom = file.GetCurrentVec2(L"TileZoom", Qorv::aVector2(1.0f, 1.0f));
    mHorzScrollSpeed = file.GetCurrentFloat(L"HorzScrollSpeed", 0.0f);
    mVertScrollSpeed = file.GetCurrentFloat(L"VertScrollSpeed", 0.0f);
    mPixelOverlapped = file.GetCurrentBool(L"PixelOverlapped", false);
    // The tiled sprite takes no value that is not a number (a hard assertion there).
    if (!IsFinite(mTileZoom) || !IsFinite(Qorv::aVector2(mHorzScrollSpeed, mVertScrollSpeed))) {
        // One bad value resets all three settings: with a zoom of (2, 2) and an infinite
        // horizontal speed, the zoom also returns to (1, 1).
        LogObjectError(L"CSpyObjTiledImage::Load", L"\"TileZoom\" or a scroll speed is not a number; defaults used.");
        mTileZoom = Qorv::aVector2(1.0f, 1.0f);
        mHorzScrollSpeed = 0.0f;
        mVertScrollSpeed = 0.0f;
    }
}

void CSpyObjTiledImage::InitResources(bool reset)
{
    LoadImage(reset, true);
    // SetImage reads mImage as LoadImage leaves it, so it has to come second.
    mTiledSprite.SetImage(mImage, nullptr, nullptr);
}

void CSpyObjTiledImage::ClearResources()
{
    // The sprite is detached first, so it does not hold the picture while the base class clears.
    mTiledSprite.SetImage(nullptr, nullptr, nullptr);
    CSpyObjImage::ClearResources();
}

void CSpyObjTiledImage::Reset()
{
    CSpyObjImage::Reset();
    mTiledSprite.SetTextureZoom(mTileZoom);
    // The fields are read directly, not through GetBaseWidth and GetBaseHeight, because the object
    // measures like its picture while the tiles fill the loaded size.
    mTiledSprite.SetSize(static_cast<std::uint16_t>(mBaseWidth), static_cast<std::uint16_t>(mBaseHeight));
    mTiledSprite.SetAutoScrollSpeed(mHorzScrollSpeed, mVertScrollSpeed);
    mTiledSprite.mPixelOverlapped = mPixelOverlapped;
    mTiledSprite.mPixelSnap = false;
}

void CSpyObjTiledImage::Draw()
{
    DrawInSequence([this](DrawPass pass) {
        // The pass before a stencil write is drawn zoomed even while the object is unscaled.
        const Qorv::aVector2* zoom = pass == DrawPass::BeforeStencilWrite ? &mZoom : GetDrawZoom();
        mTiledSprite.Draw(mPos, GetDrawColor(), zoom, mAngle, &mPivot);
    });
}

void CSpyObjTiledImage::Update(float dt)
{
    // Both axes are checked before either moves: if x would leave the range, y stands still for
    // this step too.
    const Qorv::aVector2& scroll = mTiledSprite.GetScroll();
    const Qorv::aVector2& speed = mTiledSprite.GetScrollSpeed();
    // A step the sprite would refuse (a huge speed or frame time) is skipped instead.
    if (IsScrollInRange(scroll.x + speed.x * dt) && IsScrollInRange(scroll.y + speed.y * dt))
        mTiledSprite.Update(dt);
}

bool CSpyObjTiledImage::HitTest(std::int32_t x, std::int32_t y)
{
    // Goes past the picture class to the root test, so no pixel is looked up: thresholds 0 to 254
    // hit over the whole rectangle.
    return CSpyObject::HitTest(x, y);
}

const Qorv::aTiledSprite& CSpyObjTiledImage::GetTiledSprite() const
{
    return mTiledSprite;
}

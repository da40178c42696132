/*
 * Draws a picture that belongs to the resource manager and tests clicks against its pixels. Load
 * settles the picture's name, AddResourcesToTask queues it from the room's "Images/" folder, and
 * InitResources looks it up under the same name and room group. The pointer is only borrowed:
 * ClearResources drops it, and without it nothing is drawn while size and hits come from the base
 * object.
 */
#include "game/SpyGame/Items/Objects/SpyObjImage.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_image.h"
#include "qorv/resources_manager/a_res_manager.h"

namespace {

[[maybe_unused]] const bool registeredImage = RegisterObjectType<CSpyObjImage>(L"image");

// The neighbours a click may also hit, in the order they are tried.
constexpr std::int32_t kHitOffsets[5][2] = {{0, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};

} // namespace

CSpyObjImage::CSpyObjImage() = default;
CSpyObjImage::~CSpyObjImage() = default;

const std::wstring& CSpyObjImage::GetTypeName() const
{
    static const std::wstring typeName = L"image";
    return typeName;
}

void CSpyObjImage::Assign(const CSpyObject& other)
{
    CSpyObject::Assign(other);
    // Compared with "image" itself: text, edit and tiled-image objects inherit this operation, so their
    // clones take the base part only.
    const auto* image = other.GetTypeName() == L"image" ? dynamic_cast<const CSpyObjImage*>(&other) : nullptr;
    if (!image)
        return;
    // The name goes along with the pointer, so a later InitResources on the copy looks up the same
    // picture.
    mImageName = image->mImageName;
    mImage = image->mImage; // shared: the resource manager owns it
}

void CSpyObjImage::Load(const std::wstring& name, const std::wstring& roomName, Qorv::aFileSystem::aOptionsFile& file,
                        const std::wstring& roomFolder)
{
    CSpyObject::Load(name, roomName, file, roomFolder);
    mImageName = file.GetValueDef(L"Image", name);
}

void CSpyObjImage::AddResourcesToTask()
{
    Qorv::aResManager* manager = Qorv::aResManager::GetSingletonPtr();
    if (!manager)
        return;
    // The name, kind and room group must match those LoadImage asks for, or the lookup there
    // misses the queued picture.
    manager->AddOneResourceToTask(Qorv::aFileSystem::aPath(mRoomFolder + L"Images/"), mImageName, Qorv::ResKind::Image,
                                  mRoomName, nullptr, nullptr, true, true);
}

void CSpyObjImage::InitResources(bool reset)
{
    LoadImage(reset, true);
}

void CSpyObjImage::LoadImage(bool reset, bool logWhenMissing)
{
    Qorv::aResManager* manager = Qorv::aResManager::GetSingletonPtr();
    // A missing picture, or a resource of another class, gives null; the base resources are still
    // initialised below, so the object stays usable as a rectangle.
    mImage = manager ? dynamic_cast<Qorv::aImage*>(
                           manager->GetResource(mImageName, mRoomName, Qorv::ResKind::Image, logWhenMissing))
                     : nullptr;
    CSpyObject::InitResources(reset);
}

void CSpyObjImage::ClearResources()
{
    mImage = nullptr;
    CSpyObject::ClearResources();
}

void CSpyObjImage::DrawImage(Qorv::aImage* image, bool opaqueWhite)
{
    if (!image)
        return;
    // White at full alpha leaves the picture's colours and alpha unchanged. An unscaled object
    // keeps its draw colour even when white is asked for.
    const std::uint32_t color = opaqueWhite && !mUnscaled ? 0xFFFFFFFFu : GetDrawColor();
    image->Draw(mPos, nullptr, color, GetDrawZoom(), mAngle, &mPivot, static_cast<std::uint32_t>(mFlipMode));
}

void CSpyObjImage::Draw()
{
    if (!mImage)
        return;
    // In blend mode 3 the stencil-writing pass takes the picture's own alpha, untinted.
    DrawInSequence([this](DrawPass pass) { DrawImage(mImage, pass == DrawPass::StencilWrite); });
}

bool CSpyObjImage::HitTest(std::int32_t x, std::int32_t y)
{
    if (!mImage)
        return CSpyObject::HitTest(x, y);
    const Qorv::aShortRect rect = GetRect();
    const Qorv::aVector2 zoom = GetEffectiveZoom();
    // The point itself comes first, then those above, below, left and right of it, which makes
    // thin shapes easier to click. The first neighbour that hits ends the search.
    for (const auto& offset : kHitOffsets) {
        std::int32_t localX = 0;
        std::int32_t localY = 0;
        // The shift is made in screen space before the conversion, so a neighbour is one screen
        // pixel away whatever the object's zoom.
        ToLocalPoint(rect, x + offset[0], y + offset[1], localX, localY);
        if (!Qorv::RectContainsPoint(rect, localX, localY))
            continue;
        // With a limit of 0 the rectangle alone decides and no pixel is read.
        if (mAlphaClick == 0)
            return true;
        if (mAlphaClick == kAlphaClickNever)
            return false;
        // Undoes the zoom to get a picture pixel: with rect.x 100, zoom 2 and localX 107, 7 / 2 =
        // 3.5 is cut to column 3. The flip mode is passed on, so the lookup can follow the picture
        // as drawn.
        const std::uint32_t pixel =
            mImage->GetPixel(TruncToInt(static_cast<float>(localX - rect.x) / zoom.x),
                             TruncToInt(static_cast<float>(localY - rect.y) / zoom.y), static_cast<std::uint32_t>(mFlipMode));
        if (IsPixelHit(pixel))
            return true;
    }
    return false;
}

std::uint32_t CSpyObjImage::GetBaseWidth() const
{
    // Until a picture is bound, the size is the base object's stored one.
    return mImage ? mImage->GetWidth() : mBaseWidth;
}

std::uint32_t CSpyObjImage::GetBaseHeight() const
{
    return mImage ? mImage->GetHeight() : mBaseHeight;
}

void CSpyObjImage::CollectResourceNames(std::list<std::wstring>& names) const
{
    names.push_back(mImageName);
}

Qorv::aImage* CSpyObjImage::GetImage() const
{
    return mImage;
}

const std::wstring& CSpyObjImage::GetImageName() const
{
    return mImageName;
}

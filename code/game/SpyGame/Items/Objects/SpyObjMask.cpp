/*
 * Answers hits from a mask resource, a per-position yes or no, in place of picture alpha. Load
 * settles the mask's name, AddResourcesToTask queues it, and InitResources borrows it from the
 * resource manager until ClearResources. HitTest first lets the rectangle decide, then mirrors the
 * point for the flip mode and asks the mask.
 */
#include "game/SpyGame/Items/Objects/SpyObjMask.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_mask.h"
#include "qorv/resources_manager/a_res_manager.h"

namespace {
[[maybe_unused]] const bool registeredMask = RegisterObjectType<CSpyObjMask>(L"mask");
}

CSpyObjMask::CSpyObjMask() = default;
CSpyObjMask::~CSpyObjMask() = default;

const std::wstring& CSpyObjMask::GetTypeName() const
{
    static const std::wstring typeName = L"mask";
    return typeName;
}

void CSpyObjMask::Load(const std::wstring& name, const std::wstring& roomName, Qorv::aFileSystem::aOptionsFile& file,
                       const std::wstring& roomFolder)
{
    CSpyObject::Load(name, roomName, file, roomFolder);
    // The mask file may differ from the object's name: the "Image" key wins, and the section name
    // is used when it is absent.
    mMaskName = file.GetValueDef(L"Image", name);
}

void CSpyObjMask::AddResourcesToTask()
{
    Qorv::aResManager* manager = Qorv::aResManager::GetSingletonPtr();
    if (!manager)
        return;
    manager->AddOneResourceToTask(Qorv::aFileSystem::aPath(mRoomFolder + L"Images/"), mMaskName, Qorv::ResKind::Mask,
                                  mRoomName, nullptr, nullptr, true, true);
}

void CSpyObjMask::InitResources(bool reset)
{
    Qorv::aResManager* manager = Qorv::aResManager::GetSingletonPtr();
    // Same name, kind and room group as in AddResourcesToTask. A miss leaves null, and the object
    // then cannot be hit.
    mMask = manager ? dynamic_cast<Qorv::aMask*>(manager->GetResource(mMaskName, mRoomName, Qorv::ResKind::Mask, true))
                    : nullptr;
    CSpyObject::InitResources(reset);
}

void CSpyObjMask::ClearResources()
{
    mMask = nullptr;
    CSpyObject::ClearResources();
}

bool CSpyObjMask::HitTest(std::int32_t x, std::int32_t y)
{
    // Unlike the image object, there is no fallback to the rectangle here: an object without its
    // mask would otherwise catch clicks over its whole area.
    if (!mMask)
        return false;
    std::int32_t px = 0;
    std::int32_t py = 0;
    // The mask is read through the object's zoom also when the object is unscaled.
    if (const std::optional<bool> decided = DecideHitByRectangle(x, y, px, py, &mZoom))
        return *decided;
    const auto width = static_cast<std::int32_t>(mMask->mMaskWidth);
    const auto height = static_cast<std::int32_t>(mMask->mMaskHeight);
    // The mask data is stored unflipped, so the point is mirrored instead: in a mask 10 wide,
    // column 2 becomes 10 - 1 - 2 = 7. A full flip passes both this test and the next.
    if (mFlipMode == FLIP_HORZ || mFlipMode == FLIP_FULL)
        px = width - 1 - px;
    if (mFlipMode == FLIP_VERT || mFlipMode == FLIP_FULL)
        py = height - 1 - py;
    if (px < 0 || py < 0 || px >= width || py >= height)
        return false; // a zoom that does not match the mask would read outside it
    return mMask->CheckPosition(px, py);
}

void CSpyObjMask::CollectResourceNames(std::list<std::wstring>& names) const
{
    names.push_back(mMaskName);
}

std::uint32_t CSpyObjMask::GetBaseWidth() const
{
    // The mask's own size stands in for the stored base size as soon as a mask is bound.
    return mMask ? mMask->mMaskWidth : mBaseWidth;
}

std::uint32_t CSpyObjMask::GetBaseHeight() const
{
    return mMask ? mMask->mMaskHeight : mBaseHeight;
}

Qorv::aMask* CSpyObjMask::GetMask() const
{
    return mMask;
}

/*
 * Plays a scene animation from a private copy of a room resource. Load keeps the name,
 * InitResources copies the resource found under it, and Update, Draw, HitTest and the frame calls
 * then work on that copy. Before the copy exists, and again after ClearResources, they do nothing,
 * give empty results or fall back on the base object's rectangle and size. The object has its own
 * pause beside the animation's, and Update advances time only while the object's is off.
 */
#include "game/SpyGame/Items/Objects/SpyObjAdvAnim.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "qorv/gfx/a_advanim.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"

namespace {
[[maybe_unused]] const bool registeredAdvAnim = RegisterObjectType<CSpyObjAdvAnim>(L"adv_animation");
}

CSpyObjAdvAnim::CSpyObjAdvAnim() = default;
CSpyObjAdvAnim::~CSpyObjAdvAnim() = default;

const std::wstring& CSpyObjAdvAnim::GetTypeName() const
{
    static const std::wstring typeName = L"adv_animation";
    return typeName;
}

void CSpyObjAdvAnim::Assign(const CSpyObject& other)
{
    if (&other == this)
        return;
    CSpyObject::Assign(other);
    const auto* anim = AsSameType<CSpyObjAdvAnim>(other);
    if (!anim)
        return;
    mAnimName = anim->mAnimName;
    // A deep copy, so the clone advances on its own. A source without an animation leaves the
    // present one in place.
    if (anim->mAnim)
        mAnim = std::make_shared<Qorv::aAdvAnim>(*anim->mAnim);
    mAutoStart = anim->mAutoStart;
}

void CSpyObjAdvAnim::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    SerializeBaseUnit(unit);
    // On saving, the flag tells whether state follows. On reading, the saved value replaces it, so
    // the branches below follow what the save holds and not what this object has now.
    bool hasAnim = mAnim != nullptr;
    Qorv::aSerialize::SerializeFlag(unit, hasAnim);
    if (!hasAnim)
        return;
    if (mAnim) {
        Qorv::aSerialize::SerializeAdvAnimState(unit, *mAnim);
        return;
    }
    // A save made while the animation existed: its state is read past, so one missing ".anim" file does
    // not make the whole saved game unreadable.
    LogObjectError(L"CSpyObjAdvAnim::Serialize", L"no animation for the saved animation state, skipped");
    Qorv::aAdvAnim scratch;
    Qorv::aSerialize::SerializeAdvAnimState(unit, scratch);
}

void CSpyObjAdvAnim::Load(const std::wstring& name, const std::wstring& roomName, Qorv::aFileSystem::aOptionsFile& file,
                          const std::wstring& roomFolder)
{
    CSpyObject::Load(name, roomName, file, roomFolder);
    // The section name is the resource name; no "Image" key is read here, unlike for image and
    // mask objects.
    mAnimName = name;
}

void CSpyObjAdvAnim::InitResources(bool reset)
{
    Qorv::aResManager* manager = Qorv::aResManager::GetSingletonPtr();
    const auto* resource = manager ? dynamic_cast<const Qorv::aAdvAnim*>(
                                         manager->GetResource(mAnimName, mRoomName, Qorv::ResKind::AdvAnim, true))
                                   : nullptr;
    if (resource) {
        // Taken from the shared resource, whose playing state is the authored one;
        // ResetForResources goes by it later. When the lookup fails, both the flag and the
        // animation stay as they were.
        mAutoStart = resource->mPlaying && !resource->mPaused;
        mAnim = std::make_shared<Qorv::aAdvAnim>(*resource);
    }
    CSpyObject::InitResources(reset);
}

void CSpyObjAdvAnim::ClearResources()
{
    mAnim.reset();
    CSpyObject::ClearResources();
}

void CSpyObjAdvAnim::ResetForResources()
{
    CSpyObject::ResetForResources();
    // Play comes first because it lifts the object's pause; in the other order an animation that
    // must not start by itself would run.
    Play();
    if (!mAutoStart)
        SetPause(true);
}

void CSpyObjAdvAnim::Play()
{
    SetPause(false);
    // Before the resources are initialised a call only lifts the pause and leaves the animation
    // untouched.
    if (mResourcesInitialized && mAnim)
        mAnim->Play();
}

void CSpyObjAdvAnim::Update(float dt)
{
    if (!mPaused && mAnim)
        mAnim->Update(dt);
}

bool CSpyObjAdvAnim::IsAnimPlaying() const
{
    // Either pause is enough to make this false, the animation's own or the object's.
    return mAnim && mAnim->mPlaying && !mAnim->mPaused && !mPaused;
}

Qorv::aPlayProgress CSpyObjAdvAnim::GetPlayProgress() const
{
    return mAnim ? HeldByPause(mAnim->GetPlayProgress()) : Qorv::aPlayProgress{};
}

std::uint32_t CSpyObjAdvAnim::GetBaseWidth() const
{
    return mAnim ? static_cast<std::uint32_t>(mAnim->GetWidth()) : mBaseWidth;
}

std::uint32_t CSpyObjAdvAnim::GetBaseHeight() const
{
    return mAnim ? static_cast<std::uint32_t>(mAnim->GetHeight()) : mBaseHeight;
}

void CSpyObjAdvAnim::Draw()
{
    // The drawing callback below uses the animation without a check, so this test has to stay
    // ahead of it.
    if (!mAnim)
        return;
    // The first of the two passes of blend mode 3 is zoomed also when the object is unscaled.
    DrawInSequence([this](DrawPass pass) {
        const Qorv::aVector2* zoom = pass == DrawPass::BeforeStencilWrite ? &mZoom : GetDrawZoom();
        mAnim->Draw(mPos, GetDrawColor(), zoom, mAngle, &mPivot, mFlipMode);
    });
}

bool CSpyObjAdvAnim::HitTest(std::int32_t x, std::int32_t y)
{
    if (!mAnim)
        return CSpyObject::HitTest(x, y);
    std::int32_t px = 0;
    std::int32_t py = 0;
    // The rectangle test may settle the hit by itself; only an undecided point goes on to the
    // pixel lookup, with px and py filled in.
    if (const std::optional<bool> decided = DecideHitByRectangle(x, y, px, py))
        return *decided;
    const std::uint32_t pixel =
        mAnim->HitTest(ClampToShort(px), ClampToShort(py), mFlipMode);
    return IsPixelHit(pixel);
}

void CSpyObjAdvAnim::CollectResourceNames(std::list<std::wstring>& names) const
{
    names.push_back(mAnimName);
}

std::int32_t CSpyObjAdvAnim::GetFrameCount() const
{
    return mAnim ? static_cast<std::int32_t>(mAnim->GetTotalFrames()) : 0;
}

void CSpyObjAdvAnim::SetFrame(std::int32_t frame)
{
    // A negative frame is dropped before the cast, since -1 would turn into 4294967295.
    if (mAnim && frame >= 0)
        mAnim->SetFrame(static_cast<std::uint32_t>(frame));
}

Qorv::aAdvAnim* CSpyObjAdvAnim::GetAnim() const
{
    return mAnim.get();
}

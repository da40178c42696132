/*
 * Runs several particle systems as one scene object, on a private copy of a group template that
 * the resource manager owns. InitResources measures the template's bounds and copies it, and
 * ResetForResources zooms, fades and starts the copy. Position and zoom changes go through
 * PlaceMembers, which puts each member system at the object's position plus its zoomed offset. The
 * bounds stay unzoomed and relative to the group, and the size getters apply the zoom when asked.
 */
#include "game/SpyGame/Items/Objects/SpyObjParticlesGroup.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "game/SpyGame/Items/Objects/SpyObjParticles.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_particle_system.h"
#include "qorv/gfx/a_particles_group.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>

namespace {
// Registration happens as a side effect of initializing this constant, which nothing reads.
[[maybe_unused]] const bool registeredParticlesGroup =
    RegisterObjectType<CSpyObjParticlesGroup>(L"particles_group");

// The smallest rectangle holding both.
Qorv::aShortRect United(const Qorv::aShortRect& a, const Qorv::aShortRect& b)
{
    // The edges are computed as int because a 16-bit position plus a 16-bit size can exceed either
    // type. For example (-10, 0) sized 20 by 20 and (5, -5) sized 10 by 10 give left -10, top -5,
    // right 15 and bottom 20, so a 25 by 25 rectangle.
    const int left = std::min<int>(a.x, b.x);
    const int top = std::min<int>(a.y, b.y);
    const int right = std::max<int>(a.x + a.width, b.x + b.width);
    const int bottom = std::max<int>(a.y + a.height, b.y + b.height);
    Qorv::aShortRect rect;
    // The union can be wider than an unsigned 16-bit size can hold, so the size is capped at 65535
    // rather than wrapped.
    Qorv::RectSet(rect, static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                  static_cast<std::uint16_t>(std::min(right - left, 0xFFFF)),
                  static_cast<std::uint16_t>(std::min(bottom - top, 0xFFFF)));
    return rect;
}
}

CSpyObjParticlesGroup::CSpyObjParticlesGroup() = default;
CSpyObjParticlesGroup::~CSpyObjParticlesGroup() = default;

const std::wstring& CSpyObjParticlesGroup::GetTypeName() const
{
    static const std::wstring typeName = L"particles_group";
    return typeName;
}

void CSpyObjParticlesGroup::Assign(const CSpyObject& other)
{
    if (&other == this)
        return;
    CSpyObject::Assign(other);
    // The base state is copied from an object of any type; the group's own fields need a source of
    // the same type.
    const auto* group = AsSameType<CSpyObjParticlesGroup>(other);
    if (!group)
        return;
    mGroupResource = group->mGroupResource;
    mGroupName = group->mGroupName;
    mBounds = group->mBounds;
    // Each object gets its own running group, so updating one does not advance the other.
    if (group->mGroup)
        mGroup = std::make_shared<Qorv::aParticlesGroup>(*group->mGroup);
    mOptimize = group->mOptimize;
}

void CSpyObjParticlesGroup::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    SerializeBaseUnit(unit);
    // Restarts a group that counts as playing, at the restored position. StartGroup is used rather
    // than Play because Play would also lift the pause.
    if (unit.IsReading() && IsAnimPlaying())
        StartGroup(false);
}

void CSpyObjParticlesGroup::Load(const std::wstring& name, const std::wstring& roomName,
                                 Qorv::aFileSystem::aOptionsFile& file, const std::wstring& roomFolder)
{
    CSpyObject::Load(name, roomName, file, roomFolder);
    mGroupName = name;
    // A missing key counts as 1, so thinning is allowed unless the layout gives 0.
    mOptimize = file.GetCurrentInt(L"Optimize", 1) != 0;
}

void CSpyObjParticlesGroup::AddResourcesToTask()
{
    Qorv::aResManager* manager = Qorv::aResManager::GetSingletonPtr();
    if (!manager)
        return;
    const Qorv::aFileSystem::aPath textures(L"images:Particles/");
    // InitResources asks for the same name, room and kind; a change here must be made there too.
    manager->AddOneResourceToTask(Qorv::aFileSystem::aPath(mRoomFolder + L"ParticleGroups/" + mGroupName),
                                  mGroupName, Qorv::ResKind::ParticlesGroup, mRoomName, &textures, nullptr, true,
                                  true);
}

void CSpyObjParticlesGroup::InitResources(bool reset)
{
    Qorv::aResManager* manager = Qorv::aResManager::GetSingletonPtr();
    mGroupResource = manager ? dynamic_cast<const Qorv::aParticlesGroup*>(manager->GetResource(
                                   mGroupName, mRoomName, Qorv::ResKind::ParticlesGroup, true))
                             : nullptr;
    if (mGroupResource) {
        using Qorv::Math::SaturatingCast;
        // This empty rectangle at the layout position remains only for a group without members, as
        // the first member replaces it.
        Qorv::RectSet(mBounds, SaturatingCast<std::int16_t>(mOrigPos.x), SaturatingCast<std::int16_t>(mOrigPos.y), 0, 0);
        auto* resource = const_cast<Qorv::aParticlesGroup*>(mGroupResource); // GetMember is not const
        for (unsigned i = 0; i < resource->GetMemberCount(); ++i) {
            const Qorv::aParticlesGroup::Member* member = resource->GetMember(i);
            const Qorv::aVector2 size = member->system ? member->system->GetParams().emitterSize : Qorv::aVector2();
            Qorv::aShortRect rect;
            // The casts clamp instead of wrapping: an offset of 40000 becomes 32767, and a
            // negative emitter size becomes 0.
            Qorv::RectSet(rect, SaturatingCast<std::int16_t>(member->offset.x),
                          SaturatingCast<std::int16_t>(member->offset.y), SaturatingCast<std::uint16_t>(size.x),
                          SaturatingCast<std::uint16_t>(size.y));
            // The first member replaces the rectangle rather than joining it, because the starting
            // one is in scene coordinates while members are relative to the group.
            mBounds = i == 0 ? rect : United(mBounds, rect);
        }
        // Made before the base call below, since ResetForResources returns at once while there is
        // no copy.
        mGroup = std::make_shared<Qorv::aParticlesGroup>(*mGroupResource);
    }
    CSpyObject::InitResources(reset);
}

void CSpyObjParticlesGroup::ClearResources()
{
    mGroupResource = nullptr;
    mGroup.reset();
    CSpyObject::ClearResources();
}

void CSpyObjParticlesGroup::Reset()
{
    if (mGroupResource && mGroup) {
        *mGroup = *mGroupResource;
        // The fresh copy takes the object's zoom once, in ResetForResources; the base reset's own zoom
        // change must then not scale it as well.
        mZoom = mOrigZoom;
    }
    CSpyObject::Reset();
}

void CSpyObjParticlesGroup::ResetForResources()
{
    if (!mGroup)
        return;
    // The fresh copy has the template's sizes and alpha, so both are applied again before the
    // start.
    ApplyZoomToFreshEffect();
    SetAlpha(mAlpha);
    StartGroup(false);
}

// Leaves the pause flag alone, which lets Serialize restart a group without resuming it; Play is
// the call that also resumes.
void CSpyObjParticlesGroup::StartGroup(bool preRun)
{
    if (!mGroup)
        return;
    mGroup->Reset();
    mGroup->StartAt(mPos, preRun);
}

void CSpyObjParticlesGroup::Play()
{
    SetPause(false);
    StartGroup(false);
}

void CSpyObjParticlesGroup::Update(float dt)
{
    // While paused the simulation stands still, but Draw still renders it.
    if (mGroup && !mPaused)
        mGroup->Update(dt);
}

void CSpyObjParticlesGroup::Draw()
{
    if (mGroup)
        DrawWithStencilSwitch([this] { mGroup->Render(); });
}

float CSpyObjParticlesGroup::GetWidth() const
{
    // The stored bounds are unzoomed: a width of 25 at zoom 2 gives 50. Unlike the single effect's
    // size, this one does not follow the live particles.
    return mGroup ? mBounds.width * mZoom.x : CSpyObject::GetWidth();
}

float CSpyObjParticlesGroup::GetHeight() const
{
    return mGroup ? mBounds.height * mZoom.y : CSpyObject::GetHeight();
}

// The caller must have checked mGroup. With the object at (100, 50), zoom 2 on both axes and an
// offset of (10, -4), the member goes to (120, 42). The stored offsets are not changed, so
// repeated calls do not drift.
void CSpyObjParticlesGroup::PlaceMembers()
{
    for (unsigned i = 0; i < mGroup->GetMemberCount(); ++i) {
        Qorv::aParticlesGroup::Member* member = mGroup->GetMember(i);
        if (member->system)
            member->system->MoveTo({mPos.x + member->offset.x * mZoom.x, mPos.y + member->offset.y * mZoom.y});
    }
}

void CSpyObjParticlesGroup::SetPos(const Qorv::aVector2& pos)
{
    // mPos must be set first, as PlaceMembers reads it.
    mPos = pos;
    if (mGroup)
        PlaceMembers();
}

void CSpyObjParticlesGroup::SetAngle(float) {}

void CSpyObjParticlesGroup::SetZoom(const Qorv::aVector2& zoom, bool keepCentre)
{
    const Qorv::aVector2 old = mZoom;
    CSpyObject::SetZoom(zoom, keepCentre);
    if (!mGroup)
        return;
    // Read from mZoom after the base call, so the members follow the zoom that was really stored.
    // Each system already carries the old zoom and needs only the change.
    const Qorv::aVector2 ratio = ZoomRatio(mZoom, old);
    for (unsigned i = 0; i < mGroup->GetMemberCount(); ++i)
        if (Qorv::aParticlesGroup::Member* member = mGroup->GetMember(i); member->system)
            ScaleParticleSystem(*member->system, ratio);
    // Scaling changes the members' sizes, not their places; the zoomed offsets need this second
    // step.
    PlaceMembers();
}

void CSpyObjParticlesGroup::ApplyAlpha()
{
    // One factor serves the whole group: the colour's alpha byte times the object's alpha.
    if (mGroup)
        mGroup->SetAlpha(EffectAlpha(mColor, mAlpha));
}

void CSpyObjParticlesGroup::SetColor(std::uint32_t argb)
{
    mColor = argb;
    ApplyAlpha();
}

void CSpyObjParticlesGroup::SetAlpha(float alpha)
{
    // The base call goes first, as ApplyAlpha works from mAlpha.
    CSpyObject::SetAlpha(alpha);
    ApplyAlpha();
}

bool CSpyObjParticlesGroup::IsAnimPlaying() const
{
    // The group plays while it emits or still has particles left, so the end of emission alone
    // does not end it.
    return mGroup && (mGroup->GetParticleCount() > 0 || mGroup->IsEmitting());
}

Qorv::aPlayProgress CSpyObjParticlesGroup::GetPlayProgress() const
{
    return mGroup ? HeldByPause(mGroup->GetPlayProgress()) : Qorv::aPlayProgress{};
}

Qorv::aParticlesGroup* CSpyObjParticlesGroup::GetParticlesGroup() const
{
    return mGroup.get();
}

bool CSpyObjParticlesGroup::IsOptimize() const
{
    return mOptimize;
}

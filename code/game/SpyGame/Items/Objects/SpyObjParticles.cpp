/*
 * Runs a particle effect as a scene object, on a private copy of a template that the resource
 * manager owns. InitResources looks the template up and copies it; ResetForResources then gives
 * the copy the object's zoom and alpha, starts it and simulates it ahead. The copy carries the
 * zoom in its own parameters, so later zoom changes reach it as ratios of new to old. The free
 * functions for alpha and zoom also serve the particle group object.
 */
#include "game/SpyGame/Items/Objects/SpyObjParticles.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_particle_system.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <cmath>

namespace {
// Nothing reads this constant: its initializer registers the type during static initialization,
// under the same word that GetTypeName returns.
[[maybe_unused]] const bool registeredParticles = RegisterObjectType<CSpyObjParticles>(L"particles");
// Seconds of simulation before a reset effect is first seen, so it is in full flow.
constexpr float kPreRunSeconds = 7.0f;
}

// Only the top byte of the colour counts; red, green and blue have no effect here. For example
// 0x80FFFFFF with alpha 0.5 gives 128 / 255 * 0.5, about 0.25.
float EffectAlpha(std::uint32_t color, float alpha)
{
    return static_cast<float>(color >> 24) / 255.0f * alpha;
}

// A ratio is needed because the effect already carries the old zoom. Going from 1 to 2 and then to
// 3 gives 2 and 1.5, whose product is again 3. The fallback of 1 avoids a division by zero.
Qorv::aVector2 ZoomRatio(const Qorv::aVector2& newZoom, const Qorv::aVector2& oldZoom)
{
    return {oldZoom.x != 0.0f ? newZoom.x / oldZoom.x : 1.0f, oldZoom.y != 0.0f ? newZoom.y / oldZoom.y : 1.0f};
}

// Changes the parameters in place, so calls multiply up. With a ratio of (2, 0.5) a 10 by 10
// emitter becomes 20 by 5. A negative, infinite or NaN ratio skips its own axis and the other is
// still scaled.
void ScaleParticleSystem(Qorv::aParticleSystem& system, const Qorv::aVector2& ratio)
{
    const bool scaleX = std::isfinite(ratio.x) && ratio.x >= 0.0f; // a zoom of 0 scales by 0
    const bool scaleY = std::isfinite(ratio.y) && ratio.y >= 0.0f;
    Qorv::aParticleSystem::Params& params = system.GetParams();
    if (scaleX) {
        params.sizeVar *= ratio.x;
        params.particleLife.x *= ratio.x;
        params.particleLife.y *= ratio.x;
        params.emitterSize.x *= ratio.x;
        params.sizeMin.x *= ratio.x;
        params.sizeMid.x *= ratio.x;
        params.sizeMax.x *= ratio.x;
        // Particles already alive are scaled apart from the parameters, by the x ratio alone.
        system.ScaleLiveParticles(ratio.x);
    }
    if (scaleY) {
        params.emitterSize.y *= ratio.y;
        params.sizeMin.y *= ratio.y;
        params.sizeMid.y *= ratio.y;
        params.sizeMax.y *= ratio.y;
    }
}

CSpyObjParticles::CSpyObjParticles() = default;
CSpyObjParticles::~CSpyObjParticles() = default;

const std::wstring& CSpyObjParticles::GetTypeName() const
{
    static const std::wstring typeName = L"particles";
    return typeName;
}

void CSpyObjParticles::Assign(const CSpyObject& other)
{
    if (&other == this)
        return;
    CSpyObject::Assign(other);
    // An object of another type passes on only the base state copied above.
    const auto* particles = AsSameType<CSpyObjParticles>(other);
    if (!particles)
        return;
    mSystemResource = particles->mSystemResource;
    mSystemName = particles->mSystemName;
    // A deep copy, so that two objects never advance the same running system; the template pointer
    // is shared.
    if (particles->mSystem)
        mSystem = std::make_shared<Qorv::aParticleSystem>(*particles->mSystem);
}

void CSpyObjParticles::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    SerializeBaseUnit(unit);
    // The particles themselves are not written here. A restored effect that counts as playing is
    // started anew and simulated ahead; IsAnimPlaying is true only with a system, so the pointer
    // needs no check of its own.
    if (unit.IsReading() && IsAnimPlaying()) {
        Play();
        mSystem->Update(kPreRunSeconds);
    }
}

void CSpyObjParticles::Load(const std::wstring& name, const std::wstring& roomName,
                            Qorv::aFileSystem::aOptionsFile& file, const std::wstring& roomFolder)
{
    CSpyObject::Load(name, roomName, file, roomFolder);
    mSystemName = name;
}

void CSpyObjParticles::AddResourcesToTask()
{
    Qorv::aResManager* manager = Qorv::aResManager::GetSingletonPtr();
    if (!manager)
        return;
    const Qorv::aFileSystem::aPath textures(L"images:Particles/");
    // InitResources looks the resource up by this same name, room and kind, so the two calls must
    // be changed together.
    manager->AddOneResourceToTask(Qorv::aFileSystem::aPath(mRoomFolder + L"Particles/"), mSystemName,
                                  Qorv::ResKind::ParticleSystem, mRoomName, &textures, nullptr, false, true);
}

void CSpyObjParticles::InitResources(bool reset)
{
    Qorv::aResManager* manager = Qorv::aResManager::GetSingletonPtr();
    mSystemResource = manager ? dynamic_cast<const Qorv::aParticleSystem*>(manager->GetResource(
                                    mSystemName, mRoomName, Qorv::ResKind::ParticleSystem, true))
                              : nullptr;
    // The copy must exist before the base call below: ResetForResources does nothing without it.
    if (mSystemResource)
        mSystem = std::make_shared<Qorv::aParticleSystem>(*mSystemResource);
    CSpyObject::InitResources(reset);
}

void CSpyObjParticles::ClearResources()
{
    mSystemResource = nullptr;
    mSystem.reset();
    CSpyObject::ClearResources();
}

void CSpyObjParticles::Reset()
{
    if (mSystemResource && mSystem) {
        *mSystem = *mSystemResource;
        // The fresh copy takes the object's zoom once, in ResetForResources; the base reset's own zoom
        // change must then not scale it as well.
        mZoom = mOrigZoom;
    }
    CSpyObject::Reset();
}

void CSpyObjParticles::ResetForResources()
{
    if (!mSystem)
        return;
    // Zoom and alpha go in before the start, so the particles born in the simulated seconds
    // already have the right size.
    ApplyZoomToFreshEffect();
    SetAlpha(mAlpha);
    Play();
    mSystem->Update(kPreRunSeconds);
}

void CSpyObjParticles::Play()
{
    // The pause is lifted even when there is no system yet.
    SetPause(false);
    if (!mSystem)
        return;
    mSystem->Reset();
    // HitTest, GetWidth and GetHeight read the system's bounds, so tracking is switched on at each
    // start.
    mSystem->SetTrackBounds(true);
    mSystem->StartAt(mPos, false);
}

void CSpyObjParticles::Update(float dt)
{
    // A pause stops only the simulation; Draw goes on showing the frozen particles.
    if (mSystem && !mPaused)
        mSystem->Update(dt);
}

void CSpyObjParticles::Draw()
{
    if (mSystem)
        DrawWithStencilSwitch([this] { mSystem->Render(); });
}

void CSpyObjParticles::CollectResourceNames(std::list<std::wstring>& names) const
{
    names.push_back(mSystemName);
}

bool CSpyObjParticles::HitTest(std::int32_t x, std::int32_t y)
{
    if (!mSystem || mAlphaClick == kAlphaClickNever)
        return false;
    // The left and top edges count as inside, the right and bottom ones do not: bounds at x 10
    // with width 5 are hit from 10 to 14.
    const auto& bounds = mSystem->GetBounds();
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    return px >= bounds.x && py >= bounds.y && px < bounds.x + bounds.width && py < bounds.y + bounds.height;
}

float CSpyObjParticles::GetWidth() const
{
    // Not multiplied by mZoom, since the zoom is already in the system's particles.
    return mSystem ? mSystem->GetBounds().width : CSpyObject::GetWidth();
}

float CSpyObjParticles::GetHeight() const
{
    return mSystem ? mSystem->GetBounds().height : CSpyObject::GetHeight();
}

void CSpyObjParticles::SetPos(const Qorv::aVector2& pos)
{
    mPos = pos;
    if (mSystem)
        mSystem->MoveTo(pos);
}

void CSpyObjParticles::SetAngle(float) {}

void CSpyObjParticles::SetZoom(const Qorv::aVector2& zoom, bool keepCentre)
{
    const Qorv::aVector2 old = mZoom;
    CSpyObject::SetZoom(zoom, keepCentre);
    // The ratio is taken from mZoom after the base call, so it follows what the base stored, not
    // the raw argument.
    if (mSystem)
        ScaleParticleSystem(*mSystem, ZoomRatio(mZoom, old));
}

void CSpyObjParticles::ApplyAlpha()
{
    if (mSystem)
        mSystem->SetAlpha(EffectAlpha(mColor, mAlpha));
}

void CSpyObjParticles::SetColor(std::uint32_t argb)
{
    mColor = argb;
    ApplyAlpha();
}

void CSpyObjParticles::SetAlpha(float alpha)
{
    // The base call comes first because ApplyAlpha reads mAlpha.
    CSpyObject::SetAlpha(alpha);
    ApplyAlpha();
}

bool CSpyObjParticles::IsAnimPlaying() const
{
    // An effect that has stopped emitting still plays until its last particle is gone, and one
    // that emits plays even before its first particle.
    return mSystem && (mSystem->GetParticleCount() > 0 || mSystem->IsEmitting());
}

Qorv::aPlayProgress CSpyObjParticles::GetPlayProgress() const
{
    return mSystem ? HeldByPause(mSystem->GetPlayProgress()) : Qorv::aPlayProgress{};
}

Qorv::aParticleSystem* CSpyObjParticles::GetSystem() const
{
    return mSystem.get();
}

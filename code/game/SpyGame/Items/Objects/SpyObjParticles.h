#pragma once
// The particle scene object (type word "particles"): runs its own copy of a ParticleSystem resource, kept
// in step with the object's position, zoom and alpha; hit where its live particles are. Main thread only.
#include "game/SpyGame/Items/Objects/SpyObject.h"

#include <memory>

namespace Qorv {
class aParticleSystem;
}

class CSpyObjParticles : public CSpyObject {
public:
    CSpyObjParticles();
    ~CSpyObjParticles() override;

    const std::wstring& GetTypeName() const override;
    void Assign(const CSpyObject& other) override;
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void Load(const std::wstring& name, const std::wstring& roomName, Qorv::aFileSystem::aOptionsFile& file,
              const std::wstring& roomFolder) override;
    void AddResourcesToTask() override;
    void InitResources(bool reset) override;
    void ClearResources() override;
    void Reset() override;
    void Draw() override;
    void Update(float dt) override;
    bool HitTest(std::int32_t x, std::int32_t y) override;
    void CollectResourceNames(std::list<std::wstring>& names) const override;
    void SetPos(const Qorv::aVector2& pos) override;
    // Particle effects are not rotated: does nothing.
    void SetAngle(float angle) override;
    void SetZoom(const Qorv::aVector2& zoom, bool keepCentre) override;
    void SetColor(std::uint32_t argb) override;
    void SetAlpha(float alpha) override;
    float GetWidth() const override;
    float GetHeight() const override;
    void Play() override;
    bool IsAnimPlaying() const override;
    Qorv::aPlayProgress GetPlayProgress() const override;
    void ResetForResources() override;

    // The object's private particle system, or null before its resources.
    Qorv::aParticleSystem* GetSystem() const;

private:
    void ApplyAlpha();

    std::wstring mSystemName;
    const Qorv::aParticleSystem* mSystemResource = nullptr; // the template, owned by the resource manager
    std::shared_ptr<Qorv::aParticleSystem> mSystem;
};

// Scales a running effect by a zoom ratio: emitter size per axis, particle sizes, size spread, lifetimes and
// the live particles (sizes and lives by the x ratio). An axis whose ratio is not a finite positive number
// (the previous zoom was 0) is left alone.
void ScaleParticleSystem(Qorv::aParticleSystem& system, const Qorv::aVector2& ratio);
// The alpha factor of an effect: the colour's alpha byte times the object's alpha.
float EffectAlpha(std::uint32_t color, float alpha);
// The zoom ratio new / old per axis; 1 where the old zoom is 0.
Qorv::aVector2 ZoomRatio(const Qorv::aVector2& newZoom, const Qorv::aVector2& oldZoom);


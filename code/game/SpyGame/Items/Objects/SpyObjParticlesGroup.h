#pragma once
// The particle-group scene object (type word "particles_group"): runs its own copy of a ParticlesGroup
// resource (several systems at offsets from the group position); hit over its bounds. Main thread only.
#include "game/SpyGame/Items/Objects/SpyObject.h"

#include <memory>

namespace Qorv {
class aParticlesGroup;
}

class CSpyObjParticlesGroup : public CSpyObject {
public:
    CSpyObjParticlesGroup();
    ~CSpyObjParticlesGroup() override;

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

    // Resets every member system and starts each at the position plus its offset.
    virtual void StartGroup(bool preRun);

    // The object's private particle group, or null before its resources.
    Qorv::aParticlesGroup* GetParticlesGroup() const;
    // "Optimize": the thinning mark; the room applies particle limits to the group only when it is set.
    bool IsOptimize() const;

    // The union of the member rectangles (offset and emitter size), from the resource.
    const Qorv::aShortRect& GetBounds() const { return mBounds; }

private:
    void ApplyAlpha();
    void PlaceMembers();

    std::wstring mGroupName;
    const Qorv::aParticlesGroup* mGroupResource = nullptr; // the template, owned by the resource manager
    std::shared_ptr<Qorv::aParticlesGroup> mGroup;
    Qorv::aShortRect mBounds{};
    bool mOptimize = true;
};

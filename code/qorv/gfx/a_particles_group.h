#pragma once
// The "ParticlesGroup" kind ("*.psys_group"): an ini file whose sections are particle systems, each
// placed at an offset from the group's position. The group forwards the particle operations to its
// members and hides the members that exceed the particle quality limits. Users copy a loaded group
// and drive the copy; copies never share a system.
#include "qorv/gfx/a_particle_system.h"
#include "qorv/resources_manager/a_resource.h"
#include "qorv/util/a_vector2.h"

#include <memory>
#include <vector>

namespace QE_Settings::PARTICLES {
struct Limits;
}

namespace Qorv {

class aParticlesGroup : public aResource {
public:
    struct Member {
        std::shared_ptr<aParticleSystem> system; // may be empty
        aVector2 offset;
        bool visible = true;
    };

    aParticlesGroup() = default;
    aParticlesGroup(const aParticlesGroup& other);
    aParticlesGroup& operator=(const aParticlesGroup& other);
    ~aParticlesGroup() override = default;

    const wchar_t* GetTypeName() const override { return ResKind::ParticlesGroup; }
    const wchar_t* GetFileMask() const override { return L"*.psys_group"; }
    uint32_t GetAvgCreationSpeed(const std::wstring& extension) const override;
    bool AddDependenciesToTask(const aFileSystem::aPath& file, const aFileSystem::aPath& baseFolder,
                               const std::wstring& group, bool& waitForPrevious) override;
    bool Load(aFileSystem::aMemFile& data, const std::wstring& group, const aResPropertyList* properties,
              const std::wstring* argument) override;

    void Reset();
    void StopEmission();
    void SetAlpha(float alpha);
    // Every member, visible or not.
    void Update(float frameTime);
    void StartAt(const aVector2& position, bool preRun);
    void SetEmitterPosition(const aVector2& position);
    // Null shows and enables every member; otherwise members that exceed the limits are hidden and
    // disabled (their live particles still update).
    void ApplyLimits(const QE_Settings::PARTICLES::Limits* limits);
    bool IsEmitting() const;
    std::uint32_t GetParticleCount() const;
    // The members' together: playing while one plays; advancing while every member that plays advances;
    // a run ends whenever a member's does.
    aPlayProgress GetPlayProgress() const;
    // The visible members, from the last to the first (the first is drawn on top).
    void Render();

    Member* GetMember(unsigned index);
    std::size_t GetMemberCount() const { return mMembers.size(); }

private:
    void CopyMembers(const aParticlesGroup& other);

    std::vector<Member> mMembers;
};

} // namespace Qorv

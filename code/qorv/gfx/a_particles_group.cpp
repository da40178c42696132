/*
 * Plays several particle systems as one effect. Load turns the sections of an ini stream into
 * members, and AddDependenciesToTask goes through the same sections to queue the textures they
 * name. StartAt, SetEmitterPosition, Update and Render pass the call on to the members that hold a
 * system, adding the member's offset where a position is involved. ApplyLimits decides which
 * members Render shows, while updating and the counts take in hidden members as well.
 */
#include "qorv/gfx/a_particles_group.h"

#include "qorv/filesystem/a_mem_file.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_particles_limits.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_text_utils.h"

namespace Qorv {

namespace {

const bool gParticlesGroupRegistered = RegisterResourceKind<aParticlesGroup>(ResKind::ParticlesGroup);

} // namespace

aParticlesGroup::aParticlesGroup(const aParticlesGroup& other) : aResource(other)
{
    CopyMembers(other);
}

aParticlesGroup& aParticlesGroup::operator=(const aParticlesGroup& other)
{
    if (this != &other) CopyMembers(other);
    return *this;
}

void aParticlesGroup::CopyMembers(const aParticlesGroup& other)
{
    // The new list is built apart and moved in at the end, so an exception while copying a system
    // leaves the old members as they were.
    std::vector<Member> members;
    members.reserve(other.mMembers.size());
    for (const Member& source : other.mMembers) {
        Member copy;
        copy.offset = source.offset;
        copy.visible = source.visible;
        if (source.system) {
            // A system of its own keeps the copy independent: sharing the pointer would make two
            // groups drive the same particles.
            copy.system = std::make_shared<aParticleSystem>(*source.system);
            copy.system->Reset();
        }
        members.push_back(std::move(copy));
    }
    mMembers = std::move(members);
}

uint32_t aParticlesGroup::GetAvgCreationSpeed(const std::wstring& extension) const
{
    return extension == L"psys_group" ? 25 : aResource::GetAvgCreationSpeed(extension);
}

bool aParticlesGroup::Load(aFileSystem::aMemFile& data, const std::wstring&, const aResPropertyList*,
                           const std::wstring*)
{
    // Cleared before reading, so a stream that cannot be parsed leaves an empty group, not the
    // former members.
    mMembers.clear();
    aFileSystem::aOptionsFile options;
    if (!options.LoadFromStream(data)) return false;
    for (options.FirstSection(); !options.IsSectionsEnd(); options.NextSection()) {
        Member& member = mMembers.emplace_back();
        member.offset = options.GetCurrentVec2(L"pos", aVector2());
        member.system = std::make_shared<aParticleSystem>();
        aParticleSystem& system = *member.system;
        // Members read with the group of the empty name: a texture is looked up there, then in "~Particles~".
        system.LoadFromOptions(options, std::wstring());
        std::wstring& name = system.GetParams().name;
        // Without a name key the section's name serves, less its first three characters:
        // "01_Smoke" gives "smoke" after the lowering below. A section name of three characters or
        // fewer leaves the name as LoadFromOptions set it.
        if (!options.HasKey(L"name")) {
            const std::wstring section = options.GetCurrentSectionName();
            if (section.size() > 3) name = section.substr(3);
        }
        // GetLimits lowers its Names as well, so both sides are spelt alike.
        name = Text::ToLower(name);
        system.Reset();
    }
    return true;
}

bool aParticlesGroup::AddDependenciesToTask(const aFileSystem::aPath& file, const aFileSystem::aPath& baseFolder,
                                            const std::wstring& group, bool& waitForPrevious)
{
    waitForPrevious = true;
    aFileSystem::aOptionsFile options;
    if (!options.Load(file)) return false;
    aResManager* manager = aResManager::GetSingletonPtr();
    if (!manager) return true;
    const aFileSystem::aPath folder(file.GetDirectory());
    const bool sameFolder = folder == baseFolder;
    for (options.FirstSection(); !options.IsSectionsEnd(); options.NextSection()) {
        // A section without a texture (the options reader has logged the key) looks for the empty name.
        const std::wstring name = options.GetValue(L"texture");
        if (manager->GetResource(name, group, ResKind::Image, false) ||
            manager->GetResource(name, aParticleSystem::kParticlesGroup, ResKind::Image, false))
            continue;
        // The file's own folder is tried first, under the caller's group; if that is refused, the
        // base folder follows under the particles group. With both folders equal there is no
        // second try. The last argument is true on an attempt that has no other after it.
        if (!manager->AddOneResourceToTask(folder, name, ResKind::Image, group, nullptr, nullptr, true, sameFolder) &&
            !sameFolder)
            manager->AddOneResourceToTask(baseFolder, name, ResKind::Image, aParticleSystem::kParticlesGroup, nullptr,
                                          nullptr, true, true);
    }
    return true;
}

void aParticlesGroup::Reset()
{
    for (Member& m : mMembers)
        if (m.system) m.system->Reset();
}

void aParticlesGroup::StopEmission()
{
    for (Member& m : mMembers)
        if (m.system) m.system->StopEmission();
}

void aParticlesGroup::SetAlpha(float alpha)
{
    for (Member& m : mMembers)
        if (m.system) m.system->SetAlpha(alpha);
}

void aParticlesGroup::Update(float frameTime)
{
    for (Member& m : mMembers)
        if (m.system) m.system->Update(frameTime);
}

void aParticlesGroup::StartAt(const aVector2& position, bool preRun)
{
    for (Member& m : mMembers)
        if (m.system) m.system->StartAt(position + m.offset, preRun);
}

void aParticlesGroup::SetEmitterPosition(const aVector2& position)
{
    for (Member& m : mMembers)
        if (m.system) m.system->SetEmitterPosition(position + m.offset);
}

void aParticlesGroup::ApplyLimits(const QE_Settings::PARTICLES::Limits* limits)
{
    // Visibility is worked out afresh on each call, so a later call with wider or null limits
    // brings hidden members back.
    for (Member& m : mMembers) {
        if (!m.system) continue;
        m.visible = !(limits && m.system->ExceedsLimits(*limits));
        m.system->SetEnabled(m.visible);
    }
}

bool aParticlesGroup::IsEmitting() const
{
    for (const Member& m : mMembers)
        if (m.system && m.system->IsEmitting()) return true;
    return false;
}

std::uint32_t aParticlesGroup::GetParticleCount() const
{
    std::uint32_t count = 0;
    for (const Member& m : mMembers)
        if (m.system) count += m.system->GetParticleCount();
    return count;
}

aPlayProgress aParticlesGroup::GetPlayProgress() const
{
    // advancing starts true because it is combined by AND; the line after the loop clears it if
    // nothing plays. One member playing and advancing plus one playing but not advancing give a
    // group that plays and does not advance.
    aPlayProgress group{false, true, 0};
    for (const Member& m : mMembers) {
        if (!m.system) continue;
        const aPlayProgress member = m.system->GetPlayProgress();
        // Added before the test below, so that a run ended by a member that has just stopped still
        // counts.
        group.runsEnded += member.runsEnded;
        if (!member.playing) continue;
        group.playing = true;
        group.advancing = group.advancing && member.advancing;
    }
    group.advancing = group.advancing && group.playing;
    return group;
}

void aParticlesGroup::Render()
{
    for (auto it = mMembers.rbegin(); it != mMembers.rend(); ++it)
        if (it->visible && it->system) it->system->Render();
}

aParticlesGroup::Member* aParticlesGroup::GetMember(unsigned index)
{
    // The pointer goes stale when Load or an assignment rebuilds the list.
    return index < mMembers.size() ? &mMembers[index] : nullptr;
}

} // namespace Qorv

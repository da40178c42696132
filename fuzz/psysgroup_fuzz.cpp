// Feeds arbitrary bytes to the ".psys_group" reader (a section per member system with its offset) and runs
// the group it read for a few frames under quality limits.
#include "qorv/filesystem/a_mem_file.h"
#include "qorv/gfx/a_particles_group.h"
#include "qorv/gfx/a_particles_limits.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Qorv::aFileSystem::aMemFile file;
    if (size)
        std::memcpy(file.Allocate(static_cast<std::uint32_t>(size)), data, size);
    Qorv::aParticlesGroup group;
    if (!group.Load(file, L"fuzz", nullptr, nullptr))
        return 0;
    QE_Settings::PARTICLES::Limits limits;
    limits.MaxParticles = 200;
    limits.Square = 50;
    limits.Names = {L"fire"};
    Qorv::aParticlesGroup copy(group);
    copy.ApplyLimits(&limits);
    copy.StartAt(Qorv::aVector2(50, 50), false);
    for (float dt : {1.0f / 60, 0.25f, 1.0f / 60})
        copy.Update(dt);
    copy.SetEmitterPosition(Qorv::aVector2(0, 0));
    copy.StopEmission();
    copy.Update(1.0f / 60);
    copy.GetParticleCount();
    return 0;
}

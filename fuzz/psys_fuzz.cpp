// Feeds arbitrary bytes to the ".psys" reader (particle system parameters, forces and collisions) and runs
// the system it read for a few frames, with and without its pre-run.
#include "qorv/filesystem/a_mem_file.h"
#include "qorv/gfx/a_particle_system.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Qorv::aFileSystem::aMemFile file;
    if (size)
        std::memcpy(file.Allocate(static_cast<std::uint32_t>(size)), data, size);
    Qorv::aParticleSystem system;
    if (!system.Load(file, L"fuzz", nullptr, nullptr))
        return 0;
    for (bool preRun : {false, true}) {
        Qorv::aParticleSystem copy(system);
        copy.StartAt(Qorv::aVector2(100, 100), preRun);
        for (float dt : {1.0f / 60, 0.5f, 1.0f / 60, 0.0f})
            copy.Update(dt);
        copy.MoveTo(Qorv::aVector2(10, 20));
        copy.StopEmission();
        copy.Update(1.0f / 60);
    }
    return 0;
}

/*
 * Reads the particle limits from an options file: the one-argument GetLimits opens the engine ini
 * and hands it to the other, which fills the record.
 */
#include "qorv/gfx/a_particles_limits.h"

#include "qorv/filesystem/a_options_file.h"
#include "qorv/util/a_text_utils.h"

namespace QE_Settings::PARTICLES {

bool GetLimits(Qorv::aFileSystem::aOptionsFile& settings, Limits& limits)
{
    if (!settings.SetCurrentSection(L"HQ_Particle_Limits"))
        return false;
    limits.MaxParticles = settings.GetCurrentUInt(L"MaxParticles", 1000);
    limits.Square = settings.GetCurrentFloat(L"Square", 100.0f);
    // Emptied first, so a file without the Names key yields no names instead of those of an
    // earlier read.
    limits.Names.clear();
    if (settings.HasKey(L"Names")) {
        std::vector<std::wstring> names;
        Qorv::Text::SplitString(settings.GetValue(L"Names"), names, L", ");
        for (const std::wstring& name : names)
            limits.Names.push_back(Qorv::Text::ToLower(name));
    }
    return true;
}

bool GetLimits(Limits& limits)
{
    Qorv::aFileSystem::aOptionsFile settings;
    if (!settings.Load(Qorv::aFileSystem::aPath(L"gamedata:quest_engine.ini")))
        return false;
    return GetLimits(settings, limits);
}

} // namespace QE_Settings::PARTICLES

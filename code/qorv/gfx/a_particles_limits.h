#pragma once
// The particle quality limits of the game settings ("HQ_Particle_Limits" in "quest_engine.ini"):
// particle groups hide the member systems that exceed them.
#include <cstdint>
#include <string>
#include <vector>

namespace Qorv::aFileSystem {
class aOptionsFile;
}

namespace QE_Settings::PARTICLES {

struct Limits {
    std::uint32_t MaxParticles = 1000;
    float Square = 100.0f;
    std::vector<std::wstring> Names; // lower case
};

// Makes "HQ_Particle_Limits" the settings file's current section and reads the record from it; without
// that section the record is left untouched and the result is false.
bool GetLimits(Qorv::aFileSystem::aOptionsFile& settings, Limits& limits);
// The same from "gamedata:quest_engine.ini"; false (record untouched) when the file cannot be read.
bool GetLimits(Limits& limits);

} // namespace QE_Settings::PARTICLES

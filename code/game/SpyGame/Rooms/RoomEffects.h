#pragma once
// Small helpers that rooms and room effects share: random values, colour blending, sounds played once,
// list keys of ini files and the saved forms of value vectors and flicker steps. Main thread only.
#include "qorv/gfx/a_comma_list.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Qorv {
class aSound;
namespace aFileSystem {
class aOptionsFile;
}
namespace aSerialize {
class aSerializeUnit;
}
} // namespace Qorv

// One step of an ItemFlicker schedule: wait (seconds), minimum alpha, fade time (seconds), repeats (1-3).
struct FlickerStep {
    float wait = 0.0f;
    float minAlpha = 1.0f;
    float fadeTime = 0.0f;
    std::int32_t repeats = 0;
};

// a + rand() * (b - a) / 32767; a itself when a equals b. Drawn in double: any two finite bounds give a
// finite value between them (Qorv::RandomInRange).
float RandomFloat(float a, float b);
// Per-channel blend of two 32-bit ARGB colours at t.
std::uint32_t LerpColor(std::uint32_t a, std::uint32_t b, float t);
// Plays the sound when it is not already playing; nothing for null.
void PlaySoundIfIdle(Qorv::aSound* sound);
// Plays the sound from its start, not looped; nothing for null.
void PlaySoundOnce(Qorv::aSound* sound);
float Abs(float value);
// The first index whose running sum of weights exceeds rand() mod the sum; -1 when the sum is 0 or there
// are no weights. Negative weights count as 0.
int PickWeightedIndex(const std::vector<std::int32_t>& weights);

// Appends the non-empty pieces of the current section's key, split at runs of the delimiter characters;
// false when the key is absent (the options file logs it). The integer form, ReadCommaListKeyIfExist,
// comes with qorv/gfx/a_comma_list.h.
bool ReadCommaListKey(const Qorv::aFileSystem::aOptionsFile& file, const std::wstring& key,
                      std::vector<std::wstring>& list, const std::wstring& delimiters);

// The count, then every value as 4 raw bytes; reading resizes first. Floats are written and read back as
// Qorv::aSerialize::SerializeFloat writes and reads them.
void SerializeValueVector(Qorv::aSerialize::aSerializeUnit& unit, std::vector<float>& values);
void SerializeValueVector(Qorv::aSerialize::aSerializeUnit& unit, std::vector<std::int32_t>& values);
void SerializeValueVector(Qorv::aSerialize::aSerializeUnit& unit, std::vector<std::uint32_t>& values);
// The count, then every step through SerializeStep; reading resizes with steps (0, 1.0, 0, 0).
void SerializeStepVector(Qorv::aSerialize::aSerializeUnit& unit, std::vector<FlickerStep>& steps);
// An unnamed child unit with a version byte 0, then the four fields.
void SerializeStep(Qorv::aSerialize::aSerializeUnit& unit, FlickerStep& step);

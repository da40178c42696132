#include "game/SpyGame/Rooms/RoomEffects.h"

#include "game/SpyGame/Pending.h"
#include "qorv/util/a_random.h"

float RandomFloat(float a, float b)
{
    if (a == b) return a;
    return a + static_cast<float>(Qorv::Rand()) * (b - a) / static_cast<float>(Qorv::kRandMax);
}

std::uint32_t LerpColor(std::uint32_t a, std::uint32_t b, float t)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float from = static_cast<float>((a >> shift) & 0xFFu) / 255.0f;
        const float to = static_cast<float>((b >> shift) & 0xFFu) / 255.0f;
        const auto channel = static_cast<std::uint32_t>((from + t * (to - from)) * 255.0f);
        result |= (channel & 0xFFu) << shift;
    }
    return result;
}

void PlaySoundIfIdle(Qorv::aSound*)
{
    SPY_PENDING();
}

void PlaySoundOnce(Qorv::aSound*)
{
    SPY_PENDING();
}

float Abs(float value)
{
    return value < 0.0f ? -value : value;
}

bool ReadCommaListKey(const Qorv::aFileSystem::aOptionsFile&, const std::wstring&, std::vector<std::wstring>&,
                      const std::wstring&)
{
    SPY_PENDING();
    return false;
}

void SerializeValueVector(Qorv::aSerialize::aSerializeUnit&, std::vector<float>&)
{
    SPY_PENDING();
}

void SerializeValueVector(Qorv::aSerialize::aSerializeUnit&, std::vector<std::int32_t>&)
{
    SPY_PENDING();
}

void SerializeValueVector(Qorv::aSerialize::aSerializeUnit&, std::vector<std::uint32_t>&)
{
    SPY_PENDING();
}

void SerializeStepVector(Qorv::aSerialize::aSerializeUnit&, std::vector<FlickerStep>&)
{
    SPY_PENDING();
}

void SerializeStep(Qorv::aSerialize::aSerializeUnit&, FlickerStep&)
{
    SPY_PENDING();
}

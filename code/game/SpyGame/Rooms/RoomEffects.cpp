#include "game/SpyGame/Rooms/RoomEffects.h"

#include "game/SpyGame/Pending.h"

float RandomFloat(float a, float)
{
    SPY_PENDING();
    return a;
}

std::uint32_t LerpColor(std::uint32_t a, std::uint32_t, float)
{
    SPY_PENDING();
    return a;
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

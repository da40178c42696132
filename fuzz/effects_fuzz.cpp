// The libFuzzer entry of the room effects' data (flicker keys, weighted animation lists, the flicker's
// save); the work is in effects_target.cpp.
#include <cstddef>
#include <cstdint>

int RoomEffectsFuzzOne(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return RoomEffectsFuzzOne(data, size);
}

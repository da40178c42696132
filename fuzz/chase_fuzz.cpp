// The libFuzzer entry of the chase map's section of "room.ini"; the work is in
// chase_target.cpp.
#include <cstddef>
#include <cstdint>

int ChaseMapFuzzOne(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return ChaseMapFuzzOne(data, size);
}

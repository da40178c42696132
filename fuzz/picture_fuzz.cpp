// Feeds arbitrary bytes to the picture decoder: PNG, JPEG and DDS by their signatures, BMP and TGA
// checked against their headers. Sides are bounded to 1024 here so that a run stays within the fuzzer's
// memory limit; every other check is the one the engine runs.
#include "platform/display/image_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Qorv::Platform::DecodedImage image;
    std::string error;
    const bool decoded = Qorv::Platform::DecodeImage(data, size, image, error, 1024);
    if (decoded != error.empty() || image.pixels.size() != std::size_t(image.width) * image.height)
        std::abort();
    return 0;
}

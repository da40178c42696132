#pragma once
// The decoded pictures a test process keeps (switched on by the testing library's RememberDecodedPictures):
// a picture file whose bytes were decoded before is handed out again as the same pixels, so the plays of one
// test program decode each of the game's pictures once. Keyed by the whole file's bytes and the side limit,
// so any other bytes are decoded as always. Safe on any thread (the loading threads decode).
#include <cstddef>
#include <cstdint>

namespace Qorv::Platform {
struct DecodedImage;
}

namespace Qorv::Platform::Detail {

void SetRememberDecodedPictures(bool on);
// Copies a remembered decoding of these bytes into `out`; false when there is none (or remembering is off).
bool RecallDecodedPicture(const void* data, std::size_t size, std::uint32_t maxSide, DecodedImage& out);
// Remembers a successful decoding of these bytes (nothing while remembering is off).
void RememberDecodedPicture(const void* data, std::size_t size, std::uint32_t maxSide, const DecodedImage& image);

} // namespace Qorv::Platform::Detail

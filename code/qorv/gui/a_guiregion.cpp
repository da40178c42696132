#include "qorv/gui/a_guiregion.h"

#include "qorv/filesystem/a_file_sys.h"
#include "qorv/log/a_log.h"

#include <memory>

namespace Qorv::GUI {

namespace {

// File header (14 bytes), the smallest info header (40) and a two-entry palette (8).
constexpr std::size_t kMinFileSize = 62;

uint32_t ReadU32(const uint8_t* data, std::size_t at)
{
    return static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
           static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
}

uint16_t ReadU16(const uint8_t* data, std::size_t at)
{
    return static_cast<uint16_t>(data[at] | data[at + 1] << 8);
}

} // namespace

bool Region::load(const aFileSystem::aPath& path)
{
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
    if (!aFileSystem::aFileSys::ReadWholeFile(path, bytes, size)) return false; // unread: nothing logged
    return LoadFromMemory(bytes.get(), size, path.GetText());
}

// Every offset and size is checked against the file before it is used; a negative (top-down) height,
// a zero or huge side and pixel rows past the end are refused.
bool Region::LoadFromMemory(const uint8_t* data, std::size_t size, const std::wstring& name)
{
    const auto refuse = [&name] {
        Log::LogError(L"Region::load - invalid bitmap file " + name);
        return false;
    };
    if (!data || size < kMinFileSize || data[0] != 0x42 || data[1] != 0x4D || ReadU16(data, 28) != 1)
        return refuse();
    const auto width = static_cast<int32_t>(ReadU32(data, 18));
    const auto height = static_cast<int32_t>(ReadU32(data, 22));
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return refuse();

    const uint64_t stride = 4 * ((static_cast<uint64_t>(width) + 31) / 32);
    const uint64_t offset = ReadU32(data, 10);
    if (offset + stride * static_cast<uint64_t>(height) > size) return refuse();
    // The palette follows the info header, whose size stands at offset 14 (40 in most files: offset 54).
    const uint64_t palette = 14 + static_cast<uint64_t>(ReadU32(data, 14));
    if (palette < 54 || palette + 4 > size) return refuse();

    // Bit 1 means "set" when the first palette colour is black, bit 0 otherwise.
    const bool setBit = ReadU32(data, static_cast<std::size_t>(palette)) == 0;
    std::vector<uint8_t> bits(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* line = data + offset + stride * static_cast<uint64_t>(height - 1 - row); // bottom up
        for (int32_t x = 0; x < width; ++x) {
            const bool bit = (line[x / 8] >> (7 - x % 8)) & 1;
            bits[static_cast<std::size_t>(row) * width + x] = bit == setBit ? 1 : 0;
        }
    }
    mWidth = width;
    mHeight = height;
    mBits = std::move(bits);
    return true;
}

bool Region::Contains(int32_t x, int32_t y) const
{
    if (mBits.empty() || x < 0 || y < 0 || x >= mWidth || y >= mHeight) return false;
    return mBits[static_cast<std::size_t>(y) * mWidth + x] != 0;
}

} // namespace Qorv::GUI

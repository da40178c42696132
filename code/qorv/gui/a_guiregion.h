#pragma once
// A bitmap-shaped hit area: one flag per pixel, read from a Windows bitmap of one bit per pixel.
// Widgets stretch it over their rectangle (Widget::IsPointInside). Regions are named in a layout's
// region list and owned by the GUI server.
//
// load reads a game file: any bytes are safe. Main thread only.
#include "qorv/filesystem/a_path.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Qorv::GUI {

class Region {
public:
    // Larger bitmaps are refused (a region covers at most a screen).
    static constexpr int32_t kMaxSide = 4096;

    Region() = default;
    virtual ~Region() = default;
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    // Fills the region from a 1-bit bitmap file. A file that cannot be read or is not a valid bottom-up
    // 1-bit bitmap is logged and leaves the region as it was; false then.
    bool load(const aFileSystem::aPath& path);
    // The same from bytes in memory; `name` is the file shown in the log line.
    bool LoadFromMemory(const uint8_t* data, std::size_t size, const std::wstring& name);

    // True when loaded, inside and set; every other point (negative ones too) is outside.
    bool Contains(int32_t x, int32_t y) const;
    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }

private:
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::vector<uint8_t> mBits; // one byte per pixel, top row first
};

} // namespace Qorv::GUI

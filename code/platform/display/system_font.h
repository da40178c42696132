#pragma once
// A font of the system (FreeType, found by fontconfig: "Arial" resolves to a metric-compatible face
// such as Liberation Sans), drawn through the render device's sprite path from a glyph atlas.
// Main thread for drawing; the atlas keeps a CPU copy, so a device reset needs no remake.
#include "platform/display/render_device.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Qorv::Platform {

class SystemFont {
public:
    SystemFont();
    ~SystemFont();
    SystemFont(const SystemFont&) = delete;
    SystemFont& operator=(const SystemFont&) = delete;

    // Height as a logical font gives it: negative = character height in pixels, positive = cell height
    // (character height plus internal leading), 0 = 16. Weight 700 and more is bold.
    bool Create(const std::wstring& face, int32_t height, int32_t weight, bool italic);
    void Release();
    bool IsCreated() const;
    // The font file that was chosen (UTF-8), empty before Create.
    const std::string& FilePath() const { return mFile; }

    // Size of the text on one line, in pixels (width of the advances, line height).
    Point Measure(const std::wstring& text);
    // Draws the text left and top aligned in the rectangle, clipped to it, tinted with the ARGB colour,
    // alpha blended. The device's render state is the same afterwards. Returns the text height drawn.
    int32_t DrawText(RenderDevice& device, const std::wstring& text, const Rect& rect, uint32_t argb);

    struct Impl;

private:
    std::unique_ptr<Impl> mImpl;
    std::string mFile;
};

} // namespace Qorv::Platform

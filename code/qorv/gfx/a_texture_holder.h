#pragma once
// The texture behind one or more images. Images that are copies of each other share one holder, so a
// picture exists once however often it is drawn. The texture keeps a CPU copy of its pixels: it may be
// made on a loading thread and survives a device reset; its GL picture is made on the main thread at
// first use.
#include "qorv/filesystem/a_path.h"

#include "platform/display/render_device.h"

#include <cstdint>
#include <memory>

namespace Qorv {

namespace aFileSystem {
class aMemFile;
}

struct aTextureInfo {
    std::unique_ptr<Platform::Texture> texture; // null when there is none
    uint16_t width = 0;                         // image size in pixels
    uint16_t height = 0;
    uint16_t textureWidth = 0;                  // texture size (the image fills its top-left corner)
    uint16_t textureHeight = 0;
};

class aTextureHolder {
public:
    static constexpr int32_t kDefaultFormat = Platform::FORMAT_A8R8G8B8;

    aTextureHolder() = default;
    ~aTextureHolder() { ReleaseTextures(); }
    aTextureHolder(const aTextureHolder&) = delete;
    aTextureHolder& operator=(const aTextureHolder&) = delete;

    // Makes the texture from the file in memory (PNG, JNG, JPEG, BMP, TGA, DDS) in the current format, or,
    // for a memory file without a path (whatever bytes it holds), an empty A8R8G8B8 texture of the
    // requested size. Logs and returns false when no texture could be made.
    bool CreateTexture(const aFileSystem::aMemFile& data, int32_t format16, int32_t format32);
    // Makes the texture again from the path (or empty at the requested size), unless it was created empty.
    bool Restore();
    void ReleaseTextures();

    // Format32 when the graphics server runs in 32-bit colour, else Format16; 0 without a server.
    int32_t GetCurrentFormat() const;
    bool HasTexture() const { return mInfo.texture != nullptr; }

    aTextureInfo mInfo;
    int32_t mFormat16 = kDefaultFormat;
    int32_t mFormat32 = kDefaultFormat;
    aFileSystem::aPath mPath;
    uint32_t mRequestedWidth = 0;
    uint32_t mRequestedHeight = 0;
    bool mCreatedEmpty = false;
};

} // namespace Qorv

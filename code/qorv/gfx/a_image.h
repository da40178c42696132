#pragma once
// The "Image" kind: a texture made from a PNG, JNG, JPEG, BMP, TGA or DDS file, or an empty texture that
// code fills pixel by pixel. aImage::Draw is the one operation that puts a picture on the screen.
// Copies of an image share one texture (aTextureHolder).
//
// Load may run on a loading thread (it decodes into memory only); everything else runs on the main
// thread.
#include "qorv/gfx/a_texture_holder.h"
#include "qorv/resources_manager/a_resource.h"
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Qorv {

class aImage : public aResource {
public:
    // Mirror flags of Draw and GetPixel.
    enum : uint32_t { MIRROR_VERTICAL = 1, MIRROR_HORIZONTAL = 2 };

    // A locked rectangle of A8R8G8B8 pixels; x and y are relative to the rectangle's top-left corner.
    struct LockInfo {
        uint32_t* data = nullptr;
        int32_t pitch = 0; // in pixels
        aShortRect rect;

        // Both throw (hard assertion) for a pixel outside the rectangle.
        uint32_t GetColorAt(uint32_t x, uint32_t y) const;
        void SetColorAt(uint32_t x, uint32_t y, uint32_t color);
    };

    aImage();
    // An empty A8R8G8B8 image of that size.
    aImage(uint32_t width, uint32_t height);
    // Shares the other image's texture.
    aImage(const aImage& other);
    aImage& operator=(const aImage& other);
    ~aImage() override;

    const wchar_t* GetTypeName() const override { return ResKind::Image; }
    const wchar_t* GetFileMask() const override { return L"*.png|*.jng|*.jpg|*.bmp|*.tga|*.dds"; }
    uint32_t GetAvgCreationSpeed(const std::wstring& extension) const override;
    // Properties "Format16" and "Format32" pick the texture formats. False (logged) when the picture
    // cannot be decoded; the image then has no texture.
    bool Load(aFileSystem::aMemFile& data, const std::wstring& group, const aResPropertyList* properties,
              const std::wstring* argument) override;

    // Image size in pixels; 0 before any texture exists.
    uint16_t GetWidth() const;
    uint16_t GetHeight() const;

    // Makes the image an empty (transparent black) A8R8G8B8 texture of that size.
    void Create(uint32_t width, uint32_t height);
    // An image outside the resource manager from the first file in the folder named `name` with one of
    // the kind's extensions; null when there is none or it does not load.
    static std::unique_ptr<aImage> CreateFromFile(const aFileSystem::aPath& folder, const std::wstring& name);

    // Pixel access to A8R8G8B8 images (null rectangle: the whole image). unlock only after a
    // successful lock.
    bool lock(LockInfo& info, const aShortRect* rect = nullptr, bool readOnly = false);
    void unlock();
    // One pixel as A8R8G8B8 (mirror flags as in Draw); 0 outside the image or without texture.
    uint32_t GetPixel(int32_t x, int32_t y, uint32_t flags = 0) const;

    // The one image draw: position, source rectangle (null: whole image), ARGB colour, scale (null: 1 x 1),
    // angle in radians (clockwise on screen), rotation centre in unscaled pixels of the rectangle (null:
    // its middle), mirror flags.
    void Draw(float x, float y, const aShortRect* source = nullptr, uint32_t color = 0xFFFFFFFF,
              const aVector2* scale = nullptr, float angle = 0.0f, const aVector2* centre = nullptr,
              uint32_t flags = 0) const;
    void Draw(const aVector2& position, const aShortRect* source = nullptr, uint32_t color = 0xFFFFFFFF,
              const aVector2* scale = nullptr, float angle = 0.0f, const aVector2* centre = nullptr,
              uint32_t flags = 0) const
    {
        Draw(position.x, position.y, source, color, scale, angle, centre, flags);
    }
    void DrawAt(int16_t x, int16_t y, const aShortRect* source = nullptr, uint32_t color = 0xFFFFFFFF,
                const aVector2* scale = nullptr, float angle = 0.0f, const aVector2* centre = nullptr,
                uint32_t flags = 0) const
    {
        Draw(static_cast<float>(x), static_cast<float>(y), source, color, scale, angle, centre, flags);
    }

    // The texture (null when there is none) and the shared holder.
    Platform::Texture* GetTexture() const;
    // The texture's sizes; null while the holder has no texture.
    const aTextureInfo* GetTextureInfo() const
    {
        return mHolder && mHolder->HasTexture() ? &mHolder->mInfo : nullptr;
    }
    const std::shared_ptr<aTextureHolder>& GetHolder() const { return mHolder; }

    // "1555", "4444", "0565", "8888", "0888", "DXT1" to "DXT5" (exact); false for any other word.
    static bool FormatFromWord(const std::wstring& word, int32_t& format);

private:
    void ReleaseHolder();
    void DetachHolder();

    std::shared_ptr<aTextureHolder> mHolder; // never null after construction
};

// The "Image" resource of that name in the group, or null (the manager logs a missing one).
aImage* GetImageResource(const std::wstring& name, const std::wstring& group);

class aGraphServer;

// One sprite draw of a texture's rectangle at (x, y); `centre` is in unscaled pixels of the rectangle and
// is scaled here. Images and render surfaces both draw through it.
void DrawTextureRect(aGraphServer& server, Platform::Texture* texture, const aShortRect& rect, float x, float y,
                     uint32_t color, const aVector2& scale, float angle, const aVector2& centre);

} // namespace Qorv

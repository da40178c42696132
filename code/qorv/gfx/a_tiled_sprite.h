#pragma once
// Fills a rectangle of the screen with copies of one image rectangle at a zoom factor and scrolls the
// pattern continuously (water, clouds, conveyor belts).
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"

#include <cstdint>

namespace Qorv {

class aImage;
namespace aSerialize {
class aSerializeUnit;
}

class aTiledSprite {
public:
    aTiledSprite() = default;

    // Source rectangle null: the whole image. Zoom null: unchanged. The drawn size is not touched.
    void SetImage(aImage* image, const aShortRect* sourceRect = nullptr, const aVector2* zoom = nullptr);
    void SetSize(uint16_t width, uint16_t height);
    // Negative values raise a soft assertion and become 0; a value that is not a number is a hard
    // assertion.
    void SetTextureZoom(const aVector2& zoom);
    void SetAutoScrollSpeed(float xSpeed, float ySpeed);
    // Wraps the position into one tile; a negative position counts back from the tile's end.
    void SetScrollPosition(float x, float y);
    void Update(float dt);
    void Draw(const aVector2& position, uint32_t colour = 0xFFFFFFFF, const aVector2* scale = nullptr,
              float angle = 0.0f, const aVector2* centre = nullptr) const;
    // Zoom, size, speed, scroll and the two flags (the image and source rectangle are the owner's).
    void Serialize(aSerialize::aSerializeUnit& unit);

    bool IsValid() const;
    float GetTileWidth() const;
    float GetTileHeight() const;
    const aVector2& GetScroll() const { return mScroll; }
    const aVector2& GetZoom() const { return mZoom; }
    const aVector2& GetScrollSpeed() const { return mScrollSpeed; }
    const aShortRect& GetSourceRect() const { return mSourceRect; }
    uint16_t GetWidth() const { return mWidth; }
    uint16_t GetHeight() const { return mHeight; }

    // Neighbouring tiles share one texel column and row, to hide seams.
    bool mPixelOverlapped = false;
    // Tiles drawn at whole pixels.
    bool mPixelSnap = false;

private:
    aImage* mImage = nullptr; // not owned
    aShortRect mSourceRect;
    aVector2 mZoom{1.0f, 1.0f};
    uint16_t mWidth = 0;
    uint16_t mHeight = 0;
    aVector2 mScrollSpeed;
    aVector2 mScroll;
};

} // namespace Qorv

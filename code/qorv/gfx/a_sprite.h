#pragma once
// A list of frames, each a rectangle of an image, with one current frame that can be drawn. Copies of
// a sprite share one frame list.
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Qorv {

class aImage;

class aSprite {
public:
    // The most frames a sprite holds (the frame index is 16-bit).
    static constexpr std::size_t kMaxFrames = 65535;

    struct Frame {
        int16_t hold = 1; // ticks the frame stays when it is reached by stepping
        aShortRect rect;
        uint8_t hidden = 0;
        std::unique_ptr<aImage> image; // own copy, sharing the given image's texture; null without one

        Frame() = default;
        Frame(int16_t frameHold, const aImage* source, const aShortRect& frameRect);
        Frame(const Frame& other);
        Frame& operator=(const Frame& other);
        Frame(Frame&&) noexcept;
        Frame& operator=(Frame&&) noexcept;
        ~Frame();
    };
    using FrameList = std::vector<Frame>;

    aSprite();
    aSprite(const aSprite&) = default;
    aSprite& operator=(const aSprite&) = default;
    virtual ~aSprite();

    // Removes all frames (a shared list is left to its other holders). The position stays.
    void ClearFrames();
    // Appends a visible frame with a copy of the image (or none) and rewinds to frame 0. Refused (logged)
    // past kMaxFrames frames.
    void AddFrame(int16_t hold, const aImage* image, const aShortRect& rect);
    // Clears the frames and, with an image, cuts count frames of w x h row by row, left to right, from
    // the region (null: the whole image width from 0, 0); only the region's x, y and width are used.
    // A frame width of 0 or wider than the region is refused with a log line.
    void AddFramesFromStrip(const aImage* image, const aShortRect* region, uint16_t w, uint16_t h, int count);
    // Out-of-range indices are ignored; a hold of 0 takes the frame's own hold.
    void SetFrame(uint16_t index, int16_t hold = 0);
    // One tick forwards / backwards (wrapping); true when the frame changed.
    bool NextFrame();
    bool PrevFrame();

    bool IsFirstFrame() const { return mCurrentFrame == 0; }
    bool IsLastFrame() const;
    int16_t GetHoldCount() const { return mHoldCount; }
    uint16_t GetCurrentFrame() const { return mCurrentFrame; }
    std::size_t GetFrameCount() const { return mFrames->size(); }
    const Frame* GetFrame(std::size_t index) const;
    uint16_t GetFrameWidth() const;
    uint16_t GetFrameHeight() const;

    // Draws the current frame (when there is one with an image and it is not hidden) through aImage::Draw.
    void Draw(const aVector2& position, uint32_t colour = 0xFFFFFFFF, const aVector2* scale = nullptr,
              float angle = 0.0f, const aVector2* centre = nullptr, int flags = 0) const;

protected:
    std::shared_ptr<FrameList> mFrames;
    uint16_t mCurrentFrame = 0;
    int16_t mHoldCount = 0;
};

} // namespace Qorv

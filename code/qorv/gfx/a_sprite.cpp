/*
 * Keeps a list of image rectangles and steps through them by ticks. AddFrame and
 * AddFramesFromStrip fill the list, NextFrame and PrevFrame count the current frame's hold down
 * and then move on, and Draw paints the frame at the current index. The list is shared among
 * copies of a sprite, while the index and the hold count belong to each copy, so a frame added
 * through one shows up in the others.
 */
#include "qorv/gfx/a_sprite.h"

#include "qorv/gfx/a_image.h"
#include "qorv/log/a_log.h"

namespace Qorv {

aSprite::Frame::Frame(int16_t frameHold, const aImage* source, const aShortRect& frameRect)
    : hold(frameHold), rect(frameRect), image(source ? std::make_unique<aImage>(*source) : nullptr)
{
}

// A unique_ptr cannot be copied, so the image is duplicated by hand; a frame without one stays
// without.
aSprite::Frame::Frame(const Frame& other)
    : hold(other.hold), rect(other.rect), hidden(other.hidden),
      image(other.image ? std::make_unique<aImage>(*other.image) : nullptr)
{
}

aSprite::Frame& aSprite::Frame::operator=(const Frame& other)
{
    if (this != &other) {
        hold = other.hold;
        rect = other.rect;
        hidden = other.hidden;
        image = other.image ? std::make_unique<aImage>(*other.image) : nullptr;
    }
    return *this;
}

// Defaulted here and not in the header, where aImage is incomplete and unique_ptr could not
// destroy it.
aSprite::Frame::Frame(Frame&&) noexcept = default;
aSprite::Frame& aSprite::Frame::operator=(Frame&&) noexcept = default;
aSprite::Frame::~Frame() = default;

// The list exists from the start, so the other methods use mFrames without a null test.
aSprite::aSprite() : mFrames(std::make_shared<FrameList>()) {}

aSprite::~aSprite() = default;

void aSprite::ClearFrames()
{
    // The index is left alone; while the list is empty GetFrame answers null for it.
    if (mFrames.use_count() == 1)
        mFrames->clear();
    else
        mFrames = std::make_shared<FrameList>();
}

void aSprite::AddFrame(int16_t hold, const aImage* image, const aShortRect& rect)
{
    if (mFrames->size() >= kMaxFrames) {
        Log::LogError(L"Qorv::aSprite::AddFrame(). Too many frames.");
        return;
    }
    mFrames->emplace_back(hold, image, rect);
    mCurrentFrame = 0;
    mHoldCount = mFrames->front().hold;
}

void aSprite::AddFramesFromStrip(const aImage* image, const aShortRect* region, uint16_t w, uint16_t h, int count)
{
    ClearFrames();
    if (!image)
        return;
    aShortRect area;
    if (region)
        area = *region;
    else
        RectSet(area, 0, 0, image->GetWidth(), 0);
    // Whole columns only: a width of 100 with w 32 gives 3, so frame 4 lands in column 1 of row 1,
    // both counted from 0.
    const int columns = w ? area.width / w : 0;
    if (columns == 0) {
        Log::LogError(L"Qorv::aSprite::AddFramesFromStrip(). Frame width " + std::to_wstring(w) +
                      L" does not fit the strip width " + std::to_wstring(area.width) + L".");
        return;
    }
    for (int i = 0; i < count; ++i) {
        aShortRect rect;
        RectSet(rect, static_cast<int16_t>(area.x + w * (i % columns)), static_cast<int16_t>(area.y + h * (i / columns)),
                w, h);
        // AddFrame reports nothing, so an unchanged count is how a refusal is noticed.
        const std::size_t before = mFrames->size();
        AddFrame(1, image, rect);
        if (mFrames->size() == before)
            return; // the list is full (logged once)
    }
}

void aSprite::SetFrame(uint16_t index, int16_t hold)
{
    if (index >= mFrames->size())
        return;
    mCurrentFrame = index;
    mHoldCount = hold != 0 ? hold : (*mFrames)[index].hold;
}

bool aSprite::NextFrame()
{
    if (mFrames->empty())
        return false;
    // A hold of 3 answers false twice and changes the frame on the third tick; a hold of 0 changes
    // it on the next tick.
    if (mHoldCount != 0 && --mHoldCount != 0)
        return false;
    mCurrentFrame = static_cast<uint16_t>(static_cast<std::size_t>(mCurrentFrame) + 1 >= mFrames->size() ? 0 : mCurrentFrame + 1);
    mHoldCount = (*mFrames)[mCurrentFrame].hold;
    return true;
}

bool aSprite::PrevFrame()
{
    if (mFrames->empty())
        return false;
    if (mHoldCount != 0 && --mHoldCount != 0)
        return false;
    // Frame 0 wraps to the last one, and so does an index beyond the end.
    mCurrentFrame = static_cast<uint16_t>(mCurrentFrame == 0 || mCurrentFrame > mFrames->size() ? mFrames->size() - 1
                                                                                                : mCurrentFrame - 1);
    mHoldCount = (*mFrames)[mCurrentFrame].hold;
    return true;
}

bool aSprite::IsLastFrame() const
{
    // The first test keeps size() - 1 from wrapping around on an empty list.
    return !mFrames->empty() && mCurrentFrame == mFrames->size() - 1;
}

const aSprite::Frame* aSprite::GetFrame(std::size_t index) const
{
    return index < mFrames->size() ? &(*mFrames)[index] : nullptr;
}

uint16_t aSprite::GetFrameWidth() const
{
    const Frame* frame = GetFrame(mCurrentFrame);
    return frame ? frame->rect.width : 0;
}

uint16_t aSprite::GetFrameHeight() const
{
    const Frame* frame = GetFrame(mCurrentFrame);
    return frame ? frame->rect.height : 0;
}

void aSprite::Draw(const aVector2& position, uint32_t colour, const aVector2* scale, float angle,
                   const aVector2* centre, int flags) const
{
    const Frame* frame = GetFrame(mCurrentFrame);
    // A frame added without an image has nothing to draw.
    if (!frame || frame->hidden || !frame->image)
        return;
    frame->image->Draw(position, &frame->rect, colour, scale, angle, centre, static_cast<uint32_t>(flags));
}

} // namespace Qorv

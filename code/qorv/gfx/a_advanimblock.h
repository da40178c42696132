#pragma once
// One named block of an advanced animation: frames cut from texture images, each with a display offset
// inside the animation's box, and the state of playing them with a play-list entry's parameters.
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Qorv {
class aImage;
class aAdvAnim;
namespace aFileSystem {
class aOptionsFile;
}
} // namespace Qorv

namespace Qorv::advAnim {

// How many whole spans fit into time; 0 when the count is not exact in a double (or either is not a
// finite number above 0), so the caller steps instead.
uint64_t WholeSpans(double time, double span);

// One key of the "_Play_" section; the last four fields are the parameters a block starts with.
struct PlayEntry {
    std::wstring blockName;
    uint32_t fps = 30;
    uint32_t nLoops = 1; // 0: endless
    uint8_t reverse = 0;
    uint8_t pingPong = 0;
};

class aAdvAnimBlock {
public:
    struct Frame {
        aImage* texture = nullptr; // the image resource; not owned, null when it was missing
        aShortRect rect;           // source rectangle in the texture
        int32_t dispX = 0;         // display offset inside the animation's box
        int32_t dispY = 0;
    };

    aAdvAnimBlock() = default;
    virtual ~aAdvAnimBlock() = default;

    // Reads the keys of the options file's current section ("Texture", "AutoFrames", "Frame",
    // "FramesSequence"); textures are "Image" resources of the group.
    void Load(aAdvAnim* mainAnimClass, aFileSystem::aOptionsFile& file, const std::wstring& group);
    void AddFrame(aImage* texture, const aShortRect& rect, int32_t dispX, int32_t dispY);
    // The most frames AddAutoFrames lets a block hold (frames of no size are bounded by the count alone).
    static constexpr std::size_t kMaxFrames = 1u << 18;

    // count frames of the animation's Width x Height, row by row from the top left, with a one-pixel
    // gap when indent is set (with Width or Height 0, frames of no size). False when the texture is
    // smaller than a frame, the rows run out or the block would pass kMaxFrames (logged).
    bool AddAutoFrames(aImage* texture, uint32_t count, bool indent);
    // The frames in the sequence's order (indices out of range skipped, repeats allowed).
    void SortFrames(const std::vector<int32_t>& framesSequence);

    void Start(const PlayEntry& parameters, float speed, bool reversed);
    // One frame step at most; the seconds of dt left over.
    float Advance(float dt);
    // At the start of a loop with time in dt for more than two whole loops: plays all of them but the last
    // at once as stepping would (loop index, ping-pong turns, endless loops counted), never the block's
    // last loop, and takes their time from dt. The number of loops played.
    uint64_t SkipWholeLoops(float& dt);
    bool SetLocalFrame(uint32_t position);
    void SetReversed(bool reversed);
    void SetSpeed(float speed) { mSpeed = speed; }
    uint32_t GetFrameNumber() const;
    // nLoops x frames, or 0xFFFFFFFF for an endless entry.
    uint32_t GetFrameCount(const PlayEntry& parameters) const;
    bool GetFrameRect(aShortRect& out, int flags) const;
    void Draw(const aVector2& position, uint32_t colour, const aVector2* scale, float angle, const aVector2* centre,
              int flags) const;
    // The ARGB pixel of the shown frame under (x, y) in the animation's box; 0 outside it. A mirrored
    // read counts from the frame's far edge (w minus the column, not w - 1 minus it).
    uint32_t HitTest(int x, int y, int flags) const;

    bool IsPlaying() const { return mPlaying; }
    // Plays a frame that time never ends: a frame rate of 0, or a speed that is not a finite number above 0.
    bool IsStuck() const;
    // Loops of an endless entry that have ended since the block was made (counts on, wraps).
    uint32_t GetEndlessLoopsEnded() const { return mEndlessLoopsEnded; }
    uint32_t GetFrameIndex() const { return mFrameIndex; }
    uint32_t GetLoopIndex() const { return mLoopIndex; }
    bool IsBackwards() const { return mBackwards; }
    const std::vector<Frame>& GetFrames() const { return mFrames; }
    void SetMainAnim(aAdvAnim* anim) { mMainAnim = anim; }

private:
    // Loop k runs backwards when reverse differs from (pingPong and k odd).
    bool LoopRunsBackwards(uint32_t loop) const { return (mReverse != 0) != (mPingPong && (loop & 1)); }
    void RestartLoop();
    bool AtLoopStart() const;
    int32_t BoxWidth() const;
    int32_t BoxHeight() const;

    std::vector<Frame> mFrames;
    aAdvAnim* mMainAnim = nullptr;
    uint32_t mFps = 30;
    uint32_t mNLoops = 1;
    uint8_t mReverse = 0;
    uint8_t mPingPong = 0;
    float mSpeed = 1.0f;
    bool mReversedDir = false;
    bool mPlaying = false;
    bool mBackwards = false;
    uint32_t mFrameIndex = 0;
    float mTime = 0.0f;
    float mFrameDuration = 1.0f / 30.0f;
    uint32_t mLoopIndex = 0;
    uint32_t mEndlessLoopsEnded = 0;
};

} // namespace Qorv::advAnim

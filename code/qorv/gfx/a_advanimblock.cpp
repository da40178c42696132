/*
 * Builds one block's frame list from an options-file section, then steps through it in time, draws
 * it and answers pixel queries. Load fills the list through AddFrame and AddAutoFrames and may
 * reorder it with SortFrames, while box sizes are read live from the owning animation. Start picks
 * direction, loop and frame; SkipWholeLoops and Advance then turn seconds into frame steps and
 * hand back the time they did not use. Two directions combine in mBackwards: the one a loop has by
 * its entry and the reversal of the whole pass. Drawing and hit tests only read the current frame.
 */
#include "qorv/gfx/a_advanimblock.h"

#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_advanim.h"
#include "qorv/gfx/a_comma_list.h"
#include "qorv/gfx/a_image.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_text_utils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Qorv::advAnim {

namespace {

constexpr char kFile[] = "gfx/a_advanimblock.cpp";

// The cast relies on asking for the Image kind. Without a resource manager the result is null,
// which the frames keep and Draw and HitTest check for.
aImage* FindTexture(const std::wstring& name, const std::wstring& group)
{
    aResManager* manager = aResManager::GetSingletonPtr();
    if (!manager)
        return nullptr;
    return static_cast<aImage*>(manager->GetResource(name, group, ResKind::Image, true));
}

} // namespace

uint64_t WholeSpans(double time, double span)
{
    // The comparisons are negated so that a NaN fails them too and gives 0.
    if (!(span > 0.0) || !std::isfinite(span) || !(time >= span) || !std::isfinite(time))
        return 0;
    // From 2 to the power 52 up, doubles have no fractional digits left, so such a count is
    // refused. For example, time 1.75 and span 0.5 give 3.
    const double whole = std::floor(time / span);
    return whole < 0x1p52 ? static_cast<uint64_t>(whole) : 0;
}

int32_t aAdvAnimBlock::BoxWidth() const
{
    return mMainAnim ? mMainAnim->GetWidth() : 0;
}

int32_t aAdvAnimBlock::BoxHeight() const
{
    return mMainAnim ? mMainAnim->GetHeight() : 0;
}

void aAdvAnimBlock::Load(aAdvAnim* mainAnimClass, aFileSystem::aOptionsFile& file, const std::wstring& group)
{
    if (!mainAnimClass)
        Log::SoftAssertFailed("Qorv::advAnim::aAdvAnimBlock::Load", "mainAnimClass", kFile, 25);
    // Must be set before the keys are read, because AddAutoFrames takes the frame size from this
    // animation. Its width, height and pixel indent must therefore already hold their final
    // values.
    mMainAnim = mainAnimClass;
    aImage* texture = nullptr;
    std::vector<int32_t> sequence;
    // Key order matters: a Texture key applies to the AutoFrames and Frame keys after it, until
    // the next Texture key. Frames are appended to those the block already has.
    for (bool more = file.FirstKey(); more && !file.IsKeysEnd(); more = file.NextKey()) {
        const std::wstring key = file.GetCurrentKeyName();
        const std::wstring value = file.GetCurrentKeyValue();
        if (key == L"Texture") {
            texture = FindTexture(value, group);
        } else if (key == L"AutoFrames") {
            AddAutoFrames(texture, static_cast<uint32_t>(ToInt(value)), mMainAnim && mMainAnim->GetPixelIndent());
        } else if (key == L"Frame") {
            aTextSplitter splitter(L"(", L")", L"=");
            splitter.Split(value);
            if (splitter.IsPlainText())
                continue;
            aShortRect rect;
            int32_t dispX = 0;
            int32_t dispY = 0;
            for (const auto& segment : splitter.GetSegments()) {
                if (segment.outside)
                    continue;
                const std::wstring name = splitter.GetTextBeforeSeparator(segment.text);
                if (name == L"Rect")
                    ReadRect(splitter.GetTextAfterSeparator(segment.text), rect);
                else if (name == L"Disp")
                    ReadPoint(splitter.GetTextAfterSeparator(segment.text), dispX, dispY);
            }
            AddFrame(texture, rect, dispX, dispY);
        } else if (key == L"FramesSequence") {
            sequence.clear();
            ReadCommaListKeyIfExist(file, L"FramesSequence", sequence, L", ");
        }
    }
    // Applied after all keys, so the indices refer to the complete frame list wherever the
    // sequence stands in the section.
    if (!sequence.empty())
        SortFrames(sequence);
}

void aAdvAnimBlock::AddFrame(aImage* texture, const aShortRect& rect, int32_t dispX, int32_t dispY)
{
    if (!texture)
        Log::SoftAssertFailed("Qorv::advAnim::aAdvAnimBlock::AddFrame", "texture", kFile, 348);
    mFrames.push_back({texture, rect, dispX, dispY});
}

// Frames added before a false return stay in the block.
bool aAdvAnimBlock::AddAutoFrames(aImage* texture, uint32_t count, bool indent)
{
    if (!texture)
        Log::SoftAssertFailed("Qorv::advAnim::aAdvAnimBlock::AddAutoFrames", "texture", kFile, 358);
    if (count == 0)
        return false;
    const int32_t width = BoxWidth();
    const int32_t height = BoxHeight();
    const int32_t imageWidth = texture ? texture->GetWidth() : 0;
    const int32_t imageHeight = texture ? texture->GetHeight() : 0;
    if (imageWidth < width || imageHeight < height)
        return false;
    const int32_t gap = indent ? 1 : 0;
    int32_t x = 0;
    int32_t y = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // Frames of no size never leave the first row, so only the count ends them: a block stops
        // growing at kMaxFrames rather than exhausting memory.
        if (mFrames.size() >= kMaxFrames) {
            Log::LogError(L"Qorv::advAnim::aAdvAnimBlock::AddAutoFrames(). A block holds at most " +
                          std::to_wstring(kMaxFrames) + L" frames; the others are not added.");
            return false;
        }
        aShortRect rect;
        RectSet(rect, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(width),
                static_cast<uint16_t>(height));
        AddFrame(texture, rect, 0, 0);
        // Moves right while another column starts inside the image, otherwise to the next row.
        // With frames 32 wide, no gap and an image 64 wide, x takes 0 and 32; then 32 + 32 is not
        // below 64 and a new row begins.
        if (x + width + gap < imageWidth) {
            x += width + gap;
        } else {
            if (y + height + gap >= imageHeight)
                return false;
            y += height + gap;
            x = 0;
        }
    }
    return true;
}

void aAdvAnimBlock::SortFrames(const std::vector<int32_t>& framesSequence)
{
    if (framesSequence.empty())
        Log::SoftAssertFailed("Qorv::advAnim::aAdvAnimBlock::SortFrames", "framesSequence.size()", kFile, 402);
    // The list is rebuilt from this copy, since an index may be used several times or point back.
    // Frames A, B, C with the sequence 2, 0, 2, 7 become C, A, C.
    const std::vector<Frame> frames = mFrames;
    mFrames.clear();
    for (const int32_t index : framesSequence)
        if (index >= 0 && index < static_cast<int32_t>(frames.size()))
            mFrames.push_back(frames[static_cast<std::size_t>(index)]);
}

// Needs at least one frame, as the size minus one would wrap otherwise. mTime is a position within
// the frame: it climbs from 0 to mFrameDuration when playing forwards and falls back to 0 when
// playing backwards.
void aAdvAnimBlock::RestartLoop()
{
    mFrameIndex = mBackwards ? static_cast<uint32_t>(mFrames.size() - 1) : 0;
    mTime = mBackwards ? mFrameDuration : 0.0f;
}

void aAdvAnimBlock::Start(const PlayEntry& parameters, float speed, bool reversed)
{
    mFps = parameters.fps;
    mNLoops = parameters.nLoops;
    mReverse = parameters.reverse;
    mPingPong = parameters.pingPong;
    mSpeed = speed;
    mReversedDir = reversed;
    // 0 frames per second: a frame lasts for ever, so the block holds its frame.
    mFrameDuration = mFps ? 1.0f / static_cast<float>(mFps) : std::numeric_limits<float>::infinity();
    // Leaves before RestartLoop, which cannot work on an empty list.
    if (mFrames.empty())
        return;
    mPlaying = true;
    // A reversed pass begins with the last loop and counts down. With two ping-pong loops and no
    // reverse flag, loop 1 normally runs backwards, so the reversed pass starts with loop 1
    // running forwards.
    mLoopIndex = reversed ? mNLoops - 1 : 0;
    mBackwards = LoopRunsBackwards(mLoopIndex) != reversed;
    RestartLoop();
}

// The caller repeats the call with the returned seconds until nothing is left or the block stops
// playing. A stopped block returns dt untouched, so the time can go to whatever plays next.
float aAdvAnimBlock::Advance(float dt)
{
    if (!mPlaying)
        return dt;
    if (mFrames.empty()) { // frames removed by code while playing
        mPlaying = false;
        return dt;
    }
    const float step = dt * mSpeed;
    float left = 0.0f;
    if (!mBackwards) {
        mTime += step;
        if (mTime < mFrameDuration)
            return 0.0f;
        // Time inside the frame is scaled by the speed, so the rest is divided by it to become
        // real seconds again. At 4 fps and speed 2, a dt of 0.25 advances 0.5, passes the 0.25
        // frame and returns 0.125. The equality test also keeps infinity minus infinity from
        // producing NaN.
        left = mTime == mFrameDuration ? 0.0f : (mTime - mFrameDuration) / mSpeed;
        if (mFrameIndex + 1 < mFrames.size()) {
            ++mFrameIndex;
            mTime = 0.0f;
            return left;
        }
    } else {
        mTime -= step;
        if (mTime > 0.0f)
            return 0.0f;
        left = mTime == 0.0f ? 0.0f : std::fabs(mTime) / mSpeed;
        if (mFrameIndex != 0) {
            --mFrameIndex;
            mTime = mFrameDuration;
            return left;
        }
    }
    // Reached only when the loop's final frame has run out. An endless entry leaves mLoopIndex
    // alone and counts in mEndlessLoopsEnded instead.
    if (mNLoops != 0) {
        if (mReversedDir) {
            if (mLoopIndex == 0)
                mPlaying = false;
            else
                --mLoopIndex;
        } else if (mLoopIndex < mNLoops - 1) {
            ++mLoopIndex;
        } else {
            mPlaying = false;
        }
    }
    // The frame index is not reset here, so a finished block goes on showing its final frame.
    if (!mPlaying)
        return left;
    if (mNLoops == 0)
        ++mEndlessLoopsEnded;
    if (mPingPong)
        mBackwards = !mBackwards;
    RestartLoop();
    return left;
}

// Exact float comparison works because RestartLoop assigns these very values.
bool aAdvAnimBlock::AtLoopStart() const
{
    return mBackwards ? mFrameIndex + 1 == mFrames.size() && mTime == mFrameDuration
                      : mFrameIndex == 0 && mTime == 0.0f;
}

// With 2 frames at 4 fps a loop lasts 0.5 seconds. A dt of 1.75 at speed 1 holds three whole
// loops, so two are skipped and dt becomes 0.75. With five loops, starting at loop 0, mLoopIndex
// ends at 2.
uint64_t aAdvAnimBlock::SkipWholeLoops(float& dt)
{
    if (!mPlaying || mFrames.empty() || IsStuck() || !AtLoopStart())
        return 0;
    const double loopTime = static_cast<double>(mFrames.size()) * mFrameDuration;
    const double time = static_cast<double>(dt) * mSpeed;
    uint64_t loops = WholeSpans(time, loopTime);
    if (loops < 2)
        return 0;
    --loops; // the last whole loop and the rest of dt are stepped
    if (mNLoops != 0) {
        // The loops still to come after the current one. Capping at this number leaves the final
        // loop to Advance, which is where the block gets stopped.
        const uint32_t after = mReversedDir ? mLoopIndex : (mLoopIndex < mNLoops ? mNLoops - 1 - mLoopIndex : 0);
        loops = std::min<uint64_t>(loops, after);
        if (loops == 0)
            return 0;
        mLoopIndex = mReversedDir ? mLoopIndex - static_cast<uint32_t>(loops) : mLoopIndex + static_cast<uint32_t>(loops);
    } else {
        mEndlessLoopsEnded += static_cast<uint32_t>(loops);
    }
    // Each loop would turn the direction once, so only an odd number changes it. This must precede
    // RestartLoop, which picks the starting frame from the direction.
    if (mPingPong && (loops & 1))
        mBackwards = !mBackwards;
    RestartLoop();
    dt = static_cast<float>((time - static_cast<double>(loops) * loopTime) / mSpeed);
    return loops;
}

bool aAdvAnimBlock::IsStuck() const
{
    // The condition is written as the negation of a healthy state, so a NaN speed counts as stuck.
    return mPlaying && !mFrames.empty() && !(std::isfinite(mFrameDuration) && mSpeed > 0.0f && std::isfinite(mSpeed));
}

// With 4 frames, loop index 2 and frame index 1, this gives 9 when playing forwards and 10 when
// playing backwards.
uint32_t aAdvAnimBlock::GetFrameNumber() const
{
    const uint32_t count = static_cast<uint32_t>(mFrames.size());
    const uint32_t inLoop = mBackwards ? count - 1 - mFrameIndex : mFrameIndex;
    return count * mLoopIndex + inLoop;
}

uint32_t aAdvAnimBlock::GetFrameCount(const PlayEntry& parameters) const
{
    if (parameters.nLoops == 0)
        return 0xFFFFFFFFu;
    return parameters.nLoops * static_cast<uint32_t>(mFrames.size());
}

// The position counts frames in the order of the forward pass, even while playing reversed. With 4
// frames and three ping-pong loops, position 6 is step 2 of loop 1, which runs backwards, so frame
// index 1 is shown.
bool aAdvAnimBlock::SetLocalFrame(uint32_t position)
{
    const uint64_t count = mFrames.size();
    // The product is 64-bit so that it cannot overflow. It is 0 for an empty list, which rejects
    // every position before the division below.
    if (!mPlaying || mNLoops == 0 || position >= count * mNLoops)
        return false;
    const uint32_t loop = static_cast<uint32_t>(position / count);
    const uint32_t inLoop = static_cast<uint32_t>(position % count);
    const bool loopBackwards = LoopRunsBackwards(loop);
    mLoopIndex = loop;
    mFrameIndex = loopBackwards ? static_cast<uint32_t>(count) - 1 - inLoop : inLoop;
    mBackwards = loopBackwards != mReversedDir;
    mTime = mBackwards ? mFrameDuration : 0.0f;
    return true;
}

void aAdvAnimBlock::SetReversed(bool reversed)
{
    // mTime stays as it is, so a turn in mid-frame retraces the time already shown: 0.1 seconds
    // into a frame, 0.1 seconds remain after the turn.
    if (mPlaying && reversed != mReversedDir)
        mBackwards = !mBackwards;
    mReversedDir = reversed;
}

bool aAdvAnimBlock::GetFrameRect(aShortRect& out, int flags) const
{
    if (mFrameIndex >= mFrames.size())
        return false;
    const Frame& frame = mFrames[mFrameIndex];
    const int32_t w = frame.rect.width;
    const int32_t h = frame.rect.height;
    // Bit 2 mirrors horizontally within the box and bit 1 vertically. In a box 100 wide, a frame
    // 30 wide at offset 10 moves to 100 - 30 - 10 = 60.
    const int32_t x = (flags & 2) ? BoxWidth() - w - frame.dispX : frame.dispX;
    const int32_t y = (flags & 1) ? BoxHeight() - h - frame.dispY : frame.dispY;
    RectSet(out, static_cast<int16_t>(x), static_cast<int16_t>(y), frame.rect.width, frame.rect.height);
    return true;
}

void aAdvAnimBlock::Draw(const aVector2& position, uint32_t colour, const aVector2* scale, float angle,
                         const aVector2* centre, int flags) const
{
    if (mFrameIndex >= mFrames.size() || !mFrames[mFrameIndex].texture)
        return;
    const Frame& frame = mFrames[mFrameIndex];
    aShortRect rect;
    GetFrameRect(rect, flags);
    const aVector2 offset(rect.x, rect.y);
    const aVector2 at = position + (scale ? offset * *scale : offset);
    // Every frame turns about the same point of the animation's box.
    aVector2 turn;
    const aVector2* rotationCentre = centre;
    if (angle != 0.0f) {
        turn = centre ? *centre : aVector2(static_cast<float>(BoxWidth()) * 0.5f, static_cast<float>(BoxHeight()) * 0.5f);
        // The centre is given relative to the box, while the texture is drawn from the frame's
        // corner, so the frame's offset is taken off.
        turn -= offset;
        rotationCentre = &turn;
    }
    frame.texture->Draw(at, &frame.rect, colour, scale, angle, rotationCentre, static_cast<uint32_t>(flags));
}

// Goes from box to frame to texture coordinates. Unmirrored, a frame shown at (10, 5) and cut from
// (64, 0) answers point (12, 6) with texture pixel (66, 1).
uint32_t aAdvAnimBlock::HitTest(int x, int y, int flags) const
{
    aShortRect rect;
    if (!GetFrameRect(rect, flags) || !RectContainsPoint(rect, x, y))
        return 0;
    const Frame& frame = mFrames[mFrameIndex];
    if (!frame.texture)
        return 0;
    // Mirrored reads count from the frame's far edge: the point on the near edge reads one column (row)
    // past the frame, which GetPixel answers with 0 when it lies outside the image.
    int column = x - rect.x;
    if (flags & 2)
        column = rect.width - column;
    int row = y - rect.y;
    if (flags & 1)
        row = rect.y + rect.height - y;
    return frame.texture->GetPixel(frame.rect.x + column, frame.rect.y + row, 0);
}

} // namespace Qorv::advAnim

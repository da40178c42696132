/*
 * Plays an animation made of named blocks of frames, in the order given by a play list, all read
 * from one options file. Load fills the blocks and the list, and Play picks the first entry for
 * the current direction and starts its block. Update then spends the elapsed time on the current
 * block, moves to the next entry when a block ends, and starts another pass or stops when the list
 * ends. The play index, the overall frame number and the current direction are shared by these
 * steps and must change together. Whole loops and passes are skipped at once, so a long delay need
 * not be stepped frame by frame.
 */
#include "qorv/gfx/a_advanim.h"

#include "qorv/filesystem/a_mem_file.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/util/a_text_utils.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Qorv {

namespace {

const bool gAdvAnimRegistered = RegisterResourceKind<aAdvAnim>(ResKind::AdvAnim);

constexpr wchar_t kGeneral[] = L"_General_";
constexpr wchar_t kPlay[] = L"_Play_";

} // namespace

aAdvAnim::aAdvAnim()
{
    (void)gAdvAnimRegistered;
    Reset();
}

aAdvAnim::aAdvAnim(const aAdvAnim& other) : aResource(other)
{
    *this = other;
}

aAdvAnim& aAdvAnim::operator=(const aAdvAnim& other)
{
    if (this == &other)
        return *this;
    aResource::operator=(other);
    mPlaying = other.mPlaying;
    mPaused = other.mPaused;
    mPingPong = other.mPingPong;
    mName = other.mName;
    mSpeed = other.mSpeed;
    mNLoops = other.mNLoops;
    mReverse = other.mReverse;
    mPixelIndent = other.mPixelIndent;
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mShowStoped = other.mShowStoped;
    mTotalFrames = other.mTotalFrames;
    mCurrentFrame = other.mCurrentFrame;
    mPlayIndex = other.mPlayIndex;
    mLoopCount = other.mLoopCount;
    mRunsEnded = other.mRunsEnded;
    mReversedNow = other.mReversedNow;
    mBlocks = other.mBlocks;
    mPlayList = other.mPlayList;
    // Must follow the copy of mBlocks, which brings in blocks that still refer to the other
    // animation.
    RelinkBlocks();
    return *this;
}

void aAdvAnim::RelinkBlocks()
{
    // The copied blocks would otherwise read the box of the animation they were copied from.
    for (auto& entry : mBlocks)
        entry.second.SetMainAnim(this);
}

uint32_t aAdvAnim::GetAvgCreationSpeed(const std::wstring& extension) const
{
    return extension == L"anim" ? 64 : aResource::GetAvgCreationSpeed(extension);
}

// Queues the images named by the Texture keys of all sections, leaving out those the manager
// already has. Fails only when the options file does not load; without a resource manager it
// succeeds and queues nothing.
bool aAdvAnim::AddDependenciesToTask(const aFileSystem::aPath& file, const aFileSystem::aPath& baseFolder,
                                     const std::wstring& group, bool& waitForPrevious)
{
    aFileSystem::aOptionsFile options;
    if (!options.Load(file))
        return false;
    waitForPrevious = true;
    // A set, so a texture shared by several blocks is queued once.
    std::set<std::wstring> textures;
    for (const auto& section : options.GetSections())
        for (const auto& [key, value] : section.GetEntries())
            if (key == L"Texture")
                textures.insert(value);
    aResManager* manager = aResManager::GetSingletonPtr();
    if (!manager)
        return true;
    for (const std::wstring& name : textures)
        if (!manager->GetResource(name, group, ResKind::Image, false))
            manager->AddOneResourceToTask(baseFolder, name, ResKind::Image, group);
    return true;
}

// The play index may stay as it is: with an empty play list GetCurrentBlock gives null for any
// index.
void aAdvAnim::Reset()
{
    mSpeed = 1.0f;
    mNLoops = 1;
    mPaused = false;
    mPlaying = false;
    mTotalFrames = 0;
    mCurrentFrame = 0;
    mLoopCount = 0;
    mName.clear();
    mBlocks.clear();
    mPlayList.clear();
}

// AutoStart goes back to the caller instead of into mPlaying, because Load calls Play afterwards
// and that would overwrite it. NLoops counts passes over the whole list, and 0 repeats it without
// end.
void aAdvAnim::ReadGeneral(aFileSystem::aOptionsFile& file, bool& autoStart)
{
    mWidth = file.GetCurrentInt(L"Width", 0);
    mHeight = file.GetCurrentInt(L"Height", 0);
    mSpeed = file.GetCurrentFloat(L"Speed", 1.0f);
    mReverse = file.GetCurrentBool(L"Reverse", false);
    mPingPong = file.GetCurrentBool(L"PingPong", false);
    mNLoops = file.GetCurrentUInt(L"NLoops", 1);
    mPixelIndent = file.GetCurrentBool(L"PixelIndent", false);
    autoStart = file.GetCurrentBool(L"AutoStart", false);
    mShowStoped = file.GetCurrentBool(L"ShowStoped", true);
}

// Each key names a block and its value holds settings in brackets; the order of the keys is the
// play order. Walk=(Fps=10)(NLoops=2) gives an entry for Walk with fps 10 and nLoops 2, and the
// settings not named keep the defaults of PlayEntry. Text outside the brackets is ignored.
void aAdvAnim::ReadPlayList(aFileSystem::aOptionsFile& file)
{
    for (bool more = file.FirstKey(); more && !file.IsKeysEnd(); more = file.NextKey()) {
        PlayEntry entry;
        entry.blockName = file.GetCurrentKeyName();
        aTextSplitter splitter(L"(", L")", L"=");
        splitter.Split(file.GetCurrentKeyValue());
        for (const auto& segment : splitter.GetSegments()) {
            if (segment.outside)
                continue;
            const std::wstring name = splitter.GetTextBeforeSeparator(segment.text);
            const std::wstring value = splitter.GetTextAfterSeparator(segment.text);
            if (name == L"Fps") {
                // 0 holds the block's frame; a negative text reads as a huge rate, which the update's
                // stall guard keeps from spinning.
                entry.fps = static_cast<uint32_t>(ToInt(value));
            } else if (name == L"NLoops") {
                // 0 repeats the block without end, so the entries after it are not reached by
                // playing. A negative text wraps to a huge count: -1 becomes 4294967295.
                entry.nLoops = static_cast<uint32_t>(ToInt(value));
            } else if (name == L"Reverse") {
                entry.reverse = ToInt(value) != 0;
            } else if (name == L"PingPong") {
                entry.pingPong = ToInt(value) != 0;
            }
        }
        mPlayList.push_back(entry);
    }
}

bool aAdvAnim::Load(aFileSystem::aMemFile& data, const std::wstring& group, const aResPropertyList*,
                    const std::wstring*)
{
    Reset();
    mName = data.GetPath().GetFileTitle();
    aFileSystem::aOptionsFile file;
    file.LoadFromStream(data);
    bool autoStart = false;
    for (file.FirstSection(); !file.IsSectionsEnd(); file.NextSection()) {
        const std::wstring name = file.GetCurrentSectionName();
        if (name == kGeneral)
            ReadGeneral(file, autoStart);
        else if (name == kPlay)
            ReadPlayList(file);
        else
            mBlocks[name].Load(this, file, group);
    }
    // Summed only after all sections are read, since the play list may stand before the blocks it
    // names.
    mTotalFrames = 0;
    for (const PlayEntry& entry : mPlayList) {
        // The lookup creates an empty block for a name that has no section, so each entry of the
        // list has a block to find; such a block has no owner until SetMainAnim is called.
        aAdvAnimBlock& block = mBlocks[entry.blockName];
        block.SetMainAnim(this);
        mTotalFrames += block.GetFrameCount(entry);
    }
    // Play sets the index, the frame number and the first block, and turns mPlaying on. The flag
    // is therefore set after it, which leaves an animation without AutoStart standing ready at its
    // start.
    Play();
    mPlaying = autoStart;
    mPaused = false;
    return true;
}

// Null when the index lies past the list or the name has no block. Update takes null as the end of
// playing. The pointer refers into mBlocks, so it must not be kept across a Reset.
aAdvAnim::aAdvAnimBlock* aAdvAnim::GetCurrentBlock()
{
    if (mPlayIndex >= mPlayList.size())
        return nullptr;
    const auto found = mBlocks.find(mPlayList[mPlayIndex].blockName);
    return found == mBlocks.end() ? nullptr : &found->second;
}

const aAdvAnim::aAdvAnimBlock* aAdvAnim::GetCurrentBlock() const
{
    return const_cast<aAdvAnim*>(this)->GetCurrentBlock();
}

// Hands the block the speed and direction of this moment, so mPlayIndex and mReversedNow must be
// set before the call.
void aAdvAnim::StartCurrentBlock()
{
    if (aAdvAnimBlock* block = GetCurrentBlock())
        block->Start(mPlayList[mPlayIndex], mSpeed, mReversedNow);
}

// Restarts from the end that the configured direction begins at: with 30 frames in total, frame 0
// going forward or frame 29 in reverse. An empty list changes nothing. The paused flag and the
// count of ended runs are kept.
void aAdvAnim::Play()
{
    if (mPlayList.empty())
        return;
    mReversedNow = mReverse;
    mPlayIndex = mReversedNow ? static_cast<uint32_t>(mPlayList.size() - 1) : 0;
    mCurrentFrame = mReversedNow ? static_cast<int32_t>(mTotalFrames - 1) : 0;
    mLoopCount = 0;
    if (GetCurrentBlock()) {
        StartCurrentBlock();
        mPlaying = true;
    }
}

void aAdvAnim::StepCurrentFrame()
{
    MoveCurrentFrame(1);
    OnFrameChanged();
}

void aAdvAnim::MoveCurrentFrame(uint64_t frames)
{
    // The number wraps like the unsigned counters of an endless play.
    const uint32_t step = static_cast<uint32_t>(frames);
    // Unsigned arithmetic keeps the wrap defined, where signed overflow would not be. In reverse,
    // frame 2 moved by 3 becomes 0xFFFFFFFF and is stored as -1.
    const uint32_t now = static_cast<uint32_t>(mCurrentFrame);
    mCurrentFrame = static_cast<int32_t>(mReversedNow ? now - step : now + step);
}

// Takes whole loops of the current block off dt in one go. Three loops of a four-frame block move
// the frame number by 12, with a single OnFrameChanged call.
void aAdvAnim::SkipWholeLoops(aAdvAnimBlock& block, float& dt)
{
    // The block's counter runs on from earlier calls, so only its growth during this call is added
    // to mRunsEnded.
    const uint32_t endlessLoops = block.GetEndlessLoopsEnded();
    const uint64_t loops = block.SkipWholeLoops(dt);
    if (loops == 0)
        return;
    mRunsEnded += block.GetEndlessLoopsEnded() - endlessLoops;
    // Every step of a loop moves the frame number, but the wrap of an endless one-frame loop.
    const uint64_t frames = block.GetFrames().size();
    const bool endlessOneFrame = mPlayList[mPlayIndex].nLoops == 0 && frames == 1;
    if (!endlessOneFrame) {
        MoveCurrentFrame(loops * frames);
        OnFrameChanged();
    }
}

// The time of one pass over the list at speed 1, or 0 when it has no usable length: a block is
// missing, or one with frames loops endlessly or has fps 0. Ten frames at 20 fps with 3 loops add
// 10 * 3 * 0.05 = 1.5 seconds.
double aAdvAnim::PassTime() const
{
    double time = 0.0;
    for (const PlayEntry& entry : mPlayList) {
        const auto found = mBlocks.find(entry.blockName);
        if (found == mBlocks.end())
            return 0.0;
        const std::size_t frames = found->second.GetFrames().size();
        if (frames == 0)
            continue;
        if (entry.nLoops == 0 || entry.fps == 0)
            return 0.0;
        const float frameTime = 1.0f / static_cast<float>(entry.fps); // as the block starts
        time += static_cast<double>(frames) * entry.nLoops * frameTime;
    }
    return time;
}

// Called when a pass has just ended and the next has not started. With a pass of 1.5 seconds,
// speed 1 and dt 10, six whole spans leave five to skip, and dt becomes 10 - 7.5 = 2.5.
void aAdvAnim::SkipWholePasses(float& dt)
{
    // The comparison is negated so that NaN is turned away too; the speed is a divisor at the end.
    if (!(mSpeed > 0.0f) || !std::isfinite(mSpeed))
        return;
    const double passTime = PassTime();
    const double time = static_cast<double>(dt) * mSpeed;
    uint64_t passes = advAnim::WholeSpans(time, passTime);
    if (passes < 2)
        return;
    --passes; // the last whole pass and the rest of dt are stepped
    if (mNLoops != 0) {
        // Keeps the final pass for stepping, so that Update ends the animation in its usual way.
        // With mNLoops 4 and mLoopCount 1 at most two passes are skipped; the count becomes 3 and
        // the pass that follows is the last. The comparison keeps the unsigned subtraction from
        // wrapping.
        passes = std::min<uint64_t>(passes, mLoopCount < mNLoops ? mNLoops - 1 - mLoopCount : 0);
        if (passes == 0)
            return;
    } else {
        mRunsEnded += static_cast<uint32_t>(passes);
    }
    mLoopCount += static_cast<uint32_t>(passes);
    // Each pass turns the direction once, so only an odd number of skipped passes leaves it
    // changed.
    if (mPingPong && (passes & 1))
        mReversedNow = !mReversedNow;
    mCurrentFrame = mReversedNow ? static_cast<int32_t>(mTotalFrames - 1) : 0;
    mPlayIndex = mReversedNow ? static_cast<uint32_t>(mPlayList.size() - 1) : 0;
    // Called once for all the skipped passes together.
    OnFinished();
    dt = static_cast<float>((time - static_cast<double>(passes) * passTime) / mSpeed);
}

bool aAdvAnim::HasFramesToPlay() const
{
    for (const PlayEntry& entry : mPlayList) {
        const auto found = mBlocks.find(entry.blockName);
        if (found != mBlocks.end() && !found->second.GetFrames().empty())
            return true;
    }
    return false;
}

// Each turn of the loop spends part of dt on the current block and carries the rest on.
// switchPending means that mPlayIndex already names a block that has not been started; stalled
// means that the last step used up no time.
void aAdvAnim::Update(float dt)
{
    if (!mPlaying || mPaused)
        return;
    bool switchPending = false;
    bool stalled = false;
    for (;;) {
        // Time that is not a finite, non-negative number would never be used up.
        if (!(dt >= 0.0f) || !std::isfinite(dt))
            return;
        // With no time left a chosen block is still started, so the update does not end on a block
        // that was never begun.
        if (dt == 0.0f && !switchPending)
            return;
        aAdvAnimBlock* block = GetCurrentBlock();
        if (!block) {
            mPlaying = false;
            return;
        }
        // The start waits until here because SkipWholePasses may still change the direction and
        // the index after the switch is decided.
        if (switchPending) {
            StartCurrentBlock();
            OnBlockChanged();
            switchPending = false;
            if (dt == 0.0f)
                return;
        }
        if (block->IsPlaying()) {
            const float whole = dt;
            SkipWholeLoops(*block, dt);
            if (dt != whole)
                stalled = false;
        }
        const uint32_t before = block->GetFrameNumber();
        const bool wasPlaying = block->IsPlaying();
        const uint32_t endlessLoops = block->GetEndlessLoopsEnded();
        const float left = block->Advance(dt);
        mRunsEnded += block->GetEndlessLoopsEnded() - endlessLoops;
        if (block->GetFrameNumber() != before)
            StepCurrentFrame();
        // A step that used none of dt happens once after a turn of direction; twice in a row the frame
        // time is too small against dt to use any of it up (also when each step ends a block): stop for
        // this update.
        if (wasPlaying) {
            if (left > 0.0f && left >= dt) {
                if (stalled)
                    return;
                stalled = true;
            } else {
                stalled = false;
            }
        }
        dt = left;
        if (block->IsPlaying())
            continue;
        // The list is walked in the current direction, so a reversed pass ends at entry 0.
        const bool hasNext = mReversedNow ? mPlayIndex != 0 : mPlayIndex + 1 < mPlayList.size();
        if (hasNext) {
            // Passing from one block to the next is a frame step too: after a four-frame block the
            // number goes from 3 to 4.
            StepCurrentFrame();
            mPlayIndex = mReversedNow ? mPlayIndex - 1 : mPlayIndex + 1;
            switchPending = true;
            continue;
        }
        OnFinished();
        // mLoopCount holds the passes finished before this one, so mNLoops 1 stops at the first
        // end. The index stays on the last block, which Draw can go on showing.
        if (mNLoops != 0 && mLoopCount + 1 >= mNLoops) {
            mPlaying = false;
            return;
        }
        // An endless list of blocks without frames would pass forever without using up dt.
        if (!HasFramesToPlay()) {
            mPlaying = false;
            return;
        }
        ++mLoopCount;
        if (mNLoops == 0)
            ++mRunsEnded;
        if (mPingPong)
            mReversedNow = !mReversedNow;
        mCurrentFrame = mReversedNow ? static_cast<int32_t>(mTotalFrames - 1) : 0;
        mPlayIndex = mReversedNow ? static_cast<uint32_t>(mPlayList.size() - 1) : 0;
        switchPending = true;
        SkipWholePasses(dt);
    }
}

// The second value tells whether the picture can still move: a paused animation or a stuck block
// makes it false while the first stays true.
aPlayProgress aAdvAnim::GetPlayProgress() const
{
    const aAdvAnimBlock* block = GetCurrentBlock();
    return {mPlaying, mPlaying && !mPaused && !(block && block->IsStuck()), mRunsEnded};
}

void aAdvAnim::Draw(const aVector2& position, uint32_t colour, const aVector2* scale, float angle,
                    const aVector2* centre, int flags) const
{
    // A paused animation still counts as playing here and is drawn; mShowStoped matters only once
    // mPlaying is off.
    if (!mPlaying && !mShowStoped)
        return;
    if (const aAdvAnimBlock* block = GetCurrentBlock())
        block->Draw(position, colour, scale, angle, centre, flags);
}

// Also replaces the direction a ping-pong turn has reached. While playing, the current block turns
// where it is and the index and frame number stay.
void aAdvAnim::SetReverse(bool reverse)
{
    mReverse = reverse;
    mReversedNow = reverse;
    if (!mPlaying)
        return;
    if (aAdvAnimBlock* block = GetCurrentBlock())
        block->SetReversed(reverse);
}

void aAdvAnim::SetSpeed(float speed)
{
    mSpeed = speed;
    if (!mPlaying)
        return;
    // The running block was given its speed when it started, so it must be told; later blocks get
    // mSpeed at their own start.
    if (aAdvAnimBlock* block = GetCurrentBlock())
        block->SetSpeed(speed);
}

// Finds the entry holding the frame by adding up the frame counts. With entries of 4 and 6 frames,
// frame 7 is local frame 3 of the second. Works only while playing.
bool aAdvAnim::SetFrame(uint32_t frame)
{
    if (frame >= mTotalFrames || !mPlaying || mPlayList.empty())
        return false;
    // 64 bits wide, so adding 32-bit counts does not wrap in the comparison below.
    uint64_t offset = 0;
    for (uint32_t i = 0; i < mPlayList.size(); ++i) {
        const auto found = mBlocks.find(mPlayList[i].blockName);
        if (found == mBlocks.end())
            continue;
        const uint32_t count = found->second.GetFrameCount(mPlayList[i]);
        // An entry with this count ends the search, so no frame in it or after it can be set.
        if (count == 0xFFFFFFFFu)
            return false;
        if (frame < offset + count) {
            mCurrentFrame = static_cast<int32_t>(frame);
            mPlayIndex = i;
            // Starting the block again gives it this entry's settings before the local frame is
            // set.
            StartCurrentBlock();
            return found->second.SetLocalFrame(static_cast<uint32_t>(frame - offset));
        }
        offset += count;
    }
    return false;
}

uint32_t aAdvAnim::HitTest(int16_t x, int16_t y, int flags) const
{
    const aAdvAnimBlock* block = GetCurrentBlock();
    return block ? block->HitTest(x, y, flags) : 0;
}

bool aAdvAnim::GetFrameRect(aShortRect& out, int flags) const
{
    const aAdvAnimBlock* block = GetCurrentBlock();
    return block && block->GetFrameRect(out, flags);
}

namespace aSerialize {

// Writing and reading share the same calls, so the order of the four flags and the four frame
// bytes is the saved format.
void SerializeAdvAnimState(aSerializeUnit& unit, aAdvAnim& anim)
{
    bool playing = anim.mPlaying && !anim.mPaused;
    bool paused = anim.mPaused;
    bool pingPong = anim.mPingPong;
    bool reverse = anim.GetReverse();
    int32_t frame = anim.GetCurrentFrame();
    for (bool* flag : {&playing, &paused, &pingPong, &reverse})
        SerializeFlag(unit, *flag);
    unit.SerializeBytes(&frame, 4);
    if (!unit.IsReading())
        return;
    // Play comes first because SetFrame refuses a stopped animation, and because it would
    // overwrite the direction and frame set below. For the same reason mPlaying is cleared only at
    // the end.
    anim.Play();
    anim.mPingPong = pingPong;
    anim.SetReverse(reverse);
    anim.SetFrame(static_cast<uint32_t>(frame));
    anim.mPaused = paused;
    if (!playing)
        anim.mPlaying = false;
}

} // namespace aSerialize

} // namespace Qorv

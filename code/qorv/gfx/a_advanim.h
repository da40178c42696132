#pragma once
// The scene animation: resource kind "AdvAnim" from "*.anim" files. Named blocks of frames and a play
// list that plays blocks one after another, each with its frame rate, loop count, direction and
// ping-pong mode, the whole list again with its own loop count, direction and ping-pong mode, at a
// speed factor. Users play copies of the resource.
//
// "*.anim": an ini file. "_General_" (Width, Height, Speed, Reverse, PingPong, NLoops, PixelIndent,
// AutoStart, ShowStoped), "_Play_" (block name = (Fps=25)(NLoops=3)(Reverse=1)(PingPong=1)), and one
// section per block (Texture, AutoFrames, Frame = (Rect=x y w h)(Disp=dx dy), FramesSequence).
#include "qorv/gfx/a_advanimblock.h"
#include "qorv/resources_manager/a_resource.h"
#include "qorv/util/a_play_progress.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Qorv::aSerialize {
class aSerializeUnit;
}

namespace Qorv {

class aAdvAnim : public aResource {
public:
    using aAdvAnimBlock = advAnim::aAdvAnimBlock;
    using PlayEntry = advAnim::PlayEntry;

    aAdvAnim();
    // Copies play on their own; their blocks read this copy's box.
    aAdvAnim(const aAdvAnim& other);
    aAdvAnim& operator=(const aAdvAnim& other);
    ~aAdvAnim() override = default;

    const wchar_t* GetTypeName() const override { return ResKind::AdvAnim; }
    const wchar_t* GetFileMask() const override { return L"*.anim"; }
    uint32_t GetAvgCreationSpeed(const std::wstring& extension) const override;
    // Queues the "Image" resources named by "Texture" keys that the group does not hold yet.
    bool AddDependenciesToTask(const aFileSystem::aPath& file, const aFileSystem::aPath& baseFolder,
                               const std::wstring& group, bool& waitForPrevious) override;
    // Always true; stands at the start position afterwards and plays when AutoStart is on.
    bool Load(aFileSystem::aMemFile& data, const std::wstring& group, const aResPropertyList* properties,
              const std::wstring* argument) override;

    // Notifications for derived classes.
    virtual void OnFrameChanged() {}
    virtual void OnBlockChanged() {}
    virtual void OnFinished() {}

    void Reset();
    // Starts a pass from its beginning in the configured direction. Does not touch mPaused.
    void Play();
    // Whole loops of a block and whole passes of the list that fit into dt are counted, not stepped, so an
    // update costs the same at any frame rate; they notify once for all of them.
    void Update(float dt);
    void Draw(const aVector2& position, uint32_t colour = 0xFFFFFFFF, const aVector2* scale = nullptr,
              float angle = 0.0f, const aVector2* centre = nullptr, int flags = 0) const;
    void SetReverse(bool reverse);
    void SetSpeed(float speed);
    // Passes before the animation stops (0: endless).
    void SetLoops(uint32_t loops) { mNLoops = loops; }
    // Seeks to a frame number of the forward pass; false when stopped, out of range or behind an
    // endless entry.
    bool SetFrame(uint32_t frame);
    uint32_t HitTest(int16_t x, int16_t y, int flags) const;
    bool GetFrameRect(aShortRect& out, int flags) const;
    aAdvAnimBlock* GetCurrentBlock();
    const aAdvAnimBlock* GetCurrentBlock() const;

    const std::wstring& GetName() const { return mName; }
    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    uint32_t GetTotalFrames() const { return mTotalFrames; }
    int32_t GetCurrentFrame() const { return mCurrentFrame; }
    uint32_t GetPlayIndex() const { return mPlayIndex; }
    uint32_t GetLoopCount() const { return mLoopCount; }
    // For a wait on its end: playing while it plays (held or not); advancing while it is not held and its
    // current block is not stuck; a run ends at each end of a pass of an endless play list and at each end
    // of a loop of an endless entry.
    aPlayProgress GetPlayProgress() const;
    bool IsReversedNow() const { return mReversedNow; }
    bool GetReverse() const { return mReverse; }
    bool GetPixelIndent() const { return mPixelIndent; }
    const std::vector<PlayEntry>& GetPlayList() const { return mPlayList; }
    const std::map<std::wstring, aAdvAnimBlock>& GetBlocks() const { return mBlocks; }

    // Owners write these directly.
    bool mPlaying = false;
    bool mPaused = false;
    bool mPingPong = false;

private:
    void ReadGeneral(aFileSystem::aOptionsFile& file, bool& autoStart);
    void ReadPlayList(aFileSystem::aOptionsFile& file);
    void StartCurrentBlock();
    void StepCurrentFrame();
    void MoveCurrentFrame(uint64_t frames);
    // Before stepping the current block: its whole loops played at once, as stepping would count them.
    void SkipWholeLoops(aAdvAnimBlock& block, float& dt);
    // At the start of a pass: whole passes played at once, as stepping would count them.
    void SkipWholePasses(float& dt);
    // The seconds of one pass at speed 1; 0 when a pass never ends.
    double PassTime() const;
    bool HasFramesToPlay() const;
    void RelinkBlocks();

    std::wstring mName;
    float mSpeed = 1.0f;
    uint32_t mNLoops = 1; // 0: endless
    bool mReverse = false;
    bool mPixelIndent = false;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    bool mShowStoped = true;
    uint32_t mTotalFrames = 0;
    int32_t mCurrentFrame = 0;
    uint32_t mPlayIndex = 0;
    uint32_t mLoopCount = 0;
    uint32_t mRunsEnded = 0;
    bool mReversedNow = false;
    std::map<std::wstring, aAdvAnimBlock> mBlocks;
    std::vector<PlayEntry> mPlayList;
};

namespace aSerialize {
// The play state written or read and applied: playing (plays and is not paused), paused, ping-pong, the
// configured reverse flag, frame number. Reading plays from the start, seeks to the frame and stops the
// animation again when the first byte was 0 (so a paused animation comes back paused and stopped).
void SerializeAdvAnimState(aSerializeUnit& unit, aAdvAnim& anim);
} // namespace aSerialize

} // namespace Qorv

/*
 * Checks how an animation read from text plays, seeks, turns, saves its state and reports its
 * progress. The tests build a small file in memory, load it through LoadText and drive it with
 * Update calls whose lengths are chosen against the frame time, then compare position,
 * notifications or progress with values worked out by hand. AutoStart=1 in the text makes an
 * animation play right after loading; where it is left out, the test sets mPlaying itself. The
 * last test needs no such values: it compares one long update with many short ones.
 */
#include "qorv/gfx/a_advanim.h"
#include "qorv/filesystem/a_mem_file.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "support/capture_log.h"
#include "support/mem_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Qorv::aAdvAnim;

// Records the notifications in order: 'f' frame changed, 'b' block changed, 'e' end of a pass.
class Recorder : public aAdvAnim {
public:
    // One letter is appended per callback, so a string such as "fffb" shows both how many
    // notifications came and in which order.
    std::string events;
    void OnFrameChanged() override { events += 'f'; }
    void OnBlockChanged() override { events += 'b'; }
    void OnFinished() override { events += 'e'; }
};

// Frames without textures: playing, seeking and counting need none (each raises the texture assertion).
void LoadText(aAdvAnim& anim, const std::string& text)
{
    // Lives until this function returns, so it covers the assertions raised while loading and not
    // what the test does afterwards.
    QorvTest::CaptureLog quiet;
    auto file = QorvTest::MemFileOf(text);
    // A failed ASSERT leaves this helper only; the calling test goes on with whatever was loaded.
    ASSERT_TRUE(anim.Load(file, L"test", nullptr, nullptr));
}

// Block A has three frames and B two, so one pass takes 3 * A's loops + 2 * B's loops frames: 5
// with single loops, 8 when A loops twice. The text in general lands inside the [_General_]
// section, so each line passed there must end with a newline or it would run into the "[A]"
// heading.
std::string TwoBlocks(const std::string& general, const std::string& aParams, const std::string& bParams = "(Fps=10)")
{
    return "[_General_]\nWidth=10\nHeight=10\nAutoStart=1\n" + general +
           "[A]\nFrame=(Rect=0 0 10 10)\nFrame=(Rect=10 0 10 10)(Disp=1 2)\nFrame=(Rect=20 0 10 10)\n"
           "[B]\nFrame=(Rect=0 10 10 10)\nFrame=(Rect=10 10 10 10)\n"
           "[_Play_]\nA=" + aParams + "\nB=" + bParams + "\n";
}

// (play index, block frame index) after each of n updates of dt.
std::vector<std::pair<uint32_t, uint32_t>> Steps(aAdvAnim& anim, int n, float dt)
{
    // The position before the first update is not recorded, so a forward run at one frame per
    // update begins with {0, 1}. GetCurrentBlock is used unchecked: the list must have a current
    // block throughout.
    std::vector<std::pair<uint32_t, uint32_t>> shown;
    for (int i = 0; i < n; ++i) {
        anim.Update(dt);
        shown.emplace_back(anim.GetPlayIndex(), anim.GetCurrentBlock()->GetFrameIndex());
    }
    return shown;
}

TEST(AdvAnim, PlayListAt10FpsStandsOnTheRightFrameWithItsNotifications)
{
    Recorder anim;
    LoadText(anim, TwoBlocks("", "(Fps=10)(NLoops=2)"));
    EXPECT_EQ(anim.GetTotalFrames(), 8u);
    EXPECT_TRUE(anim.mPlaying);
    // At 0.1 s a frame this takes three steps, to frames 1, 2 and 3, and leaves 0.05 s over. Frame
    // 3 of the list is A's first frame again, in its second loop (index 1).
    anim.Update(0.35f);
    EXPECT_EQ(anim.GetCurrentFrame(), 3);
    EXPECT_EQ(anim.events, "fff");
    EXPECT_EQ(anim.GetCurrentBlock()->GetLoopIndex(), 1u);
    EXPECT_EQ(anim.GetCurrentBlock()->GetFrameIndex(), 0u);

    anim.events.clear();
    anim.Update(0.3f); // the rest of A's second loop, then B starts in the same update
    EXPECT_EQ(anim.GetCurrentFrame(), 6);
    EXPECT_EQ(anim.GetPlayIndex(), 1u);
    EXPECT_EQ(anim.events, "fffb");
    // 0.85 s have now passed. The step at 0.7 s shows B's second frame, and at 0.8 s the single
    // pass ends: 'e' comes without another 'f', and the last frame, 7, stays current.
    anim.Update(0.2f);
    EXPECT_EQ(anim.events, "fffbfe");
    EXPECT_FALSE(anim.mPlaying);
    EXPECT_EQ(anim.GetCurrentFrame(), 7);
}

TEST(AdvAnim, BlockPingPongAndReverseGiveTheFrameOrder)
{
    struct Case {
        const char* what;
        std::string general;
        std::string aParams;
        std::vector<std::pair<uint32_t, uint32_t>> shown;
    };
    // Each update lasts one frame. A ping-pong block shows its end frame twice at the turn (0, 1,
    // 2, 2, 1, 0), so both loops keep three frames. Reverse in A's entry turns A alone and B still
    // runs forwards, whereas Reverse in the general section also swaps the order of the entries.
    const std::vector<Case> cases = {
        {"forwards", "", "(Fps=10)(NLoops=2)", {{0, 1}, {0, 2}, {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}},
        {"ping-pong block", "", "(Fps=10)(NLoops=2)(PingPong=1)", {{0, 1}, {0, 2}, {0, 2}, {0, 1}, {0, 0}, {1, 0}, {1, 1}}},
        {"reversed block", "", "(Fps=10)(Reverse=1)", {{0, 1}, {0, 0}, {1, 0}, {1, 1}}},
        {"reversed list", "Reverse=1\n", "(Fps=10)", {{1, 0}, {0, 2}, {0, 1}, {0, 0}}},
    };
    for (const Case& c : cases) {
        aAdvAnim anim;
        LoadText(anim, TwoBlocks(c.general, c.aParams));
        // The expected list sets the number of updates, so a case is lengthened by adding pairs to
        // it.
        EXPECT_EQ(Steps(anim, static_cast<int>(c.shown.size()), 0.1f), c.shown) << c.what;
    }
}

TEST(AdvAnim, ReversedListCountsTheFrameNumberDown)
{
    aAdvAnim anim;
    LoadText(anim, TwoBlocks("Reverse=1\n", "(Fps=10)"));
    EXPECT_EQ(anim.GetTotalFrames(), 5u);
    // A reversed list starts on its last frame: number 4 of 5, the second frame of B. Two steps
    // down reach number 2, the last frame of A.
    EXPECT_EQ(anim.GetCurrentFrame(), 4);
    EXPECT_EQ(anim.GetPlayIndex(), 1u);
    EXPECT_EQ(anim.GetCurrentBlock()->GetFrameIndex(), 1u);
    anim.Update(0.1f);
    anim.Update(0.1f);
    EXPECT_EQ(anim.GetCurrentFrame(), 2);
}

TEST(AdvAnim, ListPingPongRunsForwardsThenBackwardsAndStopsOnTheFirstFrame)
{
    Recorder anim;
    LoadText(anim, TwoBlocks("NLoops=2\nPingPong=1\n", "(Fps=10)"));
    // Two passes of five frames need 1 s; 20 updates give 2 s, so the test also shows that nothing
    // more happens after the stop. A third 'e' would mean that the list went on.
    for (int i = 0; i < 20; ++i)
        anim.Update(0.1f);
    EXPECT_FALSE(anim.mPlaying);
    EXPECT_EQ(std::count(anim.events.begin(), anim.events.end(), 'e'), 2);
    EXPECT_EQ(anim.GetCurrentFrame(), 0);
    EXPECT_EQ(anim.GetPlayIndex(), 0u);
    EXPECT_EQ(anim.GetCurrentBlock()->GetFrameIndex(), 0u);
}

TEST(AdvAnim, SeekFindsTheEntryLoopAndFrameAndStopsAtEndlessEntries)
{
    aAdvAnim anim;
    LoadText(anim, TwoBlocks("", "(Fps=10)(NLoops=2)(PingPong=1)"));
    // Numbers 0 to 2 are A's first loop. In the second, 3, 4 and 5 show block frames 2, 1 and 0,
    // so 4 gives block frame 1 in loop index 1.
    ASSERT_TRUE(anim.SetFrame(4)); // A's second loop runs backwards: frames 2, 1, 0
    EXPECT_EQ(anim.GetCurrentBlock()->GetFrameIndex(), 1u);
    EXPECT_EQ(anim.GetCurrentBlock()->GetLoopIndex(), 1u);
    ASSERT_TRUE(anim.SetFrame(6));
    EXPECT_EQ(anim.GetPlayIndex(), 1u);
    // Valid numbers run from 0 to 7, since A takes six and B two; 8 is the first one past the end.
    EXPECT_FALSE(anim.SetFrame(8));
    anim.mPlaying = false;
    // Frame 1 exists, so this refusal comes from the animation not playing.
    EXPECT_FALSE(anim.SetFrame(1));

    aAdvAnim endless;
    LoadText(endless, TwoBlocks("", "(Fps=10)(NLoops=0)"));
    endless.Play();
    // The last frame belongs to B, behind an entry that never finishes, so playing could not get
    // there and the seek is refused.
    EXPECT_FALSE(endless.SetFrame(endless.GetTotalFrames() - 1));
}

TEST(AdvAnim, TurningOnAFrameBoundaryStepsAtOnceAndGoesOnWithTheRestOfTheUpdate)
{
    Recorder anim;
    LoadText(anim, TwoBlocks("", "(Fps=10)"));
    ASSERT_TRUE(anim.SetFrame(2)); // A's last frame, no time spent in it yet
    // Turning round must not restart the frame's time. No time has been spent in frame 2, so going
    // backwards there is none left to play in it, and the first step is due immediately.
    anim.SetReverse(true);
    anim.Update(0.15f); // back to frame 1 at once, then 0.1 s later to frame 0
    EXPECT_EQ(anim.GetCurrentFrame(), 0);
    EXPECT_EQ(anim.GetCurrentBlock()->GetFrameIndex(), 0u);
    // There are two steps and two letters, so the seek to frame 2 added none.
    EXPECT_EQ(anim.events, "ff");
}

TEST(AdvAnim, BlocksWithoutFramesStopTheAnimationEvenWhenItLoopsForever)
{
    // Without frames no step uses up time, so an endless list would go round inside a single
    // update. Both a finite and an endless list therefore have to stop at the first update.
    for (const char* general : {"NLoops=1\n", "NLoops=0\n"}) {
        aAdvAnim anim;
        // The play list names a block that has no section in the file; loading still succeeds and
        // AutoStart still takes effect.
        LoadText(anim, std::string("[_General_]\nAutoStart=1\n") + general + "[_Play_]\nMissing=(Fps=10)\n");
        EXPECT_EQ(anim.GetTotalFrames(), 0u);
        EXPECT_TRUE(anim.mPlaying);
        anim.Update(0.1f);
        EXPECT_FALSE(anim.mPlaying) << general;
    }
}

TEST(AdvAnim, FrameTimeTooSmallToUseUpTheUpdateEndsTheUpdate)
{
    // Endless plays at a rate whose frame time vanishes against dt: every update must come back.
    for (const char* play : {"[_Play_]\nA=(Fps=2000000000)(NLoops=0)\n",
                             "[_Play_]\nB=(Fps=2000000000)\nB=(Fps=2000000000)\n",
                             "[_Play_]\nA=(Fps=-1)(NLoops=0)\n"}) { // a negative text reads as a huge rate
        aAdvAnim anim;
        LoadText(anim, std::string("[_General_]\nWidth=10\nHeight=10\nAutoStart=1\nNLoops=0\n"
                                   "[A]\nFrame=(Rect=0 0 10 10)\nFrame=(Rect=10 0 10 10)\n"
                                   "[B]\nFrame=(Rect=0 10 10 10)\n") + play);
        // At 2000000000 frames a second, 0.04 s spans 80 million frames. The three texts put the
        // endless repetition in an entry's loops, in the passes of a list of one-frame blocks, and
        // in an entry with the largest rate. Repeating the update shows that the state left by the
        // first one can be played on.
        for (int i = 0; i < 3; ++i)
            anim.Update(0.04f);
        EXPECT_TRUE(anim.mPlaying) << play;
    }
}

// "Fps" 0: a frame lasts for ever, so the block holds the frame it starts on, forwards or reversed.
TEST(AdvAnim, ZeroFpsHoldsTheBlocksFrame)
{
    for (const char* params : {"(Fps=0)", "(Fps=0)(Reverse=1)"}) {
        // The file is loaded here and not through LoadText because this log has to be looked at
        // afterwards: a rate of 0 is a valid value and must not be reported as an error.
        QorvTest::CaptureLog log;
        Recorder anim;
        auto file = QorvTest::MemFileOf(TwoBlocks("", params));
        anim.Load(file, L"test", nullptr, nullptr);
        EXPECT_EQ(anim.GetPlayList()[0].fps, 0u) << params;
        EXPECT_FALSE(log.HasError(L"Fps")) << params;
        // Taken from the animation and not written as 0, because a reversed block starts on its
        // last frame.
        const uint32_t first = anim.GetCurrentBlock()->GetFrameIndex();
        // Fifty seconds in all; any finite frame time that crept in for a rate of 0 would show up
        // as a step or a stop.
        for (int i = 0; i < 5; ++i)
            anim.Update(10.0f);
        EXPECT_TRUE(anim.mPlaying) << params;
        EXPECT_EQ(anim.GetPlayIndex(), 0u) << params;
        EXPECT_EQ(anim.GetCurrentBlock()->GetFrameIndex(), first) << params;
        EXPECT_EQ(anim.events, "") << params;
    }
}

TEST(AdvAnim, FramesSequenceReordersAndFrameRectsMirrorInTheBox)
{
    aAdvAnim anim;
    LoadText(anim, "[_General_]\nWidth=40\nHeight=30\n[A]\nFrame=(Rect=0 0 10 8)(Disp=3 4)\nFrame=(Rect=10 0 10 8)\n"
                   "Frame=plain\nFramesSequence=1, 0 1,7,-1\n[_Play_]\nA=\n");
    // The sequence may separate its numbers with commas or spaces. Of "1, 0 1,7,-1" the first
    // three name frames of the block; 7 and -1 name none and are left out, which gives three
    // frames.
    const auto& frames = anim.GetBlocks().at(L"A").GetFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].rect.x, 10);
    EXPECT_EQ(frames[1].dispX, 3);
    // This text has no AutoStart, and SetFrame refuses an animation that is not playing.
    anim.mPlaying = true;
    ASSERT_TRUE(anim.SetFrame(1));
    Qorv::aShortRect rect;
    ASSERT_TRUE(anim.GetFrameRect(rect, 0));
    EXPECT_EQ(rect, (Qorv::aShortRect{3, 4, 10, 8}));
    ASSERT_TRUE(anim.GetFrameRect(rect, 3));
    // The value 3 mirrors both ways inside the 40 by 30 box: x becomes 40 - 10 - 3 = 27 and y
    // becomes 30 - 8 - 4 = 18. The size stays the same.
    EXPECT_EQ(rect, (Qorv::aShortRect{40 - 10 - 3, 30 - 8 - 4, 10, 8}));
}

// The state is eight bytes: playing (plays and is not paused), paused, ping-pong, the configured reverse
// flag alone, the frame number. Reading plays, seeks and stops again when the first byte was 0.
TEST(AdvAnim, PlayStateSavesPlayingAsNotPausedAndTheReverseFlagAlone)
{
    struct Case {
        const char* general;
        int updatesBeforeSave; // of 0.1 s
        bool paused;
        std::vector<uint8_t> head; // the first four bytes
        bool restoredPlaying;
    };
    // A pass has 8 frames, so 10 updates in the ping-pong case reach into the second, backward
    // pass. IsReversedNow differs from the configured flag there, and the fourth byte must still
    // be 0.
    const Case cases[] = {
        {"", 2, false, {1, 0, 0, 0}, true},
        {"", 2, true, {0, 1, 0, 0}, false},                        // paused comes back stopped
        {"NLoops=2\nPingPong=1\n", 10, false, {1, 0, 1, 0}, true}, // a turned pass keeps only the flag
        {"Reverse=1\n", 2, false, {1, 0, 0, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.general);
        aAdvAnim anim;
        LoadText(anim, TwoBlocks(c.general, "(Fps=10)(NLoops=2)"));
        for (int i = 0; i < c.updatesBeforeSave; ++i)
            anim.Update(0.1f);
        // Set after the updates, since a paused animation would not advance to the frame to be
        // saved.
        anim.mPaused = c.paused;
        const int32_t frame = anim.GetCurrentFrame();

        Qorv::aSerialize::aSerializeUnit unit;
        unit.StartWrite();
        Qorv::aSerialize::SerializeAdvAnimState(unit, anim);
        unit.Finish();
        const std::vector<uint8_t> data(unit.GetData().begin(), unit.GetData().end());
        ASSERT_EQ(data.size(), 8u);
        EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 4), c.head);
        int32_t savedFrame = 0;
        // The frame number fills the last four bytes; memcpy reads it without needing the buffer
        // to be aligned for an int32_t.
        std::memcpy(&savedFrame, data.data() + 4, 4);
        EXPECT_EQ(savedFrame, frame);

        aAdvAnim restored;
        // The state holds no frames, play list or loop counts, so it has to be read into an
        // animation loaded from the same text.
        LoadText(restored, TwoBlocks(c.general, "(Fps=10)(NLoops=2)"));
        unit.StartRead();
        Qorv::aSerialize::SerializeAdvAnimState(unit, restored);
        unit.Finish();
        EXPECT_EQ(restored.mPlaying, c.restoredPlaying);
        EXPECT_EQ(restored.mPaused, c.paused);
        EXPECT_EQ(restored.GetCurrentFrame(), frame);
        // The direction of a turned pass is not kept: the restored animation stands on the saved
        // frame but runs in its configured direction.
        EXPECT_EQ(restored.IsReversedNow(), restored.GetReverse());
    }
}

// What a wait on an animation's end reads, with two frames at 4 a second (a pass of 0.5 s) and updates of
// 1/8 s: a run ends at each end of a pass of an endless play list and of each loop of an endless entry; the
// passes of a finite list count none (it stops instead); a paused animation, and one held on a frame at 0
// frames a second or at speed 0, does not advance.
TEST(AdvAnim, PlayProgressCountsTheRunsOfWhatPlaysWithoutEndAndTellsAHeldAnimation)
{
    struct Case {
        const char* what;
        const char* general;
        const char* params;
        int updates;
        bool paused;
        Qorv::aPlayProgress expected;
    };
    // A frame lasts two updates and a pass four, so 3, 5 and 9 updates fall in the first, second
    // and third pass. The odd counts stop halfway through a frame, away from any boundary. The
    // times are exact in binary, so no rounding moves a pass end.
    const Case cases[] = {
        {"once, playing", "NLoops=1\n", "(Fps=4)", 3, false, {true, true, 0}},
        {"once, at its end", "NLoops=1\n", "(Fps=4)", 5, false, {false, false, 0}},
        {"three passes, in the third", "NLoops=3\n", "(Fps=4)", 9, false, {true, true, 0}},
        {"an endless list, in its first pass", "NLoops=0\n", "(Fps=4)", 3, false, {true, true, 0}},
        {"an endless list, in its second pass", "NLoops=0\n", "(Fps=4)", 5, false, {true, true, 1}},
        {"an endless list, in its third pass", "NLoops=0\n", "(Fps=4)", 9, false, {true, true, 2}},
        {"an endless ping-pong list", "NLoops=0\nPingPong=1\n", "(Fps=4)", 9, false, {true, true, 2}},
        {"an endless entry, in its third loop", "NLoops=1\n", "(Fps=4)(NLoops=0)", 9, false, {true, true, 2}},
        {"paused", "NLoops=0\n", "(Fps=4)", 5, true, {true, false, 1}},
        {"0 frames a second", "NLoops=1\n", "(Fps=0)", 5, false, {true, false, 0}},
        {"speed 0", "NLoops=1\nSpeed=0\n", "(Fps=4)", 5, false, {true, false, 0}},
    };
    for (const Case& c : cases) {
        aAdvAnim anim;
        LoadText(anim, std::string("[_General_]\nWidth=10\nHeight=10\nAutoStart=1\n") + c.general +
                           "[A]\nFrame=(Rect=0 0 10 10)\nFrame=(Rect=10 0 10 10)\n[_Play_]\nA=" + c.params + "\n");
        for (int i = 0; i < c.updates; ++i) {
            anim.Update(0.125f);
            // Takes effect after the fourth update, at 0.5 s, when the first pass has just ended.
            // The fifth update then adds nothing, but the one run already counted stays. Cases
            // with three updates never get here and must not ask for a pause.
            if (i == 3) anim.mPaused = c.paused;
        }
        const Qorv::aPlayProgress progress = anim.GetPlayProgress();
        EXPECT_EQ(progress.playing, c.expected.playing) << c.what;
        EXPECT_EQ(progress.advancing, c.expected.advancing) << c.what;
        // The expected triple is compared member by member so that a failure shows which of the
        // three is wrong.
        EXPECT_EQ(progress.runsEnded, c.expected.runsEnded) << c.what;
    }
}

TEST(AdvAnim, CopiesPlayOnTheirOwn)
{
    aAdvAnim resource;
    LoadText(resource, TwoBlocks("", "(Fps=10)"));
    aAdvAnim copy(resource);
    copy.Update(0.1f);
    EXPECT_EQ(copy.GetCurrentFrame(), 1);
    EXPECT_EQ(resource.GetCurrentFrame(), 0);
    Qorv::aShortRect rect;
    ASSERT_TRUE(copy.GetFrameRect(rect, 2)); // mirrored in the copy's own box
    // Frame 1 is 10 wide and displaced by 1 in a box 10 wide, so mirroring in x gives -1. The
    // result is not clamped to the box.
    EXPECT_EQ(rect.x, 10 - 10 - 1);
}

} // namespace

namespace {

// What an update leaves behind: the list's position and pass, the current block's position.
struct PlayState {
    // The defaulted comparison covers every member, so a member added here is compared too,
    // provided StateOf fills it.
    bool playing, reversedNow, blockPlaying, backwards;
    int32_t currentFrame;
    uint32_t playIndex, loopCount, frameIndex, loopIndex, runsEnded;
    bool operator==(const PlayState&) const = default;
};

// Values are given by position and must follow the order of the members in PlayState; the four
// bools next to each other would swap without a compile error. Without a current block its values
// count as false and 0, so two such animations compare equal in them.
PlayState StateOf(const aAdvAnim& anim)
{
    const auto* block = anim.GetCurrentBlock();
    return {anim.mPlaying,
            anim.IsReversedNow(),
            block && block->IsPlaying(),
            block && block->IsBackwards(),
            anim.GetCurrentFrame(),
            anim.GetPlayIndex(),
            anim.GetLoopCount(),
            block ? block->GetFrameIndex() : 0u,
            block ? block->GetLoopIndex() : 0u,
            anim.GetPlayProgress().runsEnded};
}

// GoogleTest finds this operator through the type's namespace and uses it to print both states
// when they differ.
std::ostream& operator<<(std::ostream& out, const PlayState& s)
{
    return out << "playing " << s.playing << " reversed " << s.reversedNow << " block playing " << s.blockPlaying
               << " backwards " << s.backwards << " frame " << s.currentFrame << " entry " << s.playIndex << " pass "
               << s.loopCount << " block frame " << s.frameIndex << " loop " << s.loopIndex << " runs " << s.runsEnded;
}

} // namespace

// One update over many loops and passes ends where updates shorter than a frame, stepping every frame, end.
// Each dt lies well inside a frame, so float rounding decides no step.
TEST(AdvAnim, OneLongUpdateEndsWhereSteppingEveryFrameEnds)
{
    struct Case {
        const char* what;
        const char* general;
        const char* play;
        float dt;
    };
    // The cases cover the ways in which whole loops or passes can lie inside one update. With 7
    // passes of 8 frames at 10 a second, a pass takes 0.8 s: 3.45 s is 0.25 s into the fifth, and
    // 7.05 s is past the end at 5.6 s. For the 1000 loops, A alone takes 100 s, so 70.01 s stops
    // inside it and 150.01 s goes beyond B as well.
    const Case cases[] = {
        {"fractions, both ping-pongs, endless", "Speed=0.37\nNLoops=0\nPingPong=1\n",
         "A=(Fps=13)(NLoops=3)(PingPong=1)\nB=(Fps=7)(Reverse=1)\n", 10.01f},
        {"a list of 7 ping-pong passes, in the fifth", "NLoops=7\nPingPong=1\n", "A=(Fps=10)(NLoops=2)\nB=(Fps=10)\n", 3.45f},
        {"a list of 7 ping-pong passes, past its end", "NLoops=7\nPingPong=1\n", "A=(Fps=10)(NLoops=2)\nB=(Fps=10)\n", 7.05f},
        {"reversed endless list", "Reverse=1\nNLoops=0\n", "A=(Fps=10)(NLoops=5)(Reverse=1)(PingPong=1)\nB=(Fps=10)\n", 12.35f},
        {"an entry without frames first", "NLoops=0\n", "Missing=(Fps=10)\nA=(Fps=20)(NLoops=4)\n", 5.0125f},
        {"1000 ping-pong loops of a block, in them", "", "A=(Fps=30)(NLoops=1000)(PingPong=1)\nB=(Fps=30)\n", 70.01f},
        {"1000 loops of a block, past the end", "", "A=(Fps=30)(NLoops=1000)(PingPong=1)\nB=(Fps=30)\n", 150.01f},
        {"an endless reversed entry at speed 2.5", "Speed=2.5\n", "A=(Fps=25)(NLoops=0)(Reverse=1)\n", 3.3331f},
        {"an endless one-frame entry", "", "C=(Fps=40)(NLoops=0)\n", 9.0125f},
        {"one-frame passes of an endless list", "NLoops=0\nPingPong=1\n", "C=(Fps=40)\n", 9.0125f},
        {"Fps 5515036, endless list", "NLoops=0\nPingPong=1\n", "A=(Fps=5515036)\n", 0.002f},
        {"Fps 2000000000, endless entry", "", "A=(Fps=2000000000)(NLoops=0)(PingPong=1)\n", 0.00001f},
        {"Fps -1 reads as 4294967295", "NLoops=0\n", "B=(Fps=-1)(NLoops=3)\nA=(Fps=-1)\n", 0.000005f},
        {"Fps 0", "NLoops=0\n", "A=(Fps=0)\n", 100.0f},
        {"Fps nan", "NLoops=0\n", "A=(Fps=nan)\n", 100.0f},
        {"Fps inf", "NLoops=0\n", "A=(Fps=inf)\n", 100.0f},
        {"speed 0", "Speed=0\nNLoops=0\n", "A=(Fps=10)\n", 100.0f},
        {"speed nan", "Speed=nan\nNLoops=0\n", "A=(Fps=10)\n", 100.0f},
        {"speed inf", "Speed=inf\nNLoops=0\n", "A=(Fps=10)\n", 100.0f},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("[_General_]\nWidth=10\nHeight=10\nAutoStart=1\n") + c.general +
                                 "[A]\nFrame=(Rect=0 0 10 10)\nFrame=(Rect=10 0 10 10)\nFrame=(Rect=20 0 10 10)\n"
                                 "[B]\nFrame=(Rect=0 10 10 10)\nFrame=(Rect=10 10 10 10)\n"
                                 "[C]\nFrame=(Rect=0 20 10 10)\n[_Play_]\n" + c.play;
        // Two separate loads of the same text give both animations the same start and no shared
        // position.
        aAdvAnim once;
        aAdvAnim stepped;
        LoadText(once, text);
        LoadText(stepped, text);
        // The highest rate in the play list gives the shortest frame, which limits how long a
        // piece may be.
        double fastest = 0.0;
        for (const auto& entry : stepped.GetPlayList())
            fastest = std::max(fastest, static_cast<double>(entry.fps));
        // A piece lasts less than a frame at the fastest rate and speed 2.5.
        const uint64_t pieces = std::max<uint64_t>(64, static_cast<uint64_t>(c.dt * fastest * 3.0));
        // Keeps a case from running for too long. The highest rate here, 4294967295 over 0.000005
        // s, gives about 64,424 pieces.
        ASSERT_LT(pieces, 100000u) << c.what;
        once.Update(c.dt);
        // For 25 frames a second at speed 2.5 over 3.3331 s there are 249 pieces of about 0.0134
        // s, shorter than the frame's 0.016 s, so a piece never passes over a whole frame.
        const float piece = c.dt / static_cast<float>(pieces);
        for (uint64_t i = 0; i < pieces; ++i)
            stepped.Update(piece);
        EXPECT_EQ(StateOf(once), StateOf(stepped)) << c.what;
    }
}

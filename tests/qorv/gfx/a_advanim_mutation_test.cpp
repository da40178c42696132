// Damaged "*.anim" files: loading always succeeds, and playing, seeking, drawing and hit testing what
// was read never crash or hang.
#include "qorv/filesystem/a_mem_file.h"
#include "qorv/gfx/a_advanim.h"
#include "support/capture_log.h"
#include "support/mutation_run.h"
#include "support/mem_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Copies the characters without a closing zero, so what gets mutated is the file's text and
// nothing else.
QorvTest::FuzzInput FuzzBytes(const std::string& text)
{
    return QorvTest::FuzzInput(text.begin(), text.end());
}

TEST(AdvAnimMutation, DamagedFilesLoadAndPlayWithoutFault)
{
    // Both seeds are well-formed, so damage starts from text that reaches many keys. The first
    // plays A twice, the second time endlessly; the second puts the play list before the block it
    // names.
    const std::vector<QorvTest::FuzzInput> seeds = {
        FuzzBytes("[_General_]\nWidth=10\nHeight=10\nAutoStart=1\nNLoops=0\nPingPong=1\n"
              "[A]\nFrame=(Rect=0 0 10 10)(Disp=1 2)\nFrame=(Rect=10 0 10 10)\nFramesSequence=1,0,1\n"
              "[B]\nAutoFrames=3\nFrame=(Rect=0 10 10 10)\n"
              "[_Play_]\nA=(Fps=10)(NLoops=2)(PingPong=1)\nB=(Fps=25)(Reverse=1)\nA=(Fps=5)(NLoops=0)\n"),
        FuzzBytes("[_General_]\nReverse=1\nSpeed=2.5\nAutoStart=1\n[_Play_]\nX=(Fps=30)\n[X]\nFrame=(Rect=1 2 3 4)\n"),
    };
    QorvTest::CaptureLog quiet;
    QorvTest::RunMutations(seeds, 1500, [](const std::uint8_t* data, std::size_t size) {
        Qorv::aAdvAnim anim;
        auto file = QorvTest::MemFileOf(data, size);
        ASSERT_TRUE(anim.Load(file, L"fuzz", nullptr, nullptr));
        // Damage can remove AutoStart, so the flag is set by hand to have the updates play
        // whatever was read.
        anim.mPlaying = true;
        // Zero passes no time, while 0.3 s spans seven whole frames at 25 a second.
        for (float dt : {0.0f, 0.05f, 0.3f, 0.01f}) {
            anim.Update(dt);
            Qorv::aShortRect rect;
            anim.GetFrameRect(rect, 3);
            anim.HitTest(3, 4, 2);
            anim.Draw(Qorv::aVector2(0, 0));
        }
        anim.SetReverse(true);
        anim.Update(0.2f);
        // The updates may have stopped the animation, and SetFrame refuses one that is not
        // playing.
        anim.Play();
        anim.SetFrame(anim.GetTotalFrames() / 2);
        anim.Update(0.1f);
        Qorv::aAdvAnim copy(anim);
        copy.Update(0.1f);
    });
}

} // namespace

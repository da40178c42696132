// The fading direction arrow driven frame by frame over an item of a room: its alpha and state for
// sequences of hide flags and the game settings' timings.
#include "game/SpyGame/Puzzles/FadeArrows.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/filesystem/a_options_file.h"
#include "room_input_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kArrowsDt = 0.25f;

class FadeArrows : public RoomInput::RoomEnv {
protected:
    void SetUp() override
    {
        RoomEnv::SetUp();
        savedSettings = QE_Settings::GetIni();
    }
    void TearDown() override
    {
        QE_Settings::GetIni() = savedSettings;
        RoomEnv::TearDown();
    }

    // [Move_Arrows] with the timings given; a negative fade time leaves the section out.
    static void Timings(float fadetime, float showtime)
    {
        Qorv::aFileSystem::aOptionsFile& ini = QE_Settings::GetIni();
        ini.Clear();
        if (fadetime < 0.0f) return;
        ini.AddSection(L"Move_Arrows", false);
        ini.SetSectionValue(L"Move_Arrows", L"fadetime", std::to_wstring(fadetime));
        ini.SetSectionValue(L"Move_Arrows", L"showtime", std::to_wstring(showtime));
    }

    // 'i' inactive, 'f' fading in, 's' shown, 'o' fading out.
    static char StateOf(const CFadeArrows& arrow)
    {
        if (!arrow.IsActive()) return 'i';
        return arrow.GetState() == CFadeArrows::FadeIn ? 'f' : arrow.GetState() == CFadeArrows::Shown ? 's' : 'o';
    }

    Qorv::aFileSystem::aOptionsFile savedSettings;
};

} // namespace

// Frames of 0.25 s; a hide flag per frame ('T' hide, 'F' show), the alpha and state after each frame.
TEST_F(FadeArrows, HideSequencesAndTimingsGiveTheAlphaAndStateOfEachFrame)
{
    struct Case {
        const char* name;
        float fadetime, showtime;
        std::string hides;
        std::vector<float> alphas;
        std::string states;
    };
    const Case cases[] = {
        {"a begun fade-in completes, the arrow stays shown past the show time, then fades out", 1.0f, 0.5f,
         "FTTTTTTTTTTT", {0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 0.75f, 0.5f, 0.25f, 0, 0}, "fffsssooooii"},
        {"shown again during the fade-out: back in from there, the show time counts anew", 1.0f, 0.5f,
         "FTTTTTTTFFTTT", {0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 0.75f, 0.75f, 1, 1, 1, 1}, "fffsssoofssso"},
        {"hidden from the first frame: never shown", 1.0f, 0.0f, "TTTT", {0, 0, 0, 0}, "iiii"},
        {"a fade time of 0: each fade takes one frame", 0.0f, 0.0f, "FTTF", {1, 1, 0, 1}, "sois"},
        {"no settings section: one-second fades, no show time", -1.0f, 0.0f, "FTTTTT",
         {0.25f, 0.5f, 0.75f, 1, 1, 0.75f}, "fffsoo"},
    };
    RoomInput::InputProbeRoom& hall = EnterHall();
    for (const Case& c : cases) {
        Timings(c.fadetime, c.showtime);
        CFadeArrows arrow;
        arrow.SetArrow(&hall.Item(L"Coin"));
        EXPECT_EQ(hall.Item(L"Coin").GetAlpha(), 0.0f) << c.name;
        for (std::size_t frame = 0; frame < c.hides.size(); ++frame) {
            arrow.Update(kArrowsDt, c.hides[frame] == 'T');
            EXPECT_FLOAT_EQ(hall.Item(L"Coin").GetAlpha(), c.alphas[frame]) << c.name << ", frame " << frame;
            EXPECT_EQ(StateOf(arrow), c.states[frame]) << c.name << ", frame " << frame;
        }
    }
}

// A fade time of 0 gives an instant fade, never a NaN alpha, even in a frame of no time.
TEST_F(FadeArrows, AZeroFadeTimeIsInstantAlsoAtZeroFrameTime)
{
    RoomInput::InputProbeRoom& hall = EnterHall();
    Timings(0.0f, 0.0f);
    CFadeArrows arrow;
    arrow.SetArrow(&hall.Item(L"Coin"));
    arrow.Update(0.0f, false);
    EXPECT_FALSE(std::isnan(hall.Item(L"Coin").GetAlpha()));
    EXPECT_EQ(hall.Item(L"Coin").GetAlpha(), 1.0f);
    EXPECT_EQ(arrow.GetState(), CFadeArrows::Shown);
}

// Without an item nothing happens; binding a second item hides the first at once and restarts the cycle;
// a null item keeps the binding. An alpha set to 0 from outside during the fade-out ends it.
TEST_F(FadeArrows, BindingAndOutsideChanges)
{
    RoomInput::InputProbeRoom& hall = EnterHall();
    Timings(1.0f, 0.0f);
    CFadeArrows arrow;
    arrow.Update(kArrowsDt, false);
    EXPECT_EQ(arrow.GetArrow(), nullptr);
    EXPECT_FALSE(arrow.IsActive());

    CSpyItem& first = hall.Item(L"Coin");
    CSpyItem& second = hall.Item(L"Key");
    arrow.SetArrow(&first);
    for (int frame = 0; frame < 5; ++frame)
        arrow.Update(kArrowsDt, false);
    ASSERT_EQ(first.GetAlpha(), 1.0f);
    second.SetAlpha(0.6f, false);
    arrow.SetArrow(&second);
    EXPECT_EQ(first.GetAlpha(), 0.0f);
    EXPECT_EQ(second.GetAlpha(), 0.0f);
    EXPECT_EQ(arrow.GetArrow(), &second);
    EXPECT_EQ(StateOf(arrow), 'i');
    arrow.SetArrow(nullptr);
    EXPECT_EQ(arrow.GetArrow(), &second);

    for (int frame = 0; frame < 4; ++frame)
        arrow.Update(kArrowsDt, false);
    arrow.Update(kArrowsDt, true);
    ASSERT_EQ(arrow.GetState(), CFadeArrows::FadeOut);
    second.SetAlpha(0.0f, false);
    arrow.Update(kArrowsDt, false);
    EXPECT_EQ(StateOf(arrow), 'i') << "the fade-out has ended";
    arrow.Update(kArrowsDt, false);
    EXPECT_EQ(StateOf(arrow), 'f');
    EXPECT_FLOAT_EQ(second.GetAlpha(), 0.25f);
}

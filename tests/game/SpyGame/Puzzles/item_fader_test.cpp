// The item fader: the fade-in along the exponential ease-in, the hold while wanted and for the minimum
// time, the fade-out back along the curve, reversal without a jump, the frozen clock of a hidden item and
// the saved state.
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/ItemFader.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/filesystem/a_options_file.h"
#include "support/named_save.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// The expected alpha at the fraction t of a fade: the exponential is shifted and scaled so that t
// = 0 gives 0 and t = 1 gives 1. The middle lies below the straight line, as Ease(0.5) is about
// 0.378, so a linear fade would fail the table.
float Ease(float t) { return (std::exp(t) - 1.0f) / (std::exp(1.0f) - 1.0f); }

// The "Move_Arrows" durations for the fader's Attach; empty text leaves the section out.
class FaderSettings {
public:
    // The settings are one shared object, so a FaderSettings must be made before Attach and
    // outlive the checks that depend on it.
    explicit FaderSettings(const std::string& text)
    {
        // Entries left from before would otherwise survive, above all in the case with empty text,
        // which loads nothing.
        QE_Settings::GetIni().Clear();
        if (!text.empty())
            QE_Settings::GetIni().LoadFromBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
    // Empties the shared settings so that these durations don't reach the next case or test.
    ~FaderSettings() { QE_Settings::GetIni().Clear(); }
    // A copy's destructor would clear the shared settings while the other object still relies on
    // them.
    FaderSettings(const FaderSettings&) = delete;
    FaderSettings& operator=(const FaderSettings&) = delete;
};

// The first three acts call the fader; the last two change the item's visibility directly, behind
// the fader's back.
enum class Act { FadeIn, ClearActive, Update, HideItem, ShowItem };

// One act and what must hold right after it. Only Update reads dt; the other acts carry 0 there.
struct Step {
    Act act;
    float dt;
    // 0 is the fade-in, 1 fully shown, 2 the fade-out and 3 hidden.
    std::int32_t state; // after the step
    float alpha;        // the fader's alpha after the step
    bool visible;
};

// The steps run in order on one fader, so each starts from the state and time the previous one
// left.
struct Case {
    const char* name;
    const char* settings;
    std::vector<Step> steps;
};

// Serialize takes the fader by non-const reference because the same method also reads, as Restore
// shows; the unit's mode decides the direction.
std::vector<std::uint8_t> Save(CItemFader& fader)
{
    return QorvTest::SaveWith([&](Qorv::aSerialize::aSerializeUnit& unit) { fader.Serialize(unit); });
}

void Restore(CItemFader& fader, std::vector<std::uint8_t> bytes)
{
    QorvTest::RestoreWith(std::move(bytes), [&](Qorv::aSerialize::aSerializeUnit& unit) { fader.Serialize(unit); });
}

} // namespace

TEST(ItemFader, StepsThroughItsStatesAlongTheCurve)
{
    using enum Act;
    // Alphas follow from elapsed time over fadetime: 0.25 s of 0.5 s gives Ease(0.5). A fade-out
    // runs the same clock down: in the reversal case 0.7 s from the full 1 s leaves 0.3, and 0.2 s
    // of new fade-in makes it 0.5. Without a section the fade lasts one second, so 0.25 s gives
    // Ease(0.25).
    const std::vector<Case> cases = {
        {"fade in, hold while wanted, then the minimum time, fade out",
         "[Move_Arrows]\nfadetime = 0.5\nshowtime = 0.2\n",
         {{FadeIn, 0, 0, 0.0f, true},
          {Update, 0.25f, 0, Ease(0.5f), true},
          {Update, 0.25f, 1, 1.0f, true},
          {Update, 0.5f, 1, 1.0f, true}, // still wanted: stays shown past the hold
          {ClearActive, 0, 1, 1.0f, true},
          {Update, 0.1f, 2, 1.0f, true}, // the hold is over: the fade-out starts at full time
          {Update, 0.25f, 2, Ease(0.5f), true},
          {Update, 0.25f, 3, 0.0f, false}}},
        {"cleared during the fade-in: it finishes, holds and fades out",
         "[Move_Arrows]\nfadetime = 0.4\nshowtime = 0.2\n",
         {{FadeIn, 0, 0, 0.0f, true},
          {ClearActive, 0, 0, 0.0f, true},
          {Update, 0.4f, 1, 1.0f, true},
          {Update, 0.1f, 1, 1.0f, true},
          {Update, 0.1f, 2, 1.0f, true},
          {Update, 0.4f, 3, 0.0f, false}}},
        {"a fade-in during the fade-out reverses where the alpha stands",
         "[Move_Arrows]\nfadetime = 1\nshowtime = 0\n",
         {{FadeIn, 0, 0, 0.0f, true},
          {ClearActive, 0, 0, 0.0f, true},
          {Update, 1.0f, 1, 1.0f, true},
          {Update, 0.0f, 2, 1.0f, true}, // hold 0: the first update in state 1 starts the fade-out
          {Update, 0.7f, 2, Ease(0.3f), true},
          {FadeIn, 0, 0, Ease(0.3f), true},
          {Update, 0.2f, 0, Ease(0.5f), true}}},
        {"duration 0: full at once, and gone on the first fade-out update", "[Move_Arrows]\nfadetime = 0\n",
         {{FadeIn, 0, 1, 1.0f, true},
          {ClearActive, 0, 1, 1.0f, true},
          {Update, 0.02f, 2, 1.0f, true},
          {Update, 0.02f, 3, 0.0f, false}}},
        {"negative times: as duration 0 (the clamp's maximum below its minimum)",
         "[Move_Arrows]\nfadetime = -1\nshowtime = -0.5\n",
         {{FadeIn, 0, 1, 1.0f, true},
          {ClearActive, 0, 1, 1.0f, true},
          {Update, 0.02f, 2, 1.0f, true},
          {Update, 0.02f, 3, 0.0f, false}}},
        {"a hidden item freezes the clock", "",
         {{FadeIn, 0, 0, 0.0f, true},
          {Update, 0.25f, 0, Ease(0.25f), true},
          {HideItem, 0, 0, Ease(0.25f), false},
          {Update, 5.0f, 0, Ease(0.25f), false},
          {ShowItem, 0, 0, Ease(0.25f), true},
          {Update, 0.25f, 0, Ease(0.5f), true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before Attach, which takes the durations, and anew for each case.
        const FaderSettings settings(c.settings);
        CSpyItem item;
        // Shown first, so that the check after Attach proves the hiding.
        item.SetVisible(true);
        CItemFader fader;
        EXPECT_EQ(fader.GetState(), CItemFader::Hidden);
        fader.Attach(&item);
        EXPECT_FALSE(item.IsVisible()) << "attaching hides the item";
        EXPECT_EQ(fader.GetState(), CItemFader::Hidden);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            switch (step.act) {
            case Act::FadeIn: fader.FadeIn(); break;
            case Act::ClearActive: fader.ClearActive(); break;
            case Act::Update: fader.Update(step.dt); break;
            case Act::HideItem: item.SetVisible(false); break;
            case Act::ShowItem: item.SetVisible(true); break;
            }
            EXPECT_EQ(fader.GetState(), step.state) << "step " << i;
            // Compared with a tolerance, because the fade time is summed in floats and 1 - 0.7
            // isn't exactly 0.3.
            EXPECT_NEAR(fader.GetAlpha(), step.alpha, 1e-5f) << "step " << i;
            EXPECT_EQ(item.IsVisible(), step.visible) << "step " << i;
        }
    }
}

// A fresh fader saves defined values; a saved one restores state, time and the active flag.
TEST(ItemFader, SavesItsStateAndAFreshOneSavesDefinedValues)
{
    const FaderSettings settings("[Move_Arrows]\nfadetime = 1\nshowtime = 0\n");
    CItemFader fresh;
    CItemFader other;
    // Two separate objects must give equal bytes; a field left unset could differ between them.
    EXPECT_EQ(Save(fresh), Save(other));
    Restore(other, Save(fresh));
    EXPECT_EQ(other.GetState(), CItemFader::Hidden);
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(other.GetTime(), 0.0f);

    CSpyItem item;
    CItemFader fader;
    fader.Attach(&item);
    fader.FadeIn();
    // 0.4 s of a one-second fade stops midway, so state, time and active flag all differ from a
    // fresh fader's.
    fader.Update(0.4f);
    // Never attached to an item, so what it reports after the restore comes from the saved bytes
    // alone.
    CItemFader restored;
    Restore(restored, Save(fader));
    EXPECT_EQ(restored.GetState(), CItemFader::FadingIn);
    EXPECT_TRUE(restored.IsActive());
    EXPECT_FLOAT_EQ(restored.GetTime(), 0.4f);
}

// The credits element kinds and their factory as tables: colours and angles from the properties, image
// sizes and scales, slide-show timing, background tiles and the floating text's ghost.
#include "game/SpyGame/Credits/ElementBack.h"
#include "game/SpyGame/Credits/ElementImage.h"
#include "game/SpyGame/Credits/ElementText.h"
#include "game/SpyGame/Credits/UCFactory.h"
#include "qorv/gfx/a_image.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/float_texts.h"
#include "support/engine/headless_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Pictures need the graphics server: the elements draw on the headless device.
class CreditsElements : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        MakeServers();
        resources = std::make_unique<Qorv::aResManager>();
        resources->AddResource(L"wide", UC::kGroup, std::make_shared<Qorv::aImage>(100, 40));
        resources->AddResource(L"small", UC::kGroup, std::make_shared<Qorv::aImage>(10, 10));
    }
    void TearDown() override
    {
        resources.reset();
        HeadlessEngine::TearDown();
    }

    QorvTest::CaptureLog log;
    std::unique_ptr<Qorv::aResManager> resources;
};

// Slide states after each update of 0.05 s, read at the given times.
std::vector<int> States(const UC::ElementVarImage& show)
{
    std::vector<int> states;
    for (const UC::VarImageSlide& slide : show.GetSlides())
        states.push_back(slide.state);
    return states;
}

} // namespace

TEST(CreditsFactory, CreatesRegisteredKindsOnlyAndTheLastRegistrationWins)
{
    UC::factory<UC::ElementBase> kinds;
    kinds.Register<UC::ElementImage>(L"Image");
    EXPECT_EQ(kinds.Create(L"image"), nullptr); // names are case-sensitive
    EXPECT_EQ(kinds.Create(L"Text"), nullptr);
    EXPECT_NE(dynamic_cast<UC::ElementImage*>(kinds.Create(L"Image").get()), nullptr);
    kinds.Register<UC::ElementText>(L"Image");
    EXPECT_NE(dynamic_cast<UC::ElementText*>(kinds.Create(L"Image").get()), nullptr);
}

// A property's number that is not finite as a float reads as no number: 0.
TEST(CreditsProperties, NumbersNotFiniteReadAsNoNumber)
{
    for (const auto& c : QorvTest::kFloatTexts) {
        const std::wstring text(c.text);
        EXPECT_EQ(UC::ReadFloat(text), QorvTest::ReadOr(c, 0.0f)) << std::string(text.begin(), text.end());
    }
}

TEST_F(CreditsElements, ColourAndAngleComeFromThePropertiesWithTheirDefaults)
{
    struct Case {
        UC::Properties properties;
        uint32_t color;
        float angle;
    };
    const Case cases[] = {
        {{}, 0xFFFFFFFFu, 0.0f},
        {{{L"Color", L"80FFFFFF"}, {L"Angle", L"0.5"}}, 0x80FFFFFFu, 0.5f},
        {{{L"Color", L"ff0000"}}, 0x00FF0000u, 0.0f},
        {{{L"Color", L"not hex"}, {L"Angle", L"turned"}}, 0xFFFFFFFFu, 0.0f},
    };
    for (const Case& c : cases) {
        UC::ElementImage image;
        image.Load(L"wide", c.properties);
        EXPECT_EQ(image.GetBaseColor(), c.color);
        EXPECT_EQ(image.GetBaseAngle(), c.angle);
    }
}

TEST_F(CreditsElements, ImageSizeScalesThePictureAndActivationBringsTheBaseScaleBack)
{
    UC::ElementImage image;
    image.Load(L"wide", {{L"ImageSize", L"2 0.5"}});
    EXPECT_EQ(image.GetBaseSize().x, 200.0f);
    EXPECT_EQ(image.GetBaseSize().y, 20.0f);
    image.SetSize(Qorv::aVector2(400.0f, 40.0f)); // a trajectory that doubles sizes
    EXPECT_EQ(image.GetWidth(), 400.0f);
    EXPECT_EQ(image.GetHeight(), 40.0f);
    image.Activate();
    EXPECT_EQ(image.GetWidth(), 200.0f);

    // A picture that is not there is logged and has no size; sizing and drawing it do nothing.
    UC::ElementImage missing;
    missing.Load(L"nowhere", {});
    EXPECT_TRUE(log.HasError(L"nowhere"));
    missing.SetSize(Qorv::aVector2(10.0f, 10.0f));
    missing.Draw(Qorv::aVector2());
    EXPECT_EQ(missing.GetWidth(), 0.0f);
    EXPECT_EQ(missing.GetBaseSize().y, 0.0f);
}

TEST_F(CreditsElements, SlideShowTimesItsSlidesAndCapsTheFade)
{
    struct Case {
        const wchar_t* value;
        const wchar_t* changeTime; // null: absent
        float slide;
        float fade;
    };
    const Case cases[] = {
        {L"wide, small", nullptr, 2.5f, 0.75f},
        {L"wide, small", L"20", 10.0f, 1.5f},
        {L"wide, small", L"0", 2.5f, 0.75f},  // no time: the default show length
        {L"wide, small", L"-3", 2.5f, 0.75f},
        {L"wide", nullptr, 5.0f, 1.5f},
    };
    for (const Case& c : cases) {
        UC::Properties properties;
        if (c.changeTime) properties[L"ImageChangeTime"] = c.changeTime;
        UC::ElementVarImage show;
        show.Load(c.value, properties);
        EXPECT_FLOAT_EQ(show.GetSlideTime(), c.slide) << c.value;
        EXPECT_FLOAT_EQ(show.GetFadeTime(), c.fade) << c.value;
        EXPECT_EQ(show.GetWidth(), 100.0f); // sized by the first slide
    }
}

TEST_F(CreditsElements, SlidesCrossFadeAndTheLastOneStays)
{
    UC::ElementVarImage show;
    show.Load(L"wide, small", {});
    show.Activate();
    EXPECT_EQ(States(show), (std::vector<int>{2, 0}));
    const auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i)
            show.Update(0.05f);
    };
    run(1.7f);
    EXPECT_EQ(States(show), (std::vector<int>{2, 0}));
    run(0.1f); // past the show time of 1.75 s: the second fades in
    EXPECT_EQ(States(show), (std::vector<int>{2, 1}));
    run(0.75f); // fully in: the first fades out
    EXPECT_EQ(States(show), (std::vector<int>{3, 2}));
    run(1.0f);
    EXPECT_EQ(States(show), (std::vector<int>{0, 2}));
    run(10.0f);
    EXPECT_EQ(States(show), (std::vector<int>{0, 2}));
    // Activated again it starts over.
    show.Activate();
    EXPECT_EQ(States(show), (std::vector<int>{2, 0}));
    EXPECT_EQ(show.GetSlides()[0].alpha, 255.0f);
}

TEST(CreditsBack, TilesStartAtOrLeftOfTheScreensEdgeAlsoFarAway)
{
    const std::pair<float, float> cases[] = {{-30.0f, -30.0f}, {30.0f, -226.0f}, {0.0f, 0.0f},
                                             {512.0f, 0.0f},   {-600.0f, -88.0f}, {256.5f, -255.5f}, {1.0e30f, 0.0f}};
    for (const auto& [position, first] : cases)
        EXPECT_FLOAT_EQ(UC::ElementBack::FirstTile(position, 256), first) << position;
    EXPECT_FLOAT_EQ(UC::ElementBack::FirstTile(30.0f, 0), 0.0f);
}

TEST_F(CreditsElements, BackgroundWithoutItsPictureDrawsNothing)
{
    UC::ElementBack back;
    back.Load(L"home:missing.ini", {{L"Color", L"0"}});
    back.Draw(Qorv::aVector2());
    EXPECT_EQ(back.GetBaseColor(), 0xFFFFFFFFu); // always opaque white
    EXPECT_EQ(back.GetWidth(), 1.0f);
}

TEST_F(CreditsElements, FloatingTextsGhostIsFaintAndWidensItsBlock)
{
    UC::FontTable().clear();
    UC::ElementFloatText text;
    text.Load(L"none", {{L"FT_DX", L"-50"}});
    EXPECT_TRUE(log.HasError(L"UC::ElementText::Load(). Error, no font '' for the text 'none'"));
    text.Activate();
    EXPECT_EQ(text.GhostColor(0xFFFFFFFFu), 0x4CFFFFFFu); // alpha 76 of an opaque text
    EXPECT_EQ(text.GhostColor(0x80102030u), 0x26102030u);
    // A factor above 1 is not clamped: the alpha wraps round (255 x 1.5 = 382, whose low byte is 126).
    UC::ElementFloatText bright;
    bright.Load(L"none", {{L"FT_Alpha", L"1.5"}});
    EXPECT_EQ(bright.GhostColor(0xFF102030u), 0x7E102030u);
    // The ghost on the left still counts its distance in the layout.
    EXPECT_EQ(text.GetWidth(), 50.0f);
    EXPECT_EQ(text.GetHeight(), 20.0f);
    text.Update(1.0f);
    EXPECT_EQ(text.GetOffset().x, -40.0f);
    EXPECT_EQ(text.GetWidth(), 40.0f);
    // An empty text keeps its scale when sized: nothing is divided by its height of 0.
    UC::ElementText plain;
    plain.Load(L"none", {{L"FontSize", L"2"}});
    plain.Activate();
    plain.SetSize(Qorv::aVector2(10.0f, 10.0f));
    EXPECT_EQ(plain.GetScale(), 2.0f);
    text.Activate();
    EXPECT_EQ(text.GetOffset().x, -50.0f);
}

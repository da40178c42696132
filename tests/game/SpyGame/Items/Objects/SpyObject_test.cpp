// The scene-object base: its keys, geometry, hit rule, resource life cycle and save layout.
#include "game/SpyGame/Items/Objects/SpyObject.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "support/capture_log.h"

#include "objects_test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Qorv::aVector2;
using SpyTest::LoadObject;

// Builds scene objects from a few key lines, changes them through their setters and compares what
// the getters, the hit test, the log and the saved bytes give. The table tests load a fresh object
// for each case, so no state passes from one case to the next. LoadObject leaves the object
// without a Reset, so tests of state and geometry call it themselves before they go on. Loaded
// holds the state expected without keys.
struct Loaded {
    aVector2 pos;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t alphaClick = 1;
    aVector2 zoom{1.0f, 1.0f};
    std::uint32_t color = 0xFFFFFFFF;
    bool stencil = false;
    std::int32_t blend = 0;
    std::int32_t flip = 0;
    CSpyObject::HotSpot hotSpot;
    bool serializable = true;
};

TEST(SpyObject, KeysOfTheSectionGiveTheLoadedAndResetState)
{
    // Copies the defaults and lets the lambda change single fields, so each case also checks that
    // its keys leave the other fields alone.
    const auto with = [](auto change) {
        Loaded loaded;
        change(loaded);
        return loaded;
    };
    struct Case {
        std::string keys;
        Loaded expected;
    };
    // A bad value does not always act like a missing key: Color=green gives 0 where no Color gives
    // 0xFFFFFFFF, while FlipMode=horz ends at 0 just as with no key. Color is read as hexadecimal
    // with or without 0x, and a single number in HintHotSpot sets x and leaves y at -1.
    const std::vector<Case> cases = {
        {"", Loaded{}},
        {"X=10.5\nY=-3", with([](Loaded& l) { l.pos = {10.5f, -3.0f}; })},
        {"Width=100\nHeight=50", with([](Loaded& l) { l.width = 100, l.height = 50; })},
        {"AlphaClick=256", with([](Loaded& l) { l.alphaClick = 0; })}, // only the low 8 bits count
        {"AlphaClick=255", with([](Loaded& l) { l.alphaClick = 255; })},
        {"ZoomX=2\nZoomY=0.5", with([](Loaded& l) { l.zoom = {2.0f, 0.5f}; })},
        {"Color=0x80ff0000", with([](Loaded& l) { l.color = 0x80FF0000; })},
        {"Color=ff00ff00", with([](Loaded& l) { l.color = 0xFF00FF00; })},
        {"Color=green", with([](Loaded& l) { l.color = 0; })},
        {"EnableStencil=2\nBlendMode=3", with([](Loaded& l) { l.stencil = true, l.blend = 3; })},
        {"FlipMode=Vert", with([](Loaded& l) { l.flip = 1; })},
        {"FlipMode=Horz", with([](Loaded& l) { l.flip = 2; })},
        {"FlipMode=Full", with([](Loaded& l) { l.flip = 3; })},
        {"FlipMode=horz", Loaded{}}, // the words compare with regard to case
        {"HintHotSpot=12 -4", with([](Loaded& l) { l.hotSpot = {12, -4}; })},
        {"HintHotSpot=7", with([](Loaded& l) { l.hotSpot = {7, -1}; })},
        {"Serialize=0", with([](Loaded& l) { l.serializable = false; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        auto object = LoadObject(c.keys);
        object->Reset();
        const Loaded& e = c.expected;
        EXPECT_EQ(object->GetName(), L"obj");
        EXPECT_EQ(object->GetEntityName(), L"obj");
        EXPECT_EQ(object->GetPos(), e.pos);
        EXPECT_EQ(object->GetBaseWidth(), e.width);
        EXPECT_EQ(object->GetBaseHeight(), e.height);
        EXPECT_EQ(object->GetAlphaClick(), e.alphaClick);
        EXPECT_EQ(object->GetZoom(), e.zoom);
        EXPECT_EQ(object->GetColor(), e.color);
        EXPECT_EQ(object->IsStencilEnabled(), e.stencil);
        EXPECT_EQ(object->GetBlendMode(), e.blend);
        EXPECT_EQ(object->GetFlipMode(), e.flip);
        EXPECT_EQ(object->GetHintHotSpot().x, e.hotSpot.x);
        EXPECT_EQ(object->GetHintHotSpot().y, e.hotSpot.y);
        EXPECT_EQ(object->IsSerializable(), e.serializable);
        EXPECT_EQ(object->GetAlpha(), 1.0f);
        // The pivot is half the zoomed size, so Width=100 and Height=50 at zoom 1 give (50, 25).
        EXPECT_EQ(object->GetPivot(), aVector2(e.width * e.zoom.x * 0.5f, e.height * e.zoom.y * 0.5f));
    }
}

TEST(SpyObject, ZoomIsNeverNegativeAndKeepsTheCentreOnAxesItCanDivideBy)
{
    struct Case {
        aVector2 zoom;
        bool keepCentre;
        aVector2 expectedZoom;
        aVector2 expectedPos;
    };
    // NaN differs from itself, so a NaN kept by SetZoom would fail the comparison whatever the
    // case expects; it has to come out as 0, like the negative factor.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The 100 x 50 object at (10, 10) has its centre at (60, 35). Zoom 2 makes it 200 x 100, so
    // the corner goes to 60 - 100 = -40 and 35 - 50 = -15; zoom 0.5 makes it 50 x 25 and gives 35
    // and 22.5. Without keepCentre the corner stays at (10, 10).
    const std::vector<Case> cases = {
        {{-2.0f, 0.5f}, false, {0.0f, 0.5f}, {10.0f, 10.0f}},
        {{nan, 1.0f}, false, {0.0f, 1.0f}, {10.0f, 10.0f}},
        {{2.0f, 2.0f}, true, {2.0f, 2.0f}, {-40.0f, -15.0f}},  // 100 x 50 grows about its centre
        {{0.5f, 0.5f}, true, {0.5f, 0.5f}, {35.0f, 22.5f}},
        {{0.0f, 2.0f}, true, {0.0f, 2.0f}, {10.0f, -15.0f}},   // the zoomed-out axis stays put
    };
    for (const Case& c : cases) {
        auto object = LoadObject("X=10\nY=10\nWidth=100\nHeight=50");
        object->Reset();
        object->SetZoom(c.zoom, c.keepCentre);
        EXPECT_EQ(object->GetZoom(), c.expectedZoom) << c.zoom.x << " " << c.zoom.y;
        EXPECT_EQ(object->GetPos(), c.expectedPos) << c.zoom.x << " " << c.zoom.y;
    }
}

TEST(SpyObject, RectangleRoundsEveryValueAndUnscaledObjectsDropTheZoom)
{
    struct Case {
        std::string keys;
        bool unscaled;
        Qorv::aShortRect expected;
    };
    // The expected values fit adding 0.5 and cutting toward zero: 10.4 gives 10, 10.6 gives 11 and
    // 41 x 0.5 = 20.5 gives 21. Below zero this differs from rounding to the nearest: -0.7 + 0.5 =
    // -0.2 gives 0 and -1.6 + 0.5 = -1.1 gives -1.
    const std::vector<Case> cases = {
        {"X=10.4\nY=10.6\nWidth=41\nHeight=10\nZoomX=0.5", false, {10, 11, 21, 10}}, // width 20.5
        {"X=-0.7\nY=-1.6\nWidth=3\nHeight=3", false, {0, -1, 3, 3}},               // toward zero
        {"Width=30\nHeight=20\nZoomX=2\nZoomY=2", false, {0, 0, 60, 40}},
        {"Width=30\nHeight=20\nZoomX=2\nZoomY=2", true, {0, 0, 30, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        auto object = LoadObject(c.keys);
        object->Reset();
        object->SetUnscaled(c.unscaled);
        EXPECT_EQ(object->GetRect(), c.expected);
    }
}

TEST(SpyObject, HitTestTurnsThePointAboutThePivot)
{
    // A 40 x 10 bar at the origin, pivot in its middle (20, 5).
    struct Case {
        float angle;
        std::int32_t x, y;
        std::int32_t localX, localY;
        bool hit;
    };
    const float quarter = std::numbers::pi_v<float> / 2.0f;
    // A quarter turn sends an offset (dx, dy) from the pivot to (-dy, dx). The point (25, 5) has
    // offset (5, 0), which becomes (0, 5) and so local (20, 10); that misses because the bar's
    // rows run from 0 to 9. The point (20, -10) has offset (0, -15), which becomes (15, 0) and so
    // local (35, 5).
    const std::vector<Case> cases = {
        {0.0f, 35, 5, 35, 5, true},
        {0.0f, 20, 20, 20, 20, false},
        {quarter, 25, 5, 20, 10, false}, // right of the centre maps below it
        {quarter, 35, 5, 20, 20, false},
        {quarter, 20, -10, 35, 5, true}, // above the centre maps right of it, into the bar
    };
    for (const Case& c : cases) {
        auto object = LoadObject("Width=40\nHeight=10");
        object->Reset();
        object->SetAngle(c.angle);
        std::int32_t x = 0, y = 0;
        object->ToLocalPoint(object->GetRect(), c.x, c.y, x, y);
        EXPECT_EQ(x, c.localX) << c.angle << " " << c.x << "," << c.y;
        EXPECT_EQ(y, c.localY) << c.angle << " " << c.x << "," << c.y;
        EXPECT_EQ(object->HitTest(c.x, c.y), c.hit) << c.angle << " " << c.x << "," << c.y;
    }
}

TEST(SpyObject, ThresholdsDecideTheRectangleHit)
{
    struct Case {
        std::string keys;
        bool inside;
    };
    // AlphaClick=256 keeps its low 8 bits, which are 0, and the object can be hit; 255 refuses
    // even points inside the rectangle.
    const std::vector<Case> cases = {
        {"Width=10\nHeight=10", true},
        {"Width=10\nHeight=10\nAlphaClick=256", true},
        {"Width=10\nHeight=10\nAlphaClick=255", false},
        {"", false}, // an empty rectangle
    };
    for (const Case& c : cases) {
        auto object = LoadObject(c.keys);
        object->Reset();
        EXPECT_EQ(object->HitTest(5, 5), c.inside) << c.keys;
        EXPECT_EQ(object->HitTest(0, 0), c.inside) << c.keys;
        // The left and top edges belong to the rectangle and the right edge does not: x = 10 is
        // already outside a width of 10, whatever the threshold.
        EXPECT_FALSE(object->HitTest(10, 5)) << c.keys;
    }
}

TEST(SpyObject, MisusedResourceLifeCycleOnlyLogs)
{
    const std::wstring prefix = L"(). Object \"obj\", ";
    struct Case {
        std::function<void(CSpyObject&)> steps;
        std::wstring error; // empty: nothing logged
        bool initialised;
    };
    const std::vector<Case> cases = {
        {[](CSpyObject& o) { o.InitResources(true), o.Reset(), o.ClearResources(); }, L"", false},
        {[](CSpyObject& o) { o.InitResources(true), o.InitResources(true); },
         L"CSpyObject::InitResources" + prefix + L"resources already initiated!", true},
        {[](CSpyObject& o) { o.ClearResources(); }, L"CSpyObject::ClearResources" + prefix + L"resources already cleaned!",
         false},
        {[](CSpyObject& o) { o.ResetForResources(); },
         L"CSpyObject::ResetForResources" + prefix + L"resources not initialized!", false},
    };
    for (const Case& c : cases) {
        // The capture starts before the load, so an error logged while loading would fail the case
        // as well.
        QorvTest::CaptureLog log;
        auto object = LoadObject("");
        c.steps(*object);
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // called on an empty list. The other branch compares the whole list, which demands exactly
        // one error.
        if (c.error.empty())
            EXPECT_TRUE(log.errors.empty()) << log.errors.front();
        else
            EXPECT_EQ(log.errors, std::vector<std::wstring>{c.error});
        // A refused call leaves the state as it was: after the second InitResources the resources
        // still count as initialised.
        EXPECT_EQ(object->IsResourcesInitialized(), c.initialised);
    }
}

TEST(SpyObject, AlphaOutsideZeroToOneIsAssertedAndKept)
{
    QorvTest::CaptureLog log;
    auto object = LoadObject("");
    object->SetAlpha(1.5f);
    EXPECT_EQ(object->GetAlpha(), 1.5f);
    ASSERT_EQ(log.errors.size(), 1u);
    // rfind from position 0 can match only at the start, so this is a prefix test; the line number
    // that follows in the message is left out and may change with the source.
    EXPECT_EQ(log.errors[0].rfind(L"CSpyObject::SetAlpha: newAlpha >= 0 && newAlpha <= 1.f (SpyObject.cpp, line ", 0),
              0u)
        << log.errors[0];
}

TEST(SpyObject, SaveWritesTheBaseLayoutAndLoadRestoresIt)
{
    auto saved = LoadObject("X=3\nY=4\nWidth=8\nHeight=6");
    saved->Reset();
    saved->SetPos({1.5f, -2.0f});
    saved->SetZoom({2.0f, 3.0f}, false);
    saved->SetColor(0x11223344);
    saved->SetAlpha(0.25f);
    saved->SetAngle(0.5f);
    saved->SetPivot({7.0f, 9.0f});
    saved->SetFlipMode(CSpyObject::FLIP_HORZ);
    saved->SetAlphaClick(77);
    saved->SetPause(true);
    saved->SetUnscaled(true);

    Qorv::aSerialize::aSerializeUnit unit(Qorv::aSerialize::aSerializeUnit::MODE_WRITE);
    saved->Serialize(unit, 0);
    std::vector<std::uint8_t> expected;
    // Appends the first size bytes of the value as they lie in memory, so the expected layout has
    // the machine's own byte order and no padding between fields.
    const auto put = [&expected](const auto& value, std::size_t size) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
        expected.insert(expected.end(), bytes, bytes + size);
    };
    // The order is the save format: position, zoom, colour, alpha, angle, pivot, flip mode, then
    // three single bytes, 16 + 4 + 16 + 4 + 3 = 43 bytes in all. A new order or field width in
    // Serialize would misread saves already written.
    for (float f : {1.5f, -2.0f, 2.0f, 3.0f})
        put(f, 4);
    put(0x11223344u, 4);
    for (float f : {0.25f, 0.5f, 7.0f, 9.0f})
        put(f, 4);
    put(std::int32_t{2}, 4);
    for (std::uint8_t b : {77, 1, 1})
        put(b, 1);
    EXPECT_EQ(unit.GetData(), expected);
    unit.Finish();

    // The same unit turns from writing to reading, so the bytes just compared are the ones
    // restored.
    unit.StartRead();
    auto loaded = LoadObject("X=3\nY=4\nWidth=8\nHeight=6");
    loaded->Reset();
    loaded->Serialize(unit, 0);
    unit.Finish();
    EXPECT_EQ(loaded->GetPos(), saved->GetPos());
    EXPECT_EQ(loaded->GetZoom(), saved->GetZoom());
    EXPECT_EQ(loaded->GetColor(), saved->GetColor());
    EXPECT_EQ(loaded->GetAlpha(), saved->GetAlpha());
    EXPECT_EQ(loaded->GetAngle(), saved->GetAngle());
    EXPECT_EQ(loaded->GetPivot(), saved->GetPivot());
    EXPECT_EQ(loaded->GetFlipMode(), saved->GetFlipMode());
    EXPECT_EQ(loaded->GetAlphaClick(), saved->GetAlphaClick());
    EXPECT_TRUE(loaded->IsPaused());
    EXPECT_TRUE(loaded->IsUnscaled());
}

TEST(SpyObject, CopyTakesTheNewNameAndTheGivenLoadedValues)
{
    auto source = LoadObject("X=3\nY=4\nWidth=8\nHeight=6\nColor=0x80ffffff\nBlendMode=1");
    CSpyObject copy;
    const aVector2 pos(50.0f, 60.0f);
    const std::uint32_t color = 0xFF00FF00;
    // Position and colour are replaced through the pointers; the null one between them replaces
    // nothing, and the zoom stays at the source's 1.
    copy.InitFrom(*source, L"copy", &pos, nullptr, &color);
    // The given values must outlast a Reset, so they have to replace what the copy was loaded with
    // and not just its present state.
    copy.Reset();
    EXPECT_EQ(copy.GetName(), L"copy");
    EXPECT_EQ(copy.GetEntityName(), L"copy");
    EXPECT_EQ(copy.GetRoomName(), SpyTest::kRoom);
    EXPECT_EQ(copy.GetPos(), pos);
    EXPECT_EQ(copy.GetColor(), color);
    EXPECT_EQ(copy.GetZoom(), aVector2(1.0f, 1.0f));
    EXPECT_EQ(copy.GetRect(), (Qorv::aShortRect{50, 60, 8, 6}));
    EXPECT_EQ(copy.GetBlendMode(), 1);
}

} // namespace

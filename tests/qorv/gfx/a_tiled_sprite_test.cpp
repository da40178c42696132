/*
 * Checks the scrolling state of a tiled sprite: folding positions into one tile, moving by speed,
 * refusing bad numbers, and saving and loading. Nothing is drawn, so an image without a texture is
 * enough and the tile size comes from the source rectangle. Setters clamp a negative zoom but
 * throw on NaN. Loading is stricter, as it must leave zoom, speed and scroll untouched when any of
 * their floats is not finite.
 */
#include "qorv/gfx/a_tiled_sprite.h"
#include "qorv/gfx/a_image.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/log/a_exception.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using Qorv::aTiledSprite;
using Qorv::aVector2;

// Gives a 64 × 32 tile in a 100 × 40 area. The sprite is handed the address of the image, so the
// caller keeps the image alive.
aTiledSprite Tiled(Qorv::aImage& image, bool overlapped)
{
    aTiledSprite sprite;
    Qorv::aShortRect source{0, 0, 64, 32};
    sprite.SetImage(&image, &source);
    sprite.SetSize(100, 40);
    sprite.mPixelOverlapped = overlapped;
    return sprite;
}

TEST(TiledSprite, ScrollPositionWrapsIntoOneTile)
{
    Qorv::aImage image;
    struct Case {
        bool overlapped;
        float x, y;
        float scrollX, scrollY;
    };
    // Without overlap 70 folds to 70 - 64 = 6 and -10 to -10 + 32 = 22. Overlapped tiles share a
    // pixel, so the horizontal period is 63 and 70 folds to 7. Values already inside the tile stay
    // as they are.
    const Case cases[] = {
        {false, 70, -10, 6, 22},
        {true, 70, 0, 7, 0},
        {false, -64, -32, 0, 0}, // an exact negative multiple folds to 0, not to the tile size
        {false, -128.0f, 3, 0, 3},
        {false, 0.5f, 31.5f, 0.5f, 31.5f},
    };
    for (const Case& c : cases) {
        aTiledSprite sprite = Tiled(image, c.overlapped);
        sprite.SetScrollPosition(c.x, c.y);
        EXPECT_FLOAT_EQ(sprite.GetScroll().x, c.scrollX) << c.x;
        EXPECT_FLOAT_EQ(sprite.GetScroll().y, c.scrollY) << c.y;
    }
}

TEST(TiledSprite, UpdateMovesBySpeedTimesTimeAndWraps)
{
    Qorv::aImage image;
    aTiledSprite sprite = Tiled(image, false);
    sprite.SetAutoScrollSpeed(10, 0);
    sprite.SetScrollPosition(60, 0);
    // 60 + 10 * 0.5 = 65, one past the 64 of the tile, so the scroll wraps to 1.
    sprite.Update(0.5f);
    EXPECT_FLOAT_EQ(sprite.GetScroll().x, 1.0f);

    aTiledSprite invalid; // no image: positions are ignored
    invalid.SetScrollPosition(5, 5);
    EXPECT_EQ(invalid.GetScroll(), aVector2(0, 0));
}

TEST(TiledSprite, NegativeZoomBecomesZeroAndNotANumberThrows)
{
    aTiledSprite sprite;
    {
        // The inner block limits this capture to the one call, so the count of one error covers
        // nothing else.
        QorvTest::CaptureLog log;
        sprite.SetTextureZoom(aVector2(-1, 2));
        EXPECT_EQ(log.errors.size(), 1u);
        EXPECT_TRUE(log.HasError(L"Qorv::aTiledSprite::SetTextureZoom: zoom.x >= 0"));
        // Only the negative component is replaced; y keeps its 2.
        EXPECT_EQ(sprite.GetZoom(), aVector2(0, 2));
    }
    QorvTest::CaptureLog log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(sprite.SetTextureZoom(aVector2(nan, 1)), Qorv::aException);
    EXPECT_THROW(sprite.SetAutoScrollSpeed(1, nan), Qorv::aException);
    EXPECT_THROW(sprite.SetScrollPosition(nan, 0), Qorv::aException);
    // The limit is strict on both sides, and 2^32 is already outside it. NaN fails every ordered
    // comparison, so a range check of this form turns it away too.
    EXPECT_THROW(sprite.SetScrollPosition(0, 4294967296.0f), Qorv::aException);
    EXPECT_TRUE(log.HasError(L"y < maxPos && y > -maxPos"));
}

TEST(TiledSprite, StateRoundTripsThroughTheSaveArchive)
{
    Qorv::aImage image;
    aTiledSprite sprite = Tiled(image, true);
    // State is set away from the values of a new sprite, so that a field left out of Serialize
    // would show in the comparison.
    sprite.mPixelSnap = true;
    sprite.SetTextureZoom(aVector2(2, 0.5f));
    sprite.SetAutoScrollSpeed(3, -4);
    sprite.SetScrollPosition(12.5f, 3);

    Qorv::aSerialize::aSerializeUnit unit;
    unit.StartWrite();
    sprite.Serialize(unit);
    unit.Finish();
    // Six floats take 24 bytes and the two sizes 4, which leaves 2 bytes for the two flags. A
    // change in this number means a change in the save format.
    EXPECT_EQ(unit.GetData().size(), 30u);

    // This sprite has no image, and SetScrollPosition would ignore a position without one, yet the
    // saved scroll must come back.
    aTiledSprite restored;
    unit.StartRead();
    restored.Serialize(unit);
    unit.Finish();
    EXPECT_EQ(restored.GetZoom(), sprite.GetZoom());
    EXPECT_EQ(restored.GetWidth(), 100);
    EXPECT_EQ(restored.GetScrollSpeed(), aVector2(3, -4));
    EXPECT_EQ(restored.GetScroll(), sprite.GetScroll());
    EXPECT_TRUE(restored.mPixelOverlapped);
    EXPECT_TRUE(restored.mPixelSnap);
}

// A saved zoom, scroll speed or scroll position that is not finite (each float of the 30 bytes in turn) is
// damaged data: the archive refuses the save and the sprite keeps its zoom, speed and scroll.
TEST(TiledSprite, ASavedFloatThatIsNotFiniteIsRefused)
{
    Qorv::aImage image;
    aTiledSprite sprite = Tiled(image, true);
    sprite.SetTextureZoom(aVector2(2, 0.5f));
    sprite.SetAutoScrollSpeed(3, -4);
    sprite.SetScrollPosition(12.5f, 3);
    Qorv::aSerialize::aSerializeUnit unit;
    unit.StartWrite();
    sprite.Serialize(unit);
    unit.Finish();
    const std::vector<std::uint8_t> good = unit.GetData();
    // Zoom x, y at 0 and 4; the 2-byte sizes at 8; speed at 12 and 16; scroll at 20 and 24.
    for (const std::size_t at : {0u, 4u, 12u, 16u, 20u, 24u}) {
        for (const float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity()}) {
            // Each round starts from the good bytes, so exactly one float is damaged at a time.
            std::vector<std::uint8_t> bytes = good;
            std::memcpy(bytes.data() + at, &value, 4);
            Qorv::aSerialize::aSerializeUnit damaged;
            damaged.StartWrite();
            // Written as raw bytes, the damaged copy becomes the unit's whole content and is then
            // read like any save.
            damaged.SerializeBytes(bytes.data(), bytes.size());
            damaged.Finish();
            damaged.StartRead();
            // Starts with zoom 1 and no speed or scroll, unlike the saved values, so a partial
            // load would be seen. With the damage at 24, zoom and speed have been read intact
            // before it, and still must not reach the sprite.
            aTiledSprite restored = Tiled(image, false);
            EXPECT_THROW(restored.Serialize(damaged), Qorv::aSerialize::aSerializeException) << at << " " << value;
            EXPECT_EQ(restored.GetZoom(), aVector2(1, 1)) << at;
            EXPECT_EQ(restored.GetScrollSpeed(), aVector2()) << at;
            EXPECT_EQ(restored.GetScroll(), aVector2()) << at;
        }
    }
}

} // namespace

/*
 * Checks images end to end on a headless engine: picture bytes built in memory go through Load,
 * and the result is read back through lock, GetPixel, the texture holder or the rendered frame.
 * Where input is bad, the tests look at both the captured log and the state the image is left in.
 * Later tests take pictures from a folder on disk, directly or through the resource manager, and
 * one runs on a 16-bit display, where the other format property decides. Expected colours are
 * written as ARGB words, with alpha in the top byte.
 */
#include "qorv/gfx/a_image.h"
#include "support/engine/headless_engine.h"
#include "qorv/log/a_exception.h"
#include "support/capture_log.h"

#include "image_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using QorvTest::Bytes;
using QorvTest::ColorNear;
using QorvTest::MemFile;

// A 4 × 2 picture with distinct colours and alphas.
const std::vector<std::uint32_t> kPixels = {
    0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF, //
    0xFF102030, 0x00000000, 0xC0406080, 0xFFFFFF00,
};

// Fixture for pictures that come from memory. Tests use the inherited graph server to draw and the
// inherited PixelAt to read the frame back.
class Image : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        // The base engine comes up before MakeServers, which builds on it; keep this order.
        HeadlessEngine::SetUp();
        MakeServers();
    }

    // Wraps the bytes in a named memory file and loads them into group "g". The name matters,
    // because a file without a path makes an empty texture instead of decoding its bytes. Without
    // properties an empty list is passed, not a null pointer.
    static bool Load(Qorv::aImage& image, const Bytes& bytes,
                     const Qorv::aResource::aResPropertyList& properties = {})
    {
        auto file = MemFile(bytes);
        return image.Load(file, L"g", &properties, nullptr);
    }

    // Draws into a cleared frame and returns.
    template <class F>
    void Frame(F draw)
    {
        // Opaque black, so a pixel that no draw reached reads 0xFF000000; several checks below
        // rely on that to prove where a picture ends.
        graph->mClearColor = 0xFF000000;
        // A failed ASSERT leaves only this function, so the calling test would carry on with its
        // pixel checks.
        ASSERT_TRUE(graph->beginScene());
        draw();
        graph->endScene();
    }
};

TEST_F(Image, EveryFileFormatGivesItsPixelsThroughLockAndGetPixel)
{
    struct Case {
        const char* name;
        Bytes bytes;
        bool alpha; // the format keeps alpha
        int tolerance;
    };
    // PNG and TGA must return alpha untouched, while BMP must come back opaque.
    const Case cases[] = {
        {"png", QorvTest::MakePng(4, 2, kPixels), true, 0},
        {"tga", QorvTest::MakeTga(4, 2, kPixels), true, 0},
        {"bmp", QorvTest::MakeBmp(4, 2, kPixels), false, 0},
    };
    for (const Case& c : cases) {
        Qorv::aImage image;
        ASSERT_TRUE(Load(image, c.bytes)) << c.name;
        ASSERT_EQ(image.GetWidth(), 4) << c.name;
        ASSERT_EQ(image.GetHeight(), 2) << c.name;
        Qorv::aImage::LockInfo info;
        // A null rectangle locks the whole picture, so the coordinates given to info match those
        // of GetPixel.
        ASSERT_TRUE(image.lock(info, nullptr, true)) << c.name;
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 0; x < 4; ++x) {
                // Pixels are stored row by row, four to a row, so (3, 1) is kPixels[7]. For a
                // format without alpha the top byte is forced to FF: 0x80FFFFFF is expected as
                // 0xFFFFFFFF and 0x00000000 as 0xFF000000.
                const uint32_t expected = c.alpha ? kPixels[y * 4 + x] : (kPixels[y * 4 + x] | 0xFF000000u);
                EXPECT_EQ(info.GetColorAt(x, y), expected) << c.name << " " << x << "," << y;
                // GetPixel is called while the lock is still open, so it has to work alongside a
                // lock as well as without one.
                EXPECT_EQ(image.GetPixel(int(x), int(y)), expected) << c.name << " " << x << "," << y;
            }
        image.unlock();
    }
}

TEST_F(Image, JpegAndDdsDecodeToTheirColours)
{
    Qorv::aImage jpeg;
    // One flat colour over 16 × 16 = 256 pixels keeps the JPEG loss small, so a narrow tolerance
    // is enough.
    ASSERT_TRUE(Load(jpeg, QorvTest::MakeJpeg(16, 16, std::vector<std::uint32_t>(256, 0xFF2080C0))));
    EXPECT_EQ(jpeg.GetWidth(), 16);
    for (auto [x, y] : {std::pair{0, 0}, {15, 15}, {7, 9}}) {
        const uint32_t p = jpeg.GetPixel(x, y);
        // Each channel is cut out and made an int before subtracting, so a value just below the
        // target gives a small negative difference and not a huge unsigned one. Up to 2 steps
        // either way are accepted.
        EXPECT_LE(std::abs(int(p >> 16 & 255) - 0x20), 2) << std::hex << p;
        EXPECT_LE(std::abs(int(p >> 8 & 255) - 0x80), 2) << std::hex << p;
        EXPECT_LE(std::abs(int(p & 255) - 0xC0), 2) << std::hex << p;
    }
    // JPEG carries no alpha, so the decoded picture has to be fully opaque.
    EXPECT_EQ(jpeg.GetPixel(3, 3) >> 24, 0xFFu);

    // Red where the index is 0, blue where it is 1: the top row alternates, the rest is red.
    Qorv::aImage dds;
    // The two colours are 5-6-5 words: 0xF800 has only the red bits set and 0x001F only the blue
    // ones. Indices take two bits each, lowest bits first, so 0x44 = 01 00 01 00 reads 0, 1, 0, 1
    // from left to right.
    ASSERT_TRUE(Load(dds, QorvTest::MakeDxt1(0xF800, 0x001F, 0x44)));
    ASSERT_EQ(dds.GetWidth(), 4);
    EXPECT_EQ(dds.GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(dds.GetPixel(1, 0), 0xFF0000FFu);
    EXPECT_EQ(dds.GetPixel(3, 0), 0xFF0000FFu);
    EXPECT_EQ(dds.GetPixel(2, 3), 0xFFFF0000u);
}

// A picture that cannot be decoded is not a failed load. The image must log the reason, report
// success, and then act as an empty picture in each call made on it here.
TEST_F(Image, BrokenPicturesLogAndLoadWithoutTexture)
{
    const Bytes png = QorvTest::MakePng(4, 2, kPixels);
    const Bytes jpeg = QorvTest::MakeJpeg(16, 16, std::vector<std::uint32_t>(256, 0xFF2080C0));
    const Bytes bmp = QorvTest::MakeBmp(4, 2, kPixels);
    const Bytes tga = QorvTest::MakeTga(4, 2, kPixels);
    // Covers cuts in the middle of the data, cuts of only the last byte or two, a JNG whose header
    // promises 16 bytes but has three, and plain text that is no picture at all.
    const Bytes cases[] = {
        Bytes(png.begin(), png.begin() + png.size() / 2),
        Bytes(jpeg.begin(), jpeg.begin() + 40),
        Bytes(jpeg.begin(), jpeg.end() - 2), // cut before its end marker
        Bytes(bmp.begin(), bmp.end() - 1),
        Bytes(tga.begin(), tga.end() - 1),
        Bytes{0x8B, 'J', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 16, 'J', 'H', 'D', 'R', 1, 2, 3},
        Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'},
    };
    for (const Bytes& bytes : cases) {
        // A new capture for each case, so an error logged by one picture cannot satisfy the check
        // for the next.
        QorvTest::CaptureLog log;
        Qorv::aImage image;
        EXPECT_TRUE(Load(image, bytes)); // still loaded: an image without texture
        EXPECT_FALSE(log.errors.empty());
        if (bytes[0] != 0x8B) { // the JNG converter logs its own line
            EXPECT_TRUE(log.HasError(L" load failed (D3DXERR_INVALIDDATA: "));
        }
        EXPECT_EQ(image.GetWidth(), 0);
        EXPECT_EQ(image.GetTexture(), nullptr);
        Qorv::aImage::LockInfo info;
        // With no texture there is nothing to lock, so no unlock follows.
        EXPECT_FALSE(image.lock(info));
        EXPECT_EQ(image.GetPixel(0, 0), 0u);
        image.Draw(0, 0); // nothing to draw, no crash
    }
}

TEST_F(Image, FormatPropertiesPickTheStoredFormatAndLogBadWords)
{
    QorvTest::CaptureLog log;
    Qorv::aImage image;
    // Of the two valid words only Format32 counts on this 32-bit display. Scale is no known
    // property: it is logged, and the load still succeeds.
    ASSERT_TRUE(Load(image, QorvTest::MakePng(4, 2, kPixels),
                     {{L"Format16", L"8888"}, {L"Format32", L"4444"}, {L"Scale", L"2"}}));
    EXPECT_TRUE(log.HasError(L"Qorv::aImage::Load(). Unknown property: Scale"));
    // 32-bit colour: 4444 is current, so lock refuses and GetPixel reads the 4-bit channels.
    Qorv::aImage::LockInfo info;
    EXPECT_FALSE(image.lock(info));
    EXPECT_TRUE(log.HasError(L"Image format != A8R8G8B8, lock failed!"));
    // Four bits per channel keep the high digit of each byte. C0, 40, 60 and 80 all end in 0, so
    // this pixel survives unchanged.
    EXPECT_EQ(image.GetPixel(2, 1), 0xC0406080u);
    // The source is 0x80FFFFFF: alpha 80 survives, and each FF loses its low digit and reads F0.
    EXPECT_EQ(image.GetPixel(3, 0), 0x80F0F0F0u);

    // Drops the messages of the first image, so the next check can only be met by the second one.
    log.Clear();
    Qorv::aImage bad;
    // The accepted word is "0565", with the leading zero; "565" is refused. The load goes on and
    // the image stays lockable, which shows that the bad word did not switch it to a 16-bit
    // format.
    ASSERT_TRUE(Load(bad, QorvTest::MakePng(4, 2, kPixels), {{L"Format32", L"565"}}));
    EXPECT_TRUE(log.HasError(L"Qorv::aImage::Load(). Error in property value: Format32=565"));
    EXPECT_TRUE(bad.lock(info));
    bad.unlock();
}

TEST_F(Image, SixteenBitPixelsReadWithTheirLowBitsEmpty)
{
    // The Format32 word, the ARGB pixel put into the PNG, and the value GetPixel must give for it.
    struct Case {
        const wchar_t* word;
        uint32_t stored;
        uint32_t read;
    };
    // Channels come back shifted into the high bits, with zeros below: 5 bits of FF give F8, 6
    // bits give FC and 4 bits give F0. 0565 has no alpha and reads as FF. 1555 keeps one alpha
    // bit, so 7F falls to 00 while 80 rises to FF. For the compressed DXT1 texture GetPixel
    // answers 0.
    const Case cases[] = {
        {L"0565", 0xFFFFFFFF, 0xFFF8FCF8},
        {L"1555", 0x7FFFFFFF, 0x00F8F8F8},
        {L"1555", 0x80FFFFFF, 0xFFF8F8F8},
        {L"4444", 0xFFFFFFFF, 0xF0F0F0F0},
        {L"DXT1", 0xFFFFFFFF, 0},
    };
    for (const Case& c : cases) {
        Qorv::aImage image;
        ASSERT_TRUE(Load(image, QorvTest::MakePng(1, 1, {c.stored}), {{L"Format32", c.word}}));
        EXPECT_EQ(image.GetPixel(0, 0), c.read) << std::hex << c.stored;
    }
}

TEST_F(Image, GetPixelMirrorsAndAnswersZeroOutside)
{
    Qorv::aImage image;
    ASSERT_TRUE(Load(image, QorvTest::MakePng(4, 2, kPixels)));
    // Flip 2 mirrors left to right, so (0, 0) reads (3, 0), index 3. Flip 1 mirrors top to bottom
    // and reads (0, 1), index 4. Flip 3 does both and reads (3, 1), index 7.
    EXPECT_EQ(image.GetPixel(0, 0, 2), kPixels[3]);
    EXPECT_EQ(image.GetPixel(0, 0, 1), kPixels[4]);
    EXPECT_EQ(image.GetPixel(0, 0, 3), kPixels[7]);
    // The first column past the right edge, the one before the left edge and the first row below
    // the picture: each must give 0 instead of reading beyond the pixels.
    EXPECT_EQ(image.GetPixel(4, 0), 0u);
    EXPECT_EQ(image.GetPixel(-1, 0), 0u);
    EXPECT_EQ(image.GetPixel(0, 2), 0u);
}

TEST_F(Image, CopiesShareOneTextureAndALoadGivesANewOne)
{
    auto first = std::make_unique<Qorv::aImage>();
    ASSERT_TRUE(Load(*first, QorvTest::MakePng(4, 2, kPixels)));
    Qorv::aImage copy(*first);
    EXPECT_EQ(copy.GetTexture(), first->GetTexture());
    // One reference for the original and one for the copy.
    EXPECT_EQ(first->GetHolder().use_count(), 2);
    // The copy has to keep the texture alive after the original is gone.
    first.reset();
    EXPECT_EQ(copy.GetPixel(0, 0), kPixels[0]);

    Qorv::aImage second(copy);
    // second shares its texture with copy at this point. Load must give second a holder of its
    // own; writing into the shared one would change copy as well.
    ASSERT_TRUE(Load(second, QorvTest::MakePng(1, 1, {0xFF123456})));
    EXPECT_NE(second.GetTexture(), copy.GetTexture());
    EXPECT_EQ(copy.GetPixel(0, 0), kPixels[0]);
    EXPECT_EQ(second.GetPixel(0, 0), 0xFF123456u);
}

TEST_F(Image, CreatedImageHoldsWrittenPixelsAcrossADeviceReset)
{
    Qorv::aImage image(3, 2);
    ASSERT_EQ(image.GetWidth(), 3);
    Qorv::aImage::LockInfo info;
    // Left, top, width, height: columns 1 and 2 of row 1.
    const Qorv::aShortRect rect{1, 1, 2, 1};
    ASSERT_TRUE(image.lock(info, &rect));
    // Lock coordinates count from the rectangle's corner, so (1, 0) here is pixel (2, 1) of the
    // image.
    info.SetColorAt(1, 0, 0xFF00FF00);
    // The rectangle is two pixels wide, so x = 2 is already outside it, and the write throws
    // instead of touching a neighbour.
    EXPECT_THROW(info.SetColorAt(2, 0, 0), Qorv::aException);
    image.unlock();
    EXPECT_EQ(image.GetPixel(2, 1), 0xFF00FF00u);
    // Pixels of a created image that were never written read as transparent black.
    EXPECT_EQ(image.GetPixel(0, 0), 0u);

    // Starts at column 2 and is two wide, so it would need column 3 of a picture that has columns
    // 0 to 2.
    const Qorv::aShortRect outside{2, 0, 2, 1};
    EXPECT_THROW(image.lock(info, &outside), Qorv::aException);

    // Changes the display setting between the write and the draw; the pixel written above must
    // still be there afterwards.
    graph->SetVSync(true);
    Frame([&] { image.Draw(10, 10); });
    // The image is drawn at (10, 10), so its pixel (2, 1) lands on (12, 11).
    EXPECT_TRUE(ColorNear(PixelAt(12, 11), 0xFF00FF00));
}

// A memory file without a path makes the empty texture of the requested size, also when it holds the
// bytes of a picture; a named one makes the picture.
TEST_F(Image, PathlessDataMakesTheEmptyTextureOfTheRequestedSize)
{
    const Bytes png = QorvTest::MakePng(4, 2, kPixels);
    const Qorv::aFileSystem::aMemFile nothing;
    // Same bytes as the named file below, so the two cases differ only in having a path.
    const Qorv::aFileSystem::aMemFile pathless = QorvTest::MemFileOf(png);
    const QorvTest::NamedMemFile named = MemFile(png);
    struct Case {
        const char* what;
        const Qorv::aFileSystem::aMemFile* file;
        int width, height;
        uint32_t pixel; // at (0, 0)
    };
    // Holds pointers to the three files above, which therefore have to outlive the loop.
    const Case cases[] = {
        {"no path, no data", &nothing, 5, 3, 0u},
        {"no path, a picture's bytes", &pathless, 5, 3, 0u},
        {"named picture", &named, 4, 2, kPixels[0]},
    };
    for (const Case& c : cases) {
        Qorv::aTextureHolder holder;
        // The requested size has to be set before CreateTexture, which uses it for the empty
        // texture. The named picture ignores it and keeps its own 4 × 2.
        holder.mRequestedWidth = 5;
        holder.mRequestedHeight = 3;
        ASSERT_TRUE(holder.CreateTexture(*c.file, Qorv::aTextureHolder::kDefaultFormat,
                                         Qorv::aTextureHolder::kDefaultFormat))
            << c.what;
        EXPECT_EQ(holder.mInfo.width, c.width) << c.what;
        EXPECT_EQ(holder.mInfo.height, c.height) << c.what;
        // A zero pixel doubles as the mark of an empty texture. That works because kPixels[0] is
        // opaque red and so not zero.
        EXPECT_EQ(holder.mCreatedEmpty, c.pixel == 0u) << c.what;
        EXPECT_EQ(holder.mInfo.texture->Pixel(0, 0), c.pixel) << c.what;
    }
}

TEST_F(Image, TransformedDrawLandsWhereTheTransformSays)
{
    // 20 × 10: left half red, right half green.
    std::vector<std::uint32_t> pixels(200);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) pixels[y * 20 + x] = x < 10 ? 0xFFFF0000 : 0xFF00FF00;
    Qorv::aImage image;
    ASSERT_TRUE(Load(image, QorvTest::MakePng(20, 10, pixels)));
    // Without filtering the border between the halves stays sharp when the picture is scaled, so
    // samples do not pick up a mix of red and green.
    graph->SetLinearFiltering(false);

    // Plain: red at the left, green at the right.
    Frame([&] { image.Draw(100, 100); });
    EXPECT_TRUE(ColorNear(PixelAt(105, 105), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(PixelAt(115, 105), 0xFF00FF00));

    // Scale 2, mirrored left to right: 40 × 20 at (100, 100), green on the left now.
    const Qorv::aVector2 two(2, 2);
    Frame([&] { image.Draw(100, 100, nullptr, 0xFFFFFFFF, &two, 0, nullptr, 2); });
    // Mirrored, green covers x 100..120 and red 120..140; x = 145 lies past the right edge and
    // shows the clear colour.
    EXPECT_TRUE(ColorNear(PixelAt(105, 110), 0xFF00FF00));
    EXPECT_TRUE(ColorNear(PixelAt(135, 110), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(PixelAt(145, 110), 0xFF000000));

    // Scale 2, mirrored, turned a quarter clockwise without a centre: the centre fixed for the mirror,
    // (20, 10) already scaled and moved to (0, 10) by the mirror, is scaled again to (0, 20), so the
    // picture turns about (140, 120): it stands 20 wide and 40 high over x 140..160, y 80..120, the
    // mirrored left half (green) on top.
    const float quarter = 1.5707964f;
    Frame([&] { image.Draw(100, 100, nullptr, 0xFFFFFFFF, &two, quarter, nullptr, 2); });
    EXPECT_TRUE(ColorNear(PixelAt(150, 85), 0xFF00FF00));
    EXPECT_TRUE(ColorNear(PixelAt(150, 115), 0xFFFF0000));
    // This point was inside the unturned 40 × 20 picture and must now be empty, as must the one
    // just below y = 120.
    EXPECT_TRUE(ColorNear(PixelAt(120, 110), 0xFF000000));
    EXPECT_TRUE(ColorNear(PixelAt(150, 125), 0xFF000000));

    // A given centre (in unscaled pixels) turns about that point: the top-left corner (0, 0) stays at
    // (100, 100), and a quarter turn puts the picture below-left of it.
    const Qorv::aVector2 corner(0, 0);
    Frame([&] { image.Draw(100, 100, nullptr, 0xFFFFFFFF, &two, quarter, &corner, 0); });
    // A quarter turn clockwise sends an offset (x, y) to (-y, x), so the picture spans x 80..100
    // and y 100..140. Its left half, red, becomes the upper part.
    EXPECT_TRUE(ColorNear(PixelAt(90, 110), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(PixelAt(90, 130), 0xFF00FF00));
    EXPECT_TRUE(ColorNear(PixelAt(110, 110), 0xFF000000));

    // Source rectangle of the right half, colour tint, and through the server's names.
    const Qorv::aShortRect right{10, 0, 10, 10};
    const Qorv::aShortRect empty{0, 0, 0, 10};
    // A source rectangle limits what is drawn to its own size: ten pixels from x = 200, so x = 212
    // stays black. An empty rectangle draws nothing at all.
    Frame([&] {
        graph->DrawImage(&image, 200, 200, &right, 0xFF808080, nullptr, 0, nullptr, 0);
        graph->DrawImageAtIntPoint(&image, 300, 300, &empty, 0xFFFFFFFF, nullptr, 0, nullptr, 0);
        graph->DrawImageAlpha(&image, 400, 400, nullptr, 0x80);
    });
    // The tint multiplies each channel: green FF times 80 gives 80.
    EXPECT_TRUE(ColorNear(PixelAt(205, 205), 0xFF008000));
    EXPECT_TRUE(ColorNear(PixelAt(212, 205), 0xFF000000));
    EXPECT_TRUE(ColorNear(PixelAt(305, 305), 0xFF000000));
    // Alpha 0x80 over black leaves about half of the red, FF down to 80.
    EXPECT_TRUE(ColorNear(PixelAt(405, 405), 0xFF800000));
}

TEST_F(Image, CreationSpeedsByExtension)
{
    // Nothing is loaded here: speeds depend on the extension alone, given without a dot.
    const Qorv::aImage image;
    EXPECT_EQ(image.GetAvgCreationSpeed(L"jng"), 2638u);
    EXPECT_EQ(image.GetAvgCreationSpeed(L"bmp"), 40733u);
    EXPECT_EQ(image.GetAvgCreationSpeed(L"dds"), 11154u);
    EXPECT_STREQ(image.GetTypeName(), Qorv::ResKind::Image);
}

} // namespace

#include "qorv/resources_manager/a_res_manager.h"
#include "support/engine/game_data.h"

namespace {

// Fixture for pictures read from a real folder. Tests put files in with Write and then load them
// through pics.
class ImageFiles : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        MakeServers();
        // Made after the servers and released before the base engine shuts down.
        data = std::make_unique<QorvTest::GameData>();
    }
    void TearDown() override
    {
        data.reset();
        HeadlessEngine::TearDown();
    }
    void Write(const std::string& name, const Bytes& bytes) { data->File("pics/" + name, bytes); }

    // Set while the fixture is constructed, before SetUp creates the data folder, so it may only
    // name the folder and not expect it to exist.
    const Qorv::aFileSystem::aPath pics = QorvTest::GameData::Path(L"pics");
    std::unique_ptr<QorvTest::GameData> data;
};

TEST_F(ImageFiles, CreateFromFileTakesTheFileOfThatNameWithAnImageExtension)
{
    Write("logo.tga", QorvTest::MakeTga(4, 2, kPixels));
    // Shares the start of its name with "logo", so a search by prefix could pick the wrong
    // picture; the 4 × 2 size below tells them apart.
    Write("logos.png", QorvTest::MakePng(1, 1, {0xFF000000}));
    Write("other.png", QorvTest::MakePng(1, 1, {0xFF000000}));
    std::unique_ptr<Qorv::aImage> logo = Qorv::aImage::CreateFromFile(pics, L"logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetWidth(), 4);
    EXPECT_EQ(logo->GetPixel(3, 1), kPixels[7]);
    // No matching file gives a null pointer, unlike a file that exists but does not decode.
    EXPECT_EQ(Qorv::aImage::CreateFromFile(pics, L"missing"), nullptr);
    Write("broken.png", Bytes{1, 2, 3});
    // A file that does not decode still gives an image, without texture.
    QorvTest::CaptureLog log;
    std::unique_ptr<Qorv::aImage> broken = Qorv::aImage::CreateFromFile(pics, L"broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetTexture(), nullptr);
    EXPECT_EQ(broken->GetWidth(), 0);
    EXPECT_TRUE(log.HasError(L"load failed"));
}

TEST_F(ImageFiles, PicturesLoadedOnCreationThreadsDrawOnTheMainThread)
{
    // Twelve pictures, each a flat blue of its own from 0x10 to 0xC0, so a mixed-up or missing
    // texture shows up in the frame.
    for (int i = 0; i < 12; ++i)
        Write("p" + std::to_string(i) + ".png", QorvTest::MakePng(2, 2, std::vector<uint32_t>(4, (0xFF000000u | (0x10u * (i + 1))))));
    // Starts like a PNG but breaks off inside the signature, to show that one bad file does not
    // stop the others in the same task.
    Write("bad.png", Bytes{0x89, 'P', 'N', 'G', 1, 2});
    QorvTest::CaptureLog log;
    Qorv::aResManager manager;
    manager.SetProcessorCount(4);
    manager.SetLoadAccelarationMode(Qorv::aResManager::AccelMaxSpeed);
    ASSERT_TRUE(manager.AddDirToTask(pics, Qorv::ResKind::Image, L"g"));
    manager.LoadTasks(Qorv::aResManager::LoadAtOnce);
    EXPECT_TRUE(log.HasError(L"bad.png load failed"));
    // A picture that does not decode is still registered, as an image without texture.
    const Qorv::aImage* bad = Qorv::GetImageResource(L"bad", L"g");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->GetTexture(), nullptr);

    ASSERT_TRUE(graph->beginScene());
    for (int i = 0; i < 12; ++i) {
        Qorv::aImage* image = Qorv::GetImageResource(L"p" + std::to_wstring(i), L"g");
        ASSERT_NE(image, nullptr);
        // Each picture is 2 pixels wide and they stand 4 apart, which leaves a gap between
        // neighbours. Sampling at 11 + 4i hits the second column of picture i.
        image->Draw(float(10 + i * 4), 10.0f);
    }
    graph->endScene();
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(ColorNear(PixelAt(11 + i * 4, 11), (0xFF000000u | (0x10u * (i + 1))))) << i;
}

} // namespace

namespace {

// Builds no servers in SetUp, since its test needs a graph server made with settings of its own.
class Image16 : public QorvTest::HeadlessEngine {};

TEST_F(Image16, SixteenBitDisplayUsesFormat16)
{
    graph = std::make_unique<Qorv::aGraphServer>(1024, 768, false, false, L"test", 101, false, true);
    // Without a 16-bit display the rest would prove nothing, so the test stops here.
    ASSERT_FALSE(graph->IsColour32());
    QorvTest::CaptureLog log;
    Qorv::aImage image;
    auto file = MemFile(QorvTest::MakePng(1, 1, {0x80FFFFFF}));
    // The two words give different results for 0x80FFFFFF: 0565 reads back as 0xFFF8FCF8, while
    // 8888 would keep the pixel as it is.
    const Qorv::aResource::aResPropertyList properties = {{L"Format16", L"0565"}, {L"Format32", L"8888"}};
    ASSERT_TRUE(image.Load(file, L"g", &properties, nullptr));
    EXPECT_EQ(image.GetPixel(0, 0), 0xFFF8FCF8u);
    Qorv::aImage::LockInfo info;
    EXPECT_FALSE(image.lock(info));
    EXPECT_TRUE(log.HasError(L"Image format != A8R8G8B8, lock failed!"));
}

} // namespace

#include <fstream>

namespace {

TEST_F(Image, JngPictureLoadsWithItsAlpha)
{
    // The fuzz seed: 8 × 6, alpha of pixel i is (i * 53 + 7) % 256, rows filtered None to Paeth.
    const char* data = std::getenv("QORV_TEST_DATA");
    // Without the environment variable the path is taken from the working directory. A seed that
    // cannot be opened fails the test instead of skipping it.
    const std::filesystem::path seed =
        std::filesystem::path(data ? data : ".") / "../../../fuzz/corpus/jng/seed.jng";
    std::ifstream in(seed, std::ios::binary);
    ASSERT_TRUE(in) << seed;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Qorv::aImage image;
    ASSERT_TRUE(Load(image, bytes));
    ASSERT_EQ(image.GetWidth(), 8);
    ASSERT_EQ(image.GetHeight(), 6);
    // Only alpha is compared, because the colours went through lossy JPEG. Pixel 10, for example,
    // is (2, 1) and must have (530 + 7) % 256 = 25.
    for (int i = 0; i < 48; ++i) EXPECT_EQ(image.GetPixel(i % 8, i / 8) >> 24, uint32_t((i * 53 + 7) % 256)) << i;
}

} // namespace

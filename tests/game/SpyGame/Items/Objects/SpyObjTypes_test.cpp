// The image, text, edit and tiled-image objects: pictures found and hit pixel by pixel, texts taken from
// the String resources and laid out in their boxes, tiles that scroll.
#include "game/SpyGame/Items/Objects/SpyObjEdit.h"
#include "game/SpyGame/Items/Objects/SpyObjImage.h"
#include "game/SpyGame/Items/Objects/SpyObjText.h"
#include "game/SpyGame/Items/Objects/SpyObjTiledImage.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "support/capture_log.h"
#include "support/picture_files.h"

#include "objects_test_env.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Qorv::aVector2;
using SpyTest::LoadObject;

// Checks how picture, text, edit and tiled objects turn their keys and resources into what can be
// hit, read or drawn. Pictures, strings and fonts are registered for the room or for the whole
// game, or loaded from the room's folder, and InitResources looks them up by the names in the
// keys. Reset then settles the state that the hit tests, scrolling and drawing start from. Several
// tests run a table of key texts and build a new object for each row, so no row inherits settings
// from the one before.
class ObjectTypes : public SpyTest::ObjectsEngine {};

TEST_F(ObjectTypes, PictureIsHitWhereItsPixelsAreOpaqueEnoughOrOnePixelAway)
{
    // 8 x 8 at (10, 10): the left half opaque, one pixel (6, 6) of alpha 0x40, the rest transparent.
    AddImage(L"pic", 8, 8, [](int x, int y) { return x < 4 ? 0xFF808080u : (x == 6 && y == 6) ? 0x40808080u : 0u; });
    struct Case {
        std::string keys;
        std::int32_t x, y;
        bool hit;
    };
    // A pixel counts when its alpha is at least AlphaClick: 0x40 is 64, so 64 hits and 65 misses.
    // The colour's alpha scales it first, 64 * 128 / 255 = 32, so 32 hits and 33 misses. The
    // one-pixel tolerance goes sideways, not diagonally, as (9, 9) shows. It is measured on the
    // screen: at zoom 2, x = 19 and its neighbour 18 both fall in picture column 4, which is
    // transparent, although column 3 is opaque.
    const std::vector<Case> cases = {
        {"", 11, 11, true},
        {"", 16, 12, false},
        {"", 14, 12, true},  // the pixel left of it is opaque
        {"", 15, 12, false},
        {"", 9, 10, true},   // left of the rectangle, next to an opaque edge pixel
        {"", 9, 9, false},
        {"AlphaClick=0", 16, 12, true},
        {"AlphaClick=255", 11, 11, false},
        {"FlipMode=Horz", 16, 12, true},
        {"FlipMode=Horz", 11, 11, false},
        {"AlphaClick=64", 16, 16, true},
        {"AlphaClick=65", 16, 16, false},
        {"AlphaClick=32\nColor=0x80ffffff", 16, 16, true}, // the colour's alpha scales the pixel's
        {"AlphaClick=33\nColor=0x80ffffff", 16, 16, false},
        {"ZoomX=2\nZoomY=2", 17, 12, true},
        {"ZoomX=2\nZoomY=2", 19, 12, false},
        {"Image=missing\nWidth=4\nHeight=4", 11, 11, true}, // without a picture: the rectangle
        {"Image=missing\nWidth=4\nHeight=4", 16, 12, false},
    };
    for (const Case& c : cases) {
        auto object = LoadObject<CSpyObjImage>("X=10\nY=10\nImage=pic\n" + c.keys);
        object->InitResources(true);
        object->Reset();
        EXPECT_EQ(object->HitTest(c.x, c.y), c.hit) << c.keys << " at " << c.x << "," << c.y;
    }
}

TEST_F(ObjectTypes, PictureIsNamedByTheImageKeyElseByTheObjectAndLoadsFromTheRoomImages)
{
    // Written under Images in the room's folder, where the object looks for a picture by name. The
    // 18 pixels are 6 * 3.
    temp.Write("room/Images/tree.png", [] {
        const auto png = QorvTest::MakePng(6, 3, std::vector<std::uint32_t>(18, 0xFF00FF00u));
        return std::string(png.begin(), png.end());
    }());
    const std::wstring folder = Qorv::Platform::FromNativePath((temp.Path() / "room").string()) + L"\\";
    Qorv::aFileSystem::aOptionsFile file;
    SpyTest::MakeSection(file, "");
    CSpyObjImage tree;
    tree.Load(L"tree", SpyTest::kRoom, file, folder);
    // The second object is called "other" but names the first one's picture, so both depend on a
    // single resource.
    SpyTest::MakeSection(file, "Image=tree");
    CSpyObjImage other;
    other.Load(L"other", SpyTest::kRoom, file, folder);
    EXPECT_EQ(other.GetImageName(), L"tree");

    // Only the first object queues its picture. The second finds it under the shared name once the
    // tasks have been loaded, which therefore has to happen before either InitResources.
    tree.AddResourcesToTask();
    manager->LoadTasks(Qorv::aResManager::LoadAtOnce);
    for (CSpyObjImage* object : {&tree, &other}) {
        object->InitResources(true);
        object->Reset();
        ASSERT_NE(object->GetImage(), nullptr);
        // No Width or Height is given, so the rectangle takes the picture's own 6 x 3.
        EXPECT_EQ(object->GetRect(), (Qorv::aShortRect{0, 0, 6, 3}));
        std::list<std::wstring> names;
        object->CollectResourceNames(names);
        EXPECT_EQ(names, std::list<std::wstring>{L"tree"});
    }
}

TEST_F(ObjectTypes, TextComesFromTheRoomsStringThenTheGlobalOneElseShowsTheId)
{
    // "greet" exists both in the room and for the whole game with different texts, which shows
    // that the room's one wins. "bye" has no room version and shows the fallback.
    ASSERT_TRUE(manager->AddResource(L"greet", SpyTest::kRoom, std::make_shared<Qorv::aStringResource>(L"hello room")));
    ASSERT_TRUE(manager->AddResource(L"greet", L"", std::make_shared<Qorv::aStringResource>(L"hello all")));
    ASSERT_TRUE(manager->AddResource(L"bye", L"", std::make_shared<Qorv::aStringResource>(L"bye all")));
    struct Case {
        std::string keys;
        std::wstring text;
    };
    // An id that is found nowhere is shown with "@" before it, so a missing string can be seen on
    // the screen. An object without an id has an empty text and no "@".
    const std::vector<Case> cases = {
        {"StringID=greet", L"hello room"},
        {"StringID=bye", L"bye all"},
        {"StringID=nothing", L"@nothing"},
        {"", L""},
    };
    for (const Case& c : cases) {
        auto object = LoadObject<CSpyObjText>(c.keys);
        object->InitResources(true);
        EXPECT_EQ(object->GetText(), c.text) << c.keys;
        // A text set by a script lasts until the next Reset. The row without an id loses it as
        // well and goes back to an empty text.
        object->SetText(L"from a script", false);
        object->Reset(); // a reset lays the String resource out again
        EXPECT_EQ(object->GetText(), c.text) << c.keys;
    }
}

TEST_F(ObjectTypes, TextStyleComesFromTheKeysAndTheFontOfTheRoomOrTheGame)
{
    Qorv::aFont* roomFont = AddFont(L"serif", SpyTest::kRoom);
    Qorv::aFont* globalFont = AddFont(L"sans", L"");
    struct Case {
        std::string keys;
        Qorv::aFont* font;
        std::int32_t horz, vert;
        bool logged;
    };
    // Format words are read without regard to case, as CENTER, Bottom and width show. "middle" is
    // not a horizontal word and gives 0, the same value as a missing key. An unknown font leaves
    // the pointer null and is logged.
    const std::vector<Case> cases = {
        {"Font=serif\nHorzFormat=CENTER\nVertFormat=Bottom", roomFont, 1, 2, false},
        {"Font=sans\nHorzFormat=width", globalFont, 3, 0, false},
        {"Font=none\nHorzFormat=middle\nVertFormat=center", nullptr, 0, 1, true},
    };
    for (const Case& c : cases) {
        // Capturing begins before the object is loaded, so the message about the font is caught
        // whether Load or InitResources writes it.
        QorvTest::CaptureLog log;
        auto object = LoadObject<CSpyObjText>(c.keys + "\nFontSize=2\nLineSpacing=3\nCharSpacing=4\nWordWrap=0\nForceIntXY=0");
        object->InitResources(true);
        const Qorv::aTextSprite& sprite = object->GetTextSprite();
        EXPECT_EQ(object->GetFont(), c.font) << c.keys;
        EXPECT_EQ(sprite.mHAlign, c.horz) << c.keys;
        EXPECT_EQ(sprite.mVAlign, c.vert) << c.keys;
        EXPECT_EQ(object->GetFontSize(), 2.0f);
        EXPECT_EQ(sprite.mLineSpacing, 3.0f);
        EXPECT_EQ(sprite.mCharSpacing, 4.0f);
        EXPECT_FALSE(sprite.mWordWrap);
        EXPECT_FALSE(sprite.mPixelSnap);
        EXPECT_EQ(log.HasError(L"Font resource"), c.logged) << c.keys;
    }
}

TEST_F(ObjectTypes, TextThatOverflowsItsFixedBoxIsReportedUnlessCroppingIsAllowed)
{
    AddFont(L"serif", SpyTest::kRoom);
    // The line names CSpyObjText for the edit rows too, because both kinds of object share this
    // check.
    const std::wstring warning =
        L"CSpyObjText::CheckFitInTheArea(). Object \"obj\", specified text does not fit in the object region!";
    struct Case {
        std::string keys;
        bool edit;
        std::wstring text;
        bool logged;
        std::uint32_t width, height;
    };
    // A letter of this font is 20 x 10. "AAA" is 60 wide and overflows the box of 30, while "A"
    // fits. Without Width and Height the box is worked out from the text: 2 * 20 + 2 * 5 = 50 wide
    // and 10 + 2 * 5 = 20 high.
    const std::vector<Case> cases = {
        {"Width=30\nHeight=20", false, L"AAA", true, 30, 20},
        {"Width=30\nHeight=20", true, L"AAA", true, 30, 20},
        {"Width=30\nHeight=20\nCroppingOnBorders=1", false, L"AAA", false, 30, 20},
        {"Width=30\nHeight=20", false, L"A", false, 30, 20},
        {"HorzBorders=5\nVertBorders=5", false, L"AB", false, 50, 20}, // the box follows the text and borders
    };
    for (const Case& c : cases) {
        // The edit object is held through a pointer to its base so that both branches give the
        // same type. The cast further down is valid because it runs under the same condition that
        // created the edit object.
        auto object = c.edit ? std::unique_ptr<CSpyObjText>(LoadObject<CSpyObjEdit>("Font=serif\n" + c.keys))
                             : LoadObject<CSpyObjText>("Font=serif\n" + c.keys);
        object->InitResources(true);
        QorvTest::CaptureLog log;
        if (c.edit)
            static_cast<CSpyObjEdit&>(*object).SetEditText(c.text);
        else
            object->SetText(c.text, true);
        EXPECT_EQ(log.HasError(warning), c.logged) << c.keys << " edit " << c.edit;
        // A fixed box keeps the size from its keys even when the text runs over it.
        EXPECT_EQ(object->GetBaseWidth(), c.width) << c.keys;
        EXPECT_EQ(object->GetBaseHeight(), c.height) << c.keys;
    }
}

// The edit object's input record follows every text set: counters 0, the third value -1, the caret at the
// end unless kept (then limited to the text); its display item gets the text only when asked to show it.
// Of its named text animations the first exact match becomes current; no match leaves the current one.
TEST_F(ObjectTypes, EditInputRecordFollowsTheTextAndFindsTextAnimationsByName)
{
    AddFont(L"serif", SpyTest::kRoom);
    auto edit = LoadObject<CSpyObjEdit>("Font=serif\nWidth=200\nHeight=20");
    edit->InitResources(true);
    // A starting value that no text set here produces, so that a display item never called can be
    // told from one called with an empty text.
    std::wstring shown = L"(none)";
    CSpyObjEdit::InputRecord& input = edit->GetInput();
    input.displayItem = [&shown](const std::wstring& text) { shown = text; };
    // Values unlike those a text set leaves behind, so the 0, 0 and -1 checked below prove that
    // the record was reset.
    input.typed = 3;
    input.pending = 2;
    input.mark = 7;
    edit->SetText(L"ABC", false); // the object's own setter: the record takes the text, the display does not
    EXPECT_EQ(edit->GetText(), L"ABC");
    EXPECT_EQ(input.text, L"ABC");
    EXPECT_EQ(input.caret, 3u);
    EXPECT_EQ((std::vector<std::int32_t>{input.typed, input.pending, input.mark}), (std::vector<std::int32_t>{0, 0, -1}));
    EXPECT_EQ(shown, L"(none)");
    // The type of the second argument picks the overload. A bool sets the object's own text and
    // the input record with it, whereas a Show value changes the record and leaves the object's
    // text as it was.
    edit->SetText(L"AB", CSpyObjEdit::Show::Yes);
    EXPECT_EQ(shown, L"AB");
    EXPECT_EQ(input.caret, 2u);
    EXPECT_EQ(edit->GetText(), L"ABC") << "only the input record and the display item take it";

    // With keepCaret on, the caret stays at 1 while the text is four letters long and drops to 0
    // when the text becomes empty. SetCaret obeys the same limit, so 9 in an empty text also ends
    // at 0.
    input.keepCaret = true;
    edit->SetCaret(1);
    edit->SetText(L"ABCD", CSpyObjEdit::Show::No);
    EXPECT_EQ(input.caret, 1u);
    edit->SetText(L"", CSpyObjEdit::Show::No);
    EXPECT_EQ(input.caret, 0u) << "a kept caret is limited to the text";
    edit->SetCaret(9);
    EXPECT_EQ(input.caret, 0u);

    EXPECT_EQ(edit->FindTextAnimation(L"Type"), nullptr);
    // Adding animations chooses none of them: the current one stays null until a search succeeds.
    for (const wchar_t* name : {L"Blink", L"Type", L"Type"})
        edit->AddTextAnimation(name);
    EXPECT_EQ(edit->GetCurrentTextAnimation(), nullptr);
    // Finding is not a plain query, since a match also becomes the current animation. The search
    // for "type" finds nothing and so leaves "Type" current.
    const CSpyObjEdit::TextAnimation* type = edit->FindTextAnimation(L"Type");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(edit->GetCurrentTextAnimation(), type);
    EXPECT_EQ(type, edit->FindTextAnimation(L"Type")) << "the first of that name";
    EXPECT_EQ(edit->FindTextAnimation(L"type"), nullptr) << "names match exactly";
    EXPECT_EQ(edit->GetCurrentTextAnimation(), type);
    const CSpyObjEdit::TextAnimation* blink = edit->FindTextAnimation(L"Blink");
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->name, L"Blink");
    EXPECT_EQ(edit->GetCurrentTextAnimation(), blink);
}

TEST_F(ObjectTypes, ScriptsChooseFontsOfTheGuiFontListAndSizes)
{
    Qorv::aFont* sans = AddFont(L"sans", L"");
    // Scripts name an entry of this list, not the font resource: "label" stands for the font
    // "sans".
    const std::string layout = "fontlist\n{\n  label sans\n}\n";
    temp.Write("fonts.agui", layout);
    // The server is never handed to the object, which reaches it by itself in SetFont. It
    // therefore has to exist for as long as fonts are being chosen.
    Qorv::GUI::Server gui;
    gui.Load(Qorv::aFileSystem::aPath(Qorv::Platform::FromNativePath((temp.Path() / "fonts.agui").string())));

    auto object = LoadObject<CSpyObjText>("Width=30\nHeight=10\nStringID=x");
    object->InitResources(true);
    QorvTest::CaptureLog log;
    EXPECT_FALSE(object->SetFont(L"nothing", true));
    EXPECT_TRUE(log.HasError(L"Server::GetFont - font 'nothing' not found!"));
    EXPECT_EQ(object->GetFont(), nullptr);

    object->SetText(L"A", false);
    EXPECT_TRUE(object->SetFont(L"LABEL", true)); // 20 x 10 fits the box
    EXPECT_EQ(object->GetFont(), sans);
    // False reports that the text does not fit, not that the size was refused: the size is 2
    // afterwards. With the second argument false the fit is not judged, so size 3 returns true
    // although 60 x 30 is larger still.
    EXPECT_FALSE(object->SetFontSize(2.0f, true)); // 40 x 20 does not
    EXPECT_EQ(object->GetFontSize(), 2.0f);
    EXPECT_TRUE(object->SetFontSize(3.0f, false));
}

TEST_F(ObjectTypes, TiledPictureScrollsWhilePausedAndIsHitLikeThePicture)
{
    AddImage(L"water", 8, 8, [](int, int) { return 0xFF0000FFu; });
    // The overlap takes one pixel off the picture's 8, so a tile is (8 - 1) * 2 = 14 pixels long
    // at tile zoom 2.
    auto object = LoadObject<CSpyObjTiledImage>(
        "Image=water\nWidth=64\nHeight=32\nTileZoom=2 2\nHorzScrollSpeed=4\nVertScrollSpeed=-2\nPixelOverlapped=1");
    object->InitResources(true);
    object->Reset();
    const Qorv::aTiledSprite& sprite = object->GetTiledSprite();
    EXPECT_EQ(sprite.GetWidth(), 64);
    EXPECT_EQ(sprite.GetHeight(), 32);
    EXPECT_EQ(sprite.GetZoom(), aVector2(2.0f, 2.0f));
    EXPECT_TRUE(sprite.mPixelOverlapped);

    object->SetPause(true);
    // The object is paused, yet half a second still scrolls it by 4 * 0.5 = 2 across and -2 * 0.5
    // = -1 down, which wraps to 14 - 1 = 13.
    object->Update(0.5f);
    EXPECT_EQ(sprite.GetScroll(), aVector2(2.0f, 13.0f)); // -1 counts back from the 14-pixel tile's end
    EXPECT_TRUE(object->HitTest(7, 7));
    EXPECT_FALSE(object->HitTest(20, 5)); // inside the tiled area, outside the picture

    const auto draws = Record([&] { object->Draw(); });
    EXPECT_FALSE(draws.empty());
}

TEST_F(ObjectTypes, TiledValuesTheSpriteWouldRefuseAreLoggedOrSkipped)
{
    AddImage(L"water", 8, 8, [](int, int) { return 0xFF0000FFu; });
    QorvTest::CaptureLog log;
    // Numbers that are not finite read as no numbers: the defaults, with no line.
    auto broken = LoadObject<CSpyObjTiledImage>("Image=water\nWidth=8\nHeight=8\nTileZoom=nan 1\nHorzScrollSpeed=inf");
    EXPECT_FALSE(log.HasError(L"CSpyObjTiledImage::Load(). Object \"obj\", "));
    // 1e30 is a finite number and is accepted when the keys are read, so it is the update that
    // must cope with it. The step of 4e28 is left out and the scroll stays at zero, without an
    // exception.
    auto fast = LoadObject<CSpyObjTiledImage>("Image=water\nWidth=8\nHeight=8\nHorzScrollSpeed=1e30");
    for (CSpyObjTiledImage* object : {broken.get(), fast.get()}) {
        object->InitResources(true);
        EXPECT_NO_THROW(object->Reset());
        EXPECT_NO_THROW(object->Update(0.04f));
        EXPECT_EQ(object->GetTiledSprite().GetScroll(), aVector2());
    }
}

} // namespace

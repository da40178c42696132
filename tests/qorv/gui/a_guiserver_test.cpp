/*
 * Loads small layout scripts into a GUI server and checks the widgets, fonts, regions, styles and
 * cursors that come of them, together with what is logged. GuiLayout adds the resources and makes
 * the server before each test; a test then writes the extra files its layout names, calls Load and
 * looks the widgets up with Find. Probe is a focusable widget class that notes its name when it is
 * initialized. Within one test the server, the log and the count behind the automatic names carry
 * on from one Load to the next, so later expectations depend on earlier loads.
 */
#include "qorv/gui/a_guiserver.h"

#include "bmp_fixture.h"
#include "gui_fixture.h"
#include "qorv/gfx/a_image.h"
#include "qorv/gfx/a_font.h"
#include "qorv/gui/a_guimousecursor.h"
#include "qorv/gui/a_guiregion.h"
#include "qorv/gui/a_guistyle.h"
#include "qorv/gui/a_guiwidgetfactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Qorv::GUI;
using Events = std::vector<std::wstring>;

namespace {

// A widget class of the tests: notes the order of Initialize and can take the focus.
std::vector<std::wstring> gInitialized;
class Probe : public Widget {
public:
    using Widget::Widget;
    const wchar_t* GetTypeName() const override { return L"Probe"; }
    // The list is global and outlives a test, so a test that reads it has to clear it first.
    void Initialize() override
    {
        Widget::Initialize();
        gInitialized.push_back(GetName());
    }
    bool IsFocusable() const override { return true; }
};
// Makes "probe" usable as a class word in the layouts below; "label" is not registered here, and
// the sample layout counts on that.
QORV_GUI_REGISTER_WIDGET(L"probe", Probe);

// Ends each entry with CR LF, so one entry is one script line and an index into the vector can be
// compared with a logged line number.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

Events Names(const std::vector<Widget*>& widgets)
{
    Events names;
    for (const Widget* w : widgets)
        names.push_back(w->GetName());
    return names;
}

class GuiLayout : public ::testing::Test, public QorvTest::GuiFiles {
protected:
    void SetUp() override
    {
        // These are the resource names the sample layout refers to. "NoSuchFont" and "missing" are
        // not added, so the entries that use them find nothing.
        resources.AddResource(L"Arial_12", L"", std::make_shared<Qorv::aFont>());
        resources.AddResource(L"frame", L"", std::make_shared<Qorv::aImage>(30, 30));
        // The second argument is the part after the colon in a lookup: this image is found as
        // "pic:menu" and not as "pic".
        resources.AddResource(L"pic", L"menu", std::make_shared<Qorv::aImage>(4, 4));
        MakeServer();
        log.Clear(); // images made without a graphics server say so
    }
};

// Mixes good entries with ones that must fail alone: repeated names for a font, a template and a
// style, a font without a resource, a broken region, an unregistered widget class and a block
// without a header. The test finds that last block by counting six lines from the end, so a line
// added after it means changing that number.
const std::vector<std::string> kIndex = {
    "; the main layout",
    "#define WIDTH \"200\"",
    "#include \"gui:common.agui\"",
    "fontlist",
    "{",
    "  small Arial_12",
    "  missing NoSuchFont",
    "  small Arial_12",
    "}",
    "regionlist",
    "{",
    "  round gui:round.bmp",
    "  broken gui:broken.bmp",
    "}",
    "template Big",
    "{",
    "  FontSize 2",
    "  Text   from   template",
    "}",
    "template Red",
    "{",
    "  Tag 7",
    "  FontSize 3",
    "}",
    "template Big",
    "{",
    "  Tag 99",
    "}",
    "style Frame",
    "{",
    "  Image frame",
    "  AutoSlice 0 0 30 30",
    "  EdgeGlobal stretch",
    "  FillType tile",
    "}",
    "style Frame",
    "{",
    "  Image missing",
    "}",
    "cursor arrow",
    "{",
    "  HotSpot 3.7 5.2",
    "}",
    "widget Panel",
    "{",
    "  AreaRect 0 0 $WIDTH$ 100",
    "  Font small",
    "  probe Title <Big>",
    "  {",
    "    Text Hello",
    "  }",
    "  probe Sub <Big> <Red>",
    "  {",
    "    FontSize 4",
    "  }",
    "  widget",
    "  {",
    "    AreaRect 0 0 100 50",
    "    Region round",
    "  }",
    "  label Lost",
    "  {",
    "    widget LostChild",
    "    {",
    "    }",
    "  }",
    "  widget T <Big>",
    "  {",
    "  }",
    "}",
    "{",
    "}",
    "probe Last",
    "{",
    "  Tag",
    "}",
};

} // namespace

TEST_F(GuiLayout, SampleLayoutBuildsTheExpectedTree)
{
    // The included file uses a macro that the main layout defines on the line before its #include;
    // the order of those two lines matters.
    temp.Write("common.agui", "widget FromInclude\n{\n  Tag $WIDTH$\n}\n");
    // Ten equal rows with the left five bits set, so the mask splits its widget into a left and a
    // right half.
    const auto half = QorvTest::OneBitBmp(std::vector<std::string>(10, "1111100000"));
    temp.Write("round.bmp", std::string(half.begin(), half.end()));
    // Only the two signature bytes, so the bitmap is refused while the "broken" entry itself is
    // still made.
    temp.Write("broken.bmp", "BM");
    Load("index.agui", Lines(kIndex));

    Widget* root = server->GetRoot();
    EXPECT_EQ(root->GetName(), L"__root__");
    EXPECT_EQ(root->GetArea(), (Qorv::aShortRect{0, 0, 1024, 768}));
    EXPECT_EQ(Names(root->GetChildren()), (Events{L"FromInclude", L"Panel", L"Last"}));
    Widget* panel = Find(L"panel");
    // "Lost" is absent because its class is unknown. The unnamed widget and "T" take the automatic
    // names in file order.
    EXPECT_EQ(Names(panel->GetChildren()), (Events{L"Title", L"Sub", L"auto0000", L"auto0001"}));
    EXPECT_EQ(Find(L"FromInclude")->GetTag(), 200); // macros reach the included file
    EXPECT_EQ(panel->GetWidth(), 200);
    EXPECT_NE(panel->GetFont(true), nullptr);
    // Title has no Font line, so its lookup ends at the font of its parent.
    EXPECT_EQ(Find(L"Title")->GetFont(false), panel->GetFont(true));

    // Templates first, in header order, then the block's own lines; the first "Big" holds.
    Widget* title = Find(L"Title");
    EXPECT_EQ(title->GetText(), L"Hello");
    EXPECT_FLOAT_EQ(title->GetFontSize(true), 2.0f);
    // A tag of 99 here would mean that the second "Big" had replaced or extended the first.
    EXPECT_EQ(title->GetTag(), 0);
    // Big gives size 2 and the text, Red then gives tag 7 and size 3, and the block's own line
    // sets 4. The runs of spaces in the template's text line shrink to single ones.
    Widget* sub = Find(L"Sub");
    EXPECT_EQ(sub->GetText(), L"from template");
    EXPECT_EQ(sub->GetTag(), 7);
    EXPECT_FLOAT_EQ(sub->GetFontSize(true), 4.0f);
    EXPECT_EQ(Find(L"auto0001")->GetText(), L"from template"); // "T" is too short for a name
    EXPECT_EQ(Find(L"Last")->GetTag(), 0);                       // a line of one token sets ""

    // The region is stretched over the widget: 10 x 10 bits over 100 x 50 pixels.
    Widget* masked = Find(L"auto0000");
    ASSERT_NE(masked->GetRegion(), nullptr);
    // Column 49 of 100 falls on bit 49 * 10 / 100 = 4, the last one set, and column 50 on bit 5,
    // the first one clear. Row 49 of 50 falls on bit row 9, the last.
    EXPECT_TRUE(masked->IsPointInside(49, 49));
    EXPECT_FALSE(masked->IsPointInside(50, 0));
    ASSERT_NE(server->GetRegion(L"BROKEN"), nullptr); // kept, empty
    EXPECT_FALSE(server->GetRegion(L"broken")->Contains(0, 0));

    const Style* style = server->GetStyle(L"frame");
    // The second "Frame" names a missing image, so a style that has its image is the first one.
    ASSERT_NE(style, nullptr);
    EXPECT_NE(style->GetImage(), nullptr);
    EXPECT_EQ(style->GetFillType(), Style::FillTile);
    // The 30 x 30 area is cut into three by three pieces of 10, which puts the last one at 20, 20.
    EXPECT_EQ(style->GetPiece(Style::BottomRight), (Qorv::aShortRect{20, 20, 10, 10}));
    // 3.7 gives 3, so the hot spot is cut to whole pixels and not rounded.
    EXPECT_EQ(server->GetMouseCursor(L"Arrow")->GetHotSpotX(), 3);
    EXPECT_EQ(server->GetMouseCursor(L"Arrow")->GetHotSpotY(), 5);
    // The children of a widget that could not be made are dropped with it.
    EXPECT_EQ(Find(L"LostChild"), nullptr);

    const std::size_t stray = kIndex.size() - 6; // the "{" and "}" after the panel
    ASSERT_EQ(kIndex[stray], "{");
    for (const std::wstring& error : std::vector<std::wstring>{
             L"Server - font with name 'small' already exists",
             L"Region::load - invalid bitmap file gui:broken.bmp",
             L"Server - template 'Big' already exists",
             L"Server - style 'Frame' already exists",
             L"Server - invalid template parameter 1",
             L"Error in script \"gui:index.agui\", line " + std::to_wstring(stray) + L".",
             L"Error in script \"gui:index.agui\", line " + std::to_wstring(stray + 1) + L".",
         })
        EXPECT_TRUE(log.HasError(error)) << error;
    EXPECT_TRUE(log.HasError(L"NoSuchFont"));
    EXPECT_TRUE(log.HasMessage(L"WidgetFactory::NewWidget - cannot create widget 'Lost' of unregistered class label"));
    EXPECT_TRUE(log.HasMessage(L"GUI script 'gui:index.agui' parsing started"));
    EXPECT_TRUE(log.HasMessage(L"GUI script 'gui:index.agui' parsing finished"));
}

// A block still open at the end of its file is never closed: its widget is never filled, and nothing is
// logged.
TEST_F(GuiLayout, AutoNamesCountAcrossFilesAndAnOpenBlockIsLeftOpenAtTheEnd)
{
    Load("one.agui", "widget\n{\n}\nwidget Open\n{\n  Tag 5\n  widget\n  {\n");
    // Tag 5 was read but is not applied, because the block's lines take effect when it closes.
    EXPECT_EQ(Find(L"Open")->GetTag(), 0);
    // The inner widget exists although its block never closes: widgets are made when their block
    // opens.
    EXPECT_EQ(Names(Find(L"Open")->GetChildren()), (Events{L"auto0001"}));
    EXPECT_TRUE(log.errors.empty());
    Load("two.agui", "widget\n{\n}\n");
    // The second file starts again at the root and not inside the block left open, and its unnamed
    // widget goes on counting at 2.
    EXPECT_EQ(Names(server->GetRoot()->GetChildren()), (Events{L"auto0000", L"Open", L"auto0002"}));
}

// A layout of three includes whose middle one is bad (past the size bound, missing, a folder, the layout
// itself): that one is skipped alone and the widgets of the other two are built.
TEST_F(GuiLayout, ABadIncludeSkipsOnlyItself)
{
    // 4 GiB + 1024 bytes becomes 1024 when cut to 32 bits, so a size check on a shortened value
    // would let this file through.
    std::filesystem::resize_file(temp.Write("huge.agui", "widget Huge\n{\n}\n"), (std::uint64_t{4} << 30) + 1024);
    std::filesystem::create_directories(temp.Path() / "folder.agui");
    int round = 0;
    for (const std::string middle : {"huge.agui", "missing.agui", "folder.agui", "index.agui"}) {
        SCOPED_TRACE(middle);
        // The server keeps the widgets of earlier rounds, so each round needs new names to prove
        // that its own files were read.
        const std::string n = std::to_string(round++);
        temp.Write("first.agui", "widget First" + n + "\n{\n}\n");
        temp.Write("third.agui", "widget Third" + n + "\n{\n}\n");
        log.errors.clear();
        Load("index.agui", "#include \"gui:first.agui\"\n#include \"gui:" + middle + "\"\n#include \"gui:third.agui\"\n");
        EXPECT_NE(Find(L"First" + std::wstring(n.begin(), n.end())), nullptr);
        EXPECT_NE(Find(L"Third" + std::wstring(n.begin(), n.end())), nullptr);
        EXPECT_EQ(log.errors.size(), 1u);
    }
    // The huge file starts with a valid widget block, so this shows that its beginning was not
    // parsed either.
    EXPECT_EQ(Find(L"Huge"), nullptr);
}

TEST_F(GuiLayout, InitializeWidgetsVisitsParentsFirstAndSiblingsInReverse)
{
    Load("tree.agui", "probe One\n{\n probe OneA\n {\n }\n probe OneB\n {\n }\n}\nprobe Two\n{\n probe TwoA\n {\n }\n}\n");
    gInitialized.clear();
    server->InitializeWidgets();
    // Two and its child come before One is begun, so the walk finishes a branch before it turns to
    // the next sibling and does not go level by level.
    EXPECT_EQ(gInitialized, (Events{L"Two", L"TwoA", L"One", L"OneB", L"OneA"}));
}

TEST_F(GuiLayout, FocusMovesOnlyToFocusableWidgetsAndLeavesWithAHiddenPanel)
{
    Load("focus.agui", "widget Panel\n{\n probe Edit\n {\n }\n}\nwidget Plain\n{\n}\nwidget Other\n{\n}\n");
    server->InitializeWidgets();
    QorvTest::EventRecorder recorder;
    for (const wchar_t* name : {L"Edit", L"Plain", L"Panel", L"Other"})
        recorder.Watch(Find(name));

    server->SetFocus(Find(L"Edit"));
    server->SetFocus(Find(L"Plain")); // refused
    EXPECT_EQ(server->GetFocusedWidget(), Find(L"Edit"));
    server->SetFocus(Find(L"Edit"));
    // Other is not a parent of Edit, so hiding it leaves the focus alone.
    Find(L"Other")->SetVisible(false);
    EXPECT_EQ(server->GetFocusedWidget(), Find(L"Edit"));
    Find(L"Panel")->SetVisible(false);
    EXPECT_EQ(server->GetFocusedWidget(), nullptr);
    // The list is exact. The three SetFocus calls together give Edit a gain, a loss and a second
    // gain, and hiding the panel takes the focus away before the panel reports its own Hide.
    EXPECT_EQ(recorder.Take(), (Events{L"Edit.FocusGain", L"Edit.FocusLost", L"Edit.FocusGain", L"Other.Hide",
                                       L"Edit.FocusLost", L"Panel.Hide"}));
    EXPECT_FALSE(Find(L"Edit")->IsFocused());
}

TEST_F(GuiLayout, LookupsOfImagesSoundsAndCursors)
{
    EXPECT_NE(server->GetImage(L"pic:menu"), nullptr);
    log.Clear();
    EXPECT_EQ(server->GetImage(L"pic"), nullptr);
    EXPECT_TRUE(log.HasError(L"GUI::Server::GetImage - image \"pic\" not found!"));
    log.Clear();
    EXPECT_EQ(server->NewSound(L"click:menu"), nullptr);
    // Both lookups give null, but the list below holds an error only for "Default": the lower-case
    // word is let through silently, and the case of the letters decides.
    EXPECT_EQ(server->GetMouseCursor(L"default"), nullptr);
    EXPECT_EQ(server->GetMouseCursor(L"Default"), nullptr);
    EXPECT_EQ(log.errors, (Events{L"Server::NewSound - sound 'click:menu' not found!",
                                  L"Server::GetMouseCursor - mouse cursor 'Default' not found!"}));

    Load("cursors.agui", "cursor arrow\n{\n}\ncursor hand\n{\n NumFrames 4\n}\n");
    MouseCursor* arrow = server->GetMouseCursor(L"arrow");
    MouseCursor* hand = server->GetMouseCursor(L"hand");
    server->SetCursor(L"arrow");
    EXPECT_TRUE(arrow->IsActive());
    server->SetCursor(L"hand");
    // Neither an empty name nor an unknown one changes the cursor, so hand, the last valid choice,
    // must still be active below.
    server->SetCursor(L"");
    server->SetCursor(L"nothing");
    EXPECT_FALSE(arrow->IsActive());
    EXPECT_TRUE(hand->IsActive());
    EXPECT_EQ(server->GetCurrentCursor(), hand);
}

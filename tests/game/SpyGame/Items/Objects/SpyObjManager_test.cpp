// The object manager: the "layouts.list" line format, its merge with "objects.ini", the objects it
// creates, finds, clones and saves.
#include "game/SpyGame/Items/Objects/ObjectsFiles.h"
#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "game/SpyGame/Items/Objects/SpyObjText.h"
#include "game/SpyGame/Items/Objects/SpyObjTiledImage.h"
#include "qorv/filesystem/a_string_file.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "support/capture_log.h"

#include "objects_test_env.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Qorv::aFileSystem::aOptionsFile;
using Qorv::aVector2;
using KeyList = CObjectsFiles::KeyList;

// Each row gives one line of the file and what it parses to: whether it is accepted, the object's
// name, and its keys in order, including those the parser adds itself.
TEST(LayoutsList, LineGivesTheNameBeforeTheBraceAndTheKeysInside)
{
    struct Case {
        std::wstring line;
        bool useful;
        std::wstring name;
        KeyList keys;
    };
    // A plain name gets Class=image and an Image equal to the name, and a leading "#" makes the
    // class mask. A leading "@" is cut from the name and adds neither key. In the "lamp" row
    // blanks around keys and values go, empty parts and "junk" without "=" are dropped, and only
    // the first "=" splits, so Z is "a=b". The refused rows lack a brace, have the braces in the
    // wrong order, or leave no name.
    const std::vector<Case> cases = {
        {L"tree {X=10, Y=20}", true, L"tree", {{L"Class", L"image"}, {L"Image", L"tree"}, {L"X", L"10"}, {L"Y", L"20"}}},
        // The name is the text before the last blank at or before the brace, else the whole line.
        {L"tree{X=10}", true, L"tree{X=10}", {{L"Class", L"image"}, {L"Image", L"tree{X=10}"}, {L"X", L"10"}}},
        {L"bad name{X=1}", true, L"bad", {{L"Class", L"image"}, {L"Image", L"bad"}, {L"X", L"1"}}},
        {L"bad name {X=1}", true, L"bad name", {{L"Class", L"image"}, {L"Image", L"bad name"}, {L"X", L"1"}}},
        {L"#m_door {}", true, L"#m_door", {{L"Class", L"mask"}, {L"Image", L"#m_door"}}},
        {L"@fx {Class=particles, X=1}", true, L"fx", {{L"Class", L"particles"}, {L"X", L"1"}}},
        {L"lamp { X = 1 ,, Y=2 , junk, Z=a=b } tail", true, L"lamp",
         {{L"Class", L"image"}, {L"Image", L"lamp"}, {L"X", L"1"}, {L"Y", L"2"}, {L"Z", L"a=b"}}},
        {L"tree X=1", false, L"", {}},
        {L"tree {X=1", false, L"", {}},
        {L"tree } {X=1", false, L"", {}},
        {L" {X=1}", false, L"", {}},
        {L"@ {X=1}", false, L"", {}},
        {L"", false, L"", {}},
    };
    for (const Case& c : cases) {
        CObjectsFiles::LayoutLine line;
        ASSERT_EQ(CObjectsFiles::ParseLayoutLine(c.line, line), c.useful) << Qorv::WStringToString(c.line);
        // The name and keys of a refused line are not compared, so the empty values in those rows
        // claim nothing about what the parser leaves in its output.
        if (!c.useful)
            continue;
        EXPECT_EQ(line.name, c.name);
        EXPECT_EQ(line.keys, c.keys) << Qorv::WStringToString(c.line);
    }
}

// Parses ini text straight from memory, so the merge can be tested without files on disk.
aOptionsFile Ini(const std::string& text)
{
    aOptionsFile file;
    file.LoadFromBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return file;
}

std::vector<std::wstring> SectionNames(const aOptionsFile& file)
{
    std::vector<std::wstring> names;
    for (const auto& section : file.GetSections())
        names.push_back(section.GetName());
    return names;
}

// Takes the first section whose name matches in exact letter case. A missing section and one
// without keys both give an empty list, so the presence of a section has to be checked through
// SectionNames.
KeyList Keys(const aOptionsFile& file, const std::wstring& name)
{
    for (const auto& section : file.GetSections())
        if (section.GetName() == name)
            return KeyList(section.GetEntries().begin(), section.GetEntries().end());
    return {};
}

TEST(LayoutsList, MergeOrdersByLayoutAndPrevObjectAndLetsTheIniWin)
{
    Qorv::aFileSystem::aStringFile layouts;
    // Two kinds of repetition are set up here: "#m_door" gives X twice within one line, and "tree"
    // has a second line that gives only Y.
    layouts.InsertText(L"tree {X=10, Y=20}\r\n@fx {Class=particles, X=1}\r\n#m_door {X=5, X=6}\r\ntree {Y=30}\r\n", 0,
                       false);
    const aOptionsFile objects = Ini("[alone]\nClass=text\n"
                                     "[lamp]\nPrevObject=tree\n"
                                     "[Shade]\nPrevObject=Tree\n"
                                     "[tree]\nX=99\n");
    // The capture has to exist before Merge runs, since the duplicate sections are reported only
    // in the log.
    QorvTest::CaptureLog log;
    aOptionsFile merged;
    CObjectsFiles::Merge(layouts, objects, merged);

    // "lamp" follows "tree"; "Shade" names "Tree" in other letter case and keeps its place in the ini file.
    EXPECT_EQ(SectionNames(merged), (std::vector<std::wstring>{L"tree", L"lamp", L"fx", L"#m_door", L"alone", L"Shade"}));
    // X starts as 10 and becomes 99 from the ini; Y starts as 20 and becomes 30 from the second
    // "tree" line. A replaced value keeps its key's place, so the order is still Class, Image, X,
    // Y.
    EXPECT_EQ(Keys(merged, L"tree"), (KeyList{{L"Class", L"image"}, {L"Image", L"tree"}, {L"X", L"99"}, {L"Y", L"30"}}));
    EXPECT_EQ(Keys(merged, L"fx"), (KeyList{{L"Class", L"particles"}, {L"X", L"1"}}));
    EXPECT_EQ(Keys(merged, L"#m_door"), (KeyList{{L"Class", L"mask"}, {L"Image", L"#m_door"}, {L"X", L"6"}}));
    // A section known only from the ini gets no added Class or Image; those defaults come from
    // layout lines alone.
    EXPECT_EQ(Keys(merged, L"lamp"), (KeyList{{L"PrevObject", L"tree"}}));
    EXPECT_EQ(Keys(merged, L"alone"), (KeyList{{L"Class", L"text"}}));
    // The repeated "tree" line brings its follower again: both sections are duplicates.
    EXPECT_EQ(log.errors,
              (std::vector<std::wstring>{L"error create section [tree].", L"error create section [lamp]."}));
}

// A room folder with its objects files, on the headless engine.
class ObjManager : public SpyTest::ObjectsEngine {
protected:
    void SetUp() override
    {
        ObjectsEngine::SetUp();
        // The closing backslash is part of the folder string, and the manager repeats that string
        // unchanged in its error text, which the tests compare.
        folder = Qorv::Platform::FromNativePath((temp.Path() / "room").string()) + L"\\";
    }

    // An empty text writes no file but does not remove one from an earlier call either, so a test
    // that needs a file gone must delete the room folder first.
    void WriteRoom(const std::string& layouts, const std::string& objects)
    {
        if (!layouts.empty())
            temp.Write("room/layouts.list", layouts);
        if (!objects.empty())
            temp.Write("room/objects.ini", objects);
    }

    static std::vector<std::wstring> Types(const CSpyObjManager& manager)
    {
        std::vector<std::wstring> types;
        for (const auto& object : manager.GetObjects())
            types.push_back(object->GetTypeName());
        return types;
    }

    std::wstring folder;
};

// "label" comes from the ini yet stands second, because its PrevObject puts it right after "tree".
// "plain" has no Class and becomes a bare "object". "odd" is left out, since class names are
// matched by letter case and "Text" is not "text".
TEST_F(ObjManager, ObjectsComeFromBothFilesInDefinitionOrder)
{
    WriteRoom("tree {X=10, Y=20}\n#m_door {X=5}\n@fx {Class=particles, X=1}\n",
              "[label]\nClass=text\nPrevObject=tree\n[plain]\nWidth=4\nHeight=4\n[odd]\nClass=Text\n");
    QorvTest::CaptureLog log;
    CSpyObjManager manager;
    manager.CreateObjects(folder, SpyTest::kRoom);

    EXPECT_EQ(manager.GetEntityName(), L"<SpyObjManager: room>");
    EXPECT_EQ(Types(manager), (std::vector<std::wstring>{L"image", L"text", L"mask", L"particles", L"object"}));
    // Objects are found regardless of letter case, unlike classes and PrevObject.
    CSpyObject* tree = manager.GetObject(L"TREE", true);
    ASSERT_NE(tree, nullptr);
    tree->Reset();
    EXPECT_EQ(tree->GetPos(), aVector2(10.0f, 20.0f));
    EXPECT_EQ(static_cast<CSpyObjImage*>(tree)->GetImageName(), L"tree");
    EXPECT_EQ(manager.GetObject(L"plain", false)->GetTypeName(), L"object");
    EXPECT_TRUE(log.HasError(L"CSpyObjManager::CreateObjects(). Not find class \"Text\" for object \"odd\":\"" + folder +
                             L"\""));
    EXPECT_EQ(manager.GetObject(L"odd", true), nullptr);
    EXPECT_TRUE(log.HasError(L"CSpyObjManager::GetObject(). Cannot find object: \"odd\""));
}

// The three rows are no effects file, the file alone, and the file beside a section that already
// has the name. Only the second gains an object, placed last; in the third the section keeps its
// own class.
TEST_F(ObjManager, ForegroundEffectsJoinOnlyRoomsWithTheirFileAndNoSectionOfThatName)
{
    struct Case {
        bool file;
        std::string objects;
        std::size_t count;
        std::wstring lastType;
    };
    const std::vector<Case> cases = {
        {false, "[a]\n", 1, L"object"},
        {true, "[a]\n", 2, L"particles_group"},
        {true, "[foreground_effects]\nClass=image\n", 1, L"image"},
    };
    for (const Case& c : cases) {
        // Clears what the previous row wrote, or its effects file would still be there for the
        // next one.
        std::filesystem::remove_all(temp.Path() / "room");
        WriteRoom("", c.objects);
        if (c.file)
            temp.Write("room/ParticleGroups/foreground_effects.psys_group", "x");
        CSpyObjManager manager;
        manager.CreateObjects(folder, SpyTest::kRoom);
        // This must stop the test on a wrong count, because back() on an empty list is undefined.
        ASSERT_EQ(manager.GetObjects().size(), c.count) << c.objects;
        EXPECT_EQ(manager.GetObjects().back()->GetTypeName(), c.lastType) << c.objects;
    }
}

TEST_F(ObjManager, ClonesUnderAFreeNameAndATextCloneTakesTheBasePartOnly)
{
    WriteRoom("", "[label]\nClass=text\nStringID=missing\nWidth=300\nTextColor=0xff00ff00\nHorzFormat=CENTER\n");
    CSpyObjManager manager;
    manager.CreateObjects(folder, SpyTest::kRoom);
    const aVector2 pos(40.0f, 50.0f);
    QorvTest::CaptureLog log;
    EXPECT_EQ(manager.CloneObject(L"nothing", L"copy", nullptr, nullptr, nullptr), nullptr);
    EXPECT_TRUE(log.HasError(L"Cannot find object: \"nothing\""));
    // Drops the error of the first refusal, so that the empty log below speaks for the second one
    // only: a name already taken, even in other letter case, is refused silently.
    log.Clear();
    EXPECT_EQ(manager.CloneObject(L"label", L"LABEL", nullptr, nullptr, nullptr), nullptr);
    EXPECT_TRUE(log.errors.empty());

    auto* copy = dynamic_cast<CSpyObjText*>(manager.CloneObject(L"label", L"copy", &pos, nullptr, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(manager.GetObject(L"copy", false), copy);
    copy->InitResources(false);
    copy->Reset();
    EXPECT_EQ(copy->GetPos(), pos);
    // The text object inherits the image object's Assign, which copies its own part only from an "image":
    // the clone has the base part and none of the text's keys.
    EXPECT_NE(copy->GetText(), L"@missing");
    EXPECT_NE(copy->GetTextColor(), 0xFF00FF00u);
    EXPECT_NE(copy->GetTextSprite().mHAlign, CSpyObjText::HORZ_CENTER);
}

// Every value a save keeps, in one comparable record.
struct SavedState {
    aVector2 pos, zoom, pivot;
    std::uint32_t color = 0;
    float alpha = 0.0f, angle = 0.0f;
    std::int32_t flip = 0;
    std::uint8_t alphaClick = 0;
    bool paused = false, unscaled = false;
    std::wstring text;
    std::uint32_t textColor = 0;
    aVector2 scroll;

    // The values are listed in the order the fields are declared, so a field added or moved must
    // be changed here too. Text colour and scroll exist only on some classes and stay zero for the
    // others, which keeps the records comparable.
    static SavedState Of(CSpyObject& o)
    {
        SavedState s{o.GetPos(), o.GetZoom(), o.GetPivot(), o.GetColor(), o.GetAlpha(), o.GetAngle(), o.GetFlipMode(),
                     o.GetAlphaClick(), o.IsPaused(), o.IsUnscaled(), o.GetText(), 0, {}};
        if (auto* text = dynamic_cast<CSpyObjText*>(&o))
            s.textColor = text->GetTextColor();
        if (auto* tiled = dynamic_cast<CSpyObjTiledImage*>(&o))
            s.scroll = tiled->GetTiledSprite().GetScroll();
        return s;
    }
    bool operator==(const SavedState&) const = default;
};

// Changes every object of one room, saves it, loads it into a second room built from the same
// files, and compares the two object by object.
TEST_F(ObjManager, RoomObjectsLoadAsTheyWereSaved)
{
    AddImage(L"water", 8, 8, [](int, int) { return 0xFF0000FFu; });
    WriteRoom("water {X=1, Y=2}\n",
              "[label]\nClass=text\nStringID=missing\n"
              "[sea]\nClass=tiled_image\nImage=water\nWidth=64\nHeight=32\nHorzScrollSpeed=10\n"
              "[box]\nWidth=5\nHeight=5\n"
              "[scratch]\nWidth=5\nHeight=5\nSerialize=0\n");
    // Both rooms are built by the same steps, so a difference after loading comes from the save
    // and not from the setup.
    const auto makeRoom = [this](CSpyObjManager& manager) {
        manager.CreateObjects(folder, SpyTest::kRoom);
        for (const auto& object : manager.GetObjects()) {
            object->InitResources(false);
            object->Reset();
        }
    };
    CSpyObjManager saved;
    makeRoom(saved);
    // The counter gives each object its own position, zoom, colour and angle, so a state loaded
    // into the wrong object is noticed.
    std::uint32_t n = 0;
    for (const auto& object : saved.GetObjects()) {
        object->SetPos({10.0f * n, 5.0f});
        object->SetZoom({1.0f + n, 2.0f}, true);
        object->SetColor(0x10203040u + n);
        object->SetAlpha(0.5f);
        object->SetAngle(0.25f * n);
        object->SetFlipMode(static_cast<std::int32_t>(n % 4));
        object->SetAlphaClick(static_cast<std::uint8_t>(n + 2));
        object->SetPause(n % 2 == 0);
        object->SetUnscaled(n % 2 == 1);
        ++n;
    }
    auto* label = dynamic_cast<CSpyObjText*>(saved.GetObject(L"label", false));
    label->SetText(L"set by a script", false);
    label->SetTextColor(0xFF112233);
    // Moves the scroll off zero: 10 a second for 0.25 s gives 2.5.
    saved.GetObject(L"sea", false)->Update(0.25f);

    Qorv::aSerialize::aSerializeUnit unit(Qorv::aSerialize::aSerializeUnit::MODE_WRITE);
    saved.Serialize(unit, 0);
    unit.Finish();
    EXPECT_FALSE(unit.IsExistSavedEntity(L"scratch"));

    CSpyObjManager loaded;
    makeRoom(loaded);
    // Taken before loading, because "scratch" has Serialize=0 and must keep this state, not the
    // changed one it has in the saved room.
    const SavedState scratchReset = SavedState::Of(*loaded.GetObject(L"scratch", false));
    unit.StartRead();
    // The same call writes or reads depending on the unit's mode, so StartRead has to come first.
    loaded.Serialize(unit, 0);
    unit.Finish();
    for (const auto& object : loaded.GetObjects()) {
        const std::wstring& name = object->GetName();
        const SavedState expected = name == L"scratch" ? scratchReset : SavedState::Of(*saved.GetObject(name, false));
        EXPECT_TRUE(SavedState::Of(*object) == expected) << Qorv::WStringToString(name);
    }
    // Compared with fixed values, since the loop above would also pass if both rooms had lost the
    // text or the scroll.
    EXPECT_EQ(SavedState::Of(*loaded.GetObject(L"label", false)).text, L"set by a script");
    EXPECT_EQ(SavedState::Of(*loaded.GetObject(L"sea", false)).scroll, aVector2(2.5f, 0.0f));
}

// Loads a save made when the room had one object into a room that has since gained another.
TEST_F(ObjManager, ObjectsMissingFromTheSaveKeepTheirResetState)
{
    WriteRoom("", "[box]\nWidth=5\nHeight=5\n");
    CSpyObjManager old;
    old.CreateObjects(folder, SpyTest::kRoom);
    old.GetObject(L"box", false)->Reset();
    old.GetObject(L"box", false)->SetPos({7.0f, 7.0f});
    Qorv::aSerialize::aSerializeUnit unit(Qorv::aSerialize::aSerializeUnit::MODE_WRITE);
    old.Serialize(unit, 0);
    unit.Finish();

    WriteRoom("", "[box]\nWidth=5\nHeight=5\n[newer]\nX=3\nY=4\n");
    CSpyObjManager current;
    current.CreateObjects(folder, SpyTest::kRoom);
    // Reset comes before loading; afterwards it would undo the position just read for "box".
    for (const auto& object : current.GetObjects())
        object->Reset();
    unit.StartRead();
    current.Serialize(unit, 0);
    unit.Finish();
    // The files give "box" no position, so 7, 7 can only come from the save, while 3, 4 is what
    // the ini gives "newer".
    EXPECT_EQ(current.GetObject(L"box", false)->GetPos(), aVector2(7.0f, 7.0f));
    EXPECT_EQ(current.GetObject(L"newer", false)->GetPos(), aVector2(3.0f, 4.0f));
}

} // namespace

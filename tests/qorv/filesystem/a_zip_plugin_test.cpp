/*
 * Checks reading from mounted zip containers, which come from the system zip tool, from Python's
 * zipfile, or from the byte-level builder when a header has to lie. Mount puts a container under
 * "gamedata:"; after that, reads go through aFileSys, where plugins and real folders combine, or
 * straight to the zip plugin through Plugin(). A CaptureLog is created just before the step whose
 * lines matter. Tests that need an empty set of mounts in a loop call TearDown and SetUp
 * themselves, which replaces the core but keeps the temporary folder.
 */
#include "qorv/filesystem/a_zip_plugin.h"

#include "a_zip_builder.h"
#include "a_zip_plugin_fixture.h"
#include "platform/system/text.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <random>

using namespace Qorv::aFileSystem;
using QorvTest::CaptureLog;
using QorvTest::ZipBuilder;
using QorvTest::ZipEntrySpec;

namespace {

// A fixed seed gives the same bytes on every run, as the standard fixes the sequence of mt19937.
std::string RandomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (auto& b : bytes)
        b = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Stops at the end of a whole line, so the result can be longer than asked; callers use its real
// size. Each line carries its own offset, so a piece that lands in the wrong place shows up in a
// comparison.
std::string Text(std::size_t size)
{
    std::string text;
    while (text.size() < size)
        text += "The quick brown fox jumps over the lazy dog " + std::to_string(text.size()) + "\r\n";
    return text;
}

// A search made without full paths gives bare names even when prefixed is true.
std::vector<std::wstring> ZipTexts(const PathList& paths, bool prefixed = true)
{
    std::vector<std::wstring> out;
    for (const auto& p : paths)
        out.push_back(p.GetText(prefixed));
    return out;
}

class ZipContainer : public QorvTest::FileSystemTest {
protected:
    // The sample tree: folders, mixed-case names, an empty file, text and incompressible data.
    void WriteSampleTree(const std::string& folder)
    {
        mTemp.Write(folder + "/Images/Title.PNG", RandomBytes(70000, 1));
        mTemp.Write(folder + "/Images/menu/Button.png", RandomBytes(3000, 2));
        mTemp.Write(folder + "/text/ReadMe.txt", Text(50000));
        // An entry of size 0, which the plugin reports both as a file and as a folder.
        mTemp.Write(folder + "/Empty.txt", "");
        mTemp.Write(folder + "/quest_engine.ini", "[Game]\r\nx=1\r\n");
    }

    // Hands the result back unchecked because some tests expect a refusal. Among containers
    // holding the same name, the one mounted first wins.
    bool Mount(const std::string& pak)
    {
        return aFileSys::AddContainer(L"gamedata:", aPath(EnginePath(pak)));
    }

    aFileSysZipPlugin& Plugin()
    {
        // The cast is unchecked and relies on the zip plugin being at index 2. The reference
        // belongs to the current core, so it must be fetched again after SetUp.
        return static_cast<aFileSysZipPlugin&>(*mCore->GetPlugins().at(2));
    }
};

} // namespace

TEST_F(ZipContainer, DeflatedAndStoredEntriesReadByteIdenticalToSources)
{
    WriteSampleTree("src");
    for (const std::string level : {"-0", "-9"}) {
        const std::string pak = "data" + level + ".pak";
        Zip("src", pak, level);
        TearDown(); // a fresh core for each container
        // Only the core and its mounts are new; the source tree and the container stay in the
        // temporary folder.
        SetUp();
        // Created after SetUp, so lines logged while the core starts do not count against the
        // empty error list.
        CaptureLog log;
        ASSERT_TRUE(Mount(pak)) << level;
        EXPECT_TRUE(log.HasMessage(L"Add resource container \"" + EnginePath(pak) + L"\" - ")) << level;
        EXPECT_TRUE(log.errors.empty()) << level;

        const char* files[] = {"Images/Title.PNG", "Images/menu/Button.png", "text/ReadMe.txt",
                               "quest_engine.ini"};
        for (const char* file : files) {
            const std::wstring name = Qorv::Platform::FromNativePath(file);
            EXPECT_EQ(ReadWhole(L"gamedata:" + name), mTemp.Read(std::string("src/") + file)) << level << file;
        }
        // Names ignore case.
        EXPECT_EQ(ReadWhole(L"gamedata:IMAGES\\title.png"), mTemp.Read("src/Images/Title.PNG")) << level;
        // The empty file opens, reads as empty, and is a file.
        aMemFile empty;
        EXPECT_TRUE(empty.Load(aPath(L"gamedata:empty.TXT"))) << level;
        EXPECT_TRUE(empty.IsEmpty());
        EXPECT_TRUE(log.errors.empty()) << level;
    }
}

TEST_F(ZipContainer, StoredEntryReadInHalvesEqualsWholeRead)
{
    WriteSampleTree("src");
    Zip("src", "data.pak", "-0");
    ASSERT_TRUE(Mount("data.pak"));

    FileHandlePtr handle;
    ASSERT_TRUE(aFileSys::OpenRead(aPath(L"gamedata:images\\title.png"), handle, kOpenExisting, kAccessRead));
    std::uint64_t size = 0;
    ASSERT_TRUE(aFileSys::GetSize(handle, size));
    ASSERT_EQ(size, 70000u);

    std::string whole(size, '\0'), halves(size, '\0');
    std::uint32_t position = 0;
    ASSERT_TRUE(aFileSys::Read(handle, whole.data(), size, position));
    EXPECT_EQ(position, size);
    position = 0;
    // The position goes in and out: it tells where to read and is moved on by the bytes read, here
    // from 0 to 35000.
    ASSERT_TRUE(aFileSys::Read(handle, halves.data(), size / 2, position));
    // Asks for 70000 bytes where 35000 are left in the entry and in the buffer, so the test
    // depends on the read being cut short.
    ASSERT_TRUE(aFileSys::Read(handle, halves.data() + size / 2, size, position)); // cut to what is left
    EXPECT_EQ(position, size);
    EXPECT_EQ(halves, whole);
    EXPECT_EQ(whole, mTemp.Read("src/Images/Title.PNG"));
    char more = 0;
    // At the end of the entry a read fails; it does not succeed with zero bytes.
    EXPECT_FALSE(aFileSys::Read(handle, &more, 1, position));
    EXPECT_TRUE(aFileSys::Close(handle));
    EXPECT_FALSE(handle);
}

TEST_F(ZipContainer, EntriesOfSizeZeroAreFolders)
{
    WriteSampleTree("src");
    Zip("src", "data.pak", "-9");
    ASSERT_TRUE(Mount("data.pak"));
    // Asks the plugin directly, so the real GameData folder adds nothing to the results.
    auto& zip = Plugin();

    PathList files;
    // Only one name is left at this level: Empty.txt has size 0 and is listed as a folder, and the
    // other files lie deeper.
    EXPECT_TRUE(zip.FindFiles(aPath(L"gamedata:"), files, L"*", false));
    std::vector<std::wstring> names = ZipTexts(files);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"quest_engine.ini"}));

    // An empty file is an entry of size 0: a folder like a folder record.
    PathList folders;
    EXPECT_TRUE(zip.FindFolders(aPath(L"gamedata:"), folders, L"*", true));
    // Compared without sorting, so the order is part of the check. Images\menu is missing because
    // the search does not go down.
    EXPECT_EQ(ZipTexts(folders),
              (std::vector<std::wstring>{L"gamedata:Empty.txt", L"gamedata:Images", L"gamedata:text"}));

    EXPECT_TRUE(zip.IsDirExist(aPath(L"gamedata:images")));
    EXPECT_TRUE(zip.IsDirExist(aPath(L"gamedata:")));
    EXPECT_TRUE(zip.IsDirExist(aPath(L"gamedata:empty.txt")));
    // An entry of size 0 answers yes to both questions, so this call alone cannot tell a file from
    // a folder.
    EXPECT_TRUE(zip.IsFileExist(aPath(L"gamedata:empty.txt")));
    EXPECT_TRUE(zip.IsFileExist(aPath(L"gamedata:images")));
    EXPECT_FALSE(zip.IsFileExist(aPath(L"gamedata:missing.txt")));

    FileInfoList infos;
    EXPECT_TRUE(zip.FindFilesInfo(aPath(L"gamedata:images"), infos, L"*.png|*.jpg", true));
    // Button.png fits the mask too but lies in Images\menu, one level further down.
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos.front().path.GetText(true), L"gamedata:images\\Title.PNG");
    EXPECT_EQ(infos.front().attributes, 0x11u);
    EXPECT_EQ(infos.front().size, 70000u);
    // The time stays at its default value; the time stamps stored in the container are not handed
    // out.
    EXPECT_EQ(infos.front().written, FileTimeStamp());

    // A folder the container does not hold, and searches into a file, find nothing.
    files.clear();
    // The result is true although nothing is found, so a caller has to look at the list and not at
    // the result.
    EXPECT_TRUE(zip.FindFiles(aPath(L"gamedata:nothing"), files, L"*", true));
    EXPECT_TRUE(zip.FindFiles(aPath(L"gamedata:empty.txt"), files, L"*", true));
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(zip.FindFiles(aPath(L"gamedata:"), files, L"", true));

    // Writes never reach a container.
    FileHandlePtr handle;
    EXPECT_FALSE(zip.OpenWrite(aPath(L"gamedata:new.txt"), handle, kCreateAlways, kAttrNormal));
    EXPECT_FALSE(zip.DeleteFile(aPath(L"gamedata:empty.txt")));

    // A folder opens as an empty entry, also one that no record of its own names.
    ZipBuilder noFolderRecords;
    noFolderRecords.Add("Parent/child.txt", "x");
    mTemp.Write("parents.pak", noFolderRecords.Build());
    // The second container joins the first in the same plugin: "images" comes from one and
    // "parent" from the other.
    ASSERT_TRUE(Mount("parents.pak"));
    EXPECT_TRUE(zip.IsDirExist(aPath(L"gamedata:parent")));
    CaptureLog log;
    for (const wchar_t* folder : {L"gamedata:images", L"gamedata:parent"}) {
        // Starts at 1, so the 0 expected below must have been written by GetSize.
        std::uint64_t size = 1;
        EXPECT_TRUE(zip.OpenRead(aPath(folder), handle, kOpenExisting, kAccessRead)) << folder;
        EXPECT_TRUE(zip.GetSize(handle, size)) << folder;
        EXPECT_EQ(size, 0u) << folder;
    }
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(ZipContainer, CopyFileWritesTheUncompressedBytes)
{
    WriteSampleTree("src");
    Zip("src", "data.pak", "-9");
    ASSERT_TRUE(Mount("data.pak"));
    // Level -9 deflates the text, so a copy of the container's raw bytes would differ from the
    // source file.
    EXPECT_TRUE(Plugin().CopyFile(aPath(L"gamedata:text\\readme.txt"), aPath(EnginePath("out.txt")), false));
    EXPECT_EQ(mTemp.Read("out.txt"), mTemp.Read("src/text/ReadMe.txt"));
}

TEST_F(ZipContainer, LooseLanguageFilesWinOverContainersAndTheLanguageContainerOverTheBase)
{
    // Each text names its origin. both.txt is in all three places, paks.txt in the two containers
    // and only.txt in the base container, so each read below tests one step of the order.
    mTemp.Write("lang/both.txt", "loose language");
    mTemp.Write("langpak/both.txt", "language container");
    mTemp.Write("langpak/paks.txt", "language container");
    mTemp.Write("base/both.txt", "base container");
    mTemp.Write("base/paks.txt", "base container");
    mTemp.Write("base/only.txt", "base only");
    Zip("langpak", "GameData_RU.pak", "-9");
    Zip("base", "GameData.pak", "-9");

    // The start-up order: language folder, language container, base container.
    ASSERT_TRUE(aFileSys::AddContainer(L"gamedata:", aPath(EnginePath("lang"))));
    // The language container has to be mounted before the base one; with the two swapped, paks.txt
    // would read "base container".
    ASSERT_TRUE(Mount("GameData_RU.pak"));
    ASSERT_TRUE(Mount("GameData.pak"));
    EXPECT_EQ(ReadWhole(L"gamedata:both.txt"), "loose language");
    EXPECT_EQ(ReadWhole(L"gamedata:paks.txt"), "language container");
    EXPECT_EQ(ReadWhole(L"gamedata:only.txt"), "base only");

    PathList files;
    // Six files in three places share three names, and the merged list gives each name once.
    EXPECT_TRUE(aFileSys::FindFiles(aPath(L"gamedata:"), files, L"*.txt", false));
    std::vector<std::wstring> names = ZipTexts(files);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"both.txt", L"only.txt", L"paks.txt"}));
}

TEST_F(ZipContainer, FirstOfTwoNamesDifferingInCaseWins)
{
    ZipBuilder zip;
    zip.Add("Data/a.txt", "first");
    zip.Add("DATA/A.TXT", "second");
    mTemp.Write("case.pak", zip.Build());
    ASSERT_TRUE(Mount("case.pak"));
    EXPECT_EQ(ReadWhole(L"gamedata:data\\a.txt"), "first");
    PathList files;
    Plugin().FindFiles(aPath(L"gamedata:data"), files, L"*", false);
    // The second record is dropped and not listed under its other spelling, so the listing agrees
    // with what a read finds.
    EXPECT_EQ(files.size(), 1u);
}

// Hand-made containers that lie: each is not mounted at all, and nothing is logged.
TEST_F(ZipContainer, HostileContainersAreRefusedSilently)
{
    ZipBuilder good;
    good.Add("a.txt", Text(1000));
    const std::string sound = good.Build();

    // Holds a single entry but is built below with a count of 65535, far more records than its
    // directory has.
    ZipBuilder tooMany;
    tooMany.Add("a.txt", "x");
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string badEnd = sound;
    // Without a comment the end record is the last 22 bytes, so this index is the 'P' its
    // signature begins with.
    badEnd[badEnd.size() - 22] = 'Q';
    std::string badRecord = sound;
    badRecord[sound.find("PK\x01\x02")] = 'Q';
    // An unsafe name (passed over) before a record that refuses the container: no line for it either.
    ZipBuilder unsafeFirst;
    unsafeFirst.Add("../escape.txt", "x");
    unsafeFirst.Add("a.txt", "x");
    std::string unsafeThenBad = unsafeFirst.Build();
    // The last match is the directory record of a.txt, so the reader has already passed over the
    // unsafe name when it meets the bad record.
    unsafeThenBad[unsafeThenBad.rfind("PK\x01\x02")] = 'Q';
    // An archive comment is legal in zip, yet it is refused here like the broken containers, so
    // those meant for mounting must be made without one.
    const Case cases[] = {
        {"empty file", ""},
        {"truncated", sound.substr(0, sound.size() - 5)},
        {"cut in the middle", sound.substr(0, sound.size() / 2)},
        {"bad end signature", badEnd},
        {"archive comment", good.Build("a comment")},
        {"directory outside the file", good.Build("", std::nullopt, 0x7FFFFFF0u)},
        {"huge entry count", tooMany.Build("", 0xFFFF)},
        {"bad record signature", badRecord},
        {"unsafe name, then a bad record signature", unsafeThenBad},
    };
    for (const auto& c : cases) {
        // A new core for each case: a container accepted by mistake would otherwise stay mounted
        // and upset the checks of the later cases.
        TearDown();
        SetUp();
        CaptureLog log;
        mTemp.Write("bad.pak", c.bytes);
        EXPECT_FALSE(Mount("bad.pak")) << c.what;
        EXPECT_TRUE(log.errors.empty() && log.messages.empty()) << c.what;
        EXPECT_TRUE(Plugin().GetContainers().empty()) << c.what;
    }
    CaptureLog log;
    EXPECT_FALSE(Mount("missing.pak"));
    // One that exists but cannot be opened (no read permission) is refused the same way.
    mTemp.Write("locked.pak", sound);
    std::filesystem::permissions(mTemp.Path() / "locked.pak", std::filesystem::perms::none);
    const bool locked = !std::ifstream(mTemp.Path() / "locked.pak").is_open(); // not for a superuser
    // When the file could be opened after all, Mount is not called: the container is sound, would
    // be mounted, and would break the check for an empty list below.
    EXPECT_TRUE(!locked || !Mount("locked.pak"));
    std::filesystem::permissions(mTemp.Path() / "locked.pak", std::filesystem::perms::owner_all);
    EXPECT_TRUE(log.errors.empty() && log.messages.empty());
    EXPECT_TRUE(Plugin().GetContainers().empty());
}

// Unsafe names are passed over with a line; an entry whose header or data lies outside the container
// is placed like any other (found, listed) and fails only when it is opened.
TEST_F(ZipContainer, UnsafeNamesAreSkippedAndEntriesOutsideTheContainerFoundButUnreadable)
{
    ZipBuilder zip;
    zip.Add("../escape.txt", "x");
    zip.Add("dir/../../escape2.txt", "x");
    zip.Add("/absolute.txt", "absolute");
    zip.Add("C:evil.txt", "x");
    zip.Add("gamedata:evil.txt", "x");
    // The length counts the zero byte inside the name: 3 + 1 + 9 = 13. Without it the name would
    // end at "cut".
    zip.Add(std::string("cut\0short.txt", 13), "x");
    ZipEntrySpec header;
    header.name = "header_outside.txt";
    header.data = "x";
    // Changed only in the directory record; the local header and the data are in their usual
    // place.
    header.localOffset = 0x7FFFFFF0u;
    zip.Add(header);
    ZipEntrySpec data;
    data.name = "data_outside.txt";
    data.data = "x";
    // The uncompressed size stays 1, so the entry still counts as a file and not as a folder of
    // size 0.
    data.compressedSize = 0x7FFFFFF0u;
    zip.Add(data);
    zip.Add("good.txt", "fine");
    mTemp.Write("names.pak", zip.Build());

    {
        CaptureLog log;
        ASSERT_TRUE(Mount("names.pak"));
        EXPECT_TRUE(log.HasError(L"unsafe name"));
        EXPECT_FALSE(log.HasError(L"outside")); // no line for those entries at mount time
    }
    EXPECT_EQ(ReadWhole(L"gamedata:good.txt"), "fine");
    EXPECT_EQ(ReadWhole(L"gamedata:absolute.txt"), "absolute"); // a leading '/' stays inside the mount
    PathList files, folders;
    // The expected order is alphabetical, although header_outside.txt comes before
    // data_outside.txt in the container.
    Plugin().FindFiles(aPath(L"gamedata:"), files, L"*", false);
    Plugin().FindFolders(aPath(L"gamedata:"), folders, L"*", false);
    EXPECT_EQ(ZipTexts(files), (std::vector<std::wstring>{L"absolute.txt", L"data_outside.txt", L"good.txt",
                                                        L"header_outside.txt"}));
    // The "dir" of the name dir/../../escape2.txt must not stay behind as a folder when the name
    // is passed over.
    EXPECT_TRUE(folders.empty());
    EXPECT_FALSE(Plugin().IsFileExist(aPath(L"gamedata:..\\escape.txt")));
    for (const wchar_t* name : {L"gamedata:header_outside.txt", L"gamedata:data_outside.txt"}) {
        EXPECT_TRUE(aFileSys::IsFileExist(aPath(name))) << name;
        CaptureLog log;
        aMemFile file;
        EXPECT_FALSE(file.Load(aPath(name))) << name;
        EXPECT_TRUE(log.HasError(L"outside the container")) << name;
    }
}

// Entries whose data lies or is damaged do not open: every way of reading them fails with a log line.
TEST_F(ZipContainer, DamagedEntriesFailToOpenWithALoggedReadFailure)
{
    const std::string data = Text(5000);
    ZipBuilder zip;
    ZipEntrySpec e;
    e.data = data;

    // Works on a copy of the common spec, so a change made for one entry does not carry over to
    // the next.
    auto add = [&](const char* name, auto change) {
        ZipEntrySpec setup = e;
        setup.name = name;
        change(setup);
        zip.Add(setup);
    };
    add("crc_deflated.txt", [](ZipEntrySpec& s) { s.crc = 1; });
    add("crc_stored.txt", [](ZipEntrySpec& s) { s.crc = 1; s.method = 0; });
    add("larger.txt", [&](ZipEntrySpec& s) { s.uncompressedSize = static_cast<std::uint32_t>(data.size() + 1); });
    add("smaller.txt", [&](ZipEntrySpec& s) { s.uncompressedSize = static_cast<std::uint32_t>(data.size() - 1); });
    // Claims almost 4 GiB for about 5000 bytes of text, so the size in the header cannot be relied
    // on for the length of the data.
    add("huge.txt", [](ZipEntrySpec& s) { s.uncompressedSize = 0xFFFFFFF0u; });
    // The directory still says deflate and only the local header says 12, so the entry fails only
    // if the local header is looked at too.
    add("method.txt", [](ZipEntrySpec& s) { s.localMethod = 12; });
    // A stored entry must have equal sizes; this one claims 10 bytes against more than 5000 in the
    // container.
    add("stored_sizes.txt", [](ZipEntrySpec& s) { s.method = 0; s.uncompressedSize = 10; });
    // The payload is plain text, while the local header calls it deflated, so inflating it has to
    // fail.
    add("garbage.txt", [](ZipEntrySpec& s) { s.method = 0; s.localMethod = 8; });
    zip.Add("ok.txt", data);
    mTemp.Write("damaged.pak", zip.Build());
    ASSERT_TRUE(Mount("damaged.pak"));

    // crc_stored.txt is left out because it does not fail at opening; it has its own check below.
    for (const wchar_t* name : {L"crc_deflated.txt", L"larger.txt", L"smaller.txt", L"huge.txt", L"method.txt",
                                L"stored_sizes.txt", L"garbage.txt"}) {
        const aPath path(std::wstring(L"gamedata:") + name);
        CaptureLog log;
        aMemFile file;
        EXPECT_FALSE(file.Load(path)) << name;
        EXPECT_EQ(file.GetSize(), 0u) << name;
        std::uint64_t size = 7;
        EXPECT_FALSE(aFileSys::GetFileSize(path, size)) << name;
        std::unique_ptr<std::uint8_t[]> bytes;
        std::uint32_t count = 7;
        EXPECT_FALSE(aFileSys::ReadWholeFile(path, bytes, count)) << name;
        EXPECT_TRUE(aFileSys::IsFileExist(path)) << name; // it is there, only unreadable
        EXPECT_TRUE(log.HasError(L"Cannot read \"" + std::wstring(name) + L"\"")) << name;
    }
    {
        // A stored entry is checked when its last byte is read.
        CaptureLog log;
        aMemFile file;
        EXPECT_FALSE(file.Load(aPath(L"gamedata:crc_stored.txt")));
        EXPECT_TRUE(log.HasError(L"CRC-32 mismatch"));
        EXPECT_FALSE(Plugin().CopyFile(aPath(L"gamedata:crc_deflated.txt"), aPath(EnginePath("copy.txt")), false));
        // The failed copy must leave no file behind, not even an empty or partial one.
        EXPECT_FALSE(mTemp.Exists("copy.txt"));
    }
    EXPECT_EQ(ReadWhole(L"gamedata:ok.txt"), data);
}

// A stored entry read in 4 KiB pieces, in order or not, fails the read that takes its last byte when a
// byte of it is damaged; a sound one reads through. The container is made by Python's zipfile.
TEST_F(ZipContainer, StoredEntryReadInPiecesFailsItsLastReadWhenDamaged)
{
    const std::string sound = Text(20000);
    std::string damaged = sound;
    // Byte 7 is the 'c' of "quick" in the first piece, far from the last piece, whose read has to
    // report the damage.
    damaged[7] = '#';
    // Both entries are written from the sound text, so the recorded CRC-32 belongs to it and no
    // longer fits once the bytes are changed below.
    PythonZip("pieces.pak", {{"sound.txt", sound}, {"damaged.txt", sound}}, true);
    std::string pak = mTemp.Read("pieces.pak");
    // Stored data stands in the container as it is and can be searched for; the second match
    // belongs to damaged.txt. The replacement has the same length, so no offset moves.
    const std::size_t second = pak.find(sound, pak.find(sound) + 1);
    ASSERT_NE(second, std::string::npos);
    pak.replace(second, damaged.size(), damaged);
    mTemp.Write("pieces.pak", pak);
    ASSERT_TRUE(Mount("pieces.pak"));

    constexpr std::uint32_t kPiece = 4096;
    const std::uint32_t size = static_cast<std::uint32_t>(sound.size());
    // The start of the last, shorter piece: a size just over 20000 gives 20000 / 4096 = 4 whole
    // pieces, so 16384. With an exact multiple of 4096 this would equal the size, and no piece
    // would start there.
    const std::uint32_t lastPiece = size / kPiece * kPiece;
    struct Case {
        const wchar_t* name;
        bool inOrder;
        const std::string* expected; // null: the last read fails
    };
    const Case cases[] = {
        {L"gamedata:sound.txt", true, &sound},
        {L"gamedata:sound.txt", false, &sound},
        {L"gamedata:damaged.txt", true, nullptr},
        {L"gamedata:damaged.txt", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Qorv::Platform::ToUtf8(c.name) << (c.inOrder ? " in order" : " last first"));
        CaptureLog log;
        FileHandlePtr handle;
        ASSERT_TRUE(aFileSys::OpenRead(aPath(c.name), handle, kOpenExisting, kAccessRead));
        std::string bytes(size, '\0');
        std::vector<std::uint32_t> starts;
        for (std::uint32_t at = 0; at < size; at += kPiece)
            starts.push_back(at);
        // The starts become 16384, 0, 4096, 8192, 12288. The read that takes the last byte then
        // comes first, so the checksum has to cover bytes no earlier read has taken.
        if (!c.inOrder)
            std::rotate(starts.begin(), starts.end() - 1, starts.end()); // the last piece first
        for (std::uint32_t start : starts) {
            std::uint32_t position = start;
            // The last piece also asks for 4096 bytes, more than the buffer has left there, so it
            // relies on the read being cut at the end of the entry.
            const bool ok = aFileSys::Read(handle, bytes.data() + start, kPiece, position);
            EXPECT_EQ(ok, c.expected || start != lastPiece) << "piece at " << start;
            // A failed read must leave the position where it was; a good one moves it on, at most
            // to the size.
            EXPECT_EQ(position, ok ? std::min(start + kPiece, size) : start);
        }
        if (c.expected) {
            EXPECT_EQ(bytes, *c.expected);
        }
        EXPECT_EQ(log.HasError(L"CRC-32 mismatch"), c.expected == nullptr);
        // Read again, the end stays refused.
        std::uint32_t position = lastPiece;
        // Reads over the start of the buffer, so the content has to be compared before this.
        EXPECT_EQ(aFileSys::Read(handle, bytes.data(), kPiece, position), c.expected != nullptr);
        aFileSys::Close(handle);
    }
}

// Names flagged as UTF-8 (bit 11, as Python, 7-Zip and Info-ZIP write non-ASCII names) are read as
// UTF-8; unflagged names stay in the ANSI code page.
TEST_F(ZipContainer, Utf8FlaggedNamesAreUtf8AndOthersAnsi)
{
    // C3 A9 is U+00E9, E6 97 A5 E6 9C AC is U+65E5 U+672C, and C3 9F is U+00DF, the characters
    // looked up below.
    PythonZip("utf8.pak", {{"caf\xC3\xA9.txt", "coffee"}, {"\xE6\x97\xA5\xE6\x9C\xAC/\xC3\x9F.txt", "sharp"}}, false);
    ZipBuilder ansi;
    // As UTF-8, EF would begin a three-byte sequence that "ve" cannot continue, so a reader that
    // ignored the missing flag would not get this name.
    ansi.Add("na\xEFve.txt", "ansi"); // 'i' with diaeresis in code page 1252, no flag
    mTemp.Write("ansi.pak", ansi.Build());
    ASSERT_TRUE(Mount("utf8.pak"));
    ASSERT_TRUE(Mount("ansi.pak"));

    EXPECT_EQ(ReadWhole(L"gamedata:caf\u00E9.txt"), "coffee");
    EXPECT_EQ(ReadWhole(L"gamedata:CAF\u00C9.TXT"), "coffee"); // case folds beyond ASCII too
    EXPECT_EQ(ReadWhole(L"gamedata:\u65E5\u672C\\\u00DF.txt"), "sharp");
    EXPECT_EQ(ReadWhole(L"gamedata:na\u00EFve.txt"), "ansi");
    PathList files;
    // Covers both containers in one list; the third name lies in a subfolder and is not part of
    // it.
    Plugin().FindFiles(aPath(L"gamedata:"), files, L"*.txt", false);
    EXPECT_EQ(ZipTexts(files), (std::vector<std::wstring>{L"caf\u00E9.txt", L"na\u00EFve.txt"}));
}

// The container is read from memory while it is mounted; one cut short meanwhile gives read failures,
// never a fault on bytes the file no longer has.
TEST_F(ZipContainer, ContainerCutShortWhileMountedFailsItsReadsCleanly)
{
    const std::string stored = RandomBytes(100000, 3);
    const std::string deflated = Text(50000);
    ZipBuilder zip;
    zip.Add("stored.bin", stored, 0);
    zip.Add("deflated.txt", deflated);
    const auto pak = mTemp.Write("cut.pak", zip.Build());
    ASSERT_TRUE(Mount("cut.pak"));
    // Both entries read in full before the cut, so the failures below can only come from the cut.
    EXPECT_EQ(ReadWhole(L"gamedata:stored.bin"), stored);
    EXPECT_EQ(ReadWhole(L"gamedata:deflated.txt"), deflated);

    FileHandlePtr handle;
    ASSERT_TRUE(aFileSys::OpenRead(aPath(L"gamedata:stored.bin"), handle, kOpenExisting, kAccessRead));
    // Cuts the container inside the 100000 bytes of stored.bin and removes deflated.txt and the
    // directory altogether. The names are still known from the mount, so it is the reading that
    // fails.
    std::filesystem::resize_file(pak, 50000);
    CaptureLog log;
    std::string bytes(stored.size(), '\0');
    std::uint32_t position = 0;
    // This handle was opened before the cut; the loads after it try to open the entries anew.
    EXPECT_FALSE(aFileSys::Read(handle, bytes.data(), static_cast<std::uint32_t>(bytes.size()), position));
    EXPECT_TRUE(aFileSys::Close(handle));
    EXPECT_EQ(ReadWhole(L"gamedata:stored.bin"), "");
    EXPECT_EQ(ReadWhole(L"gamedata:deflated.txt"), "");
    EXPECT_TRUE(log.HasError(L"Cannot read \"deflated.txt\""));
}

TEST_F(ZipContainer, LoadingThreadsReadEntriesAtTheSameTime)
{
    WriteSampleTree("src");
    Zip("src", "data.pak", "-9");
    ASSERT_TRUE(Mount("data.pak"));
    // The expected bytes are read before the threads start, so the threads share them without
    // writing to them.
    const std::vector<std::pair<std::wstring, std::string>> expected = {
        {L"gamedata:images\\title.png", mTemp.Read("src/Images/Title.PNG")},
        {L"gamedata:images\\menu\\button.png", mTemp.Read("src/Images/menu/Button.png")},
        {L"gamedata:text\\readme.txt", mTemp.Read("src/text/ReadMe.txt")},
    };
    // Atomic because four threads add to it; each comparison adds 0 or 1.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    // Captures by reference, so the counter and the expected list must outlive the threads, which
    // the joins below make sure of. Four threads, ten rounds and three files make 120 reads.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < 10; ++round)
                for (const auto& [path, bytes] : expected)
                    mismatches += ReadWhole(path) != bytes;
        });
    // All threads must be joined before the counter is checked, and a std::thread destroyed while
    // still joinable ends the program.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, 0);
}

#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/serialize_fixture.h"

#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "support/capture_log.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

using namespace Qorv::aSerialize;
using Bytes = std::vector<std::uint8_t>;

namespace {

using QorvTest::CodeOf;

std::string Hex(const Bytes& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const auto b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The hex digits of a fixture file; lines starting with '#' are comments.
std::string ReadHexFixture(const std::string& name)
{
    const auto folder = std::filesystem::path(QORV_TEST_DIR);
    std::ifstream in(folder / name);
    std::string line;
    std::string hex;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        for (const char c : line)
            if (std::isxdigit(static_cast<unsigned char>(c))) hex += static_cast<char>(std::tolower(c));
    }
    return hex;
}

// Puts the CRC of everything before the last four bytes into them, as zlib computes it.
void FixCrc(Bytes& bytes)
{
    const uLong crc = crc32(0L, bytes.data(), static_cast<uInt>(bytes.size() - 4));
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

// The golden archive's content, written or read in one symmetric operation. With misordered a 4-byte
// field that belongs later is read before the integers.
void GoldenContent(aSerializeUnit& root, bool namedFirstSmall = true, bool misordered = false)
{
    std::int32_t ints[4] = {0, 255, 256, -1};
    std::wstring text = L"ab";
    float early = 0;
    if (misordered) root.SerializeBytes(&early, 4);
    for (auto& v : ints)
        root.SerializeInt(v);
    root.SerializeString(text);
    if (root.IsReading()) {
        EXPECT_EQ(ints[0], 0);
        EXPECT_EQ(ints[1], 255);
        EXPECT_EQ(ints[2], 256);
        EXPECT_EQ(ints[3], -1);
        EXPECT_EQ(text, L"ab");
    }
    auto named = [&](const wchar_t* name, std::int32_t expected) {
        auto child = root.GetChildSystem(name);
        std::int32_t v = expected;
        child->SerializeInt(v);
        EXPECT_EQ(v, expected);
        child->Finish();
    };
    if (namedFirstSmall) {
        named(L"a", 1);
        named(L"B", 2);
    } else {
        named(L"B", 2);
        named(L"a", 1);
    }
    auto child = root.GetChildSystem(L"");
    std::int32_t v = 3;
    child->SerializeInt(v);
    EXPECT_EQ(v, 3);
    child->Finish();
}

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mCore = std::make_unique<Qorv::aFileSystem::aFSCore>();
        mCore->Init();
        mCore->SetAssign(L"saves", Qorv::aFileSystem::aPath(Engine("")));
    }
    void TearDown() override
    {
        mCore->Shutdown();
        Qorv::Platform::ClearPathCaseCache();
    }

    std::wstring Engine(const std::string& relative) const
    {
        return Qorv::Platform::FromNativePath((mTemp.Path() / relative).string());
    }
    Bytes ReadFile(const std::string& relative) const
    {
        const std::string text = mTemp.Read(relative);
        return Bytes(text.begin(), text.end());
    }
    void WriteFile(const std::string& relative, const Bytes& bytes) const
    {
        mTemp.Write(relative, std::string(bytes.begin(), bytes.end()));
    }
    // The names in the save folder, sorted.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mTemp.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    QorvTest::TempDir mTemp;
    std::unique_ptr<Qorv::aFileSystem::aFSCore> mCore;
};

} // namespace

// golden_archive.hex holds the file this test writes; see the comment in it for its layout.
TEST_F(ArchiveTest, GoldenFileMatchesFixtureAndReadsBackOnlyInOrder)
{
    aSerializeArchive archive;
    archive.StartWriteToFile(L"saves:golden.dat");
    GoldenContent(archive);
    archive.Close();

    const Bytes file = ReadFile("golden.dat");
    ASSERT_GE(file.size(), 4u);
    EXPECT_EQ(Hex(file), ReadHexFixture("golden_archive.hex"));
    const uLong crc = crc32(0L, file.data(), static_cast<uInt>(file.size() - 4));
    EXPECT_EQ(Hex(Bytes(file.end() - 4, file.end())),
              Hex(Bytes{static_cast<std::uint8_t>(crc), static_cast<std::uint8_t>(crc >> 8),
                        static_cast<std::uint8_t>(crc >> 16), static_cast<std::uint8_t>(crc >> 24)}));
    EXPECT_FALSE(mTemp.Exists("golden.dat.tmp"));

    // In order, and the named children in either order.
    aSerializeArchive reader;
    reader.LoadFromFile(L"saves:golden.dat");
    GoldenContent(reader, false);
    EXPECT_NO_THROW(reader.Close());

    // Out of order.
    reader.LoadFromFile(L"saves:golden.dat");
    EXPECT_EQ(CodeOf([&] { GoldenContent(reader, true, true); }), EXC_SIZE_TYPE);
    reader.CancelOperation();

    // One flipped byte.
    Bytes flipped = file;
    flipped[10] ^= 0x20;
    WriteFile("flipped.dat", flipped);
    EXPECT_EQ(CodeOf([&] { reader.LoadFromFile(L"saves:flipped.dat"); }), EXC_CRC_FAILED);

    // Truncated to three bytes: shorter than the CRC.
    WriteFile("short.dat", Bytes(file.begin(), file.begin() + 3));
    try {
        reader.LoadFromFile(L"saves:short.dat");
        FAIL();
    } catch (const aSerializeException& e) {
        EXPECT_EQ(e.GetCode(), EXC_CRC_FAILED);
        EXPECT_EQ(e.GetText(), L"CRC failed in file: 'saves:short.dat'.");
    }
}

TEST_F(ArchiveTest, HugeStringLengthUnderValidCrcThrowsCode6)
{
    // In the root's data, read by a saved object.
    aSerializeArchive archive;
    archive.StartWriteToFile(L"saves:long.dat");
    std::int32_t length = 0x7FFFFFFF;
    archive.SerializeInt(length);
    archive.Close();
    archive.LoadFromFile(L"saves:long.dat");
    std::wstring text;
    EXPECT_EQ(CodeOf([&] { archive.SerializeString(text); }), EXC_NO_MORE_DATA);
    archive.CancelOperation();

    // In a child's name inside the flattened tree: the load itself fails.
    Bytes bytes = ReadFile("golden.dat");
    archive.StartWriteToBuffer(bytes);
    GoldenContent(archive);
    archive.Close();
    // The first name follows the root (flag, size 22, data, one unnamed child of 11 bytes, count 2).
    const std::size_t nameAt = 1 + 3 + 22 + 3 + 11 + 3;
    ASSERT_EQ(bytes[nameAt + 3], 0x42); // 'B', after its length (one integer of three bytes)
    aSerializeUnit number(aSerializeUnit::MODE_WRITE);
    number.SerializeInt(length);
    bytes.erase(bytes.begin() + nameAt, bytes.begin() + nameAt + 3);
    bytes.insert(bytes.begin() + nameAt, number.GetData().begin(), number.GetData().end());
    FixCrc(bytes);
    WriteFile("longname.dat", bytes);
    EXPECT_EQ(CodeOf([&] { archive.LoadFromFile(L"saves:longname.dat"); }), EXC_NO_MORE_DATA);
}

TEST_F(ArchiveTest, EmptyArchiveClosesToElevenBytes)
{
    Bytes buffer{1, 2, 3};
    aSerializeArchive archive;
    archive.StartWriteToBuffer(buffer);
    EXPECT_TRUE(buffer.empty());
    archive.Close();
    ASSERT_EQ(buffer.size(), 11u);
    aSerializeUnit zero(aSerializeUnit::MODE_WRITE);
    std::int32_t v = 0;
    zero.SerializeInt(v);
    const std::string z = Hex(zero.GetData());
    EXPECT_EQ(Hex(Bytes(buffer.begin(), buffer.begin() + 7)), "00" + z + z + z);
    EXPECT_EQ(archive.GetMode(), aSerializeUnit::MODE_NONE);
    EXPECT_EQ(aSerializeArchive::Crc32(reinterpret_cast<const std::uint8_t*>("123456789"), 9), 0xCBF43926u);
}

TEST_F(ArchiveTest, EveryChangedByteFailsTheCrc)
{
    Bytes buffer;
    aSerializeArchive archive;
    archive.StartWriteToBuffer(buffer);
    GoldenContent(archive);
    archive.Close();
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        Bytes changed = buffer;
        changed[i] ^= 0x01;
        EXPECT_EQ(CodeOf([&] { archive.LoadFromBuffer(changed); }), EXC_CRC_FAILED) << i;
        EXPECT_EQ(archive.GetMode(), aSerializeUnit::MODE_NONE);
    }
}

TEST_F(ArchiveTest, BufferRoundTripKeepsCallerBytes)
{
    Bytes buffer;
    aSerializeArchive writer;
    writer.StartWriteToBuffer(buffer);
    GoldenContent(writer);
    writer.Close();
    const Bytes copy = buffer;

    aSerializeArchive reader;
    reader.LoadFromBuffer(buffer);
    EXPECT_EQ(buffer, copy);
    GoldenContent(reader);
    EXPECT_NO_THROW(reader.Close());

    // Loading while an operation is open, and a failed load, also leave the bytes in place.
    reader.StartWriteToBuffer(buffer);
    Bytes other = copy;
    EXPECT_EQ(CodeOf([&] { reader.LoadFromBuffer(other); }), EXC_OPERATION_NOT_FINISHED);
    EXPECT_EQ(other, copy);
    reader.CancelOperation();
    Bytes tiny{1, 2, 3};
    EXPECT_EQ(CodeOf([&] { reader.LoadFromBuffer(tiny); }), EXC_CRC_FAILED);
    EXPECT_EQ(tiny, (Bytes{1, 2, 3}));
}

TEST_F(ArchiveTest, MissingFileThrowsCode2WithResolvedPath)
{
    aSerializeArchive archive;
    try {
        archive.LoadFromFile(L"saves:none.dat");
        FAIL();
    } catch (const aSerializeException& e) {
        EXPECT_EQ(e.GetCode(), EXC_OPEN_FILE);
        EXPECT_EQ(e.GetParam().find(L"saves:"), std::wstring::npos);
        EXPECT_NE(e.GetParam().find(L"none.dat"), std::wstring::npos);
    }
    WriteFile("empty.dat", {});
    EXPECT_EQ(CodeOf([&] { archive.LoadFromFile(L"saves:empty.dat"); }), EXC_OPEN_FILE);
}

// A file past the size bound by a multiple of 4 GiB (sparse) is refused by its whole size, not read as
// its low 32 bits.
TEST_F(ArchiveTest, FilePastTheBoundByAMultipleOf4GiBIsRefused)
{
    WriteFile("big.dat", Bytes(100, 1));
    std::filesystem::resize_file(mTemp.Path() / "big.dat", (std::uint64_t{4} << 30) + 100);
    QorvTest::CaptureLog log;
    aSerializeArchive archive;
    EXPECT_EQ(CodeOf([&] { archive.LoadFromFile(L"saves:big.dat"); }), EXC_OPEN_FILE);
    EXPECT_TRUE(log.HasError(L"bytes; it is not read."));
}

TEST_F(ArchiveTest, CloseAfterPartialReadReportsUnclaimedChildren)
{
    aSerializeArchive archive;
    archive.StartWriteToFile(L"saves:two.dat");
    archive.GetChildSystem(L"");
    archive.GetChildSystem(L"");
    archive.Close();
    archive.LoadFromFile(L"saves:two.dat");
    archive.GetChildSystem(L"");
    EXPECT_EQ(CodeOf([&] { archive.Close(); }), EXC_CHILDREN_NOT_CLAIMED);
    archive.CancelOperation();
    EXPECT_EQ(CodeOf([&] { archive.Close(); }), EXC_NO_OPERATION);
}

TEST_F(ArchiveTest, BytesBetweenTreeAndCrcThrowCode7)
{
    Bytes buffer;
    aSerializeArchive archive;
    archive.StartWriteToBuffer(buffer);
    archive.Close();
    buffer.insert(buffer.end() - 4, 0x00);
    FixCrc(buffer);
    EXPECT_EQ(CodeOf([&] { archive.LoadFromBuffer(buffer); }), EXC_DATA_NOT_CLAIMED);
}

// Loading drops named children the stream does not list unless they are static.
TEST_F(ArchiveTest, LoadClearsNonStaticNamedChildrenMissingFromStream)
{
    Bytes empty;
    aSerializeArchive archive;
    archive.StartWriteToBuffer(empty);
    archive.Close();

    Bytes scratch;
    archive.StartWriteToBuffer(scratch);
    std::int32_t v = 9;
    archive.GetChildSystem(L"stale")->SerializeInt(v);
    archive.GetChildSystem(L"kept", true)->SerializeInt(v);
    archive.CancelOperation();

    archive.LoadFromBuffer(empty);
    EXPECT_FALSE(archive.IsExistSavedEntity(L"stale"));
    ASSERT_TRUE(archive.IsExistSavedEntity(L"kept"));
    auto kept = archive.GetChildSystem(L"kept");
    kept->SerializeInt(v);
    EXPECT_EQ(v, 9);
}

TEST_F(ArchiveTest, StaticChildrenSurviveWriteUnlessClearAll)
{
    Bytes buffer;
    aSerializeArchive archive;
    archive.StartWriteToBuffer(buffer);
    std::int32_t v = 4;
    archive.GetChildSystem(L"static", true)->SerializeInt(v);
    archive.Close();
    archive.StartWriteToBuffer(buffer, false);
    EXPECT_TRUE(archive.IsExistSavedEntity(L"static"));
    archive.Close();
    archive.StartWriteToBuffer(buffer, true);
    EXPECT_FALSE(archive.IsExistSavedEntity(L"static"));
    EXPECT_EQ(CodeOf([&] { archive.StartWriteToFile(L"saves:x.dat"); }), EXC_OPERATION_NOT_FINISHED);
    archive.Close();
}

// A save that cannot be written keeps the previous file whole and leaves the archive writing.
TEST_F(ArchiveTest, FailedSaveKeepsPreviousFile)
{
    aSerializeArchive archive;
    archive.StartWriteToFile(L"saves:game.save");
    GoldenContent(archive);
    archive.Close();
    const Bytes before = ReadFile("game.save");

    // The disk takes no more than a few bytes, so the new stream cannot be written.
    archive.StartWriteToFile(L"saves:game.save");
    std::wstring v(200, L'v');
    archive.SerializeString(v);
    {
        QorvTest::FileSizeLimit limit(16);
        try {
            archive.Close();
            FAIL();
        } catch (const aSerializeException& e) {
            EXPECT_EQ(e.GetCode(), EXC_CREATE_FILE);
            EXPECT_NE(e.GetParam().find(L"game.save"), std::wstring::npos);
        }
    }
    EXPECT_EQ(archive.GetMode(), aSerializeUnit::MODE_WRITE);
    EXPECT_EQ(ReadFile("game.save"), before);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"game.save"});

    // Once it can be written, the new content replaces the old entirely.
    archive.Close();
    aSerializeArchive reader;
    reader.LoadFromFile(L"saves:game.save");
    std::wstring back;
    reader.SerializeString(back);
    EXPECT_EQ(back, v);
    EXPECT_NO_THROW(reader.Close());
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"game.save"});
}

// A write that leaves the file as it is when its bytes equal those last written: the same content writes
// nothing (a file changed by someone else since stays as it is, with no log line for its floats), other
// content is written and becomes what was last written; a failed write keeps it.
TEST_F(ArchiveTest, AWriteUnlessSameLeavesAnUnchangedFileAlone)
{
    const auto save = [](aSerializeArchive& archive, Bytes& written, float value) {
        archive.StartWriteToFileUnlessSame(L"saves:game.save", written);
        SerializeFloat(archive, value);
        archive.Close();
    };
    aSerializeArchive archive;
    Bytes written;
    QorvTest::CaptureLog log;
    save(archive, written, std::numeric_limits<float>::quiet_NaN());
    const Bytes first = ReadFile("game.save");
    EXPECT_EQ(written, first);
    EXPECT_EQ(log.errors.size(), 1u) << "the write's floats";

    const Bytes other(first.size(), 0x55);
    WriteFile("game.save", other);
    save(archive, written, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(ReadFile("game.save"), other) << "the same bytes: nothing written";
    EXPECT_EQ(log.errors.size(), 1u) << "nor logged";

    save(archive, written, 2.0f);
    const Bytes second = ReadFile("game.save");
    EXPECT_NE(second, first);
    EXPECT_EQ(written, second);

    archive.StartWriteToFileUnlessSame(L"saves:game.save", written);
    float third = 3.0f;
    SerializeFloat(archive, third);
    {
        QorvTest::FileSizeLimit limit(4);
        EXPECT_THROW(archive.Close(), aSerializeException);
    }
    EXPECT_EQ(written, second) << "a failed write leaves what was last written";
    EXPECT_EQ(ReadFile("game.save"), second);
}

// Two writers saving the same file at once (two copies of the program, or two threads) each write a
// temporary file of their own: every load in between finds one save or the other, whole.
TEST_F(ArchiveTest, ConcurrentSavesNeverLeaveABrokenFile)
{
    const auto save = [&](wchar_t letter, std::size_t length, int rounds, std::atomic<int>& failures) {
        const std::wstring text(length, letter);
        for (int i = 0; i < rounds; ++i) {
            aSerializeArchive archive;
            try {
                archive.StartWriteToFile(L"saves:shared.save");
                std::wstring value = text;
                archive.SerializeString(value);
                archive.Close();
            } catch (const aSerializeException&) {
                ++failures;
                archive.CancelOperation();
            }
        }
    };
    std::atomic<int> failures{0};
    std::atomic<int> writing{2};
    save(L'a', 10, 1, failures);
    std::thread first([&] { save(L'a', 60000, 40, failures); --writing; });
    std::thread second([&] { save(L'b', 90000, 40, failures); --writing; });
    int loads = 0, broken = 0;
    while (writing > 0) {
        aSerializeArchive reader;
        try {
            reader.LoadFromFile(L"saves:shared.save");
            std::wstring value;
            reader.SerializeString(value);
            reader.Close();
            const bool whole = value == std::wstring(10, L'a') || value == std::wstring(60000, L'a') ||
                               value == std::wstring(90000, L'b');
            broken += !whole;
        } catch (const aSerializeException&) {
            ++broken;
        }
        ++loads;
    }
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(broken, 0) << "of " << loads << " loads";
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"shared.save"});
}

// A link planted beside the save (at the name earlier versions used for their temporary file) or at the
// save itself never makes a save write outside its folder; a path climbing out of the assign is refused.
TEST_F(ArchiveTest, SavesNeverWriteThroughLinksOrOutOfTheAssign)
{
    QorvTest::TempDir outside;
    outside.Write("secret", "secret");
    std::filesystem::create_symlink(outside.Path() / "secret", mTemp.Path() / "game.save.tmp");
    std::filesystem::create_symlink(outside.Path() / "secret", mTemp.Path() / "linked.save");
    for (const wchar_t* name : {L"saves:game.save", L"saves:linked.save"}) {
        aSerializeArchive archive;
        archive.StartWriteToFile(name);
        GoldenContent(archive);
        archive.Close();
        aSerializeArchive reader;
        reader.LoadFromFile(name);
        GoldenContent(reader);
        EXPECT_NO_THROW(reader.Close());
    }
    EXPECT_EQ(outside.Read("secret"), "secret");
    EXPECT_FALSE(std::filesystem::is_symlink(mTemp.Path() / "linked.save"));

    QorvTest::CaptureLog log;
    mCore->SetAssign(L"user", Qorv::aFileSystem::aPath(Engine("user")));
    std::filesystem::create_directories(mTemp.Path() / "user");
    aSerializeArchive archive;
    archive.StartWriteToFile(L"user:..\\escaped.save");
    GoldenContent(archive);
    EXPECT_EQ(CodeOf([&] { archive.Close(); }), EXC_CREATE_FILE);
    EXPECT_TRUE(log.HasError(L"Path climbs above its assign, refused: \"user:..\\escaped.save\"."));
    archive.CancelOperation();
    EXPECT_FALSE(mTemp.Exists("escaped.save"));
    EXPECT_EQ(CodeOf([&] { archive.LoadFromFile(L"user:..\\game.save"); }), EXC_OPEN_FILE);
}

TEST_F(ArchiveTest, DeeplyNestedTreeUnderValidCrcIsRefused)
{
    // 5000 units, each the only unnamed child of the one before.
    Bytes bytes;
    aSerializeUnit zero(aSerializeUnit::MODE_WRITE), one(aSerializeUnit::MODE_WRITE);
    std::int32_t v = 0;
    zero.SerializeInt(v);
    v = 1;
    one.SerializeInt(v);
    const int depth = 5000;
    for (int i = 0; i < depth; ++i) {
        bytes.push_back(0);
        bytes.insert(bytes.end(), zero.GetData().begin(), zero.GetData().end());
        const auto& count = i + 1 < depth ? one.GetData() : zero.GetData();
        bytes.insert(bytes.end(), count.begin(), count.end());
    }
    for (int i = 0; i < depth; ++i)
        bytes.insert(bytes.end(), zero.GetData().begin(), zero.GetData().end());
    bytes.insert(bytes.end(), 4, 0);
    FixCrc(bytes);
    aSerializeArchive archive;
    EXPECT_EQ(CodeOf([&] { archive.LoadFromBuffer(bytes); }), EXC_SIZE_TYPE);
}

// One write is one count of the floats that were not finite, over the root and every child it opens (a
// static named child kept from an earlier write too): Close logs one line saying how many, with the file's
// path, and the tree reads back whole with the nearest finite values. A write without such floats logs
// nothing, and the next write counts from 0 again.
TEST_F(ArchiveTest, AWriteLogsOneLineForItsFloatsThatAreNotFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const auto content = [](aSerializeUnit& root, float a, float b, float c) {
        SerializeFloat(root, a);
        const aSerializeUnitPtr kept = root.GetChildSystem(L"kept", true);
        Qorv::aVector2 point(b, 1.0f);
        SerializeVec2(*kept, point);
        const aSerializeUnitPtr inner = kept->GetChildSystem(L"");
        std::vector<float> values = {c, 2.0f};
        SerializeRawVector(*inner, values);
        inner->Finish();
        kept->Finish();
        return std::vector<float>{a, point.x, values[0]};
    };
    aSerializeArchive archive;
    QorvTest::CaptureLog log;
    archive.StartWriteToFile(L"saves:floats.dat");
    content(archive, nan, inf, -inf);
    archive.Close();
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(L"3 floats that were not finite were saved as the nearest finite value"),
              std::wstring::npos)
        << log.errors[0];
    EXPECT_NE(log.errors[0].find(L"floats.dat\"."), std::wstring::npos) << log.errors[0];
    EXPECT_EQ(log.errors[0].find(L"saves:"), std::wstring::npos) << log.errors[0];

    archive.LoadFromFile(L"saves:floats.dat");
    const std::vector<float> read = content(archive, 7.0f, 7.0f, 7.0f);
    archive.Close();
    EXPECT_EQ(read, (std::vector<float>{0.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()}));

    log.Clear();
    Bytes buffer;
    archive.StartWriteToBuffer(buffer);
    content(archive, 1.0f, 2.0f, 3.0f);
    archive.Close();
    EXPECT_TRUE(log.errors.empty());
    archive.StartWriteToBuffer(buffer);
    content(archive, 1.0f, -inf, 3.0f);
    archive.Close();
    EXPECT_EQ(log.errors, (std::vector<std::wstring>{L"Qorv::aSerialize::aSerializeArchive::Close(). 1 float that "
                                                     L"was not finite was saved as the nearest finite value in a buffer."}));
}

// A unit's static-class byte is a flag: 0 and 1 load, any other byte under a good CRC is damaged data (code 4).
TEST_F(ArchiveTest, AStaticClassByteOtherThan0Or1IsRefused)
{
    Bytes buffer;
    aSerializeArchive archive;
    archive.StartWriteToBuffer(buffer);
    GoldenContent(archive);
    archive.Close();
    ASSERT_EQ(buffer[0], 0);
    for (const std::uint8_t flag : {0, 1, 2, 255}) {
        Bytes changed = buffer;
        changed[0] = flag;
        FixCrc(changed);
        aSerializeArchive reader;
        const int code = CodeOf([&] {
            reader.LoadFromBuffer(changed);
            GoldenContent(reader);
            reader.Close();
        });
        EXPECT_EQ(code, flag <= 1 ? -1 : EXC_SIZE_TYPE) << int(flag);
    }
}

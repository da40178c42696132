/*
 * Checks the archive's byte format and the rules of its operations by writing with a unit, then
 * inspecting the bytes or reading them back. An integer is a two-byte header, with the byte count
 * in the top four bits and a 12-bit check below, followed by its significant bytes; strings build
 * on that. A unit holds its own data plus named and unnamed children, and an operation stays open
 * until a successful Finish or a cancel. Failures are compared through CodeOf, which yields -1
 * when no archive exception came.
 */
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/serialize/serialize_fixture.h"
#include "qorv/log/a_exception.h"

#include "support/capture_log.h"

#include <boost/crc.hpp>
#include <gtest/gtest.h>

#include <functional>

using namespace Qorv::aSerialize;

namespace {

using QorvTest::CodeOf;

// Both starts are forced, so a unit can be fed again after a failed read left its operation open,
// as the corruption tests do in a loop. It ends in read mode with the given bytes unread.
void Feed(aSerializeUnit& unit, std::vector<std::uint8_t> bytes)
{
    unit.StartWrite(true, true);
    unit.SerializeBytes(bytes.data(), bytes.size());
    unit.StartRead(true);
}

// A unit in read mode holding the bytes a writer produced.
struct ReadBack {
    aSerializeUnit writer{aSerializeUnit::MODE_WRITE};
    aSerializeUnit reader;

    // The reader works on its own copy, so the writer needs no Finish first and its data stays
    // there for comparison.
    void Flip() { Feed(reader, writer.GetData()); }
};

} // namespace

TEST(SerializeUnit, IntegerTakesHeaderAndSignificantBytesOnly)
{
    struct Case {
        std::int32_t value;
        std::size_t bytes;
    };
    // The values sit on both sides of each byte boundary: 255 needs one value byte and 256 two,
    // which makes 3 and 4 with the header. Negative values count as unsigned 32-bit patterns, so
    // -1 takes all four bytes.
    const Case cases[] = {{0, 2}, {1, 3}, {255, 3}, {256, 4}, {0xFFFF, 4}, {0x10000, 5},
                          {0xFFFFFF, 5}, {0x1000000, 6}, {-1, 6}, {INT32_MIN, 6}};
    for (const auto& c : cases) {
        ReadBack rb;
        std::int32_t value = c.value;
        const std::uint16_t check = rb.writer.SerializeInt(value);
        const auto& data = rb.writer.GetData();
        ASSERT_EQ(data.size(), c.bytes) << c.value;
        const unsigned header = data[0] | data[1] << 8;
        EXPECT_EQ(header >> 12, c.bytes - 2) << c.value;
        EXPECT_EQ(header & 0xFFF, check);
        for (std::size_t i = 2; i < c.bytes; ++i)
            EXPECT_EQ(data[i], static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.value) >> (8 * (i - 2))));

        rb.Flip();
        // A start value that no case uses shows that reading 0, which has no value bytes, still
        // overwrites the variable.
        std::int32_t read = 12345;
        EXPECT_EQ(rb.reader.SerializeInt(read), check);
        EXPECT_EQ(read, c.value);
        EXPECT_NO_THROW(rb.reader.Finish());
    }
}

TEST(SerializeUnit, CheckValueIsCrc12OverCountAndValueBytes)
{
    for (std::uint32_t value : {0u, 1u, 255u, 256u, 0x12345678u, 0xFFFFFFFFu}) {
        for (std::uint8_t n = 0; n <= 4; ++n) {
            const std::uint8_t bytes[5] = {n, static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                           static_cast<std::uint8_t>(value >> 16),
                                           static_cast<std::uint8_t>(value >> 24)};
            // The reference CRC runs over five bytes whatever n is, so value bytes above the count
            // still enter the check. That is why n and value are paired freely here, even where
            // the writer would not pair them, such as 0 with 0x12345678.
            boost::crc_optimal<12, 0x80F, 0xFFF, 0, false, false> crc;
            crc.process_bytes(bytes, 5);
            EXPECT_EQ(aSerializeUnit::CheckValue(n, value), crc.checksum());
        }
    }
    // Every single-bit change of the five bytes changes the check.
    const std::uint16_t base = aSerializeUnit::CheckValue(4, 0x89ABCDEF);
    for (int bit = 0; bit < 32; ++bit)
        EXPECT_NE(aSerializeUnit::CheckValue(4, 0x89ABCDEF ^ (1u << bit)), base) << bit;
    for (int bit = 0; bit < 8; ++bit)
        EXPECT_NE(aSerializeUnit::CheckValue(static_cast<std::uint8_t>(4 ^ (1 << bit)), 0x89ABCDEF), base) << bit;
}

TEST(SerializeUnit, CorruptIntegerHeaderOrValueThrowsCode4)
{
    // A changed value bit.
    ReadBack rb;
    std::int32_t value = 1000;
    rb.writer.SerializeInt(value);
    std::vector<std::uint8_t> bytes = rb.writer.GetData();
    // 1000 is 0x03E8, stored as E8 03 from index 2; the flip makes it E9 03, or 1001, which no
    // longer fits the check in the header.
    bytes[2] ^= 0x01;
    aSerializeUnit unit;
    Feed(unit, bytes);
    EXPECT_EQ(CodeOf([&] { unit.SerializeInt(value); }), EXC_SIZE_TYPE);

    // Byte counts 5 to 15 fail before any value byte is read (only the header is there).
    for (unsigned n = 5; n <= 15; ++n) {
        Feed(unit, {0x00, static_cast<std::uint8_t>(n << 4)});
        EXPECT_EQ(CodeOf([&] { unit.SerializeInt(value); }), EXC_SIZE_TYPE) << n;
    }
    // A header alone, or a header promising more bytes than there are, is code 6.
    Feed(unit, {0x00});
    EXPECT_EQ(CodeOf([&] { unit.SerializeInt(value); }), EXC_NO_MORE_DATA);
    // 0x40 in the high header byte promises four value bytes and one is there. The shortage is
    // reported as missing data, not as a failed check.
    Feed(unit, {0x00, 0x40, 0x01});
    EXPECT_EQ(CodeOf([&] { unit.SerializeInt(value); }), EXC_NO_MORE_DATA);
}

TEST(SerializeUnit, StaticSizeIntegerMustMatchHeldValue)
{
    ReadBack rb;
    std::int32_t value = 1000;
    rb.writer.SerializeInt(value, true);
    rb.Flip();
    std::int32_t held = 1000;
    EXPECT_NO_THROW(rb.reader.SerializeInt(held, true));
    rb.reader.StartRead(true);
    held = 999;
    EXPECT_EQ(CodeOf([&] { rb.reader.SerializeInt(held, true); }), EXC_STATIC_SIZE);
}

TEST(SerializeUnit, StringIsUtf16LengthThenLittleEndianUnits)
{
    struct Case {
        std::wstring text;
        std::vector<std::uint8_t> bytes; // after the integer header
        std::size_t total;
    };
    // "ab" takes 2 header bytes, 1 byte for the length 2 and 4 for the units, 7 in all. U+1F600
    // minus 0x10000 is 0xF600, which splits into the units 0xD83D and 0xDE00, so its length is
    // also 2.
    const Case cases[] = {
        {L"", {}, 2},
        {L"ab", {0x02, 0x61, 0x00, 0x62, 0x00}, 7},
        {L"\U0001F600", {0x02, 0x3D, 0xD8, 0x00, 0xDE}, 7}, // one code point, two UTF-16 units
    };
    for (const auto& c : cases) {
        ReadBack rb;
        std::wstring text = c.text;
        rb.writer.SerializeString(text);
        const auto& data = rb.writer.GetData();
        ASSERT_EQ(data.size(), c.total);
        EXPECT_EQ(std::vector<std::uint8_t>(data.begin() + 2, data.end()), c.bytes);
        rb.Flip();
        std::wstring read = L"old";
        rb.reader.SerializeString(read);
        EXPECT_EQ(read, c.text);
        EXPECT_NO_THROW(rb.reader.Finish());
    }
}

TEST(SerializeUnit, StringLongerThanRemainingDataThrowsCode6BeforeSizing)
{
    ReadBack rb;
    // Doubled to bytes this length is 0xFFFFFFFE, or -2 as a signed 32-bit number, so a size test
    // in that type would let it through. The capacity check below shows that the string was not
    // grown before the length was refused.
    std::int32_t length = 0x7FFFFFFF;
    rb.writer.SerializeInt(length);
    rb.Flip();
    std::wstring text;
    EXPECT_EQ(CodeOf([&] { rb.reader.SerializeString(text); }), EXC_NO_MORE_DATA);
    EXPECT_EQ(text.capacity() < 1024, true);
}

TEST(SerializeUnit, ChildrenAreHandedOutInOrderAndByName)
{
    aSerializeUnit root(aSerializeUnit::MODE_WRITE);
    std::int32_t v = 1;
    root.GetChildSystem(L"")->SerializeInt(v);
    v = 2;
    root.GetChildSystem(L"named")->SerializeInt(v);
    root.Finish();

    root.StartRead();
    EXPECT_TRUE(root.IsExistSavedEntity(L"named"));
    EXPECT_FALSE(root.IsExistSavedEntity(L"Named"));
    // The named child is read before the unnamed one, though written after it: a lookup by name
    // does not move the position among the unnamed children.
    auto named = root.GetChildSystem(L"named");
    named->SerializeInt(v);
    EXPECT_EQ(v, 2);
    // A named child can be read again from its start.
    named = root.GetChildSystem(L"named");
    named->SerializeInt(v);
    EXPECT_EQ(v, 2);
    root.GetChildSystem(L"")->SerializeInt(v);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(CodeOf([&] { root.GetChildSystem(L""); }), EXC_NO_MORE_CHILDREN);
    try {
        root.GetChildSystem(L"missing");
        FAIL();
    } catch (const aSerializeException& e) {
        EXPECT_EQ(e.GetCode(), EXC_ENTITY_NOT_FOUND);
        EXPECT_EQ(e.GetText(), L"Entity 'missing' not found.");
    }
    EXPECT_NO_THROW(root.Finish());
    EXPECT_EQ(root.GetChildSystem(L"named"), nullptr); // mode 0
}

TEST(SerializeUnit, FinishReportsUnclaimedChildrenBeforeUnreadData)
{
    aSerializeUnit root(aSerializeUnit::MODE_WRITE);
    std::uint8_t byte = 7;
    root.SerializeBytes(&byte, 1);
    root.GetChildSystem(L"");
    root.Finish();

    root.StartRead();
    // Two things are left over here, and the child is reported first. A failed Finish keeps the
    // operation open, so the test can go on to claim the child, then the byte, and finish.
    EXPECT_EQ(CodeOf([&] { root.Finish(); }), EXC_CHILDREN_NOT_CLAIMED);
    root.GetChildSystem(L"");
    EXPECT_EQ(CodeOf([&] { root.Finish(); }), EXC_DATA_NOT_CLAIMED);
    root.SerializeBytes(&byte, 1);
    EXPECT_NO_THROW(root.Finish());
    EXPECT_EQ(CodeOf([&] { root.Finish(); }), EXC_NO_OPERATION);
    EXPECT_EQ(CodeOf([&] { root.SerializeBytes(&byte, 1); }), -1); // mode 0 does nothing
}

TEST(SerializeUnit, StartWithoutForceWhileOperationOpenThrowsCode0AndKeepsUnit)
{
    aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
    std::int32_t v = 5;
    unit.SerializeInt(v);
    unit.Finish();
    unit.StartRead();
    EXPECT_EQ(CodeOf([&] { unit.StartWrite(true); }), EXC_OPERATION_NOT_FINISHED);
    EXPECT_EQ(CodeOf([&] { unit.StartRead(); }), EXC_OPERATION_NOT_FINISHED);
    EXPECT_EQ(unit.GetMode(), aSerializeUnit::MODE_READ);
    unit.SerializeInt(v);
    EXPECT_EQ(v, 5);
    unit.CancelOperation();
    EXPECT_EQ(unit.GetMode(), aSerializeUnit::MODE_NONE);
}

TEST(SerializeUnit, RewritingNamedChildReplacesContentsButKeepsStaticGrandchild)
{
    aSerializeUnit root(aSerializeUnit::MODE_WRITE);
    std::int32_t v = 1;
    auto child = root.GetChildSystem(L"child");
    child->SerializeInt(v);
    child->GetChildSystem(L"static", true)->SerializeInt(v);
    child->GetChildSystem(L"plain")->SerializeInt(v);

    v = 2;
    child = root.GetChildSystem(L"child");
    child->SerializeInt(v);
    // Three bytes are the header and one value byte; six would mean that the new value was
    // appended to the old one.
    EXPECT_EQ(child->GetData().size(), 3u);
    EXPECT_TRUE(child->GetNamedChildren().count(L"static"));
    EXPECT_FALSE(child->GetNamedChildren().count(L"plain"));
    // The static grandchild was not written again, so its three bytes are those of the first pass.
    EXPECT_EQ(child->GetNamedChildren().at(L"static")->GetData().size(), 3u);

    // Clear with the flag removes static children too.
    root.Clear(true);
    EXPECT_TRUE(root.GetNamedChildren().empty());
}

TEST(SerializeUnit, AssertionsAreLoggedAndLoadPosPastEndThrows)
{
    QorvTest::CaptureLog log;
    aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
    EXPECT_FALSE(unit.IsExistSavedEntity(L""));
    EXPECT_TRUE(log.HasError(L"Qorv::aSerialize::aSerializeUnit::IsExistSavedEntity: !name.empty() (a_serialize_unit.cpp, line"));
    unit.GetChildSystem(L"", true);
    EXPECT_TRUE(log.HasError(L"Qorv::aSerialize::aSerializeUnit::GetChildSystem: !(isStaticClass && name.empty())"));
    // The unit has no data, so 0 is the highest position allowed. The two assertions above log and
    // let the call go on; this one also throws.
    EXPECT_THROW(unit.SetLoadPos(1), Qorv::aException);
    EXPECT_TRUE(log.HasError(L"Qorv::aSerialize::aSerializeUnit::SetLoadPos: pos <= mArchiveContainer.size()"));
}

TEST(SerializeException, MessagesJoinFixedTextsAndParameter)
{
    const std::pair<int, std::wstring> cases[] = {
        {0, L"The previous operation has not been finished."},
        {1, L"There is no current operation."},
        {2, L"Error opening file: 'p'."},
        {3, L"CRC failed in file: 'p'."},
        {4, L"Error in size type, possible variables order violating."},
        {5, L"Changed size of static array."},
        {6, L"There is no more data in saved object."},
        {7, L"Not all data has been claimed from saved object."},
        {8, L"There are no more saved child objects."},
        {9, L"Not all child objects has been claimed from saved object."},
        {10, L"Entity 'p' not found."},
        {11, L"Load object 'p' not exist."},
        {12, L"Error creating file: 'p'."},
        {13, L""},
    };
    for (const auto& [code, text] : cases) {
        const aSerializeException e(static_cast<EXCEPTIONS>(code), L"p");
        EXPECT_EQ(e.GetText(), text) << code;
    }
}

TEST(SerializeUnit, NamedChildrenOrderByUtf16CodeUnits)
{
    // Comparing whole code points would put U+1F600 above U+E000; comparing 16-bit units puts it
    // below, so the order does not depend on the width of wchar_t.
    const Utf16Less less;
    EXPECT_TRUE(less(L"B", L"a"));
    EXPECT_TRUE(less(L"a", L"ab"));
    // A supplementary character (a surrogate pair, lead unit 0xD83D) sorts below U+E000.
    EXPECT_TRUE(less(L"\U0001F600", L"\uE000"));
    EXPECT_TRUE(less(L"\uD7FF", L"\U0001F600"));
}

#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/serialize_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace Qorv::aSerialize;

namespace {

using QorvTest::CodeOf;

void Reopen(aSerializeUnit& unit)
{
    unit.Finish();
    unit.StartRead();
}

// An element type whose owner provides SerializeElement next to it.
struct Item {
    std::wstring name;
};
void SerializeElement(aSerializeUnit& unit, Item& item)
{
    unit.SerializeString(item.name);
}

// A scene item held by pointer; the game saves such a pointer as a reference by name.
struct SpyItem {
    std::wstring name;
};
SpyItem gKey{L"key"};
SpyItem gLamp{L"lamp"};
void SerializeSpyItemRef(aSerializeUnit& unit, SpyItem*& item)
{
    std::wstring name = item ? item->name : std::wstring();
    unit.SerializeString(name);
    if (unit.IsReading()) item = name == gKey.name ? &gKey : name == gLamp.name ? &gLamp : nullptr;
}

// An element type with its own member serialize operation.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    void Serialize(aSerializeUnit& unit)
    {
        unit.SerializeInt(x);
        unit.SerializeInt(y);
    }
};

// An engine object that saves its state into bytes.
struct Walker {
    std::uint32_t step = 0;
    float distance = 0;
    std::uint32_t SaveState(std::uint8_t* buffer) const
    {
        if (buffer) {
            std::memcpy(buffer, &step, 4);
            std::memcpy(buffer + 4, &distance, 4);
        }
        return 8;
    }
    bool LoadState(const std::uint8_t* data, std::uint32_t size)
    {
        if (size != 8) return false;
        std::memcpy(&step, data, 4);
        std::memcpy(&distance, data + 4, 4);
        return true;
    }
};

struct Profile : aSerializeEntity, aClassVersion<Profile, 1> {
    Profile() : aSerializeEntity(L"<profile>") {}
    std::wstring name;
    std::uint8_t versionSeen = 0xFF;
    void Serialize(aSerializeUnit& unit, std::uint8_t version)
    {
        versionSeen = version;
        unit.SerializeString(name);
    }
};

struct Plain {
    std::int32_t value = 0;
    std::uint8_t versionSeen = 0xFF;
    void Serialize(aSerializeUnit& unit, std::uint8_t version)
    {
        versionSeen = version;
        unit.SerializeInt(value);
    }
};

// Every composite form, in one symmetric operation.
struct Everything {
    std::wstring text;
    std::vector<std::wstring> strings;
    std::list<std::wstring> list;
    std::set<std::wstring> set;
    std::vector<std::int32_t> raw;
    std::vector<float> floats;
    std::vector<std::uint8_t> bytes;
    std::vector<Item> items;
    std::vector<Point> points;
    std::vector<SpyItem*> spyItems;
    Walker walker;
    std::vector<std::uint8_t> state;
    Profile profile;
    Plain plain;

    void Serialize(aSerializeUnit& unit)
    {
        SerializeWString(text, unit);
        SerializeStringVector(unit, strings);
        SerializeWStringList(unit, list);
        SerializeStringSet(set, unit);
        SerializeRawVector(unit, raw);
        SerializeRawVector(unit, floats);
        SerializeByteVector(unit, bytes);
        SerializeVector(unit, items);
        SerializeVector(unit, points);
        SerializeVector(unit, spyItems);
        SerializeStateBlob(unit, walker);
        SerializeStateBlob(unit, state);
        SerializeNamedEntity(unit, profile);
        SerializeChild(unit, plain);
    }
};

} // namespace

TEST(SerializeHelpers, CompositeFormsRoundTrip)
{
    Everything out;
    out.text = L"t\u00e9xt";
    out.strings = {L"a", L"", L"ccc"};
    out.list = {L"x", L"y"};
    out.set = {L"b", L"a"};
    out.raw = {1, -2, 3};
    out.floats = {0.5f};
    out.bytes = {9, 8, 7, 6};
    out.items = {{L"key"}, {L"lamp"}};
    out.points = {{1, 2}, {-3, 400}};
    out.spyItems = {&gLamp, nullptr, &gKey};
    out.walker = {42, 1.5f};
    out.state = {1, 2, 3};
    out.profile.name = L"Ann";
    out.plain.value = 77;

    aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
    out.Serialize(unit);
    Reopen(unit);

    Everything in;
    in.strings = {L"stale"};
    in.list = {L"stale"};
    in.set = {L"stale"};
    in.raw = {5, 5, 5, 5, 5};
    in.state = {9, 9, 9, 9};
    in.Serialize(unit);
    EXPECT_NO_THROW(unit.Finish());

    EXPECT_EQ(in.text, out.text);
    EXPECT_EQ(in.strings, out.strings);
    EXPECT_EQ(in.list, out.list);
    EXPECT_EQ(in.set, out.set);
    EXPECT_EQ(in.raw, out.raw);
    EXPECT_EQ(in.floats, out.floats);
    EXPECT_EQ(in.bytes, out.bytes);
    ASSERT_EQ(in.items.size(), 2u);
    EXPECT_EQ(in.items[1].name, L"lamp");
    ASSERT_EQ(in.points.size(), 2u);
    EXPECT_EQ(in.points[1].y, 400);
    EXPECT_EQ(in.spyItems, out.spyItems);
    EXPECT_EQ(in.walker.step, 42u);
    EXPECT_EQ(in.state, out.state);
    EXPECT_EQ(in.walker.distance, 1.5f);
    EXPECT_EQ(in.profile.name, L"Ann");
    EXPECT_EQ(in.profile.versionSeen, 1); // the class version travels in the save
    EXPECT_EQ(in.plain.value, 77);
    EXPECT_EQ(in.plain.versionSeen, 0);
}

TEST(SerializeHelpers, StateBlobWritesSizeTwice)
{
    aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
    Walker walker{1, 0};
    SerializeStateBlob(unit, walker);
    // Integer 8 (3 bytes), integer 8 again (3 bytes), then the eight state bytes.
    ASSERT_EQ(unit.GetData().size(), 14u);
    EXPECT_EQ(unit.GetData()[2], 8);
    EXPECT_EQ(unit.GetData()[5], 8);

    // A state already held as bytes is stored the same way.
    aSerializeUnit bytesUnit(aSerializeUnit::MODE_WRITE);
    std::vector<std::uint8_t> state(8);
    walker.SaveState(state.data());
    SerializeStateBlob(bytesUnit, state);
    EXPECT_EQ(bytesUnit.GetData(), unit.GetData());
}

TEST(SerializeHelpers, NamedEntityOpensChildUnderEntityName)
{
    aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
    Profile profile;
    SerializeNamedEntity(unit, profile);
    ASSERT_TRUE(unit.GetNamedChildren().count(L"<profile>"));
    EXPECT_EQ(unit.GetNamedChildren().at(L"<profile>")->GetData().front(), 1); // version byte first
    Reopen(unit);
    // The entity's name and flag open the same child by hand.
    const auto child = unit.GetChildSystem(aSerializeEntity::GetEntityName(profile));
    ASSERT_TRUE(child);
    EXPECT_EQ(child->GetData().front(), 1);
    unit.StartRead(true);
    Profile other;
    other.SetEntityName(L"<other>");
    try {
        SerializeNamedEntity(unit, other);
        FAIL();
    } catch (const aSerializeException& e) {
        EXPECT_EQ(e.GetText(), L"Entity '<other>' not found.");
    }
}

// A stored count larger than the remaining data can hold is refused before the container is sized.
TEST(SerializeHelpers, CorruptCountsThrowCode6WithoutSizing)
{
    const std::vector<std::pair<const char*, std::function<void(aSerializeUnit&)>>> forms = {
        {"strings", [](aSerializeUnit& u) { std::vector<std::wstring> v; SerializeStringVector(u, v); }},
        {"list", [](aSerializeUnit& u) { std::list<std::wstring> v; SerializeWStringList(u, v); }},
        {"set", [](aSerializeUnit& u) { std::set<std::wstring> v; SerializeStringSet(u, v); }},
        {"raw", [](aSerializeUnit& u) { std::vector<std::int32_t> v; SerializeRawVector(u, v); }},
        {"bytes", [](aSerializeUnit& u) { std::vector<std::uint8_t> v; SerializeByteVector(u, v); }},
        {"items", [](aSerializeUnit& u) { std::vector<Item> v; SerializeVector(u, v); }},
        {"blob", [](aSerializeUnit& u) { Walker w; SerializeStateBlob(u, w); }},
        {"blob bytes", [](aSerializeUnit& u) { std::vector<std::uint8_t> v; SerializeStateBlob(u, v); }},
    };
    for (std::int32_t count : {0x7FFFFFFF, -1, 5}) {
        for (const auto& entry : forms) {
            const std::string name = entry.first;
            const auto& form = entry.second;
            aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
            std::int32_t c = count;
            unit.SerializeInt(c);
            if (name.starts_with("blob")) unit.SerializeInt(c);
            std::uint8_t pad[3] = {};
            unit.SerializeBytes(pad, 3); // fewer bytes than any form needs for five entries
            Reopen(unit);
            EXPECT_EQ(CodeOf([&] { form(unit); }), EXC_NO_MORE_DATA) << name << " " << count;
        }
    }
}

TEST(SerializeHelpers, StateBlobWithMismatchedSizesThrowsCode4)
{
    aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
    std::int32_t size = 8;
    unit.SerializeInt(size);
    std::vector<std::uint8_t> bytes(4);
    SerializeByteVector(unit, bytes);
    Reopen(unit);
    Walker walker;
    EXPECT_EQ(CodeOf([&] { SerializeStateBlob(unit, walker); }), EXC_SIZE_TYPE);
    unit.StartRead(true);
    std::vector<std::uint8_t> state;
    EXPECT_EQ(CodeOf([&] { SerializeStateBlob(unit, state); }), EXC_SIZE_TYPE);
}

namespace {

// The float forms, each writing or reading one float v among finite neighbours.
using FloatForm = std::pair<const char*, std::function<void(aSerializeUnit&, float&)>>;
std::vector<FloatForm> FloatForms()
{
    return {
        {"float", [](aSerializeUnit& u, float& v) { SerializeFloat(u, v); }},
        {"plain", [](aSerializeUnit& u, float& v) { SerializePlain(u, v); }},
        {"point y", [](aSerializeUnit& u, float& v) { Qorv::aVector2 p(1.0f, v); SerializeVec2(u, p); v = p.y; }},
        {"raw vector", [](aSerializeUnit& u, float& v) {
             std::vector<float> values = {2.0f, v};
             SerializeRawVector(u, values);
             v = values.back();
         }},
        {"point vector", [](aSerializeUnit& u, float& v) {
             std::vector<Qorv::aVector2> points = {{3.0f, 4.0f}, {v, 5.0f}};
             SerializeVec2Vector(points, u);
             v = points.back().x;
         }},
    };
}

} // namespace

// A float that is not finite is written as the nearest finite value (NaN as 0, an infinity as the largest
// float of its sign), counted once per value, and reads back as that; the caller's value stays as it was.
// Every finite value (the largest, a denormal, a fraction, -0) is written as it is and counts nothing.
TEST(SerializeHelpers, FloatsThatAreNotFiniteAreWrittenAsTheNearestFiniteValue)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float most = std::numeric_limits<float>::max();
    const struct {
        float value;
        float written;
        std::size_t counted;
    } cases[] = {
        {nan, 0.0f, 1},   {-nan, 0.0f, 1},    {inf, most, 1},         {-inf, -most, 1},      {most, most, 0},
        {-most, -most, 0}, {1e-39f, 1e-39f, 0}, {-0.0f, -0.0f, 0}, {0.375f, 0.375f, 0}, {-1e10f, -1e10f, 0},
    };
    for (const FloatForm& entry : FloatForms()) {
        const std::string name = entry.first;
        const auto& form = entry.second;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << name << " " << c.value);
            aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
            float live = c.value;
            form(unit, live);
            EXPECT_EQ(std::memcmp(&live, &c.value, 4), 0) << "the caller's value is kept";
            EXPECT_EQ(unit.GetNonFiniteWritten(), c.counted);
            Reopen(unit);
            float read = 7.0f;
            ASSERT_EQ(CodeOf([&] { form(unit, read); }), -1);
            EXPECT_EQ(std::memcmp(&read, &c.written, 4), 0) << read;
        }
    }
    // A double takes its own largest value.
    aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
    double wide = -std::numeric_limits<double>::infinity();
    SerializePlain(unit, wide);
    Reopen(unit);
    double back = 0.0;
    SerializePlain(unit, back);
    EXPECT_EQ(back, std::numeric_limits<double>::lowest());
}

// Read back, a NaN or an infinity the game did not write (a save changed by hand) is damaged data: code 4,
// the value held untouched by the plain forms. Integers of the same bytes as a NaN are integers.
TEST(SerializeHelpers, FloatsThatAreNotFiniteAreRefusedWhenRead)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float marker = 12345.5f;
    for (const FloatForm& entry : FloatForms()) {
        const std::string name = entry.first;
        const auto& form = entry.second;
        for (const float value : {nan, inf, -inf, -nan}) {
            SCOPED_TRACE(testing::Message() << name << " " << value);
            aSerializeUnit written(aSerializeUnit::MODE_WRITE);
            float held = marker;
            form(written, held);
            // The marker's bytes changed into the value's, as an editor of the file would change them.
            std::vector<std::uint8_t> bytes = written.GetData();
            const std::uint8_t* from = reinterpret_cast<const std::uint8_t*>(&marker);
            const auto at = std::search(bytes.begin(), bytes.end(), from, from + 4);
            ASSERT_NE(at, bytes.end());
            std::memcpy(&*at, &value, 4);
            aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
            unit.SerializeBytes(bytes.data(), bytes.size());
            Reopen(unit);
            float read = 7.0f;
            EXPECT_EQ(CodeOf([&] { form(unit, read); }), EXC_SIZE_TYPE);
            if (name == "float" || name == "plain") {
                EXPECT_EQ(read, 7.0f);
            }
        }
    }
    aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
    std::int32_t bits = 0x7FC00000;
    std::vector<std::int32_t> ints = {bits, bits};
    SerializePlain(unit, bits);
    SerializeRawVector(unit, ints);
    EXPECT_EQ(unit.GetNonFiniteWritten(), 0u);
    Reopen(unit);
    std::int32_t back = 0;
    std::vector<std::int32_t> backs;
    SerializePlain(unit, back);
    SerializeRawVector(unit, backs);
    EXPECT_EQ(back, bits);
    EXPECT_EQ(backs, ints);
}

// A flag is one byte: 0 and 1 read as false and true; any other byte (a save changed by hand) is damaged data,
// code 4, the flag held untouched. The plain form of a bool is the same.
TEST(SerializeHelpers, AFlagByteOtherThan0Or1IsRefused)
{
    const std::vector<std::pair<const char*, std::function<void(aSerializeUnit&, bool&)>>> forms = {
        {"flag", [](aSerializeUnit& u, bool& f) { SerializeFlag(u, f); }},
        {"plain", [](aSerializeUnit& u, bool& f) { SerializePlain(u, f); }},
    };
    const struct {
        std::uint8_t byte;
        int code;
        bool read;
    } cases[] = {{0, -1, false}, {1, -1, true}, {2, EXC_SIZE_TYPE, false}, {255, EXC_SIZE_TYPE, false}};
    for (const auto& entry : forms) {
        const std::string name = entry.first;
        const auto& form = entry.second;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << name << " " << int(c.byte));
            aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
            std::uint8_t byte = c.byte;
            unit.SerializeBytes(&byte, 1);
            for (const bool held : {false, true}) {
                unit.StartRead(true);
                bool flag = held;
                EXPECT_EQ(CodeOf([&] { form(unit, flag); }), c.code);
                EXPECT_EQ(flag, c.code == -1 ? c.read : held);
            }
        }
        // Written, each flag is the byte 0 or 1.
        aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
        bool no = false, yes = true;
        form(unit, no);
        form(unit, yes);
        EXPECT_EQ(unit.GetData(), (std::vector<std::uint8_t>{0, 1})) << name;
    }
}

// An engine object's saved state that the object refuses (a walk state with a place that is not a number)
// is code 4, as a state of the wrong size is.
TEST(SerializeHelpers, AStateTheObjectRefusesThrowsCode4)
{
    aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
    Walker walker{3, std::numeric_limits<float>::quiet_NaN()};
    SerializeStateBlob(unit, walker);
    Reopen(unit);
    struct Picky : Walker {
        bool LoadState(const std::uint8_t* data, std::uint32_t size)
        {
            return Walker::LoadState(data, size) && std::isfinite(distance);
        }
    } picky;
    EXPECT_EQ(CodeOf([&] { SerializeStateBlob(unit, picky); }), EXC_SIZE_TYPE);
}

// The (unit, string) form writes a plain 32-bit length, the (string, unit) form an archive integer; a
// length longer than the data left is refused before the string is sized.
TEST(SerializeHelpers, WideStringWithA32BitLength)
{
    std::wstring text = L"Ab\U0001F511";
    aSerializeUnit raw(aSerializeUnit::MODE_WRITE);
    SerializeWString(raw, text);
    Reopen(raw);
    std::uint32_t length = 0;
    raw.SerializeBytes(&length, sizeof(length));
    EXPECT_EQ(length, 4u) << "UTF-16 units";
    EXPECT_EQ(raw.GetRemainingBytes(), 8u);

    aSerializeUnit unit(aSerializeUnit::MODE_WRITE);
    SerializeWString(unit, text);
    Reopen(unit);
    std::wstring back;
    SerializeWString(unit, back);
    EXPECT_EQ(back, text);

    aSerializeUnit archived(aSerializeUnit::MODE_WRITE);
    SerializeWString(text, archived);
    Reopen(archived);
    EXPECT_NE(archived.GetRemainingBytes(), 12u) << "the archive integer carries a check header";

    aSerializeUnit corrupt(aSerializeUnit::MODE_WRITE);
    std::uint32_t huge = 0x7FFFFFFFu;
    corrupt.SerializeBytes(&huge, sizeof(huge));
    Reopen(corrupt);
    EXPECT_EQ(CodeOf([&] { SerializeWString(corrupt, back); }), EXC_NO_MORE_DATA);
}

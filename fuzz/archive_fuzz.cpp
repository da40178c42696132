// Fuzz entry point for loading save archives. The first input byte chooses whether the rest is taken
// as it is (the CRC check) or gets its CRC appended (the tree under a valid CRC). A loaded tree is read
// with every value form, flattened again and must load again. Built into the serialize tests (a bounded
// mutation run) and, with clang, into a libFuzzer target.
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_helpers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <vector>

using namespace Qorv::aSerialize;

namespace {

template <class Fn>
void Try(Fn&& fn)
{
    try {
        fn();
    } catch (const aSerializeException&) {
    }
}

void ReadEveryForm(aSerializeUnit& unit)
{
    Try([&] {
        for (;;) {
            std::int32_t value = 0;
            unit.SerializeInt(value);
        }
    });
    unit.StartRead(true);
    Try([&] {
        for (;;) {
            std::wstring text;
            unit.SerializeString(text);
        }
    });
    unit.StartRead(true);
    Try([&] {
        std::vector<std::wstring> strings;
        SerializeStringVector(unit, strings);
        std::list<std::wstring> list;
        SerializeWStringList(unit, list);
        std::vector<std::int32_t> raw;
        SerializeRawVector(unit, raw);
        std::vector<std::uint8_t> bytes;
        SerializeByteVector(unit, bytes);
    });
    unit.StartRead(true);
    Try([&] { unit.Finish(); });
}

void Walk(aSerializeUnit& unit)
{
    unit.StartRead(true);
    ReadEveryForm(unit);
    unit.StartRead(true);
    for (const auto& child : unit.GetChildren())
        Walk(*child);
    for (const auto& [name, child] : unit.GetNamedChildren()) {
        if (name.empty()) continue;
        unit.StartRead(true);
        if (!unit.IsExistSavedEntity(name)) std::abort();
        Walk(*unit.GetChildSystem(name));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    if (data[0] & 1) {
        const std::uint32_t crc = aSerializeArchive::Crc32(bytes.data(), bytes.size());
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    }

    aSerializeArchive archive;
    const std::vector<std::uint8_t> original = bytes;
    bool loaded = false;
    Try([&] {
        archive.LoadFromBuffer(bytes);
        loaded = true;
    });
    if (bytes != original) std::abort(); // the caller's bytes come back
    if (!loaded) return 0;

    Walk(archive);

    // What was read can be written and read again.
    aSerializeUnit stream(aSerializeUnit::MODE_WRITE);
    archive.SerializeTree(stream);
    std::vector<std::uint8_t> again = stream.GetData();
    const std::uint32_t crc = aSerializeArchive::Crc32(again.data(), again.size());
    for (int i = 0; i < 4; ++i)
        again.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    aSerializeArchive copy;
    try {
        copy.LoadFromBuffer(again);
    } catch (const aSerializeException&) {
        std::abort();
    }
    return 0;
}

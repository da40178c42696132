#include "game/SpyGame/Puzzles/LeafPolygonCache.h"

#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_helpers.h"

namespace {

void SerializeEntries(Qorv::aSerialize::aSerializeUnit& unit, std::vector<LeafOutlineEntry>& entries)
{
    using namespace Qorv::aSerialize;
    SerializeVector(unit, entries, [](aSerializeUnit& u, LeafOutlineEntry& entry) {
        u.SerializeString(entry.name);
        u.SerializeInt(entry.width);
        u.SerializeInt(entry.height);
        SerializeVec2Vector(entry.outline, u);
    });
}

bool SameLeaves(const std::vector<LeafOutlineEntry>& stored, const std::vector<LeafOutlineEntry>& expected)
{
    if (stored.size() != expected.size()) return false;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i].name != expected[i].name || stored[i].width != expected[i].width ||
            stored[i].height != expected[i].height)
            return false;
    }
    return true;
}

} // namespace

std::vector<std::uint8_t> WriteLeafPolygonCache(std::vector<LeafOutlineEntry> entries)
{
    std::vector<std::uint8_t> bytes;
    Qorv::aSerialize::aSerializeArchive archive;
    archive.StartWriteToBuffer(bytes, true);
    SerializeEntries(archive, entries);
    archive.Close();
    return bytes;
}

bool WriteLeafPolygonCacheFile(const std::wstring& path, std::vector<LeafOutlineEntry> entries, std::wstring& error)
{
    try {
        Qorv::aSerialize::aSerializeArchive archive;
        archive.StartWriteToFile(path, true);
        SerializeEntries(archive, entries);
        archive.Close();
    } catch (const Qorv::aSerialize::aSerializeException& exception) {
        error = L"Serialization error: " + exception.GetText();
        return false;
    }
    return true;
}

bool ReadLeafPolygonCache(std::vector<std::uint8_t>& bytes, std::vector<LeafOutlineEntry>& expected,
                          std::wstring& error)
{
    std::vector<LeafOutlineEntry> stored;
    try {
        Qorv::aSerialize::aSerializeArchive archive;
        archive.LoadFromBuffer(bytes);
        SerializeEntries(archive, stored);
        archive.Close();
    } catch (const Qorv::aSerialize::aSerializeException& exception) {
        error = L"Serialization error: " + exception.GetText();
        return false;
    }
    if (!SameLeaves(stored, expected)) {
        error = L"the cache holds other leaves";
        return false;
    }
    for (std::size_t i = 0; i < stored.size(); ++i)
        expected[i].outline = std::move(stored[i].outline);
    return true;
}

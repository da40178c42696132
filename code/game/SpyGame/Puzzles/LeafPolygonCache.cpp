/*
 * Writes and reads outlines through the same helper, the archive's mode deciding the direction. No
 * outline count is stored, so the reader takes as many as the caller's vector has entries.
 */
#include "game/SpyGame/Puzzles/LeafPolygonCache.h"

#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_helpers.h"

namespace {

std::wstring SerializationError(const Qorv::aSerialize::aSerializeException& exception)
{
    return L"Serialization error: " + exception.GetText();
}

} // namespace

// Taken by value, so the caller's outlines stay untouched by the two-way helper.
std::vector<std::uint8_t> WriteLeafPolygonCache(std::vector<LeafOutline> outlines)
{
    std::vector<std::uint8_t> bytes;
    Qorv::aSerialize::aSerializeArchive archive;
    archive.StartWriteToBuffer(bytes, true);
    for (LeafOutline& outline : outlines)
        Qorv::aSerialize::SerializeVec2Vector(outline, archive);
    archive.Close();
    return bytes;
}

LeafCacheRead ReadLeafPolygonCache(std::vector<std::uint8_t>& bytes, std::vector<LeafOutline>& outlines,
                                   std::wstring& error)
{
    Qorv::aSerialize::aSerializeArchive archive;
    try {
        archive.LoadFromBuffer(bytes);
        for (LeafOutline& outline : outlines)
            Qorv::aSerialize::SerializeVec2Vector(outline, archive);
    } catch (const Qorv::aSerialize::aSerializeException& exception) {
        error = SerializationError(exception);
        // If the third outline fails, the first two are already filled; all are emptied so no
        // partial set remains.
        for (LeafOutline& outline : outlines)
            outline.clear();
        return LeafCacheRead::Refused;
    }
    // Closing has its own try because the outlines are complete by now: an error here is reported
    // but they are kept.
    try {
        archive.Close();
    } catch (const Qorv::aSerialize::aSerializeException& exception) {
        error = SerializationError(exception);
        return LeafCacheRead::WithUnreadData;
    }
    return LeafCacheRead::Whole;
}

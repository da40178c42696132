#pragma once
// The leaf room's outline cache "Polygones/polygon.data": one save archive whose root unit holds, for each
// base leaf in the room's order, its outline as a point count and the points' x and y. There is no header:
// a file written for one set of base leaves is read back point for point by the same set. Main thread only.
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <string>
#include <vector>

using LeafOutline = std::vector<Qorv::aVector2>;

// Largest cache file read; leaf outlines take a few kilobytes.
inline constexpr std::uint32_t kLeafCacheMaxBytes = 4u * 1024u * 1024u;

enum class LeafCacheRead {
    Whole,          // one outline for every leaf, nothing left over
    WithUnreadData, // every leaf's outline read, more data left in the file (the reason in the error)
    Refused,        // a damaged archive or too few outlines: every outline emptied (the reason in the error)
};

// The archive bytes of the outlines.
std::vector<std::uint8_t> WriteLeafPolygonCache(std::vector<LeafOutline> outlines);
// Reads one outline for each entry of `outlines` (sized by the caller); the error is "Serialization error: "
// and the archive's text.
LeafCacheRead ReadLeafPolygonCache(std::vector<std::uint8_t>& bytes, std::vector<LeafOutline>& outlines,
                                   std::wstring& error);

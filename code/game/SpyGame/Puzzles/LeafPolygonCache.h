#pragma once
// The leaf room's outline cache: one save archive holding, per base leaf, its name, the size of its image
// and its traced outline. A cache is trusted only when it reads whole and names the same leaves with the
// same image sizes in the same order; anything else is a miss and the caller traces again. Main thread only.
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <string>
#include <vector>

struct LeafOutlineEntry {
    std::wstring name;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<Qorv::aVector2> outline;
};

// Largest cache file read; leaf outlines take a few kilobytes.
inline constexpr std::uint32_t kLeafCacheMaxBytes = 4u * 1024u * 1024u;

// The archive bytes of the entries.
std::vector<std::uint8_t> WriteLeafPolygonCache(std::vector<LeafOutlineEntry> entries);
// Writes the entries to the file through a temporary file beside it; false (reason in `error`) when
// the file cannot be written.
bool WriteLeafPolygonCacheFile(const std::wstring& path, std::vector<LeafOutlineEntry> entries, std::wstring& error);
// Fills the outlines of `expected` (whose names and sizes are set) from the bytes; false (outlines left
// empty, reason in `error`) on any archive fault or when the stored leaves differ.
bool ReadLeafPolygonCache(std::vector<std::uint8_t>& bytes, std::vector<LeafOutlineEntry>& expected,
                          std::wstring& error);

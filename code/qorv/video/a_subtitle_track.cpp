/*
 * Parses subtitle text into timed entries and follows the video time with an index into them. Load
 * opens an entry at each timing line and adds the text lines after it. Advance shifts the index
 * from where it stood, so it relies on the file listing entries in time order; nothing sorts them.
 * GetCurrentLines then tests only the entry at that index.
 */
#include "qorv/video/a_subtitle_track.h"

#include "qorv/filesystem/a_string_file.h"
#include "qorv/resources_manager/a_string_resource.h"

#include <cstdint>
#include <cwchar>

namespace Qorv {

namespace {

bool ReadTiming(const std::wstring& line, float& start, float& end)
{
    int h1 = 0, m1 = 0, s1 = 0, ms1 = 0, h2 = 0, m2 = 0, s2 = 0, ms2 = 0;
    // All eight numbers must be read; "00:01:02,500" as the start gives 62.5.
    if (std::swscanf(line.c_str(), L"%d:%d:%d,%d --> %d:%d:%d,%d", &h1, &m1, &s1, &ms1, &h2, &m2, &s2, &ms2) != 8)
        return false;
    // Summed in 64 bits: hours far out of range must not overflow.
    auto seconds = [](int h, int m, int s) { return static_cast<float>(int64_t{h} * 3600 + int64_t{m} * 60 + s); };
    start = seconds(h1, m1, s1) + static_cast<float>(ms1) / 1000.0f;
    end = seconds(h2, m2, s2) + static_cast<float>(ms2) / 1000.0f;
    return true;
}

bool HasVisibleCharacter(const std::wstring& line)
{
    return line.find_first_not_of(L" \t") != std::wstring::npos;
}

std::wstring WithLineBreaks(std::wstring line)
{
    // The search resumes just after the single newline that replaced the two characters.
    for (std::size_t at = line.find(L"\\n"); at != std::wstring::npos; at = line.find(L"\\n", at + 1))
        line.replace(at, 2, L"\n");
    return line;
}

} // namespace

void SubtitleTrack::Clear()
{
    mEntries.clear();
    mCursorTime = 0.0f;
    mCursorIndex = 0;
}

void SubtitleTrack::Load(const aFileSystem::aPath& path)
{
    Clear();
    aFileSystem::aStringFile file;
    if (!file.LoadFromFile(path, false, 0)) return;
    for (const std::wstring& line : file.GetLines()) {
        Entry entry;
        if (ReadTiming(line, entry.start, entry.end)) {
            // The previous entry's last line is the number line of this one.
            if (!mEntries.empty() && !mEntries.back().lines.empty()) mEntries.back().lines.pop_back();
            mEntries.push_back(std::move(entry));
            continue;
        }
        // Text before the first timing line has no entry to join and is dropped, as are blank
        // lines.
        if (!mEntries.empty() && HasVisibleCharacter(line)) AddTextLine(line);
    }
}

void SubtitleTrack::AddTextLine(const std::wstring& line)
{
    // Load passes only lines with a visible character, so line[0] exists.
    if (line[0] == L'#') {
        mEntries.back().lines.push_back(GetStringResourceText(line.substr(1), std::wstring(), true));
        return;
    }
    mEntries.back().lines.push_back(WithLineBreaks(line));
}

void SubtitleTrack::Advance(float delta)
{
    if (delta == 0.0f) return;
    mCursorTime += delta;
    if (delta > 0.0f) {
        while (mCursorIndex < mEntries.size() && mEntries[mCursorIndex].end <= mCursorTime)
            ++mCursorIndex;
        return;
    }
    // With entries 1-2 s and 4-5 s, going from 6 s to 3 s moves the index from 2 to 0.
    while (mCursorIndex > 0 &&
           (mCursorIndex >= mEntries.size() || mEntries[mCursorIndex].start >= mCursorTime))
        --mCursorIndex;
}

const std::vector<std::wstring>* SubtitleTrack::GetCurrentLines() const
{
    if (mCursorIndex >= mEntries.size()) return nullptr;
    const Entry& entry = mEntries[mCursorIndex];
    // In a gap between entries neither neighbour matches, giving null. The returned pointer refers
    // into mEntries, so Load or Clear invalidates it.
    if (entry.start <= mCursorTime && entry.end >= mCursorTime) return &entry.lines;
    return nullptr;
}

} // namespace Qorv

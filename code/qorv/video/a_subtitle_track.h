#pragma once
// The timed texts of a video from an ".srt" file, and the cursor that follows the video's time.
// A text line "#KEY" shows the "String" resource KEY.
#include "qorv/filesystem/a_path.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Qorv {

class SubtitleTrack {
public:
    struct Entry {
        float start = 0.0f; // seconds
        float end = 0.0f;
        std::vector<std::wstring> lines;
    };

    // Replaces the entries with those of the file; a file that cannot be read gives none.
    void Load(const aFileSystem::aPath& path);
    void Clear();
    // Moves the cursor by a change of the video time (negative after the video looped).
    void Advance(float delta);
    // The lines of the entry shown at the cursor time, or null.
    const std::vector<std::wstring>* GetCurrentLines() const;

    const std::vector<Entry>& GetEntries() const { return mEntries; }
    float GetCursorTime() const { return mCursorTime; }
    std::size_t GetCursorIndex() const { return mCursorIndex; }

private:
    void AddTextLine(const std::wstring& line);

    std::vector<Entry> mEntries;
    float mCursorTime = 0.0f;
    std::size_t mCursorIndex = 0;
};

} // namespace Qorv

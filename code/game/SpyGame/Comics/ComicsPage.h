#pragma once
// CComicsPage: one page of a comics (a ".pos" page file): its contents in drawing order and those timed by
// the playlist. A value type: copies share the contents. Main thread only.
#include "qorv/util/a_vector2.h"

#include <memory>
#include <string>
#include <vector>

namespace Qorv::aFileSystem {
class aOptionsFile;
}

class CComicsContent;

class CComicsPage {
public:
    CComicsPage();
    virtual ~CComicsPage();
    CComicsPage(const CComicsPage&) = default;
    CComicsPage& operator=(const CComicsPage&) = default;

    bool Load(const std::wstring& folder, const std::wstring& fileName, const Qorv::aFileSystem::aOptionsFile& playlist);
    // Only the active page updates and draws.
    void SetActive(int active);
    // The start time of timed content number index, -1 when there is none.
    float GetContentTime(unsigned index) const;
    bool IsFinished() const;
    // The first timed content not shown yet, or all ones when all are.
    unsigned FirstUnshownIndex() const;
    void Update(float dt, float clock);
    void Draw(const Qorv::aVector2& position);
    void Reset();

    const std::wstring& GetName() const { return mName; }
    bool IsActive() const { return mActive != 0; }
    const std::vector<std::shared_ptr<CComicsContent>>& GetContents() const { return mContents; }

private:
    std::wstring mName;
    std::vector<std::shared_ptr<CComicsContent>> mContents;
    std::vector<CComicsContent*> mTimed; // into mContents, in the playlist's section order
    int mActive = 0;
};

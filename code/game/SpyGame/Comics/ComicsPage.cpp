/*
 * Turns a page file into drawable contents and plays them while the page is active. Load creates
 * one picture per usable line, then picks out the timed ones by matching playlist section names.
 * The player passes its clock to Update and asks the timed list when to turn the page or where to
 * skip to, and Draw paints the contents in file order.
 */
#include "game/SpyGame/Comics/ComicsPage.h"

#include "game/SpyGame/Comics/ComicsContent.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/filesystem/a_string_file.h"

CComicsPage::CComicsPage() = default;

CComicsPage::~CComicsPage() = default;

bool CComicsPage::Load(const std::wstring& folder, const std::wstring& fileName,
                       const Qorv::aFileSystem::aOptionsFile& playlist)
{
    mContents.clear();
    mTimed.clear();
    mActive = 0;
    Qorv::aFileSystem::aStringFile lines;
    if (!lines.LoadFromFile(Qorv::aFileSystem::aPath(folder + fileName + L".pos"), true, 0))
        return false;
    mName = fileName;
    for (const std::wstring& line : lines.GetLines()) {
        if (line.empty())
            continue;
        std::shared_ptr<CComicsContent> content = ComicsContentFactory::Create(L"cmx_picture");
        if (content && content->Load(folder, line)) {
            content->ReadSettings(playlist);
            mContents.push_back(std::move(content));
        }
    }
    // Section order, not file order, sets the timed order: pictures a, b with sections General, b,
    // a give b, a.
    for (const auto& section : playlist.GetSections()) {
        if (mTimed.size() >= mContents.size())
            break;
        for (const auto& content : mContents) {
            if (content->IsName(section.GetName())) {
                mTimed.push_back(content.get());
                break;
            }
        }
    }
    return true;
}

void CComicsPage::SetActive(int active)
{
    mActive = active;
}

float CComicsPage::GetContentTime(unsigned index) const
{
    // The ~0u that FirstUnshownIndex returns when nothing is left also falls out of range here and
    // gives -1.
    return index < mTimed.size() ? mTimed[index]->GetStartTime() : -1.0f;
}

bool CComicsPage::IsFinished() const
{
    // Only the last timed content decides; a page without timed ones is finished at once.
    return mTimed.empty() || mTimed.back()->IsShown();
}

unsigned CComicsPage::FirstUnshownIndex() const
{
    for (unsigned i = 0; i < mTimed.size(); ++i)
        if (!mTimed[i]->IsShown())
            return i;
    return ~0u;
}

void CComicsPage::Update(float dt, float clock)
{
    if (!mActive)
        return;
    for (const auto& content : mContents)
        content->Update(dt, clock);
}

void CComicsPage::Draw(const Qorv::aVector2& position)
{
    if (!mActive)
        return;
    for (const auto& content : mContents)
        content->Draw(position);
}

void CComicsPage::Reset()
{
    for (const auto& content : mContents)
        content->Reset();
}

/*
 * Loads and animates one picture of a comics page. Load parses the page line and finds the image
 * file, ReadSettings takes the timing from the playlist, and Update moves the state from waiting
 * through fading to shown once the clock reaches the start time. The image itself is loaded only
 * when the picture is first due, and Draw uses the state and colour left by the other methods.
 */
#include "game/SpyGame/Comics/ComicsPicture.h"

#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_image.h"
#include "qorv/resources_manager/a_resource.h"
#include "qorv/util/a_text_utils.h"
#include "qorv_base/math/a_float_convert.h"

#include <cwchar>
#include <sstream>
#include <vector>

namespace {

// Runs during static initialisation; CComicsPage::Load can create a picture only after the word
// "cmx_picture" is registered.
[[maybe_unused]] const bool registeredContent = ComicsContentFactory::RegisterType<CComicsContent>(L"cmx_content");
[[maybe_unused]] const bool registeredPicture = ComicsContentFactory::RegisterType<CComicsPicture>(L"cmx_picture");

// The number at the start of the text (0 when there is none or it is not finite).
float LeadingNumber(const std::wstring& text)
{
    return Qorv::Text::ToFloat(text);
}

} // namespace

CComicsPicture::CComicsPicture() = default;

CComicsPicture::~CComicsPicture() = default;

std::wstring CComicsPicture::GetTypeName() const
{
    return L"cmx_picture";
}

bool CComicsPicture::Load(const std::wstring& folder, const std::wstring& line)
{
    mImage.reset();
    mImagePath.Clear();
    mState = STATE_WAITING;
    std::vector<std::wstring> tokens;
    std::wstringstream in(line);
    for (std::wstring token; std::getline(in, token, L' ');)
        if (!token.empty())
            tokens.push_back(token);
    // Exactly name, x and y: repeated spaces are dropped, but a name with a space makes four
    // tokens and fails.
    if (tokens.size() != 3)
        return false;
    std::wstring mask = L"*.png|*.jng|*.jpg|*.bmp";
    // For "hero" the mask becomes "hero.png|hero.jng|hero.jpg|hero.bmp"; searching on from behind
    // the inserted name keeps a '*' inside it from being replaced again.
    for (std::size_t at = mask.find(L'*'); at != std::wstring::npos; at = mask.find(L'*', at + tokens[0].size()))
        mask.replace(at, 1, tokens[0]);
    Qorv::aFileSystem::PathList files;
    const Qorv::aFileSystem::aPath folderPath(folder);
    Qorv::aFileSystem::aFileSys::FindFiles(folderPath, files, mask, false);
    if (files.empty())
        return false;
    mImagePath = folderPath.Combine(files.front());
    mOffset = {LeadingNumber(tokens[1]), LeadingNumber(tokens[2])};
    mName = tokens[0];
    mStartTime = -1.0f;
    return true;
}

bool CComicsPicture::ReadSettings(const Qorv::aFileSystem::aOptionsFile& playlist)
{
    for (const auto& section : playlist.GetSections()) {
        if (!IsName(section.GetName()))
            continue;
        // A value that is not a number, or not finite ("nan", "inf"), reads as 0: such a "Time" shows the
        // picture at the start, such a "FadeTime" without a fade.
        mStartTime = playlist.GetFloat(section.GetName(), L"Time", -1.0f);
        mFadeTime = playlist.GetFloat(section.GetName(), L"FadeTime", 0.5f);
        return true;
    }
    return false;
}

bool CComicsPicture::IsName(const std::wstring& name) const
{
    const Qorv::Templates::aNoCaseLess less;
    // Names match when neither sorts before the other.
    return !less(name, mName) && !less(mName, name);
}

void CComicsPicture::LoadImage()
{
    if (mImage)
        return;
    auto image = std::make_shared<Qorv::aImage>();
    const Qorv::aResource::aResPropertyList none;
    // A failed load leaves mImage empty: the state still advances, so the page can finish, but
    // Draw paints nothing.
    if (image->LoadFromFile(mImagePath, L"", &none, nullptr))
        mImage = image;
}

void CComicsPicture::Draw(const Qorv::aVector2& position)
{
    if (mImage && (mState == STATE_SHOWN || mState == STATE_FADING_IN))
        mImage->Draw(position.x + mOffset.x, position.y + mOffset.y, nullptr, mColor);
}

void CComicsPicture::Update(float dt, float clock)
{
    if (mState == STATE_WAITING) {
        if (mStartTime < 0.0f || clock < mStartTime)
            return;
        LoadImage();
        // Handled apart because the fade below divides by mFadeTime.
        if (mFadeTime == 0.0f) {
            mColor = 0xFFFFFFFF;
            mState = STATE_SHOWN;
        } else {
            mFadeElapsed = 0.0f;
            mColor = 0x00FFFFFF;
            mState = STATE_FADING_IN;
        }
    } else if (mState == STATE_FADING_IN) {
        mFadeElapsed += dt;
        float ratio = mFadeElapsed / mFadeTime;
        if (ratio >= 1.0f) {
            ratio = 1.0f;
            mState = STATE_SHOWN;
        }
        // A negative fade time (or NaN) gives a ratio below the curve's start: its alpha, 0.
        if (!(ratio > 0.0f))
            ratio = 0.0f;
        // 0.25 s into a 0.5 s fade the ratio 0.5 gives 127.5 before conversion; the alpha then
        // goes into the top byte.
        const auto alpha = Qorv::Math::SaturatingCast<uint32_t>(ratio * 255.0f);
        mColor = (alpha << 24) | 0x00FFFFFF;
    }
}

bool CComicsPicture::IsShown() const
{
    // A negative start time counts as shown, so a playlist section without a "Time" does not keep
    // its page from finishing.
    return mState == STATE_SHOWN || mStartTime < 0.0f;
}

float CComicsPicture::GetStartTime() const
{
    return mStartTime;
}

void CComicsPicture::Hide()
{
    mState = STATE_HIDDEN;
}

void CComicsPicture::ShowNow()
{
    if (IsShown())
        return;
    mColor = 0xFFFFFFFF;
    LoadImage();
    mState = STATE_SHOWN;
}

void CComicsPicture::Reset()
{
    // Puts back only what counts as shown; a timed picture that is waiting, fading or hidden keeps
    // its state.
    if (!IsShown())
        return;
    mColor = 0x00FFFFFF;
    mState = STATE_WAITING;
}

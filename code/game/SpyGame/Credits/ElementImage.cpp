/*
 * Draws credits pictures, either a single one or a slide show built on the same scaling code. The
 * base scale comes from the properties; SetSize turns the size it is given into the current scale,
 * which drawing and the layout sizes use, and Activate restores the base scale. For the slide
 * show, Load splits the value into slides and works out the timing, Activate resets the slides,
 * and Update moves them through their states, so Activate must run between Load and the first
 * Update.
 */
#include "game/SpyGame/Credits/ElementImage.h"

#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>

namespace UC {

namespace {

Qorv::aVector2 ImageSize(const Qorv::aImage* image)
{
    if (!image)
        return {0.0f, 0.0f};
    return {static_cast<float>(image->GetWidth()), static_cast<float>(image->GetHeight())};
}

} // namespace

void ElementImage::LoadLook(const Properties& properties)
{
    LoadColorAndAngle(properties);
    mBaseScale = {1.0f, 1.0f};
    if (const std::wstring* size = FindProperty(properties, L"ImageSize"))
        Qorv::StringToVector2(*size, mBaseScale);
    mScale = mBaseScale;
}

void ElementImage::Load(const std::wstring& value, const Properties& properties)
{
    LoadLook(properties);
    mImage = FindImage(value);
}

Qorv::aVector2 ElementImage::GetBaseSize() const
{
    const Qorv::aVector2 size = ImageSize(mImage);
    // Uses the base scale, not the current one: the result must not change when SetSize stores a
    // new scale, or repeated scaling would build on itself.
    return {size.x * mBaseScale.x, size.y * mBaseScale.y};
}

float ElementImage::GetWidth() const
{
    return ImageSize(mImage).x * mScale.x;
}

float ElementImage::GetHeight() const
{
    return ImageSize(mImage).y * mScale.y;
}

void ElementImage::SetSize(const Qorv::aVector2& size)
{
    const Qorv::aVector2 image = ImageSize(mImage);
    // A picture 200 wide given the size 300 gets the scale 1.5. A missing or empty picture keeps
    // its scale, as there is nothing to divide by.
    if (image.x > 0.0f && image.y > 0.0f)
        mScale = {size.x / image.x, size.y / image.y};
}

void ElementImage::Activate()
{
    mScale = mBaseScale;
}

void ElementImage::Update(float) {}

void ElementImage::DrawImage(const Qorv::aImage* image, uint32_t color) const
{
    Qorv::aGraphServer* graphics = Graphics();
    if (image && graphics)
        graphics->DrawImage(image, mX, mY, nullptr, color, &mScale, mAngle, nullptr, 0);
}

void ElementImage::Draw(const Qorv::aVector2&)
{
    DrawImage(mImage, mColor);
}

void ElementVarImage::Load(const std::wstring& value, const Properties& properties)
{
    LoadLook(properties);
    mSlides.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t cut = value.find(L", ", start);
        VarImageSlide slide;
        slide.image = FindImage(value.substr(start, cut == std::wstring::npos ? std::wstring::npos : cut - start));
        // At least one slide is added even for an empty value, so the division by the slide count
        // and the front() below are valid.
        mSlides.push_back(slide);
        if (cut == std::wstring::npos)
            break;
        start = cut + 2;
    }
    mChangeTime = kDefaultChangeTime;
    if (const std::wstring* time = FindProperty(properties, L"ImageChangeTime"))
        mChangeTime = ReadFloat(*time);
    if (!(mChangeTime > 0.0f))
        mChangeTime = kDefaultChangeTime; // a show must last some time: slides are timed by division
    mSlideTime = mChangeTime / static_cast<float>(mSlides.size());
    // Four slides in 5 seconds get 1.25 seconds each, 0.375 of it for the fade; a slide of 10
    // seconds would fade for 3 and is held to 1.5.
    mFadeTime = std::min(mSlideTime * 0.3f, kMaxFadeTime);
    mImage = mSlides.front().image;
}

void ElementVarImage::Activate()
{
    ElementImage::Activate();
    // Fading in and showing together fill one slide time, 0.375 + 0.875 = 1.25 in the example
    // above. The first slide starts fully shown, without a fade.
    for (VarImageSlide& slide : mSlides)
        slide = VarImageSlide{slide.image, 0.0f, mSlideTime - mFadeTime, 0.0f, 0};
    if (!mSlides.empty()) {
        mSlides.front().alpha = 255.0f;
        mSlides.front().state = 2;
    }
}

void ElementVarImage::Update(float dt)
{
    const float step = dt / mFadeTime * 255.0f;
    for (std::size_t i = 0; i < mSlides.size(); ++i) {
        VarImageSlide& slide = mSlides[i];
        if (slide.state == 1) {
            slide.alpha += step;
            if (slide.alpha >= 255.0f) {
                slide.alpha = 255.0f;
                slide.state = 2;
                // The previous slide stays opaque until this one covers it, and only then fades,
                // so the background does not shine through. It was already visited in this pass,
                // so its fade begins with the next update.
                if (i > 0)
                    mSlides[i - 1].state = 3;
            }
        }
        if (slide.state == 2) {
            slide.elapsed += dt;
            // Holds on each update until the next slide is opaque and sets this one to 3. The last
            // slide has no successor and stays shown.
            if (slide.showTime <= slide.elapsed && i + 1 < mSlides.size())
                mSlides[i + 1].state = 1;
        }
        if (slide.state == 3) {
            slide.alpha -= step;
            if (slide.alpha <= 0.0f)
                slide.state = 0;
        }
    }
}

void ElementVarImage::Draw(const Qorv::aVector2&)
{
    for (const VarImageSlide& slide : mSlides) {
        if (slide.state == 0)
            continue;
        const uint32_t alpha = Qorv::Math::SaturatingCast<uint32_t>(std::clamp(slide.alpha, 0.0f, 255.0f));
        DrawImage(slide.image, (alpha << 24) | 0x00FFFFFFu);
    }
}

} // namespace UC

/*
 * Builds up to two frame animations from the layout properties and draws one of them over the
 * widget. EndFillProperties gathers the frame data into one Strip, which both animations share;
 * only their images and source rectangles differ. UpdateSelf feeds both the same time, and Draw
 * chooses between them by the enabled state.
 */
#include "qorv/gui/a_guistaticanim.h"

#include "qorv/gfx/a_image.h"
#include "qorv/gui/a_guidraw.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidgetfactory.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv_base/math/a_float_convert.h"

#include "platform/system/rand.h"
#include "platform/system/text.h"

#include <algorithm>
#include <sstream>

namespace Qorv::GUI {

QORV_GUI_REGISTER_WIDGET(L"staticanim", StaticAnim);

StaticAnim::StaticAnim(const std::wstring& name) : Widget(name)
{
    Properties& p = mProps;
    const std::pair<const wchar_t*, PropertyRecord*> records[] = {
        {L"AnimType", &p.AnimType},       {L"NumFrames", &p.NumFrames},         {L"FrameSize", &p.FrameSize},
        {L"FPS", &p.FPS},                 {L"StartFrame", &p.StartFrame},       {L"NormalImage", &p.NormalImage},
        {L"NormalRect", &p.NormalRect},   {L"DisabledImage", &p.DisabledImage}, {L"DisabledRect", &p.DisabledRect},
        {L"Color", &p.Color},             {L"RotAngle", &p.RotAngle},           {L"RotCenter", &p.RotCenter},
    };
    for (const auto& [name, record] : records)
        AddProperty(name, record);
}

bool StaticAnim::IsA(const std::wstring& typeWord) const
{
    return typeWord == L"StaticAnim";
}

uint32_t StaticAnim::AnimFlagsOf(const std::wstring& words)
{
    // Looping is the default and the words alter it one by one: "noloop back" first clears the
    // loop flag and then sets the backwards flag. Unknown words change nothing but still use up
    // one of the three places.
    uint32_t flags = aAnim::FLAG_LOOP;
    std::wistringstream in(words);
    std::wstring word;
    for (int i = 0; i < 3 && in >> word; ++i) {
        word = word.substr(0, 49);
        if (Platform::CompareNoCase(word, L"noloop") == 0) flags &= ~aAnim::FLAG_LOOP;
        if (Platform::CompareNoCase(word, L"back") == 0) flags |= aAnim::FLAG_BACKWARDS;
        if (Platform::CompareNoCase(word, L"pingpong") == 0) flags |= aAnim::FLAG_PINGPONG;
    }
    return flags;
}

void StaticAnim::EndFillProperties()
{
    Widget::EndFillProperties();
    const Properties& p = mProps;
    Strip strip{};
    strip.flags = p.AnimType.isSet ? AnimFlagsOf(p.AnimType.value) : aAnim::FLAG_LOOP;
    // Without "FPS" a frame lasts 1 / 40 = 0.025. The test below keeps a rate of 0 from dividing.
    const float fps = p.FPS.isSet ? StringToFloat(p.FPS.value) : 40.0f;
    strip.frameTime = fps > 0.0f ? 1.0f / fps : 0.0f; // not above 0: refused and logged by the animation
    // A strip of no frames has no start frame to pick: it counts as one.
    strip.count = p.NumFrames.isSet ? std::max(1, StringToInt(p.NumFrames.value)) : 1;
    // The random frame is drawn also when "StartFrame" replaces it: the shared generator advances
    // once for every animation a layout builds.
    strip.startFrame = static_cast<uint16_t>(Platform::Rand() % strip.count);
    if (p.StartFrame.isSet) strip.startFrame = static_cast<uint16_t>(StringToInt(p.StartFrame.value));
    // These values hold when the layout gives no "FrameSize": one pixel by one.
    aVector2 size(1.0f, 1.0f);
    if (p.FrameSize.isSet) StringToVector2(p.FrameSize.value, size);
    // Whole pixels held to 0..65535; a size that is not a number is 0, which the strip refuses (logged).
    strip.width = Math::SaturatingCast<uint16_t>(size.x);
    strip.height = Math::SaturatingCast<uint16_t>(size.y);
    // An animation without an image property is not built at all, which is why Draw asks for the
    // frame count before it uses one.
    if (p.NormalImage.isSet) BuildAnim(mNormalAnim, p.NormalImage, p.NormalRect, strip);
    if (p.DisabledImage.isSet) BuildAnim(mDisabledAnim, p.DisabledImage, p.DisabledRect, strip);

    if (p.Color.isSet) mColor = ColorFromArgb(StringToHex(p.Color.value));
    if (p.RotAngle.isSet) mRotAngle = StringToFloat(p.RotAngle.value);
    if (p.RotCenter.isSet) {
        aVector2 centre;
        mRotCenter = StringToVector2(p.RotCenter.value, centre);
    }
    // Must follow BuildAnim, since the size comes from the frames of the normal animation. Each
    // side is filled on its own: a widget 0 wide and 50 high with frames of 32 by 32 becomes 32 by
    // 50.
    if (GetWidth() == 0 || GetHeight() == 0) {
        const uint16_t w = GetWidth() == 0 ? mNormalAnim.GetFrameWidth() : GetWidth();
        const uint16_t h = GetHeight() == 0 ? mNormalAnim.GetFrameHeight() : GetHeight();
        SetAreaSilently({GetX(), GetY(), w, h});
    }
}

void StaticAnim::BuildAnim(aAnim& anim, const PropertyRecord& image, const PropertyRecord& rect, const Strip& strip)
{
    const Server* server = Server::GetSingletonPtr();
    const aImage* found = server ? server->GetImage(image.value) : nullptr;
    aShortRect region;
    if (rect.isSet) StringToRect(rect.value, region);
    // The frames have to be cut before SetFrame can pick one of them. Without a server the image
    // passed here is null, and without a rectangle property so is the region.
    anim.AddFramesFromStrip(found, rect.isSet ? &region : nullptr, strip.width, strip.height, strip.count);
    anim.setFrameTime(strip.frameTime);
    anim.mInitFlags = strip.flags;
    anim.SetFrame(strip.startFrame);
    anim.Restart();
}

void StaticAnim::UpdateSelf(float dt)
{
    Widget::UpdateSelf(dt);
    // Both advance whatever the enabled state, so enabling or disabling the widget switches to an
    // animation already under way instead of one that waited at its start frame.
    mNormalAnim.Update(dt);
    mDisabledAnim.Update(dt);
}

void StaticAnim::Draw()
{
    const aShortRect destination = GetScreenRect();
    const uint32_t alpha = AlphaByte(GetAlpha(false));
    const aVector2* centre = mRotCenter ? &*mRotCenter : nullptr;
    const float angle = mRotAngle * kDegrees;
    // A disabled widget whose disabled animation has no frames falls through to the normal one,
    // tint included.
    if (!IsEnabled(false) && mDisabledAnim.GetFrameCount() > 0) {
        DrawSpriteStretched(&mDisabledAnim, destination, alpha << 24 | 0xFFFFFF, angle, centre);
        return;
    }
    if (mNormalAnim.GetFrameCount() == 0) return;
    // The mask drops the alpha of mColor, so opacity comes from the widget alone: colour 40FF0000
    // with a widget alpha of 80 (both hexadecimal) is drawn as 80FF0000.
    DrawSpriteStretched(&mNormalAnim, destination, alpha << 24 | (ArgbFromColor(mColor) & 0xFFFFFF), angle, centre);
}

} // namespace Qorv::GUI

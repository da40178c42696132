#pragma once
// A frame animation ("staticanim"): a normal and a disabled animation, each cut from an image strip,
// stretched over the widget, tinted and turned; both advance every frame, also while hidden.
// Main thread only.
#include "qorv/gfx/a_anim.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/util/a_color.h"
#include "qorv/util/a_vector2.h"

#include <optional>

namespace Qorv::GUI {

class StaticAnim : public Widget {
public:
    explicit StaticAnim(const std::wstring& name);

    // Builds the animations from "AnimType", "NumFrames" (at least 1), "FrameSize", "FPS",
    // "StartFrame" (else a random frame) and the images; then "Color", "RotAngle", "RotCenter" and the
    // frame size for a width or height of 0.
    void EndFillProperties() override;
    const wchar_t* GetTypeName() const override { return L"StaticAnim"; }
    bool IsA(const std::wstring& typeWord) const override;
    void Draw() override;
    void UpdateSelf(float dt) override;

    const aAnim& GetNormalAnim() const { return mNormalAnim; }
    const aAnim& GetDisabledAnim() const { return mDisabledAnim; }

    // "AnimType" words ("noloop", "back", "pingpong", any case; at most three) -> aAnim flags.
    static uint32_t AnimFlagsOf(const std::wstring& words);

private:
    struct Strip {
        uint32_t flags;
        int count;
        uint16_t width, height;
        float frameTime;
        uint16_t startFrame;
    };
    void BuildAnim(aAnim& anim, const PropertyRecord& image, const PropertyRecord& rect, const Strip& strip);

    aAnim mNormalAnim;
    aAnim mDisabledAnim;
    aFColor mColor{1.0f, 1.0f, 1.0f, 1.0f};
    float mRotAngle = 0.0f; // degrees
    std::optional<aVector2> mRotCenter;

    struct Properties {
        PropertyRecord AnimType, NumFrames, FrameSize, FPS, StartFrame, NormalImage, NormalRect, DisabledImage,
            DisabledRect, Color, RotAngle, RotCenter;
    } mProps;
};

} // namespace Qorv::GUI

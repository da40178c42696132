#pragma once
// Credits text elements: "Text" (a text of the presentation's strings in a font of the script's
// [Fonts], scaled by the height its trajectory asks for) and "FloatText" (a Text with a faint copy of
// itself drifting away while the entry runs). Also the process-wide font table the script fills.
// A text without a font measures (0, 0) and draws nothing. Main thread only.
#include "game/SpyGame/Credits/ElementBase.h"

#include <map>

namespace Qorv {
class aFont;
}

namespace UC {

// Font alias of the script's [Fonts] to the font resource (null when it was missing).
std::map<std::wstring, Qorv::aFont*>& FontTable();

class ElementText : public ElementBase {
public:
    void Load(const std::wstring& value, const Properties& properties) override;
    Qorv::aVector2 GetBaseSize() const override { return mBaseSize; }
    float GetWidth() const override;
    float GetHeight() const override;
    void SetSize(const Qorv::aVector2& size) override;
    void Activate() override;
    void Update(float dt) override;
    void Draw(const Qorv::aVector2& origin) override;

    const std::wstring& GetText() const { return mText; }
    float GetScale() const { return mScale; }

protected:
    // The text's size in the font at scale 1; (0, 0) without a font.
    Qorv::aVector2 TextSize() const;
    void DrawTextAt(float x, float y, uint32_t color) const;
    // The scale that gives the height, for a block whose base height is the text's plus the extra.
    void ScaleToHeight(float height, float extra);

    Qorv::aFont* mFont = nullptr;
    std::wstring mText;
    float mFontSize = 1.0f;
    float mScale = 1.0f;
    Qorv::aVector2 mBaseSize{0.0f, 0.0f};
};

class ElementFloatText : public ElementText {
public:
    void Load(const std::wstring& value, const Properties& properties) override;
    Qorv::aVector2 GetBaseSize() const override;
    float GetWidth() const override;
    float GetHeight() const override;
    void SetSize(const Qorv::aVector2& size) override;
    void Activate() override;
    void Update(float dt) override;
    void Draw(const Qorv::aVector2& origin) override;

    const Qorv::aVector2& GetOffset() const { return mOffset; }
    // The ghost's colour: the colour bytes kept, the alpha times the ghost alpha (truncated).
    uint32_t GhostColor(uint32_t color) const;

private:
    Qorv::aVector2 mStartOffset{50.0f, 20.0f};
    Qorv::aVector2 mOffset{50.0f, 20.0f};
    Qorv::aVector2 mSpeed{10.0f, 0.0f};
    float mGhostAlpha = 0.3f;
};

} // namespace UC

#pragma once
// The text scene object (type word "text"): a laid-out text of the String resources over an optional
// background picture or a filled box. Main thread only.
#include "game/SpyGame/Items/Objects/SpyObjImage.h"
#include "qorv/gfx/a_text_sprite.h"

namespace Qorv {
class aFont;
}

class CSpyObjText : public CSpyObjImage {
public:
    // "HorzFormat" values: "left", "center", "right", "width" (justified).
    enum HorzFormat : std::int32_t { HORZ_LEFT = 0, HORZ_CENTER = 1, HORZ_RIGHT = 2, HORZ_WIDTH = 3 };
    // "VertFormat" values: "top", "center", "bottom".
    enum VertFormat : std::int32_t { VERT_TOP = 0, VERT_CENTER = 1, VERT_BOTTOM = 2 };

    CSpyObjText();
    ~CSpyObjText() override;

    const std::wstring& GetTypeName() const override;
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void Load(const std::wstring& name, const std::wstring& roomName, Qorv::aFileSystem::aOptionsFile& file,
              const std::wstring& roomFolder) override;
    // The background picture, and the font from the room's "Fonts/" folder when it has one of that name.
    void AddResourcesToTask() override;
    // The background picture is optional: a missing one is not logged. Without a reset the text keeps its
    // words and colour and is laid out again in the loaded style.
    void InitResources(bool reset) override;
    // The background (picture or filled box).
    void Draw() override;
    // The text.
    void DrawOver() override;
    bool HitTest(std::int32_t x, std::int32_t y) override;
    // The picture's name, and the font's with that of the picture its glyphs are drawn from.
    void CollectResourceNames(std::list<std::wstring>& names) const override;
    // The background picture's size, else the text box's.
    std::uint32_t GetBaseWidth() const override;
    std::uint32_t GetBaseHeight() const override;
    // Lays the text out again; with check fit, a text that does not fit its fixed box is logged.
    void SetText(const std::wstring& text, bool checkFit) override;
    std::wstring GetText() const override;
    // Lays the text out again from the loaded style and the String resource of "StringID".
    void ResetForResources() override;

    virtual std::uint32_t GetTextColor() const;
    virtual void SetTextColor(std::uint32_t argb);
    virtual Qorv::aFont* GetFont() const;
    // The font of that name in the GUI server's font list; false (nothing changed) when there is none.
    virtual bool SetFont(const std::wstring& fontName, bool checkFit);
    virtual float GetFontSize() const;
    virtual bool SetFontSize(float size, bool checkFit);

    // Whether the laid-out text fits its fixed box; a misfit is logged (with log) unless cropping on the
    // borders is allowed.
    bool CheckFitInTheArea(bool log);
    // The text pass of DrawOver.
    void DrawText();

    const std::wstring& GetStringId() const;
    const Qorv::aTextSprite& GetTextSprite() const;

protected:
    // Lays the text sprite out with its current style.
    void LayOut();
    // The loaded style on the text sprite: the font (the room's, else the global one), size, formats,
    // spacings, box and indents.
    void ApplyStyle();
    // The text of "StringID": the room's String resource, else the global one, else "@" and the id.
    std::wstring FindStringText() const;

    std::wstring mStringId;
    std::wstring mStringGroup; // the room name: searched before the global group
    std::wstring mFontName;
    float mFontSize = 1.0f;
    float mLineSpacing = 0.0f;
    float mCharSpacing = 0.0f;
    std::int32_t mHorzFormat = HORZ_LEFT;
    std::int32_t mVertFormat = VERT_TOP;
    std::uint32_t mOrigTextColor = 0xFFFFFFFF;
    std::int32_t mHorzBorders = 0;
    std::int32_t mVertBorders = 0;
    bool mWordWrap = true;
    bool mForceIntXY = true;
    bool mCroppingOnBorders = false;
    // The laid-out text; its own values are its style (no style chain).
    Qorv::aTextSprite mTextSprite;
    std::uint32_t mTextColor = 0xFFFFFFFF; // the object's colour tints the background
};

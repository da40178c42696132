#pragma once
// The text scene object (type word "text"): a laid-out text of the String resources over an optional
// background picture or a filled box. Main thread only.
#include "game/SpyGame/Items/Objects/SpyObjImage.h"

namespace Qorv {
class aFont;
}

class CSpyObjText : public CSpyObjImage {
public:
    // "HorzFormat" values: "left", "center", "right", "width".
    enum HorzFormat : std::int32_t { HORZ_LEFT = 0, HORZ_CENTER = 1, HORZ_RIGHT = 2, HORZ_WIDTH = 3 };
    // "VertFormat" values: "top", "center", "bottom".
    enum VertFormat : std::int32_t { VERT_TOP = 0, VERT_CENTER = 1, VERT_BOTTOM = 2 };

    CSpyObjText();
    ~CSpyObjText() override;

    const std::wstring& GetTypeName() const override;
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void Load(const std::wstring& name, const std::wstring& roomName, Qorv::aFileSystem::aOptionsFile& file,
              const std::wstring& roomFolder) override;
    void InitResources(bool reset) override;
    // The background (picture or filled box).
    void Draw() override;
    // The text.
    void DrawOver() override;
    bool HitTest(std::int32_t x, std::int32_t y) override;
    std::uint32_t GetBaseWidth() const override;
    std::uint32_t GetBaseHeight() const override;
    void SetText(const std::wstring& text, bool checkFit) override;
    std::wstring GetText() const override;
    void ResetForResources() override;

    virtual std::uint32_t GetTextColor() const;
    virtual void SetTextColor(std::uint32_t argb);
    virtual Qorv::aFont* GetFont() const;
    // The font of that name in the GUI server's font list; false (nothing changed) when there is none.
    virtual bool SetFont(const std::wstring& fontName, bool checkFit);
    virtual float GetFontSize() const;
    virtual bool SetFontSize(float size, bool checkFit);

    // Whether the laid-out text fits its fixed box; a misfit is logged unless cropping is allowed.
    bool CheckFitInTheArea(bool log);
    void DrawText();
};

#pragma once
// The base of every visible thing of the credits presentation: an element placed, coloured, turned and
// sized by its entry and the entry's trajectory every update, and drawn by the entry. Also the lookups
// the element kinds share (resources of the group "Credits", the graph server, the properties they
// read). Main thread only.
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <map>
#include <string>

namespace Qorv {
class aGraphServer;
class aImage;
} // namespace Qorv

namespace UC {

// Element properties set by the script, by name (compared case-sensitively).
using Properties = std::map<std::wstring, std::wstring>;

// The resource group of everything the presentation loads.
inline const std::wstring kGroup = L"Credits";

class ElementBase {
public:
    ElementBase() = default;
    ElementBase(const ElementBase&) = delete;
    ElementBase& operator=(const ElementBase&) = delete;
    virtual ~ElementBase() = default;

    // Called once after creation with the element's script value and the current properties.
    virtual void Load(const std::wstring& value, const Properties& properties) = 0;
    // Size before the trajectory's transform.
    virtual Qorv::aVector2 GetBaseSize() const = 0;
    // Current size, for the block layout.
    virtual float GetWidth() const = 0;
    virtual float GetHeight() const = 0;
    virtual void Draw(const Qorv::aVector2& origin) = 0;
    virtual void Update(float dt) = 0;
    // Back to the base values when the entry is activated.
    virtual void Activate() {}
    virtual void SetPosition(float x, float y);
    // The size the trajectory made of the base size.
    virtual void SetSize(const Qorv::aVector2& size);
    virtual void SetAngle(float angle);
    virtual void SetColor(uint32_t color);
    virtual float GetBaseAngle() const;
    virtual uint32_t GetBaseColor() const;

    float GetX() const { return mX; }
    float GetY() const { return mY; }
    float GetAngle() const { return mAngle; }
    uint32_t GetColor() const { return mColor; }

protected:
    // "Color" (hexadecimal, opaque white when absent or not a number) and "Angle" (0 when absent).
    void LoadColorAndAngle(const Properties& properties);

    float mX = 0.0f;
    float mY = 0.0f;
    float mBaseAngle = 0.0f;
    float mAngle = 0.0f;
    uint32_t mBaseColor = 0xFFFFFFFFu;
    uint32_t mColor = 0xFFFFFFFFu;
};

// The property's text, or null when it is not set.
const std::wstring* FindProperty(const Properties& properties, const std::wstring& key);
// The leading number of the text (0 when there is none or it is not finite as a float).
float ReadFloat(const std::wstring& text);
// The graph server of the application, or null (logged with the prefix when the caller asks).
Qorv::aGraphServer* Graphics(const wchar_t* logPrefix = nullptr);
// The "Image" resource of the group "Credits"; null (logged by the resource manager) when missing.
Qorv::aImage* FindImage(const std::wstring& name);
// The colour with its alpha byte multiplied by the factor (truncated); red, green and blue unchanged.
uint32_t ScaleAlpha(uint32_t color, float factor);

} // namespace UC

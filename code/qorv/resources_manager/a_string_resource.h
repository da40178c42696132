#pragma once
// Displayed texts: resources of the kind "String". A ".txt" file becomes one text named after the
// file; every entry of a ".strings" table becomes its own text, named by its key, in the group the
// table was loaded into. Also the small readers of numbers, rectangles, vectors and colours in
// property texts.
#include "qorv/resources_manager/a_resource.h"
#include "qorv/util/a_text_numbers.h"

#include <cstdint>
#include <cwchar>
#include <string>

namespace Qorv {

class aStringResource : public aResource {
public:
    aStringResource() = default;
    explicit aStringResource(std::wstring text) : mText(std::move(text)) {}

    const wchar_t* GetTypeName() const override { return ResKind::String; }
    const wchar_t* GetFileMask() const override { return L"*.txt|*.strings"; }
    uint32_t GetAvgCreationSpeed(const std::wstring& extension) const override;
    // ".txt": the lines joined with CR LF; true. ".strings": stores every entry through the resource
    // manager and returns false (the table itself is not stored). Any other extension: false.
    bool Load(aFileSystem::aMemFile& data, const std::wstring& group, const aResPropertyList* properties,
              const std::wstring* argument) override;

    std::wstring mText;
};

// Registers the "String" kind; false when it is registered already.
bool RegisterStringResourceKind();

// The text of the "String" resource of that name and group; empty when there is none (or no resource
// manager). With log set a miss is logged by the manager.
std::wstring GetStringResourceText(const std::wstring& name, const std::wstring& group = std::wstring(),
                                   bool log = false);
// True when a "String" resource of that name exists in the group.
bool HasStringResource(const std::wstring& name, const std::wstring& group = std::wstring());

// Property value readers. They read like the C formats named below and never complain: what does not
// convert, a float that is not finite among it, reads as 0 (or leaves the target as it was, for
// StringToVector2).
int32_t StringToInt(const std::wstring& text);      // "%i": decimal, 0x hexadecimal, leading 0 octal
float StringToFloat(const std::wstring& text);      // "%f"
uint32_t StringToHex(const std::wstring& text);     // "%x"
bool StringToBool(const std::wstring& text);        // "%i" != 0
// "%hi %hi %hi %hi" into x, y, width, height, all set to 0 first; returns how many were read.
int StringToRect(const std::wstring& text, int16_t& x, int16_t& y, int16_t& width, int16_t& height);
// Fills a rectangle type with members x, y, width and height.
template <class Rect>
int StringToRect(const std::wstring& text, Rect& rect)
{
    int16_t v[4];
    const int count = StringToRect(text, v[0], v[1], v[2], v[3]);
    rect.x = static_cast<decltype(rect.x)>(v[0]);
    rect.y = static_cast<decltype(rect.y)>(v[1]);
    rect.width = static_cast<decltype(rect.width)>(v[2]);
    rect.height = static_cast<decltype(rect.height)>(v[3]);
    return count;
}
// "%x %x %x %x", all set to 0 first; returns how many were read.
int StringToHex4(const std::wstring& text, uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d);
inline int StringToHex4(const std::wstring& text, uint32_t (&values)[4])
{
    return StringToHex4(text, values[0], values[1], values[2], values[3]);
}
// "%f %f" into the x and y of a vector type; what is not read keeps its value. Returns the vector.
template <class Vector>
Vector& StringToVector2(const std::wstring& text, Vector& vector)
{
    float x = vector.x;
    float y = vector.y;
    const int count = Text::ScanFinite(text.c_str(), L"%f %f", &x, &y);
    if (count >= 1) vector.x = x;
    if (count >= 2) vector.y = y;
    return vector;
}

} // namespace Qorv

#pragma once
// The texts every reader of floats in game files is tested with, and what each stands for: a number
// that is not finite as a float is taken as text that is not a number. Constant data; any thread.
#include <cwchar>
#include <string>

namespace QorvTest {

struct FloatText {
    const wchar_t* text;
    bool number; // false: read as a text that is not a number
    float value; // the value read when it is a number
};

inline constexpr FloatText kFloatTexts[] = {
    {L"nan", false, 0.0f},      {L"NaN", false, 0.0f},     {L"-nan", false, 0.0f},   {L"inf", false, 0.0f},
    {L"-inf", false, 0.0f},     {L"infinity", false, 0.0f}, {L"1e999", false, 0.0f}, {L"-1e39", false, 0.0f},
    {L"1e300", false, 0.0f},    {L"abc", false, 0.0f},     {L"3.5", true, 3.5f},     {L"-0.25", true, -0.25f},
    {L"1e-39", true, 1e-39f},   {L"12abc", true, 12.0f},
};

// What a reader that gives the fallback for a text that is not a number gives for the case.
inline float ReadOr(const FloatText& c, float fallback)
{
    return c.number ? c.value : fallback;
}

} // namespace QorvTest

#pragma once
// Numbers read from the text of game files, under one rule: a number that is not finite in the type
// that holds it ("nan", "inf", "1e999"; for a float also anything beyond the float range, "1e300") is
// taken as text that is not a number, so each reader gives for it what it gives for a bad value.
// Stateless; callable from any thread.
#include <tuple>
#include <type_traits>

namespace Qorv::Text {

// The number at the start of the text read as wcstod reads it (leading white space, a sign, the longest
// number there: "12abc" gives 12), narrowed to the target's type. False, with the target unchanged, when
// no number starts there or the number is not finite in that type. `end`, when given, receives the
// position after the number, or the text itself on failure.
bool ReadFiniteNumber(const wchar_t* text, float& value, const wchar_t** end = nullptr);
bool ReadFiniteNumber(const wchar_t* text, double& value, const wchar_t** end = nullptr);

namespace Detail {
int ScanWide(const wchar_t* text, const wchar_t* format, ...);
bool IsFiniteReading(float value);
bool IsFiniteReading(double value);

template <class T>
bool FieldCounts(const T& value)
{
    if constexpr (std::is_floating_point_v<T>)
        return IsFiniteReading(value);
    else
        return true;
}
} // namespace Detail

// swscanf under the rule: a float or double field whose value is not finite stops the scan as a field
// that does not match would, so it and every field after it keep their previous values and the result
// counts the fields before it (EOF stays EOF). The targets are numbers; the format holds no %n.
template <class... Targets>
int ScanFinite(const wchar_t* text, const wchar_t* format, Targets*... targets)
{
    static_assert((std::is_arithmetic_v<Targets> && ...), "ScanFinite reads numbers");
    const std::tuple<Targets...> before(*targets...);
    const int read = Detail::ScanWide(text, format, targets...);
    int kept = read;
    int field = 0;
    ((field < kept && !Detail::FieldCounts(*targets) ? void(kept = field) : void(), ++field), ...);
    if (kept < read) {
        field = 0;
        std::apply([&](const Targets&... old) { ((field >= kept ? void(*targets = old) : void(), ++field), ...); },
                   before);
    }
    return kept;
}

} // namespace Qorv::Text

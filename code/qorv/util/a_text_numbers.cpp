/*
 * Turns wide text into floats and doubles that are finite. Both public readers share one template,
 * which reads a double and narrows it, while the Detail functions give the header's ScanFinite its
 * raw scan and its finiteness test for a field.
 */
#include "qorv/util/a_text_numbers.h"

#include <cmath>
#include <cstdarg>
#include <cwchar>

namespace Qorv::Text {

namespace {

template <class T>
bool ReadFinite(const wchar_t* text, T& value, const wchar_t** end)
{
    wchar_t* stop = nullptr;
    // Narrowed in IEEE arithmetic: beyond the float range gives infinity, which the check refuses.
    const T read = static_cast<T>(std::wcstod(text, &stop));
    // With no number at the start, wcstod leaves stop at the text; "1e999" does move stop, so only
    // the finiteness test refuses it.
    const bool ok = stop != text && std::isfinite(read);
    if (ok) value = read;
    if (end) *end = ok ? stop : text;
    return ok;
}

} // namespace

bool ReadFiniteNumber(const wchar_t* text, float& value, const wchar_t** end)
{
    return ReadFinite(text, value, end);
}

bool ReadFiniteNumber(const wchar_t* text, double& value, const wchar_t** end)
{
    return ReadFinite(text, value, end);
}

namespace Detail {

int ScanWide(const wchar_t* text, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int read = std::vswscanf(text, format, args);
    va_end(args);
    return read;
}

bool IsFiniteReading(float value)
{
    return std::isfinite(value);
}

bool IsFiniteReading(double value)
{
    return std::isfinite(value);
}

} // namespace Detail

} // namespace Qorv::Text
